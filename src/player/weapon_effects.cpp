/*
 * Both scripts pass their object to the world's delayed Destroy from Start, so neither keeps a
 * timer; the impact effect first plays one randomly drawn clip if weapon sound is on.
 */
#include "player/weapon_effects.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "player/weapon_support.h"

void TracerScript::Start() { gameObject().world().Destroy(&gameObject(), despawnTime); }

void HitEffect::Start() {
  eng::World& w = gameObject().world();
  if (!m_HitSounds.empty() && player::WeaponSoundOn())
    if (auto* src = GetComponent<eng::AudioSource>()) {
      // Drawn from the effects' own source, so a sound setting never shifts the game's draws.
      const int i = w.Sys<eng::ParticleSimulation>().random().Range(0, static_cast<int>(m_HitSounds.size()));
      // The draw covers indices 0 to size - 1; a null slot makes this hit silent.
      if (eng::AudioClip* clip = m_HitSounds[static_cast<std::size_t>(i)]) src->PlayOneShot(clip);
    }
  w.Destroy(&gameObject(), m_HitEffectLifeTime);
}

SORTIE_REGISTER(TracerScript, SORTIE_FIELD(despawnTime))
SORTIE_REGISTER(HitEffect, SORTIE_FIELD(m_HitSounds), SORTIE_FIELD(m_HitEffectLifeTime), SORTIE_FIELD(tintFromSurface))
