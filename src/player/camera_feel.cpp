/*
 * Independent components that move a camera or a held weapon, plus a tracer shooter; none of them
 * calls another. The sway, shake and orbit each store a home pose in Start, OnEnable or Awake and
 * return to it later, so those must run before the pose is used. CameraShake is also driven from
 * outside through its static Shake, which only sets the values that the next Update acts on.
 */
#include "player/camera_feel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

namespace {

// Draws points in the enclosing cube until one falls inside the sphere, which spreads them evenly
// through its volume. About half are accepted, so the number of random draws varies from call to
// call.
eng::Vec3 InsideUnitSphere(eng::RandomSource& rnd) {
  while (true) {
    const eng::Vec3 p(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1) return p;
  }
}

}  // namespace

// ---------------------------------------------------------------- sway

void WeaponSway::Start() {
  initialPosition = transform().localPosition();
  initialRotation = transform().localRotation();
}

void WeaponSway::Update() {
  InputX = -eng::Input::GetAxis("Mouse X");
  InputY = -eng::Input::GetAxis("Mouse Y");
  const float dt = eng::Time::deltaTime();
  eng::Transform& t = transform();
  // With the defaults, an input of 1 shifts the weapon 0.045, while an input of 3 would give 0.135
  // and is held at 0.08.
  const eng::Vec3 shift(std::clamp(InputX * amount, -maxAmount, maxAmount),
                        std::clamp(InputY * amount, -maxAmount, maxAmount), 0);
  // The clamp matters on long frames: 6 times 0.25 s is 1.5, which would overshoot the goal
  // without it.
  t.SetLocalPosition(glm::mix(t.localPosition(), initialPosition + shift, eng::Clamp01(smoothAmount * dt)));
  const float tx = std::clamp(InputX * rotationAmount, -maxRotationmount, maxRotationmount);
  const float ty = std::clamp(InputY * rotationAmount, -maxRotationmount, maxRotationmount);
  // The sideways input drives both yaw and roll, and each axis can be switched off. Multiplying on
  // the left tilts about the parent's axes rather than the weapon's own.
  const eng::Quat tilt = eng::EulerDeg(rotationX ? -ty : 0, rotationY ? tx : 0, rotationZ ? tx : 0);
  t.SetLocalRotation(glm::slerp(t.localRotation(), tilt * initialRotation, eng::Clamp01(smoothRotation * dt)));
}

// ---------------------------------------------------------------- shake

eng::Transform& CameraShake::Cam() { return camTransform ? camTransform->transform() : transform(); }

void CameraShake::OnEnable() {
  if (is_mainmenu) shakeDuration = 0.05f;
  originalPos = Cam().localPosition();
}

void CameraShake::Update() {
  eng::Transform& cam = Cam();
  if (shakeDuration > 0) {
    // Home is taken only as a shake begins. Taking it again during one would store a displaced
    // position, and the camera would wander off.
    if (!shaking_) originalPos = cam.localPosition();
    shaking_ = true;
    cam.SetLocalPosition(originalPos + InsideUnitSphere(random_) * shakeAmount);
    // The frame that uses up the time still shows a displaced camera; the next Update brings it
    // home.
    shakeDuration -= eng::Time::deltaTime() * decreaseFactor;
  } else if (shaking_) {
    // Home once the shake is over; between shakes the camera is left alone,
    // so whatever else places it (a crouch, a clip) is not undone.
    shakeDuration = 0;
    shaking_ = false;
    cam.SetLocalPosition(originalPos);
  }
}

void CameraShake::Shake(eng::World& world, float seconds, float amount) {
  for (CameraShake* s : world.FindObjectsOfType<CameraShake>()) {
    s->shakeAmount = amount;
    // A new shake never shortens a running one: 0.2 s on top of 0.5 s left keeps 0.5 s. The
    // amount, though, is replaced by the newest.
    s->shakeDuration = std::max(s->shakeDuration, seconds);
  }
}

// ---------------------------------------------------------------- orbit

void CameraRotate::Awake() {
  OrgPosition = transform().position();
  Orgrotation = transform().rotation();
}

