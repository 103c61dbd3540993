#pragma once
// The process's audio output: which backend voices go to. The application
// picks one at start-up; until it does, and in tests and headless runs, the
// silent backend stands in.
//
//   eng::Audio::UseSdlMixer();   // windowed game: real output (falls back to silent)
//   eng::Audio::UseSilent();     // headless
#include <cstdint>
#include <memory>

#include "platform/audio/audio_backend.h"

namespace eng {

class Audio {
 public:
  Audio() = delete;

  // Opens the default output device through SDL_mixer. False, after a
  // warning, when that fails; output then stays silent.
  static bool UseSdlMixer();
  static void UseSilent();
  // Any backend; tests use one that records what reaches it.
  static void UseBackend(std::unique_ptr<AudioBackend> backend);

  static AudioBackend& Backend();
  // Changes whenever the backend does: voices started on an earlier backend
  // are gone and are started again on the new one.
  static std::uint64_t Generation();
};

}  // namespace eng
