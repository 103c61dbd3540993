#include "sequences/sky_dive_controller.h"

#include <algorithm>
#include <cmath>

#include "core/sound_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/screen_recorder.h"
#include "sequences/orbit_follow_camera.h"

namespace {

// A stick at or beyond this (forward or back) tilts the canopy.
constexpr float kPitchStick = 0.7f;

// The settings' sound switch holds for the dive's sounds as for the player's own.
bool SoundOn() {
  const SoundManagerScript* s = SoundManagerScript::Instance.get();
  return !s || s->isSound;
}

}  // namespace

void SkyDiveController::Start() {
  if (OrbitFollowCamera* cam = PlayerCamera.get()) {
    cam->gameObject().SetActive(true);
    cam->distance = PlayerDistance;
  }
  if (!playerAnimator) playerAnimator = gameObject().GetComponentInChildren<eng::Animator>();
  if (!rb) rb = gameObject().GetComponent<eng::Rigidbody>();
  if (eng::Rigidbody* body = rb.get()) AngularDrag = body->angularDrag;
  if (eng::AudioSource* s = Playersounds.get(); s && Air && SoundOn()) {
    s->clip = Air;
    s->loop = true;
    s->Play();
  }
  eng::ScreenRecorder::Opened(gameObject(), "freefall");
}

void SkyDiveController::OnEnable() {
  if (eng::SceneObject* b = ParachuteBTN.get()) b->SetActive(!ParachuteOpened);
}

void SkyDiveController::Update() {
  if ((eng::Input::GetKeyDown("space") || eng::Input::GetButtonDown("Jump")) && !ParachuteOpened) OpenParachute();
  Vertical = eng::Input::GetAxis("Vertical");
  Horizontal = eng::Input::GetAxis("Horizontal");
  float goal = x;
  if (Vertical >= kPitchStick) goal = x + Sensitivity;
  else if (Vertical <= -kPitchStick) goal = x - Sensitivity;
  if (ParachuteOpened) {
    eng::Vec3 e = transform().eulerAngles();
    e.x += eng::WrapAngle(goal - e.x) * 0.1f;
    transform().SetEulerAngles(e);
    targetRoation = e;
  }
  if (eng::Animator* a = playerAnimator.get()) {
    a->SetFloat("H", Horizontal);
    a->SetFloat("V", Vertical);
  }
  // A body on the ground stays where it came down until the listeners take it.
  movement = landed_ ? eng::Vec3(0) : eng::Vec3(Vertical, -0.2f, -Horizontal);
}

