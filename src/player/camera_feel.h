#pragma once
// How holding a weapon and looking around feels, beyond the look components:
//
// WeaponSway (on the weapon root): the held weapon lags behind the view. The
// look input pushes it against the turn, at most `maxAmount` (position) and
// `maxRotationmount` degrees (tilt), and it eases back home.
//
// CameraShake (on the view camera): while `shakeDuration` lasts, the camera
// sits at a random point within `shakeAmount` of its place; the duration
// runs down by `decreaseFactor` per second. Shake(world, seconds, amount)
// starts it on every camera that has one (a blast near the player).
//
// CameraRotate (touch orbit, for vehicles and menus): one moving touch turns
// the camera about `vehicleRoot`; without one it drifts slowly round
// (`IsRotate`) or comes to rest.
//
// CameraFollow (every physics step): eases toward `target` + `offset`; once
// at the target's height it looks at the target (`offObject`) or switches
// itself off.
//
// WeaponAnimHandler: clip events show and hide its object; hidden, it goes
// to `DisabledPos`. ShootScript: a primary press (mouse or touch) fires a
// tracer copy from `tracerSpawnPoint` along the shooter's right axis.
#include "platform/engine/component.h"
#include "platform/engine/random.h"

class WeaponSway : public eng::Component {
  SORTIE_COMPONENT(WeaponSway, eng::Component)
 public:
  float amount = 0.045f;
  float maxAmount = 0.08f;
  float smoothAmount = 6;
  float rotationAmount = 4;
  float maxRotationmount = 5;
  float smoothRotation = 12;
  bool rotationX = true;
  bool rotationY = true;
  bool rotationZ = true;
  eng::Vec3 initialPosition{0, 0, 0};
  eng::Quat initialRotation{1, 0, 0, 0};
  float InputX = 0;
  float InputY = 0;

  void Start() override;
  void Update() override;
};

class CameraShake : public eng::Component {
  SORTIE_COMPONENT(CameraShake, eng::Component)
 public:
  eng::Ref<eng::SceneObject> camTransform;  // its own object when not set
  float shakeDuration = 0;                  // seconds of shaking left
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;
  eng::Vec3 originalPos{0, 0, 0};
  bool is_mainmenu = false;

  void OnEnable() override;
  void Update() override;
  // Starts (or lengthens) the shake of every camera shake of `world`.
  static void Shake(eng::World& world, float seconds, float amount);

 private:
  eng::Transform& Cam();
  // Its own draws, so that a shake never shifts the run's random sequence.
  eng::RandomSource random_{0x5eed};
  bool shaking_ = false;
};

class CameraRotate : public eng::Component {
  SORTIE_COMPONENT(CameraRotate, eng::Component)
 public:
  float cameraRotateSpeed = 5;
  float simplerotate = 5;
  bool IsRotate = true;
  bool canRotate = true;
  eng::Ref<eng::SceneObject> vehicleRoot;  // the orbit's centre
  float x = 0;                             // current orbit speed, degrees per frame
  eng::Vec3 OrgPosition{0, 0, 0};
  eng::Quat Orgrotation{1, 0, 0, 0};
  int gameScore = 0;  // kept, not used

  void Awake() override;
  void Update() override;
  void ToSetCanRotate(bool on) { canRotate = on; }
  void SetDefaultPos();
};

class CameraFollow : public eng::Component {
  SORTIE_COMPONENT(CameraFollow, eng::Component)
 public:
  eng::Ref<eng::SceneObject> target;
  eng::Vec3 offset{0, 0, 0};
  float smoothSpeed = 0.125f;
  bool offObject = false;
  eng::Vec3 desiredPosition{0, 0, 0};
  eng::Vec3 smoothedPosition{0, 0, 0};

  void FixedUpdate() override;
};

class WeaponAnimHandler : public eng::Component {
  SORTIE_COMPONENT(WeaponAnimHandler, eng::Component)
 public:
  eng::Ref<eng::SceneObject> DisabledPos;
  void OnDisable() override;
  void EnabledWeapon() { gameObject().SetActive(true); }
  void DisabledWeapon() { gameObject().SetActive(false); }
};

class ShootScript : public eng::Component {
  SORTIE_COMPONENT(ShootScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> tracer;  // template with a rigid body
  eng::Ref<eng::SceneObject> tracerSpawnPoint;
  float tracerSpeed = 50;
  void Update() override;
};
