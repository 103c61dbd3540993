/*
 * Turns collisions with tagged scenery into damage messages, and counts down a jet's hit points
 * until a one-time flag is raised.
 */
#include "sequences/flight_damage.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/physics/collision.h"

void FlightOnHit::OnCollisionEnter(const eng::Collision& c) {
  eng::SceneObject* other = c.object;
  if (!other) return;
  const std::string& tag = other->tag();
  // The airport wins even when its tag is also listed in Tag.
  if (tag == AirportTag || std::find(Tag.begin(), Tag.end(), tag) == Tag.end()) return;
  if (!SoundOnHit.empty() && eng::AirSounds::on)
    if (auto* src = GetComponent<eng::AudioSource>()) {
      const int k = gameObject().world().random().Range(0, static_cast<int>(SoundOnHit.size()));
      src->PlayOneShot(SoundOnHit[static_cast<std::size_t>(k)]);
    }
  SendMessage("ApplyDamage", eng::Arg::Record(eng::DamagePackage{Damage, other}));
}

// From 400, hits of 150 leave 250, 100 and -50, so the third sets isOnce. spent_ remembers this
// apart from the public flag, so clearing isOnce does not let a later hit set it again.
void FlyingJetControllerScript::DoDamage(float amount) {
  Damage -= amount;
  // The first time only: later hits of a spent jet leave the flag alone.
  if (Damage > 0 || spent_) return;
  spent_ = true;
  isOnce = true;
}

SORTIE_REGISTER(FlightOnHit, SORTIE_FIELD(Tag), SORTIE_FIELD(AirportTag), SORTIE_FIELD(Damage), SORTIE_FIELD(SoundOnHit))
SORTIE_REGISTER(FlyingJetControllerScript, SORTIE_FIELD(Damage), SORTIE_FIELD(isOnce), SORTIE_OP(DoDamage))
