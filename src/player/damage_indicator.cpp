/*
 * Shows the player where an unseen shooter stands. HookBullets installs OnPlayerHit as the world's
 * hit hook; a hit passes CheckIfObjectInSight and, if no system sees the shooter, CreateIndicator
 * hands it to each enabled DI_System. Create then restarts the shooter's arrow or instantiates one
 * and calls Register on it. From there the arrow runs on two coroutines, Rotate for direction and
 * CountDown for lifetime; CountDown ends by removing the list entry through unRegister and
 * destroying the arrow.
 */
#include "player/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_bullet.h"
#include "player/playercontroller.h"

// ---------------------------------------------------------------- one arrow

void DamageIndicator::EnsureParts() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<eng::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<eng::CanvasGroup>();
  }
  if (!rect) {
    rect = GetComponent<eng::RectTransform>();
    if (!rect) rect = gameObject().AddComponent<eng::RectTransform>();
  }
}

void DamageIndicator::OnEnable() {
  EnsureParts();
  rotating_ = false;
  // A zero tPos counts as no position yet. An arrow enabled with neither target nor position waits
  // for Register to start Rotate, and rotating_ keeps Register from starting a second one.
  if (Target || tPos != eng::Vec3(0)) {
    rotating_ = true;
    StartCoroutine(Rotate());
  }
}

void DamageIndicator::Register(eng::SceneObject* target, eng::SceneObject* player, std::function<void()> onGone) {
  EnsureParts();
  Target = target;
  Player = player;
  unRegister = std::move(onGone);
  // Taken now so the arrow has a place to point at even if the shooter goes inactive before Rotate
  // first reads it.
  if (target) {
    tPos = target->transform().position();
    tRot = target->transform().rotation();
  }
  // Only a new arrow starts invisible. Restart leaves alpha alone, so an arrow caught fading out
  // rises again from its current opacity.
  canvasGroup->alpha = 0;
  if (!rotating_) {
    rotating_ = true;
    StartCoroutine(Rotate());
  }
  StartTimer();
}

void DamageIndicator::Restart() {
  timer = kHoldSeconds;
  StartTimer();
}

void DamageIndicator::StartTimer() {
  // Two countdowns running together would both take seconds off timer, and the older one could
  // destroy an arrow that had just been restarted.
  if (countDown_) StopCoroutine(countDown_);
  countDown_ = StartCoroutine(CountDown());
}

eng::Routine DamageIndicator::CountDown() {
  EnsureParts();
  while (canvasGroup && canvasGroup->alpha < 1) {
    canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + kFadeIn * eng::Time::deltaTime());
    co_await eng::NextFrame();
  }
  // Counts in whole steps, so a timer of 2.5 holds for three seconds. With the default 5 an arrow
  // lasts about 0.25 + 5 + 0.5 = 5.75 seconds, fades included.
  while (timer > 0) {
    timer -= 1;
    co_await eng::Wait(1);
  }
  while (canvasGroup && canvasGroup->alpha > 0) {
    canvasGroup->alpha = std::max(0.0f, canvasGroup->alpha - kFadeOut * eng::Time::deltaTime());
    co_await eng::NextFrame();
  }
  if (unRegister) unRegister();
  gameObject().world().Destroy(&gameObject());
}

// Uses only x and z, so height does not matter; yaw is 0 along +z and grows toward +x. For a
// player at the origin with yaw 0 and a shooter at (10, 0, 0), yawToShooter is 90 and the
// difference is -90, a clockwise quarter turn to the right.
float DamageIndicator::ScreenAngle(const eng::Vec3& shooter, const eng::Vec3& player, float playerYaw) {
  const eng::Vec3 to = shooter - player;
  const float yawToShooter = std::atan2(to.x, to.z) * eng::kRad2Deg;
  // Counter-clockwise on the screen is a turn to the left: ahead is up,
  // a shooter on the right points the arrow right, one behind points down.
  return eng::WrapAngle(playerYaw - yawToShooter);
}

eng::Routine DamageIndicator::Rotate() {
  while (true) {
    // A shooter that died leaves its arrow on the last place it was.
    if (eng::SceneObject* t = Target.get(); t && t->activeInHierarchy()) {
      tPos = t->transform().position();
      tRot = t->transform().rotation();
    }
    if (eng::SceneObject* p = Player.get(); p && rect) {
      const eng::Vec3 fwd = p->transform().forward();
      const float yaw = std::atan2(fwd.x, fwd.z) * eng::kRad2Deg;
      transform().SetLocalRotation(eng::AngleAxisDeg(ScreenAngle(tPos, p->transform().position(), yaw), {0, 0, 1}));
    }
    co_await eng::NextFrame();
  }
}

// ---------------------------------------------------------------- the system

namespace {

void HookBullets(eng::World& world) {
  // The tactical kit's bullets report a hit on the player through their hook
  // (one per world).
  auto& hook = eng::SoldierBullet::playerHitHook.in(world);
  // An occupied hook is left as it is. One is enough for several systems, because OnPlayerHit is
  // static and reaches them all through the world.
  if (!hook) hook = &DI_System::OnPlayerHit;
}

}  // namespace

