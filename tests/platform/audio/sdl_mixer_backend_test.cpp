// The SDL_mixer output on SDL's dummy audio driver: real mixer channels, no
// sound card.
#include "platform/audio/sdl_mixer_backend.h"

#include "platform/render/sdl_library.h"
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"

using namespace eng;

namespace {

struct MixerTest : ::testing::Test {
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    ASSERT_TRUE(mixer.Open(&error)) << error;
    shot = AudioClips::Get("rifle_shot");
    music = AudioClips::Get("music_menu");
    ASSERT_TRUE(shot && music);
  }
  SdlMixerBackend mixer;
  AudioClip* shot = nullptr;
  AudioClip* music = nullptr;
};

// The channel a lone playing sound is on, and its mixer volume (0..128).
int PlayingChannel() {
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch)) return ch;
  return -1;
}

}  // namespace

// Decoded sounds are kept in the device's format: a device faster than the
// clips would store each one larger (twice, for 22,050 Hz clips on a
// 44,100 Hz device) with nothing more to hear.
TEST_F(MixerTest, TheDeviceMixesAtTheClipsOwnRate) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  int highest = 0;
  for (const std::string& name : AudioClips::Available()) highest = std::max(highest, AudioClips::Get(name)->frequency());
  EXPECT_EQ(rate, highest);
  EXPECT_EQ(shot->frequency(), rate);
  EXPECT_EQ(channels, 2);
}

TEST_F(MixerTest, VoicesFollowTheirParameters) {
  const VoiceId v = mixer.Start(*music, {0.5f, true, false});
  ASSERT_NE(v, 0u);
  VoiceStatus s = mixer.Status(v);
  EXPECT_TRUE(s.sounding);
  EXPECT_FALSE(s.paused);
  EXPECT_NEAR(s.gain, 0.5f, 1.0f / 128);

  mixer.Update(v, {0.25f, true, true});
  s = mixer.Status(v);
  EXPECT_TRUE(s.paused);
  EXPECT_NEAR(s.gain, 0.25f, 1.0f / 128);
  mixer.Update(v, {0.25f, true, false});
  EXPECT_FALSE(mixer.Status(v).paused);

  const VoiceId held = mixer.Start(*shot, {1.0f, false, true});
  EXPECT_TRUE(mixer.Status(held).paused) << "a voice started paused makes no sound before it is resumed";
  EXPECT_NEAR(mixer.Status(held).gain, 1.0f, 1.0f / 128);

  mixer.Stop(v);
  EXPECT_FALSE(mixer.Status(v).sounding);
  EXPECT_TRUE(mixer.Status(held).sounding);
  EXPECT_EQ(mixer.Start(*AudioClips::Create("no_data", 1.0f), {}), 0u) << "a clip made in code has nothing to play";
}

TEST_F(MixerTest, MoreVoicesThanChannelsAndReusedChannels) {
  const int first = mixer.mixChannels();
  std::vector<VoiceId> voices;
  for (int i = 0; i < first + 8; ++i) voices.push_back(mixer.Start(*music, {0.1f, true, false}));
  for (VoiceId v : voices) EXPECT_NE(v, 0u);
  EXPECT_GE(mixer.mixChannels(), first + 8);
  for (VoiceId v : voices) mixer.Stop(v);

  // A sound that ended by itself (here: halted behind the backend's back)
  // frees its channel for the next voice; the old handle must no longer
  // reach that channel.
  const VoiceId old = mixer.Start(*shot, {1.0f, false, false});
  const int ch = PlayingChannel();
  ASSERT_GE(ch, 0);
  Mix_HaltChannel(ch);
  const VoiceId fresh = mixer.Start(*music, {1.0f, true, false});
  ASSERT_EQ(PlayingChannel(), ch) << "the freed channel is reused";
  mixer.Update(old, {0.0f, true, true});
  mixer.Stop(old);
  const VoiceStatus s = mixer.Status(fresh);
  EXPECT_TRUE(s.sounding);
  EXPECT_FALSE(s.paused);
  EXPECT_NEAR(s.gain, 1.0f, 1.0f / 128);
  EXPECT_FALSE(mixer.Status(old).sounding);
}

TEST(MixerOutput, SourcesAndListenerDriveTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_TRUE(Audio::UseSdlMixer());
  AudioListener::SetVolume(0.5f);
  {
    World world;
    AudioSource* radio = world.CreateObject("radio")->AddComponent<AudioSource>();
    radio->clip = AudioClips::Get("music_gameplay");
    radio->loop = true;
    radio->volume = 0.5f;
    radio->Play();
    const int ch = PlayingChannel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Volume(ch, -1), 32) << "0.5 source volume x 0.5 listener volume";

    AudioListener::SetPause(true);
    world.Step(1.0f / 60);
    EXPECT_TRUE(Mix_Paused(ch));
    AudioListener::SetPause(false);
    world.Step(1.0f / 60);
    EXPECT_FALSE(Mix_Paused(ch));

    radio->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  AudioListener::SetVolume(1.0f);
  Audio::UseSilent();
}

namespace {
int HasLibrary(dl_phdr_info* info, size_t, void* name) {
  return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(name)) ? 1 : 0;
}
bool Loaded(const char* name) { return dl_iterate_phdr(HasLibrary, const_cast<char*>(name)) != 0; }
}  // namespace

// With no sound output (ALSA with an empty configuration has no device to
// open), the mixer fails saying why, before SDL_mixer and the codec
// libraries behind it are loaded for nothing.
TEST(MixerOutput, NoDeviceLoadsNoMixerLibrary) {
  const std::string empty = ::testing::TempDir() + "sortie-empty-alsa.conf";
  std::fclose(std::fopen(empty.c_str(), "w"));
  // The tests above open the mixer when they share this process (a plain run
  // of the test program rather than one test per process); the library is
  // then already in and says nothing about this open.
  const bool loadedBefore = Loaded("libSDL2_mixer");
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string driverBefore = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", empty.c_str(), 1);
  {
    SdlMixerBackend mixer;
    std::string error;
    EXPECT_FALSE(mixer.Open(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(mixer.isOpen());
    if (!loadedBefore) {
      EXPECT_FALSE(Loaded("libSDL2_mixer")) << error;
    }
    EXPECT_EQ(mixer.Start(*AudioClips::Get("rifle_shot"), {}), 0u) << "a closed mixer plays nothing";
  }
  unsetenv("ALSA_CONFIG_PATH");
  if (driver) {
    setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}
