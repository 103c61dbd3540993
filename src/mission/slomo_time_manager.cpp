/*
 * Drives the world's shared time scale: slow motion lowers it, Update raises it again, and
 * StopTime and StartTime hold and release it through isTime.
 */
#include "mission/slomo_time_manager.h"

#include "mission/gp_ui_manager.h"
#include "platform/engine/world.h"

void SlomoTimeManagerScript::Awake() {
  Instance.KeepFirst(this);
  eng::TimeState& t = gameObject().world().time();
  // Lifts a scale left below 1, such as the 0 of StopTime.
  if (t.timeScale < 1) t.timeScale = 1;
}

void SlomoTimeManagerScript::DoSlowMotion() {
  eng::TimeState& t = gameObject().world().time();
  t.timeScale = slowDownFactor;
  t.fixedDeltaTime = t.timeScale * 0.2f;
}

void SlomoTimeManagerScript::Update() {
  const GP_UIManagerScript* hud = UIM.get();
  const eng::SceneObject* p = player.get();
  if (!hud || hud->isGamePause || !p || !p->activeInHierarchy() || !isTime) return;
  eng::TimeState& t = gameObject().world().time();
  // Unscaled time keeps the recovery independent of the slowdown. By default the scale gains 0.5
  // per real second, so 0.05 reaches 1 after 1.9 s.
  t.timeScale = eng::Clamp01(t.timeScale + (1.0f / slowDownLength) * t.unscaledDeltaTime);
}

void SlomoTimeManagerScript::StopTime() {
  isTime = false;
  gameObject().world().time().timeScale = 0;
}

void SlomoTimeManagerScript::StartTime() {
  isTime = true;
  gameObject().world().time().timeScale = 1;
}

SORTIE_REGISTER(SlomoTimeManagerScript, SORTIE_FIELD(UIM), SORTIE_FIELD(player), SORTIE_FIELD(slowDownFactor),
                SORTIE_FIELD(slowDownLength), SORTIE_OP(DoSlowMotion), SORTIE_OP(StopTime), SORTIE_OP(StartTime))
