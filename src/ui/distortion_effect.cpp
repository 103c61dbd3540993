/*
 * Turns one effect object on for a fixed time, with a single shared instance as the way in.
 * playEffect schedules StopEffect by name.
 */
#include "ui/distortion_effect.h"

#include "platform/engine/world.h"

void distortion_effect::Awake() {
  if (Instance && Instance.get() != this) {
    gameObject().world().Destroy(this);
    return;
  }
  Instance.KeepLatest(this);
}

void distortion_effect::OnDestroy() {
  Instance.Release(this);
}

void distortion_effect::playEffect() {
  isActive = true;
  if (eng::SceneObject* e = Effect.get()) e->SetActive(true);
  // Dropping the pending stop makes a repeat extend the effect: with _stopAfter 3, plays at 0 s
  // and 2 s end at 5 s.
  CancelInvoke("StopEffect");
  Invoke("StopEffect", _stopAfter);
}

void distortion_effect::StopEffect() {
  if (eng::SceneObject* e = Effect.get()) e->SetActive(false);
  isActive = false;
}

SORTIE_REGISTER(distortion_effect, SORTIE_FIELD(Effect), SORTIE_FIELD(_stopAfter), SORTIE_FIELD(isActive),
                SORTIE_OP(playEffect), SORTIE_OP(StopEffect))
