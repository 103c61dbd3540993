/*
 * Runs the pump shotgun: Update reads the controls, settles pose and zoom, then starts shots and
 * reloads as routines that wait out their animation clips. fire starts setfire, which shoots,
 * takes one shell and pumps; reload starts setreload, which adds shells one by one. `cycling_` and
 * `isreloading` keep the two apart. The routines end when the object is disabled, so OnDisable
 * clears both flags and notes an unfinished reload for onstart to restart.
 */
#include "player/shotgun.h"

#include <cmath>

#include "core/sound_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "player/grenade_throw_handler.h"
#include "player/health_kit_handler.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace {

constexpr float kKickMin = -0.05f;
constexpr float kKickMax = -0.01f;
constexpr float kMuzzleFlash = 0.05f;
constexpr float kGrenadeCooldown = 1.0f;
constexpr float kInsertShare = 0.4f;  // of the insertion clip, before the shell is in
const eng::Vec3 kShellForce{60, 70, 0};
const eng::Vec3 kShellTorque{500, 20, 800};

bool AtRest(const eng::Quat& q) { return std::fabs(q.w) > 1.0f - 1e-6f; }

void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void shotgun::OnEnable() {
  isreloading = false;
  cycling_ = false;
  FindCollaborators();
  WriteAmmoTexts();
  StartCoroutine(DoWeaponPose());
}

void shotgun::OnDisable() {
  // The routines stop with the object: a reload under way resumes on the next
  // draw, and what it held back is given back now.
  if (isreloading) resumeReload_ = true;
  isreloading = false;
  cycling_ = false;
  canaim = true;
  Show(handshell, false);
  if (playercontroller* pc = playercontrol.get()) pc->IsReloading(false);
}

void shotgun::onstart() {
  BeginDraw();
  Show(handshell, false);
  // Goes straight to setreload, past the checks in reload, and returns before the ready clip and
  // sound, which would play over the lead-in. If the clip is already full, the insertion loop
  // simply runs no pass.
  if (resumeReload_) {
    resumeReload_ = false;
    if (eng::Animator* h = head.get()) h->SetBool("isFiring", false);
    StartCoroutine(setreload());
    return;
  }
  // Sounds other than the shot itself play whatever the sound setting.
  if (eng::AudioSource* s = myAudioSource.get(); s && readySound) {
    s->clip = readySound;
    s->loop = false;
    s->volume = 1;
    s->Play();
  }
  if (eng::Animation* a = myanimation.get(); a && !readyAnim.empty()) a->Play(readyAnim);
  canaim = true;
  canfire = true;
}

void shotgun::doRetract() {
  if (eng::Animation* a = myanimation.get(); a && !hideAnim.empty()) a->Play(hideAnim);
}

// Settles into the idle pose once the draw is over: a ready clip of 0.8 s gives a wait of 1.6 s.
// The animation is fetched again after the wait because it may have gone meanwhile, and a shot
// still playing is left alone.
eng::Routine shotgun::DoWeaponPose() {
  const eng::Animation* anim = myanimation.get();
  co_await eng::Wait(2 * (anim ? anim->ClipLength(readyAnim) : 0.0f));
  eng::Animation* a = myanimation.get();
  if (a && player::HasClip(a, idleAnimPos) && !Playing(fireAnim)) a->Play(idleAnimPos);
}

// ---------------------------------------------------------------- reload

void shotgun::reload() {
  // A full clip or an empty reserve has nothing to reload.
  if (AnyClipPlaying() || !canreload || isreloading || cycling_) return;
  // Update and UpdateShotgunEmpty may ask on frame after frame, so a request that cannot be met
  // has to return without side effects.
  if (currentammo >= clipSize || ammo <= 0) return;
  StartCoroutine(setreload());
}

