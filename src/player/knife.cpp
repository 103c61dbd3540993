/*
 * Runs the knife in the player's hands: its pose, its clips and sounds, its strikes and the
 * grenade throw made while it is out. Update eases the pose each frame and calls fire, which
 * starts a swing and leaves the hit to the delayed routine firedelayed. A playing clip is the lock
 * that fire, doswitch and the grenade throw respect. The ray firer is shared with other code, so
 * its range is set when the knife is enabled and put back when it is disabled.
 */
#include "player/knife.h"

#include "platform/animation/animation.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "player/grenade_throw_handler.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "player/weapon_support.h"
#include "player/weaponselector.h"

namespace {

constexpr float kGrenadeRetract = 1.2f;
constexpr float kGrenadeCooldown = 1.0f;

// Draws a random element, or null from an empty list. The pointer leads into the vector itself, so
// it must be used before the vector changes.
template <typename T>
const T* Pick(const std::vector<T>& v, eng::RandomSource& rnd) {
  if (v.empty()) return nullptr;
  return &v[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(v.size())))];
}

}  // namespace

// Fills in only what is still missing, so scene settings win and repeated calls are cheap. It runs
// from Awake, OnEnable and onstart, which gives a collaborator that was not there at first another
// chance to be found.
void knife::FindCollaborators() {
  if (!player)
    if (auto* sel = GetComponentInParent<weaponselector>()) player = &sel->gameObject();
  if (eng::SceneObject* p = player.get()) {
    if (!selector_) selector_ = p->GetComponent<weaponselector>();
    if (!controller_) controller_ = p->GetComponent<playercontroller>();
  }
  if (!rayfirer) rayfirer = eng::FindObjectOfType<raycastfire>();
}

void knife::Awake() { FindCollaborators(); }

void knife::OnEnable() {
  FindCollaborators();
  if (raycastfire* f = rayfirer.get()) f->range = kTrackingRange;
}

void knife::OnDisable() {
  if (raycastfire* f = rayfirer.get()) f->range = kGunRange;
}

void knife::Start() { onstart(); }

bool knife::AnyClipPlaying() const {
  const auto* a = GetComponent<eng::Animation>();
  return a && a->isPlaying();
}

void knife::PlayClip(const std::string& name) {
  if (auto* a = GetComponent<eng::Animation>(); a && !name.empty()) a->Play(name);
}

void knife::onstart() {
  if (eng::AudioSource* s = myAudioSource.get()) s->Stop();
  if (eng::AudioSource* s = fireAudioSource.get()) s->Stop();
  retract = false;
  // Stops any clip still running, so the ready clip starts from a clean state and fire is not held
  // up by an old one.
  if (auto* a = GetComponent<eng::Animation>()) a->Stop();
  FindCollaborators();
  // Replaces the constant set in OnEnable with the scene's own value; both are 2 by default.
  if (raycastfire* f = rayfirer.get()) f->range = range;
  if (weaponselector* sel = selector_.get()) sel->showAIM(false);
  player::PlayOwnClip(myAudioSource.get(), readySound);
  PlayClip(readytoA);
  // The knife is raised in grip A, whichever grip it had when it was put away.
  isA = true;
}

void knife::doNormal() {
  retract = false;
  onstart();
}

// Plays the hiding clip only; the `retract` flag, which lowers the knife in Update, is left alone.
void knife::doRetract() { PlayClip(isA ? hideA : hideB); }

void knife::fire() {
  if (AnyClipPlaying()) return;
  eng::RandomSource& rnd = gameObject().world().random();
  if (eng::AudioClip* const* swing = Pick(fireSounds, rnd); swing && fireAudioSource && player::WeaponSoundOn()) {
    // A slight change of pitch keeps repeated swings from sounding alike: a random value of 0.5
    // gives 1.03.
    fireAudioSource->pitch = 0.98f + 0.1f * rnd.Value();
    fireAudioSource->PlayOneShot(*swing);
  }
  if (const std::string* clip = Pick(isA ? fireAnimsA : fireAnimsB, rnd)) PlayClip(*clip);
  StartCoroutine(firedelayed(kStrikeDelay));
}

void knife::doswitch() {
  if (AnyClipPlaying()) return;
  // The clip is named after the grip being taken up, so it must be chosen before isA flips: from
  // grip A this plays switchB.
  PlayClip(isA ? switchB : switchA);
  isA = !isA;
  if (eng::AudioSource* s = myAudioSource.get(); s && readySound && player::WeaponSoundOn()) s->PlayOneShot(readySound, 1);
}

eng::Routine knife::firedelayed(float waitTime) {
  co_await eng::Wait(waitTime);
  if (raycastfire* f = rayfirer.get()) f->fireMelee();
}

eng::Routine knife::setThrowGrenade() {
  // Update lowers the knife while this is set, making room for the throwing hands.
  retract = true;
  if (eng::SceneObject* hands = grenadethrower.get()) {
    hands->SetActive(true);
    hands->SendMessage("throwstuff");
  }
  co_await eng::Wait(kGrenadeRetract);
  retract = false;
  // Fetched again rather than kept across the wait, since the hands may be gone by then.
  if (eng::SceneObject* hands = grenadethrower.get()) hands->SetActive(false);
}

