#pragma once
// A world with a fresh in-memory preference store, and the device services
// and audio switches as a new run starts them (the run's own statics start
// afresh with the world).
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace gametest {

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    eng::Prefs::SetCurrent(&store);
    eng::ResetDeviceServices();
    eng::AudioListener::SetPause(false);
    eng::AudioListener::SetVolume(1);
  }
  ~GameTest() override { eng::Prefs::SetCurrent(nullptr); }

  // Frames of 1/60 s of real time until `seconds` have passed.
  void RunFor(float seconds, float dt = 1 / 60.f) {
    const double end = world.time().unscaledTime + seconds - 1e-6;
    while (world.time().unscaledTime < end) world.Step(dt);
  }
  void Frame() { world.Step(1 / 60.f); }

  // A scene of the given objects, loaded at once.
  void LoadJson(const std::string& name, const std::string& objects) {
    world.scenes().AddSceneJson(name, "{ \"objects\": [" + objects + "] }");
    world.LoadScene(name);
  }

  // A text on a new object.
  eng::Text* MakeText(const std::string& name, const std::string& value) {
    auto* t = world.CreateObject(name)->AddComponent<eng::Text>();
    t->SetText(value);
    return t;
  }

  eng::PrefsStore store;
  eng::World world{7};
};

// A silent clip of `seconds` for sound tests.
inline eng::AudioClip* TestClip(const std::string& name, float seconds = 1.0f) {
  return eng::AudioClips::Create(name, seconds);
}

}  // namespace gametest