eng::Routine shotgun::setreload() {
  eng::Animation* anim = myanimation.get();
  // The helpers may capture locals by reference across the waits, since those locals live in the
  // coroutine frame.
  auto length = [&](const std::string& clip) { return anim ? anim->ClipLength(clip) : 0.0f; };
  auto play = [&](const std::string& clip) {
    if (anim && !clip.empty()) anim->Play(clip);
  };
  auto sound = [&](eng::AudioClip* clip) {
    if (eng::AudioSource* s = myAudioSource.get(); s && clip) s->PlayOneShot(clip);
  };
  if (currentammo < clipSize)
    if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerAtReloadingVO();
  // Paired with the false at the end, or with the one in OnDisable when the gun is put away first.
  if (playercontroller* pc = playercontrol.get()) pc->IsReloading(true);
  isreloading = true;
  canaim = false;
  // OnDisable leaves this flag as it was, so a trigger pull from a reload that was cut short would
  // otherwise end this one before its first shell.
  stopReload_ = false;
  play(toreloadAnim);
  co_await eng::Wait(length(toreloadAnim));
  // One shell per insertion until the clip is full or the trigger is pulled.
  while (currentammo < clipSize && !stopReload_) {
    play(reloadonceAnim);
    sound(reloadonceSound);
    Show(handshell, true);
    // The shell counts when it leaves the hand, 40% into the clip: with a clip of 0.5 s, after 0.2
    // s. The other 0.3 s play out before the trigger flag is tested again. A gun put away within
    // the first 0.2 s does not gain that shell.
    co_await eng::Wait(kInsertShare * length(reloadonceAnim));
    currentammo += 1;
    WriteAmmoTexts();
    Show(handshell, false);
    co_await eng::Wait((1 - kInsertShare) * length(reloadonceAnim));
  }
  sound(reloadlastSound);
  play(reloadlastAnim);
  // Runs beside the closing clip and is not waited for; with the default delay the shell appears
  // after 0.3 s. Guns without a hand shell eject nothing here.
  if (handshell) StartCoroutine(ejectshell(shellejectdelay * 1.5f));
  co_await eng::Wait(length(reloadlastAnim));
  isreloading = false;
  canaim = true;
  stopReload_ = false;
  if (playercontroller* pc = playercontrol.get()) pc->IsReloading(false);
}

// ---------------------------------------------------------------- shots

bool shotgun::FireGateOpen() const {
  if (cycling_ || isreloading) return false;
  const bool rest = AtRest(transform().localRotation());
  // Three ways to open: no clip playing and no tilt, `idleAnim` playing and no tilt, or
  // `idleAnimPos` playing at whatever tilt. A gun still tilted from a run therefore has to turn
  // back first, unless it is in that last pose.
  return (!AnyClipPlaying() && rest) || (Playing(idleAnim) && rest) || Playing(idleAnimPos);
}

void shotgun::fire() {
  // An empty clip never fires, even while an idle clip holds the gate open.
  if (!FireGateOpen() || currentammo <= 0) {
    if (eng::Animator* h = head.get()) h->SetBool("isFiring", false);
    return;
  }
  eng::Transform& t = transform();
  eng::Vec3 p = t.localPosition();
  // Both bounds are negative, so the kick moves the gun back by 0.01 to 0.05 units along its local
  // z axis.
  p.z += gameObject().world().random().Range(kKickMin, kKickMax);
  t.SetLocalPosition(p);
  StartCoroutine(setfire());
  if (eng::Animator* h = head.get()) h->SetBool("isFiring", true);
  if (currentammo <= 0) reload();
}

void shotgun::Shoot() {
  StartCoroutine(flashthemuzzle());
  if (raycastfire* f = weaponfirer.get()) {
    // Set before the call, so the firer has this gun's muzzle when it handles the shot.
    f->currentmuzzle = muzzle;
    f->fire(CurrentShot());
  }
  if (eng::AudioSource* s = fireAudioSource.get(); s && fireSound && player::WeaponSoundOn()) {
    s->pitch = 0.9f + 0.1f * gameObject().world().random().Value();
    s->PlayOneShot(fireSound);
  }
  if (eng::Animation* a = myanimation.get(); a && !fireAnim.empty()) a->Play(fireAnim);
}

