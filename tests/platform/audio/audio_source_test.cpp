/*
 * Steps a World frame by frame and checks an AudioSource from two sides: what the source reports
 * about itself, and which voices and parameters have reached the recording backend. Calls on the
 * source start or stop voices, world steps move its position forward, and Live() on the backend
 * shows the result. Time scale, listener volume and listener pause are set through static calls
 * rather than on the source, so tests change them around the steps. Expected frame counts rest on
 * a fixed step of 1/60 s, so a one-second clip lasts 60 steps at normal speed.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <optional>

#include "audio_test_support.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/world.h"

using namespace eng;
using audiotest::AudioFixture;
using audiotest::LogCapture;
using audiotest::RecordingBackend;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Members initialise in declaration order and before SetUp runs, so world must stay ahead of src,
// and out is still null while these initialisers run. GoogleTest builds a new fixture for each
// test, so the clips are created again under the same names.
struct SourceTest : AudioFixture {
  World world;
  AudioClip* second = AudioClips::Create("test_1s", 1.0f);
  // At 44100 Hz a quarter second is 11025 samples; at 22050 Hz it would be 5512.5. The clip
  // therefore lasts exactly 15 steps of 1/60 s.
  AudioClip* quarter = AudioClips::Create("test_quarter", 0.25f, 44100);  // a whole number of frames
  AudioSource* src = world.CreateObject("speaker")->AddComponent<AudioSource>();

  void Run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // The recorded voice of `clip` that is still sounding (none if none or several).
  std::optional<RecordingBackend::Voice> Voice(const char* clip) const {
    // The result is a copy, so it shows the parameters as they were at this call. Ask again after
    // each step or change. Dereferencing it is valid only while exactly one voice of that clip is
    // live.
    const auto live = out->Live();
    if (live.count(clip) != 1) return std::nullopt;
    return live.find(clip)->second;
  }
  std::size_t LiveCount(const char* clip) const { return out->Live().count(clip); }
};

// Starts its source's clip on its first frame.
class PlayOnFirstUpdate : public Component {
  SORTIE_COMPONENT(PlayOnFirstUpdate, eng::Component)
 public:
  bool done = false;
  void Update() override {
    // Without the flag, Play would restart the clip on every frame and its position would never
    // get past the start.
    if (done) return;
    done = true;
    GetComponent<AudioSource>()->Play();
  }
};
SORTIE_REGISTER(PlayOnFirstUpdate)

}  // namespace

TEST_F(SourceTest, PlaysForTheClipsLengthOfGameTime) {
  struct Case {
    const char* what;
    float timeScale;
    float pitch;
    int frames;  // frames of 1/60 s until it has ended
  };
  // The expected count is 60 / (timeScale * pitch): 60 / 0.5 gives 120, and time scale 2 with
  // pitch 0.5 cancel out to 60.
  const Case cases[] = {
      {"time scale 1", 1.0f, 1.0f, 60},
      {"time scale 0.5", 0.5f, 1.0f, 120},
      {"time scale 2", 2.0f, 1.0f, 30},
      {"pitch 2", 1.0f, 2.0f, 30},
      {"pitch 0.5 at time scale 2", 2.0f, 0.5f, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.timeScale);
    src->clip = second;
    src->pitch = c.pitch;
    src->Play();
    // Stopping one frame short pins the end to a single step. At time scale 0.5, 119 steps of
    // 0.5/60 s leave the position at 1 - 0.5/60, the value expected below.
    Run(c.frames - 1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 1.0f - c.timeScale * c.pitch * kFrame, 1e-4f);
    Run(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_EQ(LiveCount("test_1s"), 0u) << "the output voice ends with it";
  }
}

TEST_F(SourceTest, AClipStartedDuringAFrameCountsFromTheNextOne) {
  src->clip = second;
  // The clip starts inside a step here, not between two steps as in the other tests. That first
  // step must not count, so the clip ends after 61 steps in all: 1 + 59 + 1.
  src->gameObject().AddComponent<PlayOnFirstUpdate>();
  Run(1);
  ASSERT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  Run(59);
  EXPECT_TRUE(src->isPlaying());
  Run(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, NothingAdvancesWhileTheListenerIsPausedOrTimeStands) {
  src->clip = second;
  src->Play();
  Run(30);
  AudioListener::SetPause(true);
  src->PlayOneShot(quarter);  // started while paused: waits too
  // 600 frames are ten seconds, far longer than either clip, so a position that crept forward
  // would show up as an ended sound.
  Run(600);
  EXPECT_TRUE(src->isPlaying()) << "paused output is not a stopped source";
  EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
  ASSERT_TRUE(Voice("test_1s"));
  EXPECT_TRUE(Voice("test_1s")->params.paused);
  ASSERT_TRUE(Voice("test_quarter"));
  EXPECT_TRUE(Voice("test_quarter")->params.paused);

  AudioListener::SetPause(false);
  Time::SetTimeScale(0);
  Run(600);
  EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
  // A time scale of zero also freezes the position, but it is not a pause: the backend voice must
  // no longer be marked paused.
  EXPECT_FALSE(Voice("test_1s")->params.paused);

  Time::SetTimeScale(1);
  // The one-shot has not advanced since it started, so it needs all of its 15 frames. The clip has
  // then had 45 of its 60, which leaves the 14 + 1 run below.
  Run(15);
  EXPECT_EQ(src->soundCount(), 1u) << "the one-shot had its quarter second";
  Run(14);
  EXPECT_TRUE(src->isPlaying());
  Run(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  src->clip = second;
  src->Play();
  Run(30);
  src->Pause();
  // Pausing the source makes isPlaying false, while pausing the listener leaves it true. Code that
  // waits for a sound to end has to tell the two apart.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(Voice("test_1s")->params.paused);
  Run(100);
  EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FALSE(Voice("test_1s")->params.paused);
  Run(30);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, OneShotsPlayOverTheClipWithoutStoppingIt) {
  src->clip = second;
  // Looping keeps the clip from ending by itself, so any change in the counts below comes from the
  // one-shots or from Play and Stop.
  src->loop = true;
  src->Play();
  src->PlayOneShot(quarter);
  EXPECT_EQ(src->soundCount(), 2u);
  Run(20);
  EXPECT_EQ(src->soundCount(), 1u);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(LiveCount("test_1s"), 1u);
  EXPECT_EQ(LiveCount("test_quarter"), 0u);

  // Restarting the clip leaves a one-shot in flight alone.
  src->PlayOneShot(quarter);
  // The clip is 20 frames in at this point, so a position of zero proves that it restarted.
  src->Play();
  EXPECT_EQ(src->time(), 0.0f);
  EXPECT_EQ(LiveCount("test_quarter"), 1u);
  EXPECT_EQ(LiveCount("test_1s"), 1u) << "the old clip voice was replaced, not doubled";

  // A looping clip wraps.
  Run(150);
  // 150 frames are 2.5 s, two full passes of the one-second clip and half of a third, hence 0.5.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.5f, 1e-3f);

  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(out->Live().empty());
}

// A gun's empty click plays "whenever the source is silent": a one-shot alone
// keeps the source playing until it ends.
TEST_F(SourceTest, AOneShotAloneKeepsTheSourcePlaying) {
  // No clip is assigned, so the one-shot is the only thing that can make isPlaying true. It ends
  // on its 15th frame, and the audio system must then stop counting the source too.
  src->PlayOneShot(quarter);
  EXPECT_TRUE(src->isPlaying());
  Run(14);
  EXPECT_TRUE(src->isPlaying());
  Run(1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(world.Sys<AudioSystem>().soundingSources(), 0u);
}

// While the game clock stands still nothing ends, so one-shots (button
// clicks on a frozen result screen) must not pile up without bound.
TEST_F(SourceTest, OneShotsAtAStandstillAreBounded) {
  Time::SetTimeScale(0);
  for (int i = 0; i < 5000; ++i) src->PlayOneShot(quarter);
  Run(1);
  // Of the 5000 started, 904 must have been dropped. The backend is counted as well, because
  // forgetting a one-shot without stopping its voice would leave that voice live.
  EXPECT_EQ(src->soundCount(), 4096u);
  EXPECT_EQ(out->Live().size(), 4096u) << "the oldest one-shots' voices were stopped";
  Time::SetTimeScale(1);
  // None of them advanced at the standstill, so all of the remaining ones end together, 15 frames
  // after the clock starts again.
  Run(15);
  EXPECT_EQ(src->soundCount(), 0u);
}

TEST_F(SourceTest, OutputGainIsSourceTimesListenerVolume) {
  struct Case {
    const char* what;
    float volume, listener, scale;
    bool mute;
    float gain;
  };
  // The listener volume is clamped before it is multiplied: 3.0 counts as 1, so a volume of 0.5
  // stays 0.5 and doesn't rise to 1. The product with the one-shot scale is limited to 1 as well.
  const Case cases[] = {
      {"full", 1.0f, 1.0f, 1.0f, false, 1.0f},
      {"source times listener", 0.8f, 0.5f, 1.0f, false, 0.4f},
      {"one-shot scale", 1.0f, 0.5f, 0.5f, false, 0.25f},
      {"listener volume clamps at 1", 0.5f, 3.0f, 1.0f, false, 0.5f},
      {"listener volume clamps at 0", 0.5f, -1.0f, 1.0f, false, 0.0f},
      {"scaled past full clamps", 1.0f, 1.0f, 4.0f, false, 1.0f},
      {"muted", 1.0f, 1.0f, 1.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    src->volume = c.volume;
    src->mute = c.mute;
    AudioListener::SetVolume(c.listener);
    src->PlayOneShot(quarter, c.scale);
    ASSERT_TRUE(Voice("test_quarter"));
    // No step has run yet, so the gain must already be right in the parameters the voice starts
    // with.
    EXPECT_NEAR(Voice("test_quarter")->params.gain, c.gain, 1e-6f);
    // Each case has to begin silent. With two test_quarter voices live, Voice would return
    // nothing.
    src->Stop();
  }
}

TEST_F(SourceTest, VolumeChangesReachPlayingSoundsWithinTheFrame) {
  src->clip = second;
  src->loop = true;
  src->volume = 0.8f;
  src->Play();
  EXPECT_NEAR(Voice("test_1s")->params.gain, 0.8f, 1e-6f);
  AudioListener::SetVolume(0.5f);
  // A change to a sound already playing reaches the backend during a step, so the gain is read
  // only after one has run.
  Run(1);
  EXPECT_NEAR(Voice("test_1s")->params.gain, 0.4f, 1e-6f);
  src->mute = true;
  Run(1);
  EXPECT_EQ(Voice("test_1s")->params.gain, 0.0f);
  EXPECT_TRUE(src->isPlaying()) << "a muted source plays on";
}

TEST_F(SourceTest, DistanceFadesThreeDimensionalSounds) {
  SceneObject* ears = world.CreateObject("camera");
  ears->AddComponent<AudioListener>();
  src->minDistance = 1;
  src->maxDistance = 500;
  struct Case {
    const char* what;
    float blend, distance, gain;
  };
  // With a minimum distance of 1, full 3D gain at distance 10 is 1/10. The blend mixes that with
  // the flat gain: 0.5 * 1 + 0.5 * 0.1 = 0.55. Past the maximum of 500 it must be zero, not 1/600.
  const Case cases[] = {
      {"flat sound ignores distance", 0.0f, 10.0f, 1.0f},
      {"within the minimum distance", 1.0f, 0.5f, 1.0f},
      {"falls off with distance", 1.0f, 10.0f, 0.1f},
      {"half blended", 0.5f, 10.0f, 0.55f},
      {"beyond the maximum distance", 1.0f, 600.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    src->spatialBlend = c.blend;
    src->transform().SetPosition({0, 0, c.distance});
    EXPECT_NEAR(src->OutputGain(), c.gain, 1e-5f);
  }
}

TEST_F(SourceTest, SilencingTheSourceStopsEverySound) {
  struct Case {
    const char* what;
    void (*silence)(AudioSource&);
  };
  const Case cases[] = {
      {"disable the source", [](AudioSource& s) { s.SetEnabled(false); }},
      {"deactivate its object", [](AudioSource& s) { s.gameObject().SetActive(false); }},
      {"destroy its object", [](AudioSource& s) { Destroy(&s.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own source, since the last one destroys the object it works on.
    AudioSource* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = second;
    s->loop = true;
    s->Play();
    s->PlayOneShot(quarter);
    c.silence(*s);
    Run(1);
    // Only the backend is asked here, because after the destroy case s must not be used again.
    EXPECT_TRUE(out->Live().empty());
  }
}

TEST_F(SourceTest, RefusesToPlayWhenDisabledOrWithoutAClip) {
  LogCapture log;
  src->Play();
  EXPECT_NE(log.text().find("has no clip"), std::string::npos);
  src->PlayOneShot(nullptr);
  EXPECT_NE(log.text().find("missing clip"), std::string::npos);
  // The clip is set first so that being disabled is the only reason left to refuse.
  src->clip = second;
  src->SetEnabled(false);
  src->Play();
  EXPECT_NE(log.text().find("disabled or inactive"), std::string::npos);
  EXPECT_FALSE(src->isPlaying());
  // This looks at every voice ever started, not just the live ones, so a voice that was started
  // and stopped again would also fail.
  EXPECT_TRUE(out->voices.empty());
}

TEST_F(SourceTest, ANewBackendPicksUpWhatIsPlaying) {
  src->clip = second;
  src->loop = true;
  src->Play();
  Run(10);
  auto next = std::make_unique<RecordingBackend>();
  // The backend is moved into Audio on the next line, so its address has to be taken now. The
  // fixture's out must then point at the new one before Live is read.
  RecordingBackend* fresh = next.get();
  Audio::UseBackend(std::move(next));
  out = fresh;
  // The new backend starts with no voices. A sound already playing is started on it by the next
  // step, without another call to Play.
  Run(1);
  EXPECT_EQ(LiveCount("test_1s"), 1u);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_TRUE(out->Live().empty());
}

TEST_F(SourceTest, SceneFilesNameClipsAndPlayOnAwake) {
  world.scenes().AddSceneJson("radio", R"({"objects": [
    {"name": "music", "components": [
      {"type": "AudioSource", "clip": "test_1s", "loop": true, "volume": 0.25}]},
    {"name": "idle", "components": [
      {"type": "AudioSource", "clip": "test_quarter", "playOnAwake": false}]}
  ]})");
  world.LoadScene("radio");
  AudioSource* music = world.Find("music")->GetComponent<AudioSource>();
  // The scene gives only a name, and it must resolve to the same clip object the fixture created
  // under that name.
  EXPECT_EQ(music->clip, second);
  // The scene leaves out playOnAwake for this source, so playing is the default, and it begins
  // during the load, before any step.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(Voice("test_1s")->params.gain, 0.25f, 1e-6f);
  EXPECT_TRUE(Voice("test_1s")->params.loop);
  EXPECT_FALSE(world.Find("idle")->GetComponent<AudioSource>()->isPlaying());

  LogCapture log;
  world.scenes().AddSceneJson("typo", R"({"objects": [
    {"name": "gun", "components": [{"type": "AudioSource", "clip": "rilfe_shot"}]}]})");
  try {
    world.LoadScene("typo");
    // Reached only if the load returns without throwing. The message must name both the field and
    // the unknown clip, so that a typo can be found in the scene file.
    FAIL() << "an unknown clip must fail the load";
  } catch (const SceneLoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'clip'"), std::string::npos) << what;
    EXPECT_NE(what.find("no audio clip 'rilfe_shot'"), std::string::npos) << what;
  }
}
