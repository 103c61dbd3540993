#pragma once
// One-shot trigger volumes placed in the levels (each reacts only to the
// collider tagged "Player", and the isOnce ones only to its first entry),
// and a back-and-forth mover.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/collider.h"

class ObjectEnableOnTriggerScript : public eng::Component {
  SORTIE_COMPONENT(ObjectEnableOnTriggerScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> objectToEnable;
  bool isOnce = false;
  bool toSet = true;

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool done_ = false;
};

class DisableObjOnTriggerScript : public eng::Component {
  SORTIE_COMPONENT(DisableObjOnTriggerScript, eng::Component)
 public:
  bool isOnce = false;

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool done_ = false;
};

// Hides its own object whenever it goes inactive, so a parent switched on
// again does not bring it back.
class DisableObjOnDisableScript : public eng::Component {
  SORTIE_COMPONENT(DisableObjOnDisableScript, eng::Component)
 public:
  void OnDisable() override;
};

class TriggerPopUpOnTriggerScript : public eng::Component {
  SORTIE_COMPONENT(TriggerPopUpOnTriggerScript, eng::Component)
 public:
  bool isOnce = false;
  std::string message;
  std::vector<eng::Ref<eng::SceneObject>> objToEnable;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool done_ = false;
};

// position = start + mainDir sin(t speed) range + secondaryDir cos(t speed) range.
class ObjectMover : public eng::Component {
  SORTIE_COMPONENT(ObjectMover, eng::Component)
 public:
  eng::Vec3 mainDir{0, 0, 0};
  eng::Vec3 secondaryDir{0, 0, 0};
  float range = 1;
  float speed = 1;
  eng::Vec3 startPos{0, 0, 0};

  void Start() override;
  void Update() override;
};
