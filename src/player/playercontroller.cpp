/*
 * Drives the player: each frame it turns input into a velocity, moves the character controller by
 * it and settles health, sound, animators and HUD. Update works in a fixed order: posture and
 * speed are chosen before the move, and landing is judged after it by comparing ground contact
 * with the previous frame's. Climb takes the place of walking when it returns true. Damage lowers
 * hitpoints without killing; Update notices zero and calls Die, which either switches the player
 * off for a respawn or destroys it. moveDirection, speed and airTime carry over between frames.
 */
#include "player/playercontroller.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "tdm/dtm_manager_script.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/storage/prefs.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace {

constexpr float kStandRayLength = 2.2f;  // room needed overhead to stand up
constexpr float kLandSoundGap = 0.8f;    // seconds between landing sounds
constexpr float kFootstepThreshold = 0.1f;
constexpr float kAnimatorDampStep = 0.1f;
constexpr float kCameraHeightRate = 4;

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

// Without the length test, no input at all would divide by zero and put NaN into the movement.
eng::Vec3 NormalizedOrZero(const eng::Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : eng::Vec3(0);
}

// Without the holder the mode reads as 0, which means the destroying branch in Die and the first
// health bar.
int SelectedMode() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  return h ? h->selectedMode : 0;
}

}  // namespace

// Shows tenths of the hit points, with halves going to the even number in the default rounding
// mode: 25 shows 2 and 35 shows 4. A living player with 4 points left shows 0.
int playercontroller::HealthShown(float hp) { return static_cast<int>(std::nearbyint(hp / 10.0f)); }

// ---------------------------------------------------------------- lifecycle

void playercontroller::Awake() {
  eng::World& world = gameObject().world();
  // A helper object that carries only the camera's yaw, so the movement axes stay level when the
  // player looks up or down.
  if (!reference) reference = world.CreateObject(gameObject().name() + " reference");
  if (!weaponanimator && weaponroot) weaponanimator = weaponroot->GetComponent<eng::Animator>();
  if (!headanimator && head) headanimator = head->GetComponent<eng::Animator>();
  if (!controller) controller = GetComponent<eng::CharacterController>();
  if (!rotatescript) rotatescript = GetComponent<playerrotate>();
  if (!inventory) inventory = GetComponent<weaponselector>();
}

void playercontroller::Start() {
  // Needed before the first frame, because UpdateFootsteps runs ahead of ChooseSpeed and compares
  // against this value.
  speed = normalspeed;
  cameranextposition = camerahighposition;
  ApplyCapsule();
}

void playercontroller::OnEnable() {
  // Placed anew (spawn, respawn, reset after a fall): no fall carries over.
  moveDirection = eng::Vec3(0);
  // Landing damage grows with this time, so a value left from before would hurt the player on
  // first touching the ground.
  airTime = 0;
}

void playercontroller::OnDestroy() {
  if (eng::SceneObject* r = reference.get()) gameObject().world().Destroy(r);
}

// ---------------------------------------------------------------- damage and notices

void playercontroller::Damage(float damage) {
  // Landing damage comes through here too, so invincibility also covers falls.
  if (const GameManagerScript* gm = GameManagerScript::Instance; gm && gm->isInvincible) return;
  const eng::AudioSource* steps = myAudioSource.get();
  // Only the sound and the screen flash depend on this test; the hit points are taken off either
  // way.
  if ((!steps || !steps->isPlaying()) && hitpoints >= 0) {
    const int count = static_cast<int>(hurtsounds.size());
    if (count > 0) {
      // Never the clip played last (entry 0), when there is another.
      const int k = count > 1 ? gameObject().world().random().Range(1, count) : 0;
      const float pitch = 0.9f + 0.1f * gameObject().world().random().Value();
      PlayOnce(myAudioSource2, hurtsounds[static_cast<std::size_t>(k)], pitch);
      // Puts the clip just played at entry 0, which the next draw leaves out: with k = 2, [a, b,
      // c] becomes [c, b, a].
      std::swap(hurtsounds[static_cast<std::size_t>(k)], hurtsounds[0]);
    }
    if (eng::Animator* a = damageScreen.get()) a->SetTrigger("isHit");
  }
  // Death is decided in Update before the move, so damage from a landing, which comes after the
  // move, is judged in the next frame.
  hitpoints -= damage;
}

void playercontroller::IsLowAmmo(bool toSet) { SetActive(lowAmmoTM, toSet); }

