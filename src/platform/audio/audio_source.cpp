/*
 * Starts and stops the sounds of one source and works out their gain. Play and PlayOneShot go
 * through Begin, which starts a backend voice and has AudioSystem track the source; from then on
 * the system moves each position forward and calls End when a sound finishes. End resets the
 * Sound, and its null clip is what tells time, soundCount and the system that it is over.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {
namespace {
// One-shots end on the game clock, so while it stands still (time scale 0)
// they pile up; past this many the oldest gives way to the new one.
constexpr std::size_t kMaxShots = 4096;
}  // namespace

bool AudioSource::Audible() const {
  if (isActiveAndEnabled()) return true;
  log::Warn("audio: '", gameObject().Path(), "' cannot play: its source is disabled or inactive");
  return false;
}

AudioSource::Sound AudioSource::Begin(AudioClip* c, float volumeScale, bool looping) {
  World& w = gameObject().world();
  Sound s;
  s.clip = c;
  s.volumeScale = volumeScale;
  s.loop = looping;
  s.startFrame = w.time().frameCount;
  // Kept as the last parameters sent, so Sync stays quiet until gain or pause differs.
  s.sent = VoiceParams{OutputGain(volumeScale), looping, AudioListener::pause()};
  s.backend = Audio::Generation();
  s.voice = Audio::Backend().Start(*c, s.sent);
  if (!tracked_) w.Sys<AudioSystem>().Track(*this);
  return s;
}

void AudioSource::End(Sound& s) {
  // A voice id belongs to the backend generation that issued it; on a later one it could name
  // another sound.
  if (s.voice && s.backend == Audio::Generation()) Audio::Backend().Stop(s.voice);
  s = Sound{};
}

void AudioSource::Play() {
  if (!clip) {
    log::Warn("audio: '", gameObject().Path(), "' has no clip to play");
    return;
  }
  if (!Audible()) return;
  // The old voice must be stopped first: overwriting main_ would lose its id and leave it
  // sounding.
  End(main_);
  main_ = Begin(clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(AudioClip* shot, float volumeScale) {
  if (!shot) {
    log::Warn("audio: '", gameObject().Path(), "' was asked to play a missing clip");
    return;
  }
  if (!Audible()) return;
  if (shots_.size() >= kMaxShots) {
    End(shots_.front());
    shots_.erase(shots_.begin());
  }
  shots_.push_back(Begin(shot, volumeScale, false));
}

void AudioSource::Stop() {
  End(main_);
  for (Sound& s : shots_) End(s);
  shots_.clear();
}

void AudioSource::Pause() {
  // Marks only sounds already begun: Begin returns a fresh Sound, so one started after Pause
  // plays.
  main_.paused = true;
  for (Sound& s : shots_) s.paused = true;
  if (auto* sys = gameObject().world().FindSys<AudioSystem>()) sys->Sync();
}

void AudioSource::UnPause() {
  main_.paused = false;
  for (Sound& s : shots_) s.paused = false;
  if (auto* sys = gameObject().world().FindSys<AudioSystem>()) sys->Sync();
}

bool AudioSource::isPlaying() const {
  // The listener's pause is not looked at, so a source it holds still counts as playing.
  if (main_.clip && !main_.paused) return true;
  return std::any_of(shots_.begin(), shots_.end(), [](const Sound& s) { return !s.paused; });
}

float AudioSource::time() const { return main_.clip ? static_cast<float>(main_.position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!main_.clip) return;
  const double len = main_.clip->length();
  main_.position = std::clamp(static_cast<double>(seconds), 0.0, std::max(0.0, len));
}

float AudioSource::OutputGain(float volumeScale) const {
  if (mute) return 0.0f;
  // volumeScale has no upper limit here: volume 0.5 at scale 3 gives 1.5, which distance may bring
  // down before the final clamp to 1.
  float g = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale) * AudioListener::volume();
  if (spatialBlend > 0) {
    const AudioSystem* sys = gameObject().world().FindSys<AudioSystem>();
    if (const AudioListener* l = sys ? sys->listener() : nullptr) {
      const float d = glm::length(transform().position() - l->transform().position());
      const float lo = std::max(minDistance, 1e-3f);
      // With minDistance 1, maxDistance 500 and d 4, fall is 1 / 4 = 0.25; a spatialBlend of 0.5
      // then scales the gain by 0.5 + 0.5 * 0.25 = 0.625.
      float fall = 1.0f;
      if (d >= maxDistance) fall = 0.0f;
      else if (d > lo) fall = lo / d;
      const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
      g *= (1.0f - blend) + blend * fall;
    }
  }
  return std::isnan(g) ? 0.0f : std::clamp(g, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

SORTIE_REGISTER(AudioSource, SORTIE_FIELD(clip), SORTIE_FIELD(volume), SORTIE_FIELD(pitch), SORTIE_FIELD(loop),
                SORTIE_FIELD(mute), SORTIE_FIELD(playOnAwake), SORTIE_FIELD(spatialBlend), SORTIE_FIELD(minDistance),
                SORTIE_FIELD(maxDistance), SORTIE_OP(Play), SORTIE_OP(Stop), SORTIE_OP(Pause), SORTIE_OP(UnPause))

}  // namespace eng
