#pragma once
// A backend that records what reaches the output, the listener put back
// between cases, and log capture, for the audio tests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/log.h"

namespace audiotest {

class RecordingBackend : public eng::AudioBackend {
 public:
  struct Voice {
    std::string clip;
    eng::VoiceParams params;
    bool stopped = false;
  };

  const char* name() const override { return "recording"; }
  eng::VoiceId Start(const eng::AudioClip& clip, const eng::VoiceParams& p) override {
    voices[next] = Voice{clip.name(), p, false};
    return next++;
  }
  void Update(eng::VoiceId v, const eng::VoiceParams& p) override { voices.at(v).params = p; }
  void Stop(eng::VoiceId v) override { voices.at(v).stopped = true; }
  eng::VoiceStatus Status(eng::VoiceId v) const override {
    auto it = voices.find(v);
    if (it == voices.end() || it->second.stopped) return {};
    return {true, it->second.params.paused, it->second.params.gain};
  }

  // The voices still sounding, by clip name.
  std::multimap<std::string, Voice> Live() const {
    std::multimap<std::string, Voice> out;
    for (const auto& [id, v] : voices)
      if (!v.stopped) out.emplace(v.clip, v);
    return out;
  }

  std::map<eng::VoiceId, Voice> voices;
  eng::VoiceId next = 1;
};

// Installs a recording backend and a fresh listener for one test.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<RecordingBackend>();
    out = b.get();
    eng::Audio::UseBackend(std::move(b));
    eng::AudioListener::SetVolume(1);
    eng::AudioListener::SetPause(false);
  }
  void TearDown() override {
    eng::Audio::UseSilent();
    eng::AudioListener::SetVolume(1);
    eng::AudioListener::SetPause(false);
  }
  RecordingBackend* out = nullptr;
};

class LogCapture {
 public:
  LogCapture() { eng::log::SetCapture(&text_); }
  ~LogCapture() { eng::log::SetCapture(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace audiotest