void playercontroller::IsReloading(bool toSet) {
  // The reloading notice shows for the length of the reload and replaces
  // the low-ammo one.
  if (toSet) SetActive(lowAmmoTM, false);
  SetActive(reloadingTM, toSet);
}

// Toggles the posture if nothing is within 2.2 units above the player's origin. The test applies
// in both directions, so a low ceiling also keeps a standing player from crouching. The HUD button
// is told only when the posture really changes.
void playercontroller::crouchcheck() {
  const eng::Vec3 origin = transform().position();
  for (const eng::RaycastHit& hit :
       eng::Physics::RaycastAll(origin, eng::Vec3(0, 1, 0), kStandRayLength, mask, eng::QueryTriggerInteraction::Ignore)) {
    if (hit.object && hit.object->transform().IsChildOf(gameObject())) continue;  // our own capsule
    return;  // no room overhead: the posture stays as it is
  }
  crouching = !crouching;
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->SetBtnCrouchState(crouching);
}

// ---------------------------------------------------------------- frame

void playercontroller::Update() {
  eng::World& world = gameObject().world();
  const float dt = world.time().deltaTime;
  eng::CharacterController* cc = controller.get();

  // 1. Movement axes from the camera's yaw.
  if (eng::SceneObject* ref = reference.get()) {
    const float yaw = mycamera ? mycamera->transform().eulerAngles().y : transform().eulerAngles().y;
    ref->transform().SetRotation(eng::EulerDeg(0, yaw, 0));
    forward = ref->transform().forward();
  }
  // The forward axis turned a quarter to the right on the level: (0, 0, 1) gives (1, 0, 0).
  right = eng::Vec3(forward.z, 0, -forward.x);

  // 2. Input.
  const float h = eng::Input::GetAxisRaw("Horizontal");
  float v = eng::Input::GetAxisRaw("Vertical");
  // This button both pushes forward here and selects the running speed in ChooseSpeed.
  if (eng::Input::GetButton("Run2")) v = 1;
  // In the player's own axes, so z is the speed straight ahead whatever way the player faces. It
  // stems from earlier moves, as this frame's comes later.
  localvelocity = transform().InverseTransformDirection(cc ? cc->velocity() : eng::Vec3(0));
  if (eng::Animator* ch = crossHair.get()) ch->SetBool("isWalk", localvelocity.z > 0.5f);

  const bool grounded = cc && cc->isGrounded();

  // 3-8. Ladder, or walking, jumping and falling.
  if (!Climb(grounded, v)) {
    // Normalised so that a diagonal is no faster: h = 1 and v = 1 would otherwise give a length of
    // 1.41.
    targetVelocity = NormalizedOrZero(h * right + v * forward);
    if (grounded) {
      UpdateGroundedFrame();
    } else {
      airTime += dt;
      moveDirection.y -= gravity * dt;
      // Pushed on during every airborne frame, so a held jump button fires again only a full
      // interval after the last of them.
      nextjump = static_cast<float>(world.time().time) + jumpinterval;
      if (eng::AudioSource* s = myAudioSource.get()) s->Pause();
    }
    ChooseSpeed();
    if (respondstoInput) {
      moveDirection.x = targetVelocity.x * speed;
      moveDirection.z = targetVelocity.z * speed;
    } else {
      // Only the level part is cleared; gravity and a jump already under way go on.
      moveDirection.x = moveDirection.z = 0;
    }
  }

  // 9. Death.
  if (hitpoints <= 0) {
    // Die switches off or destroys this object, so the last health figure is written first and the
    // rest of the frame is skipped.
    UpdateHud();
    Die();
    return;
  }

  // 10. Camera height.
  if (eng::SceneObject* cam = mycamera.get()) {
    eng::Vec3 p = cam->transform().localPosition();
    // Closes a share of the gap each frame, so the view glides between postures: at 50 frames per
    // second it is 4 * 0.02 = 8 percent.
    p.y = eng::Lerp(p.y, cameranextposition, kCameraHeightRate * dt);
    cam->transform().SetLocalPosition(p);
  }

  // 11. Animators.
  const float moved = glm::length(localvelocity);
  for (eng::Animator* a : {weaponanimator.get(), headanimator.get()}) {
    if (!a) continue;
    a->SetBool("grounded", grounded);
    a->SetFloat("speed", moved, dampTime, kAnimatorDampStep);
  }

  // 12. Move.
  if (cc) cc->Move(moveDirection * dt);
  // Read again after the move; the earlier `grounded` describes the state before it, and the
  // animators have already been given that one.
  const bool nowGrounded = cc && cc->isGrounded();

  // 13. Take-off and landing.
  const float now = static_cast<float>(world.time().time);
  if (prevGrounded && !nowGrounded) PlayOnce(myAudioSource2, jumpclip);
  if (!prevGrounded && nowGrounded) {
    // airTime is cleared only in the next grounded frame, so the whole fall is still known here.
    // With falldamage 10, a fall of 1.5 s above the threshold costs 30 points.
    if (airTime > falltreshold) Damage(airTime * falldamage * 2);
    const eng::AudioSource* steps = myAudioSource.get();
    if ((!steps || !steps->isPlaying()) && now > nextcheck) PlayOnce(myAudioSource2, landclip);
    // Moved on by silent landings too, so a player hopping every 0.5 s is heard only the first
    // time.
    nextcheck = now + kLandSoundGap;
    moveDirection.y = 0;
  }
  prevGrounded = nowGrounded;

  // 14. Regeneration.
  if (hitpoints < maxhitpoints) hitpoints += regen * dt;

  // 15-16. HUD.
  UpdateHud();
  // Has to follow UpdateHud, since it reads the fill that was just written to the bar.
  CheckHealthKitHint();
}