void knife::Update() {
  weaponselector* sel = selector_.get();
  // Written every frame because the knife has no ammunition to count.
  if (sel) sel->currentammo = 0;
  const float dt = eng::Time::deltaTime();
  player::EaseFieldOfView(eng::Camera::main(), normalFOV, dt);
  player::EaseFieldOfView(weaponcamera.get(), weaponnormalFOV, dt);

  const player::WeaponControls in = player::ReadWeaponControls();
  const float now = eng::Time::timeSinceLevelLoad();
  // The time of the last throw is kept on the selector, not on the knife, so disabling and
  // enabling the knife does not reset the wait. After a throw at 10.0 s the next one needs a time
  // above 11.0 s.
  if (sel && !AnyClipPlaying() && in.grenadeReleased && sel->grenade > 0 &&
      now > sel->lastGrenade + kGrenadeCooldown && GrenadeThrowHandlerScript::ThrowAllowed(gameObject().world())) {
    if (auto* button = gameObject().world().FindObjectOfType<GrenadeThrowHandlerScript>()) button->OnGrenadeClick();
    sel->lastGrenade = now;
    StartCoroutine(setThrowGrenade());
  }

  const float step = speed * dt;
  eng::Transform& t = transform();
  const playercontroller* pc = controller_.get();
  const bool running = pc && pc->running;
  auto* anim = GetComponent<eng::Animation>();
  if (retract) {
    // Lowering goes at twice the normal rate: with speed 2 and the default positions, the 0.5
    // units down take 0.125 s and the way back up 0.25 s.
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), retractPos, 2 * step));
  } else if (running) {
    // With a run clip the animation does the work and the knife stays at its normal position;
    // without one the run pose is made from position and rotation.
    if (player::HasClip(anim, runAnim)) {
      t.SetLocalPosition(eng::MoveTowards(t.localPosition(), normalposition, step));
      if (!AnyClipPlaying()) anim->CrossFade(runAnim);
    } else {
      t.SetLocalPosition(eng::MoveTowards(t.localPosition(), runposition, step));
      wantedrotation_ = eng::Vec3(runXrotation, runYrotation, 0);
    }
    isDemRun = true;
  } else {
    // isDemRun still holds the last frame's state here, so the fade to idle happens once, on the
    // frame the run ends.
    if (isDemRun && player::HasClip(anim, runAnim) && AnyClipPlaying() && !idleAnim.empty()) anim->CrossFade(idleAnim);
    isDemRun = false;
    wantedrotation_ = eng::Vec3(0);
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), normalposition, step));
  }
  // Covers a share of the remaining angle each frame: speed 2 at 50 frames per second gives 3 *
  // 0.04 = 0.12. The clamp keeps a long frame from overshooting.
  t.SetLocalRotation(glm::slerp(t.localRotation(), eng::EulerDeg(wantedrotation_), eng::Clamp01(3 * step)));

  if (in.fire) fire();
  // The firer's automatic fire may come in the same frame as the button; once the first call has
  // started a clip, the second returns at once.
  if (const raycastfire* f = rayfirer.get(); f && f->startFire) fire();
}

SORTIE_REGISTER(knife, SORTIE_FIELD(normalposition), SORTIE_FIELD(retractPos), SORTIE_FIELD(runposition),
                SORTIE_FIELD(speed), SORTIE_FIELD(myAudioSource), SORTIE_FIELD(fireAudioSource),
                SORTIE_FIELD(fireSounds), SORTIE_FIELD(readySound), SORTIE_FIELD(fireAnimsA), SORTIE_FIELD(fireAnimsB),
                SORTIE_FIELD(hideA), SORTIE_FIELD(hideB), SORTIE_FIELD(readytoA), SORTIE_FIELD(readytoB),
                SORTIE_FIELD(switchA), SORTIE_FIELD(switchB), SORTIE_FIELD(idleAnim), SORTIE_FIELD(runAnim),
                SORTIE_FIELD(normalFOV), SORTIE_FIELD(weaponnormalFOV), SORTIE_FIELD(isA), SORTIE_FIELD(isDemRun),
                SORTIE_FIELD(inaccuracy), SORTIE_FIELD(force), SORTIE_FIELD(damage), SORTIE_FIELD(range),
                SORTIE_FIELD(retract), SORTIE_FIELD(runXrotation), SORTIE_FIELD(runYrotation), SORTIE_FIELD(rayfirer),
                SORTIE_FIELD(grenadethrower), SORTIE_FIELD(player), SORTIE_FIELD(weaponcamera), SORTIE_OP(onstart),
                SORTIE_OP(doNormal), SORTIE_OP(doRetract), SORTIE_OP(fire), SORTIE_OP(doswitch),
                SORTIE_OP(firedelayed), SORTIE_OP(setThrowGrenade))
