#pragma once
// Real output through SDL_mixer: each voice is a mixer channel (music too:
// it is a looping source like any other). Sounds are decoded once per clip
// file and kept. Pitch is not applied to the output (the game clock still
// honours it). The header keeps SDL out of its includers.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace eng {

class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  // Starts SDL's audio and opens the default device. False, saying why, when
  // either fails; the backend then plays nothing.
  bool Open(std::string* error);
  bool isOpen() const;
  // Driver, rate and channel count, for the log.
  std::string Description() const;
  int mixChannels() const;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Start(const AudioClip& clip, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  VoiceStatus Status(VoiceId voice) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