void CameraRotate::Update() {
  const float dt = eng::Time::deltaTime();
  const bool dragging = eng::Input::touchCount() == 1 && canRotate && eng::Input::GetTouch(0).phase == eng::TouchPhase::Moved;
  if (dragging) {
    // The finger's movement is capped at 2 either way, so at the default speed x eases toward at
    // most 10 degrees per frame.
    x = eng::Lerp(x, std::clamp(eng::Input::GetTouch(0).deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, 3 * dt);
  } else if (IsRotate) {
    x = eng::Lerp(x, simplerotate * 0.02f, 3 * dt);
  } else {
    // Comes to rest more slowly than it picks up speed, so a released orbit glides on for a while.
    x = eng::Lerp(x, 0, 0.8f * dt);
  }
  // Without a vehicleRoot the centre is the camera's own position, so it turns on the spot.
  const eng::Vec3 centre = vehicleRoot ? vehicleRoot->transform().position() : transform().position();
  transform().RotateAround(centre, eng::Up(), x);
}

void CameraRotate::SetDefaultPos() {
  // Clears the leftover speed too, or the next Update would carry the orbit on from the restored
  // pose.
  x = 0;
  transform().SetPosition(OrgPosition);
  transform().SetRotation(Orgrotation);
}

// ---------------------------------------------------------------- follow

void CameraFollow::FixedUpdate() {
  const eng::SceneObject* t = target.get();
  if (!t) return;
  desiredPosition = t->transform().position() + offset;
  // Closes a fixed share of the gap per physics step: at 0.125, a gap of 8 m shrinks by 1 m in the
  // first step.
  smoothedPosition = glm::mix(transform().position(), desiredPosition, smoothSpeed);
  transform().SetPosition(smoothedPosition);
  // Compares only the whole-number parts of the heights: 2.1 and 2.9 count as level, 1.99 and 2.01
  // do not.
  if (std::trunc(smoothedPosition.y) != std::trunc(desiredPosition.y)) return;
  if (offObject) transform().LookAt(t->transform().position());
  else gameObject().SetActive(false);
}

// ---------------------------------------------------------------- small helpers

void WeaponAnimHandler::OnDisable() {
  if (eng::SceneObject* p = DisabledPos.get()) {
    transform().SetPosition(p->transform().position());
    transform().SetRotation(p->transform().rotation());
  }
}

void ShootScript::Update() {
  bool pressed = eng::Input::GetMouseButtonDown(0);
  // Touches and the mouse merge into one flag, so several fingers landing in the same frame still
  // fire a single tracer.
  for (int i = 0; i < eng::Input::touchCount(); ++i) pressed = pressed || eng::Input::GetTouch(i).phase == eng::TouchPhase::Began;
  if (!pressed || !tracer || !tracerSpawnPoint) return;
  const eng::Transform& at = tracerSpawnPoint->transform();
  eng::SceneObject* copy = gameObject().world().Instantiate(*tracer, at.position(), at.rotation());
  // The direction comes from this object, not from the spawn point, which supplies only the
  // position and rotation. A copy without a rigid body gets no velocity.
  if (auto* body = copy->GetComponent<eng::Rigidbody>()) body->SetVelocity(transform().right() * tracerSpeed);
}

// These lists use the member names as declared, so renaming a listed field or method means
// changing it here as well.
SORTIE_REGISTER(WeaponSway, SORTIE_FIELD(amount), SORTIE_FIELD(maxAmount), SORTIE_FIELD(smoothAmount),
                SORTIE_FIELD(rotationAmount), SORTIE_FIELD(maxRotationmount), SORTIE_FIELD(smoothRotation),
                SORTIE_FIELD(rotationX), SORTIE_FIELD(rotationY), SORTIE_FIELD(rotationZ),
                SORTIE_FIELD(initialPosition), SORTIE_FIELD(initialRotation), SORTIE_FIELD(InputX), SORTIE_FIELD(InputY))
SORTIE_REGISTER(CameraShake, SORTIE_FIELD(camTransform), SORTIE_FIELD(shakeDuration), SORTIE_FIELD(shakeAmount),
                SORTIE_FIELD(decreaseFactor), SORTIE_FIELD(originalPos), SORTIE_FIELD(is_mainmenu))
SORTIE_REGISTER(CameraRotate, SORTIE_FIELD(cameraRotateSpeed), SORTIE_FIELD(simplerotate), SORTIE_FIELD(IsRotate),
                SORTIE_FIELD(canRotate), SORTIE_FIELD(vehicleRoot), SORTIE_FIELD(x), SORTIE_FIELD(OrgPosition),
                SORTIE_FIELD(Orgrotation), SORTIE_FIELD(gameScore), SORTIE_OP(ToSetCanRotate), SORTIE_OP(SetDefaultPos))
SORTIE_REGISTER(CameraFollow, SORTIE_FIELD(target), SORTIE_FIELD(offset), SORTIE_FIELD(smoothSpeed),
                SORTIE_FIELD(offObject), SORTIE_FIELD(desiredPosition), SORTIE_FIELD(smoothedPosition))
SORTIE_REGISTER(WeaponAnimHandler, SORTIE_FIELD(DisabledPos), SORTIE_OP(EnabledWeapon), SORTIE_OP(DisabledWeapon))
SORTIE_REGISTER(ShootScript, SORTIE_FIELD(tracer), SORTIE_FIELD(tracerSpeed), SORTIE_FIELD(tracerSpawnPoint))
