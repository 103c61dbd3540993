/*
 * Runs one held gun from draw to put-away: each frame it reads the controls, moves the gun between
 * the hip, sights, run and grenade poses, and turns the trigger into shots, reloads or an empty
 * click. Awake fixes the clip size, OnEnable asks for a reload, and onstart plays either the draw
 * or the reload already under way. In Update the pose step sets canfire, the empty check may clear
 * it and the trigger step reads it, so their order matters. Timed work runs in routines that share
 * isreloading, retract, canaim and canfire with the frame code.
 */
#include "player/generic_shooter.h"

#include <algorithm>
#include <cmath>

#include "core/sound_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "player/grenade_throw_handler.h"
#include "player/health_kit_handler.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "player/weapon_support.h"
#include "player/weaponselector.h"

namespace {

// The range is negative: each shot lowers the gun's local z by 0.01 to 0.05 units, and the pose
// step then eases it back into place.
constexpr float kKickMin = -0.05f;
constexpr float kKickMax = -0.01f;
constexpr float kMuzzleFlash = 0.05f;
constexpr float kGrenadeRetract = 1.2f;
constexpr float kGrenadeCooldown = 1.0f;

// The platform's quaternion equality: dot product above 1 - 1e-6.
bool AtRest(const eng::Quat& q) { return std::fabs(q.w) > 1.0f - 1e-6f; }


void SetText(const eng::Ref<eng::Text>& t, const std::string& value) {
  if (eng::Text* p = t.get()) p->SetText(value);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void genericShooter::FindCollaborators() {
  // References already set are kept and only missing ones looked up. The player comes first,
  // because the controller and the selector are fetched from it.
  if (!player) {
    if (auto* sel = GetComponentInParent<weaponselector>()) player = &sel->gameObject();
  }
  if (eng::SceneObject* p = player.get()) {
    if (!playercontrol) playercontrol = p->GetComponent<playercontroller>();
    if (!inventory) inventory = p->GetComponent<weaponselector>();
  }
  if (!weaponfirer) weaponfirer = eng::FindObjectOfType<raycastfire>();
  if (!myanimation) myanimation = GetComponent<eng::Animation>();
}

void genericShooter::Awake() {
  // The clip holds what the scene loads into it. Set here rather than before
  // the first frame, so the reload that every draw requests sees a full clip.
  clipSize = currentammo;
  FindCollaborators();
}

void genericShooter::OnEnable() {
  // A draw finishes a reload that putting the gun away interrupted.
  isreloading = false;
  // isreloading must be cleared before this call, or the request would be refused.
  reload();
  StartCoroutine(DoWeaponPose());
}

void genericShooter::OnDisable() {
  // Put away mid-reload: the routine stops here, so undo what it holds back
  // (switching, climbing, the reloading notice). The next draw finishes it.
  if (!isreloading) return;
  // canswitch and canclimb live on the selector and the controller, not on this gun; left false,
  // they would go on blocking the player with another gun in hand. isreloading itself stays set
  // until the next OnEnable.
  canaim = true;
  if (weaponselector* sel = inventory.get()) sel->canswitch = true;
  if (playercontroller* pc = playercontrol.get()) {
    pc->canclimb = true;
    pc->IsReloading(false);
  }
}

void genericShooter::Start() {
  nextField = normalFOV;
  weaponnextfield = weaponnormalFOV;
  if (eng::Animation* a = myanimation.get()) a->Stop();
  onstart();
}

void genericShooter::BeginDraw() {
  if (eng::AudioSource* s = myAudioSource.get()) s->Stop();
  if (eng::AudioSource* s = fireAudioSource.get()) s->Stop();
  FindCollaborators();
  // The firer's view-centre tracking looks as far as this gun reaches.
  if (raycastfire* f = weaponfirer.get()) f->range = range;
  // A gun that found no selector through its player takes the scene's and hands it this gun's
  // reserve.
  if (!inventory) {
    inventory = eng::FindObjectOfType<weaponselector>();
    if (weaponselector* sel = inventory.get()) sel->InitCurrentWeaponAmmo(ammo);
  }
  ShowAim(false);
  if (eng::Animation* a = myanimation.get()) a->Stop();
}

void genericShooter::onstart() {
  BeginDraw();
  eng::Animation* anim = myanimation.get();
  // True when, for instance, OnEnable has just started a reload. BeginDraw stopped its clip and
  // sound, so both are played again, while the waits in setreload run on.
  if (isreloading) {
    if (eng::Animator* h = head.get()) h->SetBool("isFiring", false);
    // The reload under way goes on where the draw found it.
    if (anim && !reloadAnim.empty()) anim->Play(reloadAnim);
    player::PlayOwnClip(myAudioSource.get(), reloadSound);
    // With isreloading set this cannot start a second reload; it only refreshes the HUD texts.
    reload();
    return;
  }
  if (eng::SceneObject* shell = clipShell.get()) shell->SetActive(true);
  player::PlayOwnClip(myAudioSource.get(), readySound);
  if (anim && !readyAnim.empty()) anim->Play(readyAnim);
  canaim = true;
  canfire = true;
  ShowAim(true);
}

void genericShooter::doRetract() {
  if (eng::Animation* a = myanimation.get(); a && !hideAnim.empty()) a->CrossFade(hideAnim);
}

// Replaces the reserve outright; the rounds in the clip do not change.
void genericShooter::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

// The spread is what UpdateAimPose last stored in inaccuracy, so with the default fields a shot
// from the sights uses 0.02 and one from the hip 0.08.
player::Shot genericShooter::CurrentShot() const {
  return player::Shot{.damage = damage, .force = force, .range = range, .rays = projectilecount, .spread = inaccuracy};
}

bool genericShooter::AutoFireRequested() const {
  const raycastfire* f = weaponfirer.get();
  return f && f->startFire;
}

// ---------------------------------------------------------------- clips

bool genericShooter::Playing(const std::string& clipName) const { return player::ClipPlaying(myanimation.get(), clipName); }

bool genericShooter::AnyClipPlaying() const {
  const eng::Animation* a = myanimation.get();
  return a && a->isPlaying();
}

void genericShooter::CrossFadeTo(const std::string& clipName) {
  if (eng::Animation* a = myanimation.get(); a && !clipName.empty()) a->CrossFade(clipName);
}

bool genericShooter::FireGateOpen() const {
  // Rest means unrotated to within about 0.16 degrees: w is the cosine of half the angle, and its
  // sign is ignored because a quaternion and its negative are the same rotation. The run tilt must
  // ease out before a shot can leave.
  if (!AtRest(transform().localRotation())) return false;
  const eng::Animation* a = myanimation.get();
  if (!a || !a->isPlaying()) return true;
  // Every clip under way must be an idle one.
  for (const std::string* other : {&fireAnim, &aimFireAnim, &reloadAnim, &readyAnim, &runAnim, &hideAnim})
    if (Playing(*other)) return false;
  // Several clips can play at once during a cross-fade, so an idle clip counts only after the loop
  // has ruled out the others. A clip with none of these names also keeps the gate shut.
  return Playing(idleAnim) || Playing(idleAnimPos) || Playing(aimIdleAnim);
}

// A reload may cut short the aimed fire clip but not fireAnim, which is absent from these
// conditions.
bool genericShooter::ReloadGateOpen() const {
  const bool idle = myanimation && !AnyClipPlaying();
  return idle || Playing(aimFireAnim) || (Playing(idleAnim) && canreload && !isreloading);
}

// ---------------------------------------------------------------- reload

void genericShooter::reload() {
  // A reload never runs twice at once, never empties a full clip into the
  // reserve and never starts from an empty reserve (it would throw away the
  // rounds still in the clip).
  if (ReloadGateOpen() && !isreloading && currentammo < clipSize && ammo > 0) {
    // The routine is timed by the reload clip's length, so the rounds arrive half-way through the
    // movement.
    eng::Animation* anim = myanimation.get();
    StartCoroutine(setreload(anim ? anim->ClipLength(reloadAnim) : 0.0f));
    player::PlayOwnClip(myAudioSource.get(), reloadSound);
    if (anim && !reloadAnim.empty()) anim->Play(reloadAnim);
    if (currentammo != clipSize)
      if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerAtReloadingVO();
  }
  WriteAmmoTexts();
}

void genericShooter::WriteAmmoTexts() {
  weaponselector* sel = inventory.get();
  if (!sel) return;
  SetText(sel->clipSizeTM, std::to_string(clipSize));
  SetText(sel->ammotext, std::to_string(currentammo));
}

// Blocks aiming, switching and climbing for the whole wait and moves the rounds at half time. If
// the gun is put away in the first half, no round has moved and the next draw starts over; in the
// second half the clip is already filled, so nothing is loaded twice.
eng::Routine genericShooter::setreload(float waitTime) {
  if (playercontroller* pc = playercontrol.get()) {
    pc->IsReloading(true);
    pc->canclimb = false;
  }
  if (weaponselector* sel = inventory.get()) sel->canswitch = false;
  const int remembered = currentammo;
  isreloading = true;
  canaim = false;
  co_await eng::Wait(waitTime * 0.5f);
  // Unity-style clamp of clipSize into [clipSize - remembered, ammo]: min(clipSize, ammo).
  const int low = clipSize - remembered;
  // The clip gets the smaller of its size and the reserve. For an empty clip of 20, a reserve of
  // 200 gives 20 and leaves 180; a reserve of 12 gives 12 and leaves 0. The reserve is lowered
  // only after refill has been worked out from it.
  int refill = clipSize;
  if (refill < low) refill = low;
  if (refill > ammo) refill = ammo;
  currentammo = refill;
  ammo -= std::min(clipSize, ammo);
  if (weaponselector* sel = inventory.get()) sel->UpdateCurrentWeaponAmmo(ammo);
  co_await eng::Wait(waitTime * 0.5f);
  isreloading = false;
  canaim = true;
  if (weaponselector* sel = inventory.get()) sel->canswitch = true;
  if (playercontroller* pc = playercontrol.get()) {
    pc->canclimb = true;
    pc->IsReloading(false);
  }
}

// ---------------------------------------------------------------- shots

void genericShooter::fire() {
  // The gate does not look at the rounds left, so a caller must check canfire and isreloading
  // first, as UpdateTrigger does.
  if (!FireGateOpen()) return;
  eng::Transform& t = transform();
  eng::Vec3 p = t.localPosition();
  p.z += gameObject().world().random().Range(kKickMin, kKickMax);
  t.SetLocalPosition(p);
  StartCoroutine(flashthemuzzle());
  if (raycastfire* f = weaponfirer.get()) {
    // The firer is shared, so it is told this gun's muzzle before the shot.
    f->currentmuzzle = muzzle;
    f->fire(CurrentShot());
  }
  if (eng::AudioSource* s = fireAudioSource.get(); s && fireSound && player::WeaponSoundOn()) s->PlayOneShot(fireSound);
  const std::string& clip = controls_.aimButton ? aimFireAnim : fireAnim;
  if (eng::Animation* a = myanimation.get(); a && !clip.empty()) {
    // The speed sets the cadence: at 1.1, a clip of 0.22 s holds the fire gate shut for 0.2 s.
    if (eng::AnimationState* st = a->GetState(clip)) st->speed = fireAnimSpeed;
    a->Play(clip);
  }
  currentammo -= 1;
  // Integer division: a clip of 20 counts as low from 10 rounds down, a clip of 15 from 7.
  if (clipSize / 2 >= currentammo)
    if (playercontroller* pc = playercontrol.get()) pc->IsLowAmmo(true);
  // After an aimed shot this can start the reload at once. After a hip shot the fire clip just
  // started refuses it, and UpdateEmpty repeats the request every frame until it is accepted.
  if (currentammo <= 0) reload();
}

eng::Routine genericShooter::flashthemuzzle() {
  if (eng::SceneObject* smoke = muzzlesmoke.get())
    if (auto* ps = smoke->GetComponent<eng::ParticleSystem>()) ps->Emit(1);
  // Keeps hold of the object that is switched on, so the same one is switched off even if muzzle
  // is reassigned during the wait.
  eng::Ref<eng::SceneObject> flash = muzzle;
  if (eng::SceneObject* m = flash.get()) m->SetActive(true);
  co_await eng::Wait(kMuzzleFlash);
  if (eng::SceneObject* m = flash.get()) m->SetActive(false);
}

eng::Routine genericShooter::setThrowGrenade() {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerAtGrenadeThrowVO();
  canfire = false;
  retract = true;
  if (eng::SceneObject* hands = grenadethrower.get()) {
    hands->SetActive(true);
    hands->SendMessage("throwstuff");
  }
  co_await eng::Wait(kGrenadeRetract);
  retract = false;
  // UpdatePose clears canaim on each frame of the retract and never sets it, so it has to be
  // restored here. retract is dropped first, or the next pose step would clear it again.
  canaim = true;
  canfire = true;
  if (eng::SceneObject* hands = grenadethrower.get()) hands->SetActive(false);
}

eng::Routine genericShooter::DoWeaponPose() {
  const eng::Animation* anim = myanimation.get();
  co_await eng::Wait(3 * (anim ? anim->ClipLength(readyAnim) : 0.0f));
  // Fetched anew, since the Animation may have gone during the wait. The controls are also read
  // anew, because this routine does not run inside Update, where controls_ is filled.
  eng::Animation* a = myanimation.get();
  if (a && player::HasClip(a, idleAnimPos) && !Playing(fireAnim) && !Playing(reloadAnim) &&
      player::ReadWeaponControls().aimAxis < player::kAxisHeld)
    a->Play(idleAnimPos);
}

// ---------------------------------------------------------------- frame

void genericShooter::ShowAim(bool show) {
  if (weaponselector* sel = inventory.get()) sel->showAIM(show);
}

void genericShooter::Update() {
  GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
  eng::Camera* mainCam = eng::Camera::main();
  // In a pause, or without a HUD or main camera, the gun takes no input and holds its pose.
  if (hud && !hud->isGamePause && mainCam) {
    controls_ = player::ReadWeaponControls();
    const player::WeaponControls& in = controls_;
    const bool fireHeld = in.fire;
    if (in.reload && currentammo != clipSize && ammo > 0) reload();
    const float dt = eng::Time::deltaTime();
    // The cameras ease toward the targets set by the previous frame's pose, as UpdatePose runs
    // further down.
    player::EaseFieldOfView(mainCam, nextField, dt);
    player::EaseFieldOfView(weaponcamera.get(), weaponnextfield, dt);
    if (weaponselector* sel = inventory.get()) sel->currentammo = currentammo;
    UpdateGrenadeAndHealthButtons(in);
    // The product is the distance the gun may move this frame: at speed 1 and a frame of 0.02 s,
    // 0.02 units.
    UpdatePose(speed * dt, in);
    // Must stay between the other two: UpdatePose sets canfire to true again for a gun at the hip
    // or sights, and without this check in between the trigger would fire an empty gun.
    UpdateEmpty(fireHeld);
    UpdateTrigger(fireHeld);
  }
  if (isreloading)
    if (eng::Animator* h = head.get()) h->SetBool("isFiring", false);
}

void genericShooter::UpdateGrenadeAndHealthButtons(const player::WeaponControls& in) {
  const float now = eng::Time::timeSinceLevelLoad();
  weaponselector* sel = inventory.get();
  eng::World& w = gameObject().world();
  // lastGrenade is kept on the selector rather than the gun, so changing guns does not reset the
  // one-second gap.
  if (sel && in.grenadeReleased && sel->grenade > 0 && now > sel->lastGrenade + kGrenadeCooldown &&
      GrenadeThrowHandlerScript::ThrowAllowed(w)) {
    if (auto* button = w.FindObjectOfType<GrenadeThrowHandlerScript>()) button->OnGrenadeClick();
    sel->lastGrenade = now;
    StartCoroutine(setThrowGrenade());
  }
  // Releasing the melee button asks for a health kit, but not at full hit points.
  playercontroller* pc = playercontrol.get();
  if (pc && in.meleeReleased && pc->hitpoints != pc->maxhitpoints)
    if (auto* button = w.FindObjectOfType<HealthKitHandlerScript>()) button->OnHealthKitClick();
}

void genericShooter::UpdatePose(float step, const player::WeaponControls& in) {
  eng::Transform& t = transform();
  const playercontroller* pc = playercontrol.get();
  const bool running = pc && pc->running;
  const bool autoFire = AutoFireRequested();
  // The grenade retract wins over running, aiming and firing, and moves at twice the normal pose
  // speed.
  if (retract) {
    canaim = false;
    canfire = false;
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), retractPos, 2 * step));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
  } else if (!running || autoFire || in.fire) {
    // A run clip still playing would keep the fire gate shut, so leaving the run pose fades it to
    // idle.
    if (isDemRun && player::HasClip(myanimation.get(), runAnim) && AnyClipPlaying()) {
      CrossFadeTo(idleAnim);
      isDemRun = false;
    }
    canfire = true;
    // Undoes the run tilt; the fire gate opens only once the rotation is back at zero.
    wantedrotation = eng::Vec3(0);
    const bool aimHeld = (in.aimButton && !running) || in.aimAxis > player::kAxisHeld;
    const bool hasAimIdle = player::HasClip(myanimation.get(), aimIdleAnim);
    // canaim is false during a reload, which brings the gun back to the hip even while the aim
    // control is held.
    const bool aiming = aimHeld && canaim && !running;
    if (aiming) {
      // Fades only when no reload or aiming clip is playing, so those are neither cut short nor
      // restarted each frame.
      if (hasAimIdle && !Playing(reloadAnim) && !Playing(aimIdleAnim) && !Playing(aimFireAnim)) CrossFadeTo(aimIdleAnim);
    } else if (hasAimIdle && !Playing(reloadAnim) && !Playing(idleAnimPos) && !Playing(idleAnim) && !Playing(fireAnim)) {
      CrossFadeTo(idleAnim);
    }
    UpdateAimPose(step, aiming);
  } else {
    UpdateRunPose(step);
  }
  TurnToWantedRotation(step, in);
}

