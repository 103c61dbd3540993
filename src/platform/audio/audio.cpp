#include "platform/audio/audio.h"

#include <string>

#include "platform/audio/sdl_mixer_backend.h"
#include "platform/audio/silent_backend.h"
#include "platform/engine/log.h"

namespace eng {
namespace {

struct Output {
  std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  std::uint64_t generation = 1;
};

Output& Out() {
  static Output o;
  return o;
}

}  // namespace

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
  Output& o = Out();
  // The old backend goes first: a device is opened at most once at a time.
  o.backend.reset();
  o.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  ++o.generation;
}

void Audio::UseSilent() { UseBackend(std::make_unique<SilentAudioBackend>()); }

bool Audio::UseSdlMixer() {
  Out().backend.reset();  // closes a device the current backend holds
  auto mixer = std::make_unique<SdlMixerBackend>();
  std::string error;
  if (!mixer->Open(&error)) {
    log::Warn("audio: no sound output (", error, "); playing silently");
    UseSilent();
    return false;
  }
  log::Info("audio: ", mixer->Description());
  UseBackend(std::move(mixer));
  return true;
}

AudioBackend& Audio::Backend() { return *Out().backend; }
std::uint64_t Audio::Generation() { return Out().generation; }

}  // namespace eng
