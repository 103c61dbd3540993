#pragma once
// One per scene: the registry of everything own soldiers may target and of
// the weapon pickups still lying free.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class pickablethings;

namespace TarvokAI {

class TargetID;

class AI_Manager : public eng::Component {
  SORTIE_COMPONENT(AI_Manager, eng::Component)
 public:
  static inline eng::SingleInstance<AI_Manager> inst;

  std::vector<eng::Ref<TargetID>> AllTargets;
  std::vector<eng::Ref<pickablethings>> Pickables;            // still free
  std::vector<eng::Ref<pickablethings>> _Pickables_assigned;  // promised to a soldier
  bool ShowLogs = true;
  // The player (the object tagged "Player") is a target too: it gets a
  // TargetID with these values when it has none.
  int playerGroupID = 0;
  int playerEnemyID = 0;
  int playerTargetPriority = 0;

  // A second manager removes its own object; the first one collects the
  // scene's weapon pickups.
  void Awake() override;
  void OnDestroy() override;

  // Hands out the first free pickup (it becomes assigned); null when none.
  eng::SceneObject* GetAllPickables();
  // A pickup taken by a soldier leaves the free list.
  void RemoveFrmPickAbleList(eng::SceneObject* pickup);
  // Adds the scene's new targets, drops destroyed ones and sorts by rising
  // priority (stable among equals). Dead soldiers (their TargetID switched
  // off) stay listed until removed but are never handed out.
  void AllTargetFinder();
  // The first target in rising priority that is not `current`, of any side;
  // null when there is none.
  eng::SceneObject* GetTargetlowPriority(TargetID* current);
};

}  // namespace TarvokAI