eng::Routine shotgun::setfire() {
  cycling_ = true;
  eng::Animation* anim = myanimation.get();
  auto length = [&](const std::string& clip) { return anim ? anim->ClipLength(clip) : 0.0f; };
  // Decided before the count drops: with 2 shells one is left to chamber, so the gun pumps; with 1
  // it does not. A gun without the pump clip skips the step too.
  const bool pump = currentammo > 1 && player::HasClip(anim, pumpAnim);
  Shoot();
  currentammo -= 1;
  // Integer division: a clip of 7 gives 3, so the warning starts when the fourth shot leaves 3
  // shells.
  if (clipSize / 2 >= currentammo)
    if (playercontroller* pc = playercontrol.get()) pc->IsLowAmmo(true);
  co_await eng::Wait(length(fireAnim));
  // The last shell leaves without a pump: there is nothing to chamber.
  if (pump) {
    if (eng::AudioSource* s = myAudioSource.get(); s && pumpSound) s->PlayOneShot(pumpSound);
    anim->Play(pumpAnim);
    StartCoroutine(ejectshell(shellejectdelay));
    co_await eng::Wait(length(pumpAnim));
  }
  // Held through both waits, which sets the rate of fire: a fire clip of 0.3 s and a pump of 0.5 s
  // keep the gate and reload shut for 0.8 s.
  cycling_ = false;
}

eng::Routine shotgun::flashthemuzzle() {
  if (eng::SceneObject* smoke = muzzlesmoke.get())
    if (auto* ps = smoke->GetComponent<eng::ParticleSystem>()) ps->Emit(1);
  // A copy of the reference, so the object switched on is also the one switched off, even if
  // `muzzle` is changed during the wait.
  eng::Ref<eng::SceneObject> flash = muzzle;
  if (eng::SceneObject* m = flash.get()) {
    eng::Transform& mt = m->transform();
    const float roll = gameObject().world().random().Range(0.0f, 360.0f);
    mt.SetLocalRotation(eng::AngleAxisDeg(roll, eng::Vec3(0, 0, 1)));
    m->SetActive(true);
  }
  co_await eng::Wait(kMuzzleFlash);
  if (eng::SceneObject* m = flash.get()) m->SetActive(false);
}

eng::Routine shotgun::ejectshell(float waitTime) {
  co_await eng::Wait(waitTime);
  // Tested after the delay, since the template or the ejection point may have gone by then.
  if (!shell || !shellPos) co_return;
  const eng::Transform& at = shellPos->transform();
  eng::Ref<eng::SceneObject> copy = gameObject().world().Instantiate(*shell, at.position(), at.rotation());
  co_await eng::NextFrame();
  // The copy is looked up again because it may have been destroyed during the frame in between.
  eng::SceneObject* s = copy.get();
  if (!s) co_return;
  if (auto* body = s->GetComponent<eng::Rigidbody>()) {
    body->AddRelativeForce(kShellForce);
    body->AddRelativeTorque(kShellTorque);
  }
  const float turn = gameObject().world().random().Range(-90.0f, 90.0f);
  s->transform().SetLocalRotation(transform().localRotation() * eng::AngleAxisDeg(turn, eng::Up()));
}

// ---------------------------------------------------------------- frame

