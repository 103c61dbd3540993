#pragma once
// Non-combatants of the story missions: a follower that keeps to the player
// (the rescued hostage), its placement, and a walker sent to a point when a
// cutscene starts.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/navigation/nav_mesh_agent.h"

class FollowAi_Sctipt : public eng::Component {
  SORTIE_COMPONENT(FollowAi_Sctipt, eng::Component)
 public:
  eng::Ref<eng::NavMeshAgent> NPC;
  eng::Ref<eng::Animator> NPCAnimator;
  eng::Ref<eng::SceneObject> Player;  // followed; none: the follower stands as dead
  std::vector<float> Distance{0, 0, 0};  // not read
  float StopDistance = 1;

  void Update() override;
};

class SpwanFollowAi : public eng::Component {
  SORTIE_COMPONENT(SpwanFollowAi, eng::Component)
 public:
  eng::Ref<eng::SceneObject> NPC;

  void Awake() override;
};

class Cutscene_AI : public eng::Component {
  SORTIE_COMPONENT(Cutscene_AI, eng::Component)
 public:
  eng::Ref<eng::SceneObject> PlayerPoint;
  eng::Ref<eng::SceneObject> Camera;  // not read
  eng::Ref<eng::NavMeshAgent> NMA;

  void Start() override;
};