// Returns true when it has set moveDirection for this frame, in which case walking, jumping and
// gravity are all skipped. It needs a ladder, no ground contact and canclimb, which the last
// grounded frame cleared if the player was crouching. Otherwise it gives back the weapons and the
// normal look, every frame, so leaving a ladder needs no separate step.
bool playercontroller::Climb(bool grounded, float v) {
  weaponselector* sel = inventory.get();
  playerrotate* look = rotatescript.get();
  if (!(climbladder && !grounded && canclimb)) {
    if (sel) sel->hideweapons = false;
    if (look) look->climbing = false;
    return false;
  }
  if (sel) sel->hideweapons = true;
  // Time on the ladder does not count as falling, so a drop from it is measured from the moment of
  // letting go.
  airTime = 0;
  // Set directly, without the headroom test; capsule and camera height follow in the next grounded
  // frame.
  crouching = false;
  if (eng::AudioSource* s = myAudioSource.get()) {
    // The test of speed comes first because it is the divisor.
    if (speed > 0 && glm::length(localvelocity) / speed >= kFootstepThreshold) {
      if (s->clip != climbloop) {
        s->Stop();
        s->clip = climbloop;
      }
      if (!s->isPlaying() && SoundOn() && s->clip) {
        s->loop = true;
        s->Play();
      }
    } else {
      s->Stop();
    }
  }
  const eng::Vec3 toLadder = ladderposition - transform().position();
  // Pulls the player toward the ladder's point. Within 0.05 units the pull is dropped, which
  // avoids trembling around the point and normalising a vector of almost no length.
  addVector = glm::length(toLadder) > 0.05f ? glm::normalize(toLadder) : eng::Vec3(0);
  if (look) {
    look->climbing = true;
    look->ladderforward = ladderforward;
  }
  // Two unit vectors are added before scaling: with no input the pull alone moves at climbspeed,
  // and at right angles to the climb the sum is about 1.41 times that.
  moveDirection = (NormalizedOrZero(v * climbdirection) + addVector) * climbspeed;
  return true;
}

void playercontroller::UpdateGroundedFrame() {
  eng::World& world = gameObject().world();
  const float now = static_cast<float>(world.time().time);
  airTime = 0;
  // Comes first so that capsule, run and climb permission and camera height below already follow
  // the new posture in this frame.
  if (eng::Input::GetButtonDown("Crouch")) crouchcheck();

  ApplyCapsule();
  canrun = canrun2 = !crouching;
  canclimb = !crouching;
  cameranextposition = crouching ? cameralowposition : camerahighposition;

  if (eng::Input::GetButton("Jump") && now > nextjump) {
    // Used as an upward launch speed, not a height: 6 with a gravity of 18 rises about 36 / 36 = 1
    // unit.
    moveDirection.y = jumpHeight;
    nextjump = now + jumpinterval;
    PlayOnce(myAudioSource2, jumpclip);
    SetAnimBool("jump", true);
    // Jumping out of a crouch tries to stand up. Under a low ceiling the posture stays, but the
    // jump still happens.
    if (crouching) crouchcheck();
  } else {
    // Standing on the ground: the controller's ground probe keeps it there.
    moveDirection.y = 0;
    SetAnimBool("jump", false);
  }
  UpdateFootsteps();
}

