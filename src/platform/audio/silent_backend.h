#pragma once
// The backend that plays nothing: headless runs and tests. Voices are
// accepted and forgotten; playback timing lives in the audio system.
#include "platform/audio/audio_backend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  VoiceId Start(const AudioClip&, const VoiceParams&) override { return 0; }
  void Update(VoiceId, const VoiceParams&) override {}
  void Stop(VoiceId) override {}
  VoiceStatus Status(VoiceId) const override { return {}; }
};

}  // namespace eng
