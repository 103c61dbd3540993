/*
 * Flies a bullet to its target under a lowered time scale, then gives back normal time and the
 * player's controls. Start nearly freezes the world, EaseIn raises it to cruising pace, and Update
 * moves the bullet, sets the scale by distance and ends through Finish. `finished_` keeps a late
 * EaseIn or OnDestroy from touching the time scale again.
 */
#include "player/slowmobullet.h"

#include "mission/gp_ui_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "player/weapon_support.h"

namespace {
constexpr float kFrozen = 0.001f;
constexpr float kCruise = 0.025f;
constexpr float kFinal = 0.01f;
constexpr float kNearDistance = 2.5f;
constexpr float kFinalDistance = 2.0f;
constexpr float kArrived = 0.001f;
constexpr float kCruiseAfter = 2.0f;  // real seconds

// The player's controls hide while the last bullet flies.
void ShowPlayerControls(bool on) {
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->ToSetPlayerUI(on);
}
}  // namespace

void slowmobullet::Start() {
  lstbult = true;
  if (eng::AudioSource* a = audio.get(); a && startin && player::WeaponSoundOn()) a->PlayOneShot(startin);
  gameObject().world().time().timeScale = kFrozen;
  ShowPlayerControls(false);
  StartCoroutine(EaseIn());
}

eng::Routine slowmobullet::EaseIn() {
  // Has to count real time: at a scale of 0.001, two seconds of game time would last 2000 real
  // seconds.
  co_await eng::WaitRealtime(kCruiseAfter);
  if (!finished_) gameObject().world().time().timeScale = kCruise;
}

void slowmobullet::Update() {
  if (finished_) return;
  eng::SceneObject* t = target.get();
  if (!t || !t->activeInHierarchy()) {
    Finish();
    return;
  }
  eng::Transform& me = transform();
  const eng::Vec3 goal = t->transform().position();
  // Game time drives the flight: at speed 100 and the cruising scale of 0.025, the bullet covers
  // 2.5 units per real second.
  me.SetPosition(eng::MoveTowards(me.position(), goal, speed * eng::Time::deltaTime()));
  const float d = eng::Distance(me.position(), goal);
  eng::TimeState& time = gameObject().world().time();
  // Nearest band first: below 2 units the scale is 0.01, while from 2 up to 2.5 the bullet almost
  // stops at 0.001.
  if (d < kFinalDistance) {
    time.timeScale = kFinal;
    if (!once) {
      once = true;
      if (eng::AudioSource* a = audio.get(); a && startin && player::WeaponSoundOn()) a->PlayOneShot(startin);
    }
  } else if (d < kNearDistance) {
    time.timeScale = kFrozen;
  }
  if (d < kArrived) {
    t->SendMessageUpwards("Damage", eng::Arg(kDamage));
    Finish();
  }
}

void slowmobullet::Finish() {
  finished_ = true;
  lstbult = false;
  gameObject().world().time().timeScale = 1;
  ShowPlayerControls(true);
  gameObject().world().Destroy(&gameObject());
}

void slowmobullet::OnDestroy() {
  // Removed with its scene before it arrived: normal time again.
  if (!finished_) {
    lstbult = false;
    gameObject().world().time().timeScale = 1;
    ShowPlayerControls(true);
  }
}

SORTIE_REGISTER(slowmobullet, SORTIE_FIELD(speed), SORTIE_FIELD(target), SORTIE_FIELD(startin), SORTIE_FIELD(audio),
                SORTIE_FIELD(once))