void playercontroller::UpdateFootsteps() {
  eng::AudioSource* s = myAudioSource.get();
  if (!s) return;
  // speed is still the one chosen last frame, which matches localvelocity, itself a result of that
  // frame's move.
  if (speed <= 0 || glm::length(localvelocity) / speed < kFootstepThreshold) {
    s->Pause();
    return;
  }
  eng::AudioClip* loop = walkloop;
  // Comparing floats exactly works here because ChooseSpeed copies these very fields into speed.
  if (speed == runspeed) loop = runloop;
  else if (speed == crouchspeed) loop = crouchloop;
  if (s->clip != loop) {
    s->Stop();
    s->clip = loop;
  }
  if (!s->isPlaying() && s->clip && SoundOn()) {
    s->loop = true;
    // A loop that was only paused goes on where it left off; after a change of clip the source was
    // stopped and has to start anew.
    if (s->soundCount() > 0) s->UnPause();
    else s->Play();
  }
}

void playercontroller::ChooseSpeed() {
  const bool fire = eng::Input::GetButton("Fire1");
  // Holding fire rules out running. The two flags date from the last grounded frame, so a player
  // who leaves the ground crouched cannot run in the air.
  const bool allowed = canrun && canrun2 && !fire;
  // The isRun switch counts only while really moving ahead, whereas the two buttons count at once.
  running = allowed && (eng::Input::GetButton("Run1") || (isRun && localvelocity.z > 0.5f) || eng::Input::GetButton("Run2"));
  if (running) speed = runspeed;
  else speed = crouching ? crouchspeed : normalspeed;
}

void playercontroller::ApplyCapsule() {
  eng::CharacterController* cc = controller.get();
  if (!cc) return;
  const float height = crouching ? crouchHeight : normalHeight;
  // Called on every grounded frame, so an unchanged capsule is left untouched.
  if (cc->height == height && cc->center.y == height / 2) return;
  cc->height = height;
  // Half the height keeps the capsule's bottom at the player's origin: a height of 1.2 is centred
  // at 0.6 and spans 0 to 1.2, so the feet stay put when crouching.
  cc->center = eng::Vec3(0, height / 2, 0);
}

// ---------------------------------------------------------------- death

void playercontroller::Die() {
  eng::World& world = gameObject().world();
  // Taken before the player is switched off or destroyed, so the body appears where the player
  // stood.
  const eng::Vec3 pos = transform().position();
  const eng::Quat rot = transform().rotation();
  if (SelectedMode() == 1) {
    // In this mode the object is kept and only switched off, because the match manager brings the
    // same player back; OnEnable then clears the old fall.
    gameObject().SetActive(false);
    if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->ToSetTDMPlayerUI(false);
    // The match manager counts the death and brings the player back.
    DTMManagerScript* tdm = DTMManagerScript::Instance;
    if (tdm) tdm->IncreamntInTeamADeathsCounter(rFire ? rFire->playerID : 0);
    if (eng::SceneObject* body = TDM_Deadplayer.get()) world.Instantiate(*body, pos, rot);
    // Comes after the death is counted and the body placed, so neither sees an already respawned
    // player.
    if (tdm) tdm->RespawnPlayer();
  } else {
    if (eng::SceneObject* body = Deadplayer.get()) world.Instantiate(*body, pos, rot);
    world.Destroy(&gameObject());
  }
  if (eng::Animator* a = damageScreen.get()) a->SetTrigger("isDeath");
}

// ---------------------------------------------------------------- HUD

void playercontroller::UpdateHud() {
  if (eng::Text* t = healthtext.get()) t->SetText(std::to_string(HealthShown(hitpoints)));
  // The test keeps a maximum of zero from dividing; the bars are then empty.
  const float fill = maxhitpoints > 0 ? hitpoints / maxhitpoints : 0;
  for (const auto& bar : healthBar)
    if (eng::Image* img = bar.get()) img->SetFillAmount(fill);
}

void playercontroller::CheckHealthKitHint() {
  // The first bar belongs to mode 0 and the second serves all other modes.
  const std::size_t index = SelectedMode() != 0 ? 1 : 0;
  if (index >= healthBar.size()) return;
  const eng::Image* bar = healthBar[index].get();
  // Both limits are exclusive: of 100 points, 31 to 49 bring up the hint, 30 and 50 do not. This
  // cheap test also spares the reading of saved values in most health states.
  if (!bar || bar->fillAmount <= 0.3f || bar->fillAmount >= 0.5f) return;
  if (eng::Prefs::GetInt(keys::insulinTutorial) != 0 || eng::Prefs::GetInt(keys::haveHealthKit) <= 0) return;
  for (const auto& o : insulinTutorial) SetActive(o, true);
  // Saved, so the hint is not shown again once this value is stored.
  eng::Prefs::SetInt(keys::insulinTutorial, 1);
}