void genericShooter::UpdateAimPose(float step, bool aiming) {
  eng::Transform& t = transform();
  // Spread switches at once, while the position moves by step and the fields of view are only
  // targets for Update to ease toward.
  inaccuracy = aiming ? spreadAim : spreadNormal;
  t.SetLocalPosition(eng::MoveTowards(t.localPosition(), aiming ? aimposition : normalposition, step));
  nextField = aiming ? aimFOV : normalFOV;
  weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
}

void genericShooter::UpdateRunPose(float step) {
  eng::Transform& t = transform();
  canfire = false;
  // With a run clip the clip carries the movement and the gun stays at its normal position;
  // without one the gun itself is shifted and tilted.
  if (player::HasClip(myanimation.get(), runAnim)) {
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), normalposition, step));
    if (!AnyClipPlaying()) CrossFadeTo(runAnim);
  } else {
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), runposition, step));
    wantedrotation = eng::Vec3(runXrotation, runYrotation, 0);
  }
  nextField = normalFOV;
  weaponnextfield = weaponnormalFOV;
  isDemRun = true;
}

void genericShooter::TurnToWantedRotation(float step, const player::WeaponControls& in) {
  eng::Transform& t = transform();
  // The slerp covers a fraction of the remaining angle each frame: at speed 1 and 0.02 s, 0.2 with
  // the fire button and 0.06 without. From a 20 degree tilt the faster rate takes about 22 frames
  // to satisfy the fire gate.
  multiplier = in.fireButton ? 10.0f : 3.0f;
  const eng::Quat target = eng::EulerDeg(wantedrotation);
  if (t.localRotation() != target) t.SetLocalRotation(glm::slerp(t.localRotation(), target, eng::Clamp01(step * multiplier)));
}

