/*
 * Once a frame moves every tracked sound along the game clock, then sends changed gain and pause
 * to the backend. A source enters sources_ through Track when it begins a sound and leaves in
 * Advance once it has none, with its tracked_ flag kept in step. Listeners stay in the order they
 * were added, and the first enabled one is where distance is measured from.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace eng {
namespace {

// Positions within this of the end count as the end (frame times are floats).
constexpr double kEndSlack = 1e-6;

// Advances one sound; false when it has ended.
bool Advance(double& position, double length, bool loop, double step) {
  position += step;
  if (position + kEndSlack < length) return true;
  // A looping clip of zero length ends too, since fmod by zero would give NaN.
  if (!loop || length <= 0) return false;
  // One step can pass several loops: length 2 and position 6.2 leave 0.2. At 1.9999995 fmod
  // changes nothing, so the slack check below wraps it to 0.
  position = std::fmod(position, length);
  if (length - position <= kEndSlack) position = 0;
  return true;
}

}  // namespace

void AudioSystem::Track(AudioSource& source) {
  source.tracked_ = true;
  sources_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& l) {
  for (const auto& r : listeners_)
    if (r.get() == &l) return;
  listeners_.emplace_back(&l);
}

void AudioSystem::RemoveListener(AudioListener& l) {
  // Also drops references whose listener is gone.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; }),
                   listeners_.end());
}

AudioListener* AudioSystem::listener() const {
  for (const auto& l : listeners_)
    if (l && l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::Advance(float dt) {
  const std::uint64_t frame = world_.time().frameCount;
  const bool held = AudioListener::pause();
  for (auto& ref : sources_) {
    AudioSource* src = ref.get();
    if (!src) continue;
    const double step = static_cast<double>(dt) * std::max(0.0f, src->pitch);
    auto advance = [&](AudioSource::Sound& s) {
      // A sound begun this frame keeps its position, as deltaTime covers time from before it
      // started.
      if (held || s.paused || s.startFrame == frame) return true;
      return ::eng::Advance(s.position, s.clip->length(), s.loop, step);
    };
    if (src->main_.clip && !advance(src->main_)) src->End(src->main_);
    auto& shots = src->shots_;
    for (auto& s : shots)
      if (!advance(s)) src->End(s);
    shots.erase(std::remove_if(shots.begin(), shots.end(), [](const AudioSource::Sound& s) { return !s.clip; }),
                shots.end());
  }
  // Sources with nothing left to play leave the list.
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [](const Ref<AudioSource>& r) {
                                  AudioSource* s = r.get();
                                  if (!s) return true;
                                  if (s->soundCount() > 0) return false;
                                  // Without this, Begin would take the source for listed and its
                                  // next sounds would never advance.
                                  s->tracked_ = false;
                                  return true;
                                }),
                 sources_.end());
}

void AudioSystem::Sync() {
  AudioBackend& backend = Audio::Backend();
  const std::uint64_t gen = Audio::Generation();
  const bool held = AudioListener::pause();
  for (auto& ref : sources_) {
    AudioSource* src = ref.get();
    if (!src) continue;
    auto sync = [&](AudioSource::Sound& s) {
      if (!s.clip) return;
      const VoiceParams p{src->OutputGain(s.volumeScale), s.loop, held || s.paused};
      if (s.backend != gen) {
        // A new backend: start again what still plays (from the start; the
        // game clock's position is kept).
        s.backend = gen;
        s.voice = backend.Start(*s.clip, p);
        s.sent = p;
        return;
      }
      // A sound that got no voice (0) is not retried on the same backend, yet its position still
      // advances.
      if (s.voice && (p.gain != s.sent.gain || p.paused != s.sent.paused)) {
        backend.Update(s.voice, p);
        s.sent = p;
      }
    };
    sync(src->main_);
    for (auto& s : src->shots_) sync(s);
  }
}

void AudioSystem::OnLateUpdate() {
  // Advance goes first so that Sync does not restart a sound on a new backend in the frame it
  // ends.
  Advance(world_.time().deltaTime);
  Sync();
}

}  // namespace eng