// ---------------------------------------------------------------- sound and animators

bool playercontroller::SoundOn() const {
  const SoundManagerScript* s = SoundManagerScript::Instance;
  // Without a sound manager, sound counts as on.
  return !s || s->isSound;
}

void playercontroller::PlayOnce(const eng::Ref<eng::AudioSource>& src, eng::AudioClip* clip, float pitch) {
  eng::AudioSource* s = src.get();
  if (!s || !clip || !SoundOn()) return;
  // Set on every call, so the varied pitch of a hurt sound does not carry over to the next jump or
  // landing on the same source.
  s->pitch = pitch;
  s->PlayOneShot(clip);
}

void playercontroller::SetAnimBool(const char* name, bool v) {
  if (eng::Animator* a = weaponanimator.get()) a->SetBool(name, v);
  if (eng::Animator* a = headanimator.get()) a->SetBool(name, v);
}

SORTIE_REGISTER(playercontroller, SORTIE_FIELD(respondstoInput), SORTIE_FIELD(mycamera), SORTIE_FIELD(reference),
                SORTIE_FIELD(jumpHeight), SORTIE_FIELD(jumpinterval), SORTIE_FIELD(nextjump),
                SORTIE_FIELD(maxhitpoints), SORTIE_FIELD(hitpoints), SORTIE_FIELD(regen), SORTIE_FIELD(healthtext),
                SORTIE_FIELD(hurtsounds), SORTIE_FIELD(damageScreen), SORTIE_FIELD(recoilCamera),
                SORTIE_FIELD(gravity), SORTIE_FIELD(speed), SORTIE_FIELD(normalspeed), SORTIE_FIELD(runspeed),
                SORTIE_FIELD(crouchspeed), SORTIE_FIELD(crouchHeight), SORTIE_FIELD(normalHeight),
                SORTIE_FIELD(crouching), SORTIE_FIELD(camerahighposition), SORTIE_FIELD(cameralowposition),
                SORTIE_FIELD(cameranextposition), SORTIE_FIELD(dampTime), SORTIE_FIELD(forward), SORTIE_FIELD(right),
                SORTIE_FIELD(moveDirection), SORTIE_FIELD(localvelocity), SORTIE_FIELD(running), SORTIE_FIELD(canrun),
                SORTIE_FIELD(canrun2), SORTIE_FIELD(myAudioSource), SORTIE_FIELD(myAudioSource2),
                SORTIE_FIELD(walkloop), SORTIE_FIELD(runloop), SORTIE_FIELD(crouchloop), SORTIE_FIELD(jumpclip),
                SORTIE_FIELD(landclip), SORTIE_FIELD(targetVelocity), SORTIE_FIELD(falldamage), SORTIE_FIELD(airTime),
                SORTIE_FIELD(falltreshold), SORTIE_FIELD(prevGrounded), SORTIE_FIELD(Deadplayer),
                SORTIE_FIELD(TDM_Deadplayer), SORTIE_FIELD(weaponroot), SORTIE_FIELD(weaponanimator),
                SORTIE_FIELD(headanimator), SORTIE_FIELD(head), SORTIE_FIELD(mask), SORTIE_FIELD(controller),
                SORTIE_FIELD(rotatescript), SORTIE_FIELD(inventory), SORTIE_FIELD(nextcheck), SORTIE_FIELD(healthBar),
                SORTIE_FIELD(playerHealthDiveder), SORTIE_FIELD(insulinTutorial), SORTIE_FIELD(rFire),
                SORTIE_FIELD(isRun), SORTIE_FIELD(btnRun), SORTIE_FIELD(reloadingTM), SORTIE_FIELD(lowAmmoTM),
                SORTIE_FIELD(crossHair), SORTIE_FIELD(climbladder), SORTIE_FIELD(canclimb),
                SORTIE_FIELD(ladderposition), SORTIE_FIELD(ladderforward), SORTIE_FIELD(climbdirection),
                SORTIE_FIELD(climbspeed), SORTIE_FIELD(climbloop), SORTIE_FIELD(addVector), SORTIE_OP(Damage),
                SORTIE_OP(IsLowAmmo), SORTIE_OP(IsReloading), SORTIE_OP(crouchcheck))