void DI_System::OnEnable() { HookBullets(gameObject().world()); }

eng::SceneObject* DI_System::FindPlayer() {
  if (!player)
    if (auto* pc = gameObject().world().FindObjectOfType<playercontroller>()) player = &pc->gameObject();
  return player.get();
}

bool DI_System::InSight(const eng::SceneObject* target) const {
  const eng::Camera* cam = camera ? camera.get() : eng::Camera::main();
  // With nothing to test, the target counts as seen, which suppresses the arrow.
  if (!target || !cam) return true;
  const eng::Vec3 v = cam->WorldToViewportPoint(target->transform().position());
  // A point behind the camera can still project into the 0 to 1 range, so depth must be positive
  // too. Only the target's origin is tested and walls are ignored: a shooter behind cover but
  // inside the view gets no arrow.
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

DamageIndicator* DI_System::IndicatorOf(const eng::SceneObject* shooter) const {
  for (const Entry& e : Indicators)
    if (e.shooter.get() == shooter && e.arrow) return e.arrow.get();
  return nullptr;
}

std::size_t DI_System::liveIndicators() const {
  return static_cast<std::size_t>(std::count_if(Indicators.begin(), Indicators.end(), [](const Entry& e) { return bool(e.arrow); }));
}

void DI_System::Create(eng::SceneObject* shooter) {
  if (!shooter || !indicatorPrefab) return;
  // Drops entries whose arrow or shooter is gone before the lookup. An arrow whose shooter has
  // gone loses its entry here but still finishes its own countdown.
  std::erase_if(Indicators, [](const Entry& e) { return !e.arrow || !e.shooter; });
  if (DamageIndicator* live = IndicatorOf(shooter)) {
    live->Restart();
    return;
  }
  eng::World& w = gameObject().world();
  eng::log::Debug("damage indicator toward ", shooter->name(), " at frame ", w.time().frameCount);
  eng::SceneObject* copy = w.Instantiate(*indicatorPrefab, eng::Vec3(0), eng::Quat(1, 0, 0, 0));
  if (eng::SceneObject* h = holder.get()) copy->transform().SetParent(h, false);
  auto* arrow = copy->GetComponent<DamageIndicator>();
  // A template without a DamageIndicator would leave a copy that nothing ever removes, so it is
  // destroyed at once.
  if (!arrow) {
    w.Destroy(copy);
    return;
  }
  eng::Ref<eng::SceneObject> key(shooter);
  eng::Ref<DI_System> self(this);
  // Holds Refs, not raw pointers, since the system or the shooter may be gone by the time the
  // arrow fades out seconds later.
  arrow->Register(shooter, FindPlayer(), [self, key] {
    if (DI_System* s = self.get())
      std::erase_if(s->Indicators, [&](const Entry& e) { return e.shooter.get() == key.get(); });
  });
  Indicators.push_back({shooter, arrow});
}

void DI_System::CreateIndicator(eng::World& world, eng::SceneObject* shooter) {
  for (DI_System* s : world.FindObjectsOfType<DI_System>())
    if (s->isActiveAndEnabled()) s->Create(shooter);
}

bool DI_System::CheckIfObjectInSight(eng::World& world, const eng::SceneObject* target) {
  bool any = false;
  for (const DI_System* s : world.FindObjectsOfType<DI_System>()) {
    if (!s->isActiveAndEnabled()) continue;
    any = true;
    // One system that sees the target is enough to suppress the arrows of all of them.
    if (s->InSight(target)) return true;
  }
  return !any;
}

void DI_System::OnPlayerHit(eng::SceneObject& playerObject, eng::SceneObject* shooter) {
  if (!shooter) return;
  if (const GameManagerScript* gm = GameManagerScript::Instance.get(); gm && gm->isInvincible) return;
  eng::World& w = playerObject.world();
  if (!CheckIfObjectInSight(w, shooter)) CreateIndicator(w, shooter);
}

// ---------------------------------------------------------------- test emitter

void TestIndicator::Start() { Invoke("Register", gameObject().world().random().Range(0.0f, 8.0f)); }

// Takes the same route as a bullet hit, but without the isInvincible check in OnPlayerHit.
void TestIndicator::Register() {
  eng::World& w = gameObject().world();
  if (!DI_System::CheckIfObjectInSight(w, &gameObject())) DI_System::CreateIndicator(w, &gameObject());
}

SORTIE_REGISTER(DamageIndicator, SORTIE_FIELD(timer), SORTIE_FIELD(canvasGroup), SORTIE_FIELD(rect),
                SORTIE_FIELD(Target), SORTIE_FIELD(Player), SORTIE_FIELD(tRot), SORTIE_FIELD(tPos),
                SORTIE_OP(Restart), SORTIE_OP(StartTimer))
SORTIE_REGISTER(DI_System, SORTIE_FIELD(indicatorPrefab), SORTIE_FIELD(holder), SORTIE_FIELD(camera),
                SORTIE_FIELD(player), SORTIE_FIELD(hurtScreen))
SORTIE_REGISTER(TestIndicator, SORTIE_FIELD(destroyTimer), SORTIE_OP(Register))