void SkyDiveController::FixedUpdate() {
  eng::Rigidbody* body = rb.get();
  if (!body) return;
  const float dt = gameObject().world().time().fixedDeltaTime;
  eng::Vec3 step = movement * PlayerMoveSpeed * dt;
  if (!landed_ && AreaHalfSize.x > 0 && AreaHalfSize.y > 0) {
    // Beyond the area, the wind carries the body back toward it.
    const eng::Vec3 p = body->position();
    const float out[2] = {p.x - AreaCentre.x, p.z - AreaCentre.z};
    const float half[2] = {AreaHalfSize.x, AreaHalfSize.y};
    float back[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
      if (std::abs(out[i]) > half[i]) back[i] = -std::copysign(1.0f, out[i]);
    const float drift = std::max(PlayerMoveSpeed, 2.0f) * 2 * dt;
    if (back[0] != 0) step.x = back[0] * drift;
    if (back[1] != 0) step.z = back[1] * drift;
    // Below the ground's level and still not down (it fell past the area's
    // edge): set down on the area's edge, just above the ground.
    if (p.y < AreaCentre.y - 10) {
      body->SetVelocity({0, 0, 0});
      body->MovePosition({AreaCentre.x + std::clamp(out[0], -half[0], half[0]), AreaCentre.y + 2,
                          AreaCentre.z + std::clamp(out[1], -half[1], half[1])});
      return;
    }
  }
  body->MovePosition(body->position() + step);
}

void SkyDiveController::OpenParachute() {
  // The button, the key and the open trigger may all ask; the canopy opens once.
  if (ParachuteOpened) return;
  if (eng::Animator* a = playerAnimator.get()) a->SetBool("OpenPerachute", true);
  if (eng::Animator* a = ParachuteAnimator.get()) a->SetBool("opening", true);
  if (eng::AudioSource* s = Playersounds.get(); s && Opening && SoundOn()) s->PlayOneShot(Opening);
  if (eng::SceneObject* b = ParachuteBTN.get()) b->SetActive(false);
  if (eng::SceneObject* m = MovingEffect.get()) m->SetActive(false);
  ParachuteOpened = true;
  once = true;
  PlayerMoveSpeed *= 0.5f;
  openings_ += 1;
  if (eng::Rigidbody* body = rb.get()) body->drag = CanopyDrag;
  StartCoroutine(CameraDistance());
  eng::ScreenRecorder::Opened(gameObject(), "canopy");
}

eng::Routine SkyDiveController::CameraDistance() {
  co_await eng::NextFrame();
  co_await eng::NextFrame();
  // From where the camera stands toward the canopy distance (all the way at
  // once with timef 1), until it is there.
  while (OrbitFollowCamera* cam = PlayerCamera.get()) {
    float d = cam->distance + (ParachuteDistance - cam->distance) * std::clamp(timef, 0.0f, 1.0f);
    if (std::abs(d - ParachuteDistance) < 1e-3f || timef <= 0) d = ParachuteDistance;
    cam->distance = d;
    if (d == ParachuteDistance) break;
    co_await eng::NextFrame();
  }
}

void SkyDiveController::OnTriggerEnter(eng::Collider& other) {
  const eng::SceneObject& o = other.gameObject();
  if (o.CompareTag(OpenParachuteTag) && !ParachuteOpened) OpenParachute();
  else if (o.CompareTag("landing") && once) Land();
}

void SkyDiveController::OnCollisionEnter(const eng::Collision& c) {
  // Solid scenery (no body of its own: the ground, a roof), not a paratrooper
  // falling alongside.
  if (c.rigidbody || landed_) return;
  if (!ParachuteOpened) OpenParachute();
  if (once) Land();
}

void SkyDiveController::Land() {
  LandingParachute();
  eng::log::Info("landed");
  once = false;
}

void SkyDiveController::LandingParachute() {
  if (landed_) return;
  landed_ = true;
  if (eng::AudioSource* s = Playersounds.get(); s && Landing && SoundOn()) s->PlayOneShot(Landing);
  StartCoroutine(LandRoutine());
}

eng::Routine SkyDiveController::LandRoutine() {
  co_await eng::Wait(WaitForLandingInvoke);
  OnPlayerLandInvke.Invoke();
}

SORTIE_REGISTER(SkyDiveController, SORTIE_FIELD(playerAnimator), SORTIE_FIELD(ParachuteAnimator),
                SORTIE_FIELD(Playersounds), SORTIE_FIELD(Air), SORTIE_FIELD(Opening), SORTIE_FIELD(Landing),
                SORTIE_FIELD(ParachuteBTN), SORTIE_FIELD(MovingEffect), SORTIE_FIELD(PlayerCamera),
                SORTIE_FIELD(PlayerDistance), SORTIE_FIELD(ParachuteDistance), SORTIE_FIELD(timef),
                SORTIE_FIELD(OnPlayerLandInvke), SORTIE_FIELD(WaitForLandingInvoke), SORTIE_FIELD(rb),
                SORTIE_FIELD(AngularDrag), SORTIE_FIELD(NewAngularDrag), SORTIE_FIELD(ParachuteOpened),
                SORTIE_FIELD(once), SORTIE_FIELD(Horizontal), SORTIE_FIELD(Vertical), SORTIE_FIELD(x),
                SORTIE_FIELD(Sensitivity), SORTIE_FIELD(targetRoation), SORTIE_FIELD(movement),
                SORTIE_FIELD(movement1), SORTIE_FIELD(inputDir), SORTIE_FIELD(PlayerMoveSpeed),
                SORTIE_FIELD(OpenParachuteTag), SORTIE_FIELD(CanopyDrag), SORTIE_FIELD(AreaCentre),
                SORTIE_FIELD(AreaHalfSize), SORTIE_OP(OpenParachute), SORTIE_OP(LandingParachute))

void SkyDivePose::SetLean(float degrees) {
  eng::Vec3 e = transform().localEulerAngles();
  e.x = degrees;
  transform().SetLocalEulerAngles(e);
}

void SkyDivePose::SetUnfold(float amount) { transform().SetLocalScale(openScale * std::clamp(amount, 0.0f, 1.0f)); }

SORTIE_REGISTER(SkyDivePose, SORTIE_FIELD(openScale), SORTIE_OP(SetLean), SORTIE_OP(SetUnfold))
