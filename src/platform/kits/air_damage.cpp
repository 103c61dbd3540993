#include "platform/kits/air_damage.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"

namespace eng {

void AirSounds::PlayEffect(SceneObject& effect) {
  if (!on) return;
  if (auto* src = effect.GetComponent<AudioSource>(); src && src->clip) src->Play();
}

void DamageManager::Awake() {
  if (HPmax <= 0) HPmax = HP;
}

void DamageManager::ApplyDamage(DamagePackage package) {
  // A burst of hits in one frame reaches a wreck that is still in the
  // scene until the frame ends: it is not destroyed or reported twice.
  if (dead_ || package.Damage <= 0) return;
  LatestHit.Reset(package.Owner);
  HP -= package.Damage;
  if (HP > 0) return;
  dead_ = true;
  World& w = gameObject().world();
  if (SceneObject* effect = Effect.get()) {
    SceneObject* boom = w.Instantiate(*effect, transform().position(), transform().rotation());
    AirSounds::PlayEffect(*boom);
    if (EffectLifetime >= 0) w.Destroy(boom, EffectLifetime);
  }
  SendMessage("OnAircraftDestroyed", Arg(package.Owner));
  w.Destroy(&gameObject());
}

SORTIE_REGISTER(DamageManager, SORTIE_FIELD(HP), SORTIE_FIELD(HPmax), SORTIE_FIELD(Effect),
                SORTIE_FIELD(EffectLifetime), SORTIE_FIELD(LatestHit), SORTIE_OP(ApplyDamage))

}  // namespace eng
