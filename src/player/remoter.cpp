/*
 * Shows the remote-bomb weapon, eases its pose and camera zoom on each frame and clicks when it is
 * empty. Awake looks up the selector and the controller on the player object; Update reads the run
 * state from the controller and writes the current count into the selector. `retract` outranks
 * running in the choice of pose.
 */
#include "player/remoter.h"

#include "platform/animation/animation.h"
#include "platform/engine/time.h"
#include "player/playercontroller.h"
#include "player/weapon_support.h"
#include "player/weaponselector.h"

void remoter::Awake() {
  if (!player)
    if (auto* sel = GetComponentInParent<weaponselector>()) player = &sel->gameObject();
  if (eng::SceneObject* p = player.get()) {
    selector_ = p->GetComponent<weaponselector>();
    controller_ = p->GetComponent<playercontroller>();
  }
}

void remoter::onstart() {
  if (eng::AudioSource* s = myAudioSource.get()) s->Stop();
  if (eng::SceneObject* b = handbomb.get()) b->SetActive(true);
  bombready = false;
  if (weaponselector* sel = selector_.get()) sel->showAIM(false);
  player::PlayOwnClip(myAudioSource.get(), readySound);
  if (auto* a = GetComponent<eng::Animation>(); a && !readyAnim.empty()) a->Play(readyAnim);
}

void remoter::doRetract() {
  if (auto* a = GetComponent<eng::Animation>(); a && !hideAnim.empty()) a->Play(hideAnim);
}

void remoter::Update() {
  const float dt = eng::Time::deltaTime();
  player::EaseFieldOfView(eng::Camera::main(), normalFOV, dt);
  player::EaseFieldOfView(weaponcamera.get(), weaponnormalFOV, dt);
  if (weaponselector* sel = selector_.get()) sel->currentammo = currentammo;

  // Movement scales with frame time: at speed 1 and a 0.02 s frame the weapon moves at most 0.02
  // units, or 0.04 while `retract` is set.
  const float step = speed * dt;
  eng::Transform& t = transform();
  const bool running = controller_ && controller_->running;
  eng::Vec3 wanted(0);
  // `wanted` stays zero in this branch, so a weapon put away in mid-run also turns back level as
  // it drops.
  if (retract) {
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), retractPos, 2 * step));
  } else if (running) {
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), runposition, step));
    wanted = eng::Vec3(runXrotation, runYrotation, 0);
  } else {
    t.SetLocalPosition(eng::MoveTowards(t.localPosition(), normalposition, step));
  }
  // Each frame covers a share of the angle that is left, so the turn slows as it settles. The
  // clamp stops a long frame from overshooting: at speed 1 and 0.5 s, 1.5 becomes 1.
  t.SetLocalRotation(glm::slerp(t.localRotation(), eng::EulerDeg(wanted), eng::Clamp01(3 * step)));

  // No bomb can be placed yet: an empty weapon clicks while the trigger is held.
  eng::AudioSource* src = myAudioSource.get();
  // Waiting for the source to fall silent keeps a held trigger from stacking clicks.
  if (ammo <= 0 && player::ReadWeaponControls().fireButton && src && emptySound && !src->isPlaying() && player::WeaponSoundOn())
    src->PlayOneShot(emptySound);
}

SORTIE_REGISTER(remoter, SORTIE_FIELD(normalposition), SORTIE_FIELD(retractPos), SORTIE_FIELD(runposition),
                SORTIE_FIELD(speed), SORTIE_FIELD(aimFOV), SORTIE_FIELD(normalFOV), SORTIE_FIELD(weaponnormalFOV),
                SORTIE_FIELD(weaponaimFOV), SORTIE_FIELD(runXrotation), SORTIE_FIELD(runYrotation),
                SORTIE_FIELD(clipSize), SORTIE_FIELD(ammo), SORTIE_FIELD(currentammo), SORTIE_FIELD(canfire),
                SORTIE_FIELD(retract), SORTIE_FIELD(bombready), SORTIE_FIELD(handbomb), SORTIE_FIELD(myAudioSource),
                SORTIE_FIELD(readySound), SORTIE_FIELD(emptySound), SORTIE_FIELD(readyAnim), SORTIE_FIELD(hideAnim),
                SORTIE_FIELD(fireAnim), SORTIE_FIELD(player), SORTIE_FIELD(weaponcamera), SORTIE_OP(onstart),
                SORTIE_OP(doNormal), SORTIE_OP(doRetract))
