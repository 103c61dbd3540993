#pragma once
// What makes sounds audible. The audio system keeps the state of every
// playing sound itself (position on the game clock, pauses) and tells the
// backend only to start, adjust and stop voices; a backend never decides
// whether a sound is playing. Backends: SilentAudioBackend (headless, tests)
// and SdlMixerBackend (the desktop game).
#include <cstdint>

namespace eng {

class AudioClip;

// A started voice; 0 is none.
using VoiceId = std::uint64_t;

struct VoiceParams {
  float gain = 1.0f;  // 0..1, source volume times listener volume, 0 when muted
  bool loop = false;
  bool paused = false;
};

struct VoiceStatus {
  bool sounding = false;  // the backend is producing it (possibly paused)
  bool paused = false;
  float gain = 0.0f;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts `clip` from its beginning. 0 when the backend cannot play it (no
  // sound data, no free channel); the sound then goes on silently.
  virtual VoiceId Start(const AudioClip& clip, const VoiceParams& params) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual VoiceStatus Status(VoiceId voice) const = 0;
};

}  // namespace eng