void genericShooter::UpdateEmpty(bool fireHeld) {
  if (currentammo > 0) return;
  if (ammo <= 0) {
    canfire = false;
    canreload = false;
    const bool triggered = fireHeld || AutoFireRequested();
    eng::AudioSource* src = myAudioSource.get();
    // The isPlaying test keeps a held trigger from stacking a new click on every frame.
    if (triggered && src && emptySound && !src->isPlaying() && player::WeaponSoundOn()) src->PlayOneShot(emptySound);
  } else {
    // Repeated each frame while the clip is empty, since the animation gate may refuse the first
    // requests.
    reload();
  }
}

void genericShooter::UpdateTrigger(bool fireHeld) {
  raycastfire* f = weaponfirer.get();
  const playercontroller* pc = playercontrol.get();
  if (!isreloading && canfire) {
    // Compares the target field of view, not the eased one, so the crosshair goes as soon as
    // aiming begins.
    ShowAim(weaponnextfield != weaponaimFOV);
    if (fireHeld) fire();
    if (f) f->isFireBtnPressed = fireHeld;
    // When the button and auto-fire ask in the same frame, the fire clip started by the first shot
    // shuts the gate on the second.
    if (AutoFireRequested()) fire();
  } else if (!(pc && pc->running)) {
    // While running, the crosshair is left as it was.
    ShowAim(false);
  }
}

