#pragma once
// The transport plane of a jump opening and the choice of which plane set a
// mission shows.
//
// PlaneMove flies its plane from where it stands to EndPoint over Speed
// seconds while the player waits aboard (the plane camera's view). The jump
// (its button, Space or the gamepad's jump button, or the plane passing a
// trigger tagged "jumpplane") hides the plane camera, puts the falling body
// (PlayerThings entry 1) at the exit point, shows everything in PlayerThings
// and drops the paratroopers after it. A plane that reaches the end of its
// route with the player still aboard puts the player out there, so a player
// who never jumps is not left aboard with a mission that cannot go on.
//
// PlaneSpawner, when it wakes: in team deathmatch every set is hidden;
// otherwise the saved planeSpawn picks the set (0 the second, 1 the first,
// anything else the third) and moves on to the next value.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/ui/event.h"

class PlaneMove : public eng::Component {
  SORTIE_COMPONENT(PlaneMove, eng::Component)
 public:
  eng::Ref<eng::SceneObject> StartPoint;
  eng::Ref<eng::SceneObject> EndPoint;
  float Speed = 20;  // seconds the flight to EndPoint takes
  std::vector<eng::Ref<eng::SceneObject>> PlayerThings;  // entry 1: the falling body
  eng::Ref<eng::SceneObject> PlaneCamera;
  eng::Ref<eng::SceneObject> PlaneExitPoint;
  std::vector<eng::Ref<eng::SceneObject>> Enemys;  // paratrooper templates
  int EnemystoDeply = 2;
  float EnemyDeployDely = 0.5f;
  eng::Event OnCutsceneInvoke;
  bool Jumped = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void Jump();

  // The paratroopers dropped so far (some may have landed and gone since).
  int deployed() const { return deployed_; }
  // Paratroopers that could not be made (no template): the kill target does
  // not count them.
  int undeployable() const { return undeployable_; }

 private:
  eng::Routine DropEnemies();
  int deployed_ = 0;
  int undeployable_ = 0;
};

class PlaneSpawner : public eng::Component {
  SORTIE_COMPONENT(PlaneSpawner, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> Plane_0;
  std::vector<eng::Ref<eng::SceneObject>> Plane_1;
  std::vector<eng::Ref<eng::SceneObject>> Plane_2;

  void Awake() override;
  // Shows the set `set` stands for (see above), hides the others and saves
  // the next value.
  void setPlaneOn(int set);
  // The set shown (0..2), -1 while none is.
  int shown() const { return shown_; }

 private:
  int shown_ = -1;
};