void shotgun::Update() {
  controls_ = player::ReadWeaponControls();
  const player::WeaponControls& in = controls_;
  const float dt = eng::Time::deltaTime();
  if (in.reload && currentammo != clipSize && ammo > 0) reload();
  player::EaseFieldOfView(eng::Camera::main(), nextField, dt);
  player::EaseFieldOfView(weaponcamera.get(), weaponnextfield, dt);
  weaponselector* sel = inventory.get();
  if (sel) sel->currentammo = currentammo;

  // Grenade and health kit only while the gun is at rest.
  if (!AnyClipPlaying()) {
    const float now = eng::Time::timeSinceLevelLoad();
    // The time of the last throw is kept on the selector and not on the gun, so changing weapons
    // does not reset the cooldown. With a throw at 10 s, the next is accepted only after 11 s.
    if (sel && in.grenadeReleased && sel->grenade > 0 && now > sel->lastGrenade + kGrenadeCooldown &&
        GrenadeThrowHandlerScript::ThrowAllowed(gameObject().world())) {
      if (auto* button = gameObject().world().FindObjectOfType<GrenadeThrowHandlerScript>()) button->OnGrenadeClick();
      sel->lastGrenade = now;
      StartCoroutine(setThrowGrenade());
    }
    playercontroller* pc = playercontrol.get();
    if (pc && in.meleeReleased && pc->hitpoints != pc->maxhitpoints)
      if (auto* button = gameObject().world().FindObjectOfType<HealthKitHandlerScript>()) button->OnHealthKitClick();
  }

  // The order matters: the pose step sets `canfire` again whenever the gun is neither put away nor
  // carried in a run, the empty step takes it back when no shells are left, and the trigger code
  // below reads the result. Swapped, a spent gun would enter the firing branch.
  UpdateShotgunPose(speed * dt, in);
  const bool triggered = in.fire || AutoFireRequested();
  UpdateShotgunEmpty(triggered);

  raycastfire* f = weaponfirer.get();
  const playercontroller* pc = playercontrol.get();
  if (isreloading) {
    // Pulling the trigger ends the reload after the shell in hand.
    if (in.fire) stopReload_ = true;
  } else if (canfire) {
    ShowAim(weaponnextfield != weaponaimFOV);
    if (in.fire) {
      fire();
    } else if (eng::Animator* h = head.get()) {
      h->SetBool("isFiring", false);
    }
    if (f) f->isFireBtnPressed = in.fire;
    if (AutoFireRequested()) fire();
  } else if (!(pc && pc->running)) {
    ShowAim(false);
  }
  if (isreloading)
    if (eng::Animator* h = head.get()) h->SetBool("isFiring", false);
}

void shotgun::UpdateShotgunPose(float step, const player::WeaponControls& in) {
  eng::Transform& t = transform();
  const playercontroller* pc = playercontrol.get();
  const bool running = pc && pc->running;
  if (retract) {
    canaim = false;
    canfire = false;
    // Two moves of 2 * step make up to 4 * step a frame: at speed 1 and 0.02 s, 0.08 units.
    // MoveTowards stops at its goal, so the second move cannot pass `retractPos`.
    for (int i = 0; i < 2; ++i) t.SetLocalPosition(eng::MoveTowards(t.localPosition(), retractPos, 2 * step));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
  } else if (!running || AutoFireRequested() || in.fire) {
    if (isDemRun && player::HasClip(myanimation.get(), runAnim) && AnyClipPlaying()) {
      const bool pose = player::HasClip(myanimation.get(), idleAnimPos) && gameObject().world().random().Range(0, 3) == 1;
      CrossFadeTo(pose ? idleAnimPos : idleAnim);
      // Cleared so that the cross-fade out of the run starts once and not on each frame.
      isDemRun = false;
    }
    canfire = true;
    wantedrotation = eng::Vec3(0);
    const bool aimHeld = in.aimButton || in.aimAxis > player::kAxisHeld;
    // Firing while running also takes this branch, but the aim pose is still refused until the run
    // ends.
    UpdateAimPose(step, aimHeld && canaim && !running);
  } else {
    UpdateRunPose(step);
  }
  TurnToWantedRotation(step, in);
}

void shotgun::UpdateShotgunEmpty(bool triggered) {
  if (currentammo > 0) return;
  if (ammo > 0) {
    reload();
    return;
  }
  // Reached only when clip and reserve are both spent, so the trigger gets a click instead of a
  // reload. `busy` holds the next click back until the source is silent.
  canfire = false;
  eng::AudioSource* src = myAudioSource.get();
  const bool busy = src && src->isPlaying();
  if (!triggered || busy) canreload = true;
  if (triggered && src && emptySound && !busy) src->PlayOneShot(emptySound);
}

SORTIE_REGISTER(shotgun, SORTIE_FIELD(handshell), SORTIE_FIELD(pumpSound), SORTIE_FIELD(reloadonceSound),
                SORTIE_FIELD(reloadlastSound), SORTIE_FIELD(toreloadAnim), SORTIE_FIELD(reloadonceAnim),
                SORTIE_FIELD(reloadlastAnim), SORTIE_FIELD(pumpAnim), SORTIE_FIELD(shell), SORTIE_FIELD(shellPos),
                SORTIE_FIELD(shellejectdelay), SORTIE_OP(setfire), SORTIE_OP(setreload), SORTIE_OP(flashthemuzzle),
                SORTIE_OP(ejectshell), SORTIE_OP(DoWeaponPose))