SORTIE_REGISTER(genericShooter, SORTIE_FIELD(normalposition), SORTIE_FIELD(aimposition), SORTIE_FIELD(retractPos),
                SORTIE_FIELD(aimFOV), SORTIE_FIELD(normalFOV), SORTIE_FIELD(weaponnormalFOV),
                SORTIE_FIELD(weaponaimFOV), SORTIE_FIELD(speed), SORTIE_FIELD(myAudioSource),
                SORTIE_FIELD(fireAudioSource), SORTIE_FIELD(emptySound), SORTIE_FIELD(fireSound),
                SORTIE_FIELD(readySound), SORTIE_FIELD(reloadSound), SORTIE_FIELD(projectilecount),
                SORTIE_FIELD(inaccuracy), SORTIE_FIELD(spreadNormal), SORTIE_FIELD(spreadAim), SORTIE_FIELD(force),
                SORTIE_FIELD(damage), SORTIE_FIELD(range), SORTIE_FIELD(isDemRun), SORTIE_FIELD(fireAnim),
                SORTIE_FIELD(fireAnimSpeed), SORTIE_FIELD(reloadAnim), SORTIE_FIELD(readyAnim), SORTIE_FIELD(runAnim),
                SORTIE_FIELD(idleAnimPos), SORTIE_FIELD(idleAnim), SORTIE_FIELD(aimIdleAnim),
                SORTIE_FIELD(aimFireAnim), SORTIE_FIELD(hideAnim), SORTIE_FIELD(ammo), SORTIE_FIELD(currentammo),
                SORTIE_FIELD(clipSize), SORTIE_FIELD(muzzle), SORTIE_FIELD(muzzlesmoke), SORTIE_FIELD(clipShell),
                SORTIE_FIELD(weaponcamera), SORTIE_FIELD(runXrotation), SORTIE_FIELD(runYrotation),
                SORTIE_FIELD(runposition), SORTIE_FIELD(nextField), SORTIE_FIELD(weaponnextfield),
                SORTIE_FIELD(wantedrotation), SORTIE_FIELD(canaim), SORTIE_FIELD(canfire), SORTIE_FIELD(canreload),
                SORTIE_FIELD(retract), SORTIE_FIELD(isreloading), SORTIE_FIELD(grenadethrower),
                SORTIE_FIELD(player), SORTIE_FIELD(weaponfirer), SORTIE_FIELD(playercontrol),
                SORTIE_FIELD(inventory), SORTIE_FIELD(myanimation), SORTIE_FIELD(multiplier),
                SORTIE_FIELD(head), SORTIE_OP(reload), SORTIE_OP(onstart), SORTIE_OP(doNormal), SORTIE_OP(doRetract),
                SORTIE_OP(pickAmmo), SORTIE_OP(fire), SORTIE_OP(setreload), SORTIE_OP(flashthemuzzle),
                SORTIE_OP(setThrowGrenade), SORTIE_OP(DoWeaponPose))
