/*
 * Tests clip playback by registering JSON clips with a world's animation system, stepping that
 * world by fixed amounts, and reading the result back from transforms and probe components. The
 * fixture builds its door, child and Animation on the first Make call, so a test that uses them
 * has to call Make before touching the pointers. Later Make calls add clips to the same component,
 * which is how the blending and event tests get two clips to switch between. The clip reading
 * tests need no world: they parse text directly and look at the clip or at the error thrown.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/data_error.h"
#include "platform/engine/world.h"
#include "probes.h"

namespace {

using eng::Animation;
using eng::Vec3;

constexpr float kFrame = 1.0f / 60;

// A door that swings, slides up and fades over 1 s; one key set per kind of target.
constexpr const char* kDoor = R"({
  "length": 1,
  "curves": [
    {"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
    {"path": "Leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
    {"path": "Leaf", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]], [1, [1, 1, 1]]]},
    {"property": "AlphaProbe.alpha", "keys": [[0, 0], [1, 1]]},
    {"op": "SetGlow", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}
  ]
})";

class AnimationTest : public ::testing::Test {
 protected:
  // The world holds the objects behind the raw pointers below, which stay null in tests that load
  // a scene instead of calling Make.
  eng::World w;
  eng::SceneObject* door = nullptr;
  eng::SceneObject* leaf = nullptr;
  Animation* anim = nullptr;
  animtest::AnimProbe* probe = nullptr;

  // Registers a clip under a name and lists it on the door's Animation. The returned component is
  // the same one on each call within a test.
  Animation& Make(const std::string& name, const std::string& clipJson, const std::string& wrap = "Once") {
    auto clip = eng::Json::parse(clipJson);
    // Overwrites any wrapMode in the JSON, so the argument decides how the clip ends; without it a
    // clip plays once.
    clip["wrapMode"] = wrap;
    w.Sys<eng::AnimationSystem>().assets().AddClipJson(name, clip.dump());
    if (!door) {
      door = w.CreateObject("Door");
      // Curve paths and event targets in the clips look this child up by the name Leaf, so
      // renaming it would leave those curves and events without a target.
      leaf = w.CreateObject("Leaf", door);
      probe = door->AddComponent<animtest::AnimProbe>();
      door->AddComponent<animtest::AlphaProbe>();
      anim = door->AddComponent<Animation>();
    }
    // The entry carries a name and a null clip; the clip data is what was registered with the
    // assets under that name above.
    anim->clips.push_back({name, nullptr});
    return *anim;
  }
  // Steps until the requested time is covered, rounding up when it is no multiple of dt. The small
  // tolerance keeps float error in the running sum from adding a step: 0.25 s at 0.05 s is five
  // steps, even if the sum lands a hair below 0.25.
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) w.Step(dt);
  }
  // The height the door's position curve drives; with kDoor it is twice the clip time, from 0 to
  // 2.
  float Y() const { return door->transform().localPosition().y; }
};

// ---------------------------------------------------------------- timing

struct TimingCase {
  const char* name;
  float length;
  float speed;
  float timeScale;
  bool ignoreTimeScale;
  float dt;
  int frames;  // frames after Play that it still plays; the next one ends it
};

class AnimationTiming : public AnimationTest, public ::testing::WithParamInterface<TimingCase> {};

// Steps a clip to just before its expected end, then once more, so ending a frame early and ending
// a frame late both fail.
TEST_P(AnimationTiming, IsPlayingLastsTheClipLengthInGameTime) {
  const TimingCase& c = GetParam();
  // The clip has a length and no curves, so playing time rests on the length alone and not on the
  // last key.
  Make("clip", R"({"length": )" + std::to_string(c.length) + "}");
  anim->ignoreTimeScale = c.ignoreTimeScale;
  w.time().timeScale = c.timeScale;
  ASSERT_TRUE(anim->Play("clip"));
  // Speed is kept per clip in its state, whereas ignoreTimeScale belongs to the whole component.
  anim->GetState("clip")->speed = c.speed;
  // The clip must survive the first frames - 1 steps and end on the step after them. For a 1 s
  // clip at 0.1 s a step, it still plays after nine steps and has stopped after the tenth.
  for (int i = 0; i < c.frames - 1; ++i) {
    w.Step(c.dt);
    ASSERT_TRUE(anim->IsPlaying("clip")) << "stopped after frame " << i + 1;
  }
  w.Step(c.dt);
  EXPECT_FALSE(anim->IsPlaying("clip"));
  // Asks whether anything on the component plays, not just the named clip.
  EXPECT_FALSE(anim->isPlaying());
}

// Each count is length / (dt * timeScale * speed), rounded up, with timeScale left out when it is
// ignored. Half time scale moves a 1 s clip 0.05 s per step, giving 20. The faster fire clip needs
// 0.1 / (1.1 / 60), about 5.45 frames, so it still takes 6, the same as at normal speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationTiming,
    ::testing::Values(TimingCase{"normal", 1, 1, 1, false, 0.1f, 10},
                      TimingCase{"half_time_scale", 1, 1, 0.5f, false, 0.1f, 20},  // 2 real seconds
                      TimingCase{"double_time_scale", 1, 1, 2, false, 0.05f, 10},
                      TimingCase{"ignores_time_scale", 1, 1, 0.5f, true, 0.1f, 10},
                      // A 0.1 s fire clip at 60 frames a second blocks for whole frames, rounded up.
                      TimingCase{"fire_clip", 0.1f, 1, 1, false, kFrame, 6},
                      TimingCase{"fire_clip_faster", 0.1f, 1.1f, 1, false, kFrame, 6},
                      TimingCase{"fire_clip_slower", 0.1f, 0.5f, 1, false, kFrame, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, AGameTimeClipStandsStillAtTimeScaleZero) {
  Make("clip", R"({"length": 1})");
  w.time().timeScale = 0;
  anim->Play("clip");
  // Fifty steps, five times the clip's length in unscaled time, all of which scale to zero.
  Run(5, 0.1f);
  EXPECT_TRUE(anim->IsPlaying("clip"));
  // Checks that the clip has not advanced at all, which still being in play would not prove.
  EXPECT_FLOAT_EQ(anim->GetState("clip")->time, 0);
}

// ---------------------------------------------------------------- sampling and wrap modes

TEST_F(AnimationTest, KeysInterpolateOnTheObjectAndItsChild) {
  Make("open", kDoor);
  anim->Play("open");
  // A quarter of the way through, height is 2 * 0.25 = 0.5 and the leaf has turned 90 * 0.25 =
  // 22.5 degrees. Its scale peaks at 0.5 s, so it is halfway from 1 to 2.
  Run(0.25f, 0.05f);
  EXPECT_NEAR(Y(), 0.5f, 1e-4f);
  EXPECT_NEAR(leaf->transform().localEulerAngles().y, 22.5f, 1e-3f);
  EXPECT_NEAR(leaf->transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(door->GetComponent<animtest::AlphaProbe>()->alpha, 0.25f, 1e-4f);
  // Glow arrives through a call to SetGlow with the interpolated value, 1 - 0.25, while alpha
  // above is written straight to a field.
  EXPECT_NEAR(probe->glow, 0.75f, 1e-4f);
  // Now at 0.75 s, halfway between the 0.5 s and 1 s scale keys, which gives 1.5 again.
  Run(0.5f, 0.05f);
  EXPECT_NEAR(leaf->transform().localScale().x, 1.5f, 1e-4f);  // on the way back down
}

// What one wrap mode should give after running kDoor for a number of seconds: whether it still
// counts as playing, and the door's height.
struct WrapCase {
  const char* wrap;
  float at;
  bool playing;
  float y;
};

class AnimationWrap : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrap, DecidesThePoseAndPlayingPastTheEnd) {
  const WrapCase& c = GetParam();
  Make("open", kDoor, c.wrap);
  anim->Play("open");
  Run(c.at, 0.05f);
  EXPECT_EQ(anim->IsPlaying("open"), c.playing) << c.wrap;
  EXPECT_NEAR(Y(), c.y, 1e-3f) << c.wrap;
}

// Heights follow from the wrapped clip time, doubled. Loop at 1.5 s is 0.5 s into its second
// round, so 1. PingPong at 1.5 s is on the way back at 0.5 s, so also 1, and at 2.25 s it is going
// forward again at 0.25 s, so 0.5. Once and ClampForever hold the same pose and differ in whether
// the clip still plays.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationWrap,
                         ::testing::Values(WrapCase{"Once", 1.5f, false, 2},  // stops on its last frame
                                           WrapCase{"ClampForever", 1.5f, true, 2},
                                           WrapCase{"Loop", 1.5f, true, 1},
                                           WrapCase{"PingPong", 1.5f, true, 1},
                                           WrapCase{"PingPong", 2.25f, true, 0.5f}));

TEST_F(AnimationTest, PlayRestartsOnlyAClipThatIsNotPlaying) {
  Make("open", kDoor, "ClampForever");
  anim->Play("open");
  Run(0.5f, 0.05f);
  anim->Play("open");
  // Asking for a clip already in play leaves its time at 0.5 s, so code may call Play repeatedly
  // without making the clip stutter.
  EXPECT_NEAR(anim->GetState("open")->time, 0.5f, 1e-4f);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  anim->Play("open");
  // After a stop the same call begins from the start instead of resuming at 0.5 s.
  EXPECT_FLOAT_EQ(anim->GetState("open")->time, 0);
}

TEST_F(AnimationTest, CrossFadeBlendsThenLeavesOnlyTheTarget) {
  // Both clips have a single key, so their heights are constant at 0 and 10 and the blended height
  // shows the weight of "up" directly.
  Make("down", R"({"length": 1, "curves": [ {"property": "position", "keys": [[0, [0, 0, 0]]]} ]})", "Loop");
  Make("up", R"({"length": 1, "curves": [ {"property": "position", "keys": [[0, [0, 10, 0]]]} ]})", "Loop");
  anim->Play("down");
  w.Step(kFrame);
  ASSERT_TRUE(anim->CrossFade("up", 0.5f));
  // Half of the 0.5 s fade has passed, so both clips weigh one half and the height is 10 * 0.5 =
  // 5. Both count as playing during the fade.
  Run(0.25f, 0.05f);
  EXPECT_NEAR(Y(), 5, 1e-3f);
  EXPECT_TRUE(anim->IsPlaying("down"));
  EXPECT_TRUE(anim->IsPlaying("up"));
  // That makes 0.55 s since CrossFade, past the end of the fade, so the old clip has been stopped
  // rather than left running at zero weight.
  Run(0.3f, 0.05f);
  EXPECT_NEAR(Y(), 10, 1e-4f);
  EXPECT_FALSE(anim->IsPlaying("down"));
  EXPECT_TRUE(anim->IsPlaying("up"));
  EXPECT_FLOAT_EQ(anim->GetState("up")->weight, 1);
}

// ---------------------------------------------------------------- events

TEST_F(AnimationTest, AnEventCanPlayTheNextClipOfTheSameAnimation) {
  // The grenade hands: "Get" asks for "throwAnim" at its end, which releases part-way.
  Make("Get", R"({"length": 0.5, "events": [ {"time": 0.5, "function": "TriggerThrow"} ]})");
  Make("throwAnim", R"({"length": 0.3, "events": [ {"time": 0.1, "function": "Release"} ]})");
  // The callback runs inside the event call, so the component has to accept a new Play while it is
  // still handling the clip that raised the event.
  probe->onThrow = [this] { anim->Play("throwAnim"); };
  anim->Play("Get");
  // Ten steps bring "Get" to 0.5 s, where its event and its end fall in the same frame. The event
  // must still fire then, or the second clip would not start.
  Run(0.5f, 0.05f);
  EXPECT_FALSE(anim->IsPlaying("Get"));
  EXPECT_TRUE(anim->IsPlaying("throwAnim"));
  Run(0.5f, 0.05f);
  // Release comes 0.1 s into the second clip and both clips are over by now, so a lost or repeated
  // event would show in this list.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"TriggerThrow", "Release"}));
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, StoppingAClipFromItsEventDropsItsLaterEventsOfThatFrame) {
  Make("burst", R"({"length": 1, "events": [ {"time": 0.1, "function": "TriggerThrow"}, {"time": 0.2, "function": "Step"} ]})");
  probe->onThrow = [this] { anim->Stop("burst"); };
  anim->Play("burst");
  // One step passes both event times, so the second event is already due when the first one stops
  // the clip.
  w.Step(0.3f);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"TriggerThrow"});
}

TEST_F(AnimationTest, LoopEventsFireOncePerLoopInOneLongFrame) {
  // Raises the limit on a frame's length so that the 2.7 s step below counts in full.
  w.time().maximumDeltaTime = 10;
  Make("idle", R"({"length": 1, "events": [ {"normalizedTime": 0.5, "function": "Step"} ]})", "Loop");
  anim->Play("idle");
  w.Step(2.7f);
  // The event sits at half the length, so 2.7 s of looping passes it at 0.5, 1.5 and 2.5 s.
  EXPECT_EQ(probe->Count("Step"), 3);
  anim->SetEnabled(false);
  // Two more seconds would pass the event twice if the disabled component still advanced.
  w.Step(2.0f);
  EXPECT_EQ(probe->Count("Step"), 3);
}

// An event can name another object by a path from the animated one; a path
// that leads nowhere calls nothing.
TEST_F(AnimationTest, AnEventCallsAnotherObjectByItsPath) {
  Make("open", R"({"length": 0.5, "events": [ {"time": 0.1, "function": "Step", "target": "Leaf"},
                                              {"time": 0.2, "function": "Step", "target": "Missing"},
                                              {"time": 0.3, "function": "Step"} ]})");
  // The leaf exists once Make has run, so its probe is added here. The separate probe shows which
  // object received a call.
  auto* leafProbe = leaf->AddComponent<animtest::AnimProbe>();
  anim->Play("open");
  Run(0.6f);
  EXPECT_EQ(leafProbe->calls, std::vector<std::string>{"Step"});
  // The door gets the one event without a target, and that event comes last, so the unresolved
  // path before it did not stop the rest.
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Step"});
}

// ---------------------------------------------------------------- scene files

TEST_F(AnimationTest, SceneFileDefinesClipsInlineOrByAsset) {
  // Registered ahead of the load because the scene refers to this clip by its name alone, while
  // "taxi" is written out inside the component.
  w.Sys<eng::AnimationSystem>().assets().AddClipJson(
      "sway", R"({"length": 1, "wrapMode": "Loop", "curves": [ {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 10]]]} ]})");
  w.scenes().AddSceneJson("hangar", R"({"objects": [ {"name": "Plane", "components": [
      {"type": "Animation", "clip": "taxi", "clips": [ "sway",
         {"name": "taxi", "length": 2, "curves": [ {"property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 0, 20]]]} ]} ]} ]} ]})");
  w.LoadScene("hangar");
  eng::SceneObject* plane = w.Find("Plane");
  ASSERT_TRUE(plane);
  auto* a = plane->GetComponent<Animation>();
  EXPECT_EQ(a->GetClipCount(), 2);
  EXPECT_FLOAT_EQ(a->ClipLength("taxi"), 2);
  EXPECT_TRUE(a->IsPlaying("taxi"));  // playAutomatically
  // Halfway through the 2 s clip the plane has covered half of its 20 units.
  Run(1.0f, 0.05f);
  EXPECT_NEAR(plane->transform().position().z, 10, 1e-3f);
  // Play without a fade replaces the running clip at once, before another step.
  ASSERT_TRUE(a->Play("sway"));
  EXPECT_FALSE(a->IsPlaying("taxi"));
}

// An error in an inline clip must surface as a scene load error that still names the clip's index
// and the property, so that a scene's author can find it.
TEST_F(AnimationTest, ABadInlineClipFailsTheSceneLoadAtItsField) {
  w.scenes().AddSceneJson("bad", R"({"objects": [ {"name": "Gun", "components": [
      {"type": "Animation", "clips": [ {"name": "fire", "curves": [ {"property": "colour", "keys": [[0, 1]]} ]} ]} ]} ]})");
  try {
    w.LoadScene("bad");
    // Records a failure and leaves the test, so a load that succeeds cannot pass unnoticed.
    FAIL() << "loaded";
  } catch (const eng::SceneLoadError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("clips[0]"), std::string::npos) << m;
    EXPECT_NE(m.find("property 'colour'"), std::string::npos) << m;
  }
}

// A clip text that must be rejected, and a piece of the message it must give. The piece is matched
// as a substring, so a case can pin down the exact place or just the reason.
struct BadClip {
  const char* json;
  const char* message;
};

class AnimationClipErrors : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipErrors, NameThePlaceAndTheFault) {
  try {
    eng::AnimationClip::FromText("fire", GetParam().json);
    FAIL() << "accepted " << GetParam().json;
  } catch (const eng::AnimationDataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// An empty clip fails on length because it has no keys to take one from either. A position needs
// three numbers, a field takes at most four, and the count may not change between keys. 1e39 is a
// valid double but exceeds the largest float, about 3.4e38. A curve naming both a property and an
// op is refused, since it can drive just one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipErrors,
    ::testing::Values(BadClip{R"({})", "length"},
                      BadClip{R"({"curves": [ {"property": "position", "keys": [[0, 1]]} ]})", "expected 3 values per key"},
                      BadClip{R"({"curves": [ {"property": "A.b", "keys": [[0, 1], [1, [1, 2]]]} ]})", "values per key"},
                      BadClip{R"({"curves": [ {"property": "A.b", "keys": [[1, 1], [0, 1]]} ]})", "must not decrease"},
                      BadClip{R"({"curves": [ {"property": "A.b", "keys": [[-1, 1]]} ]})", "keys[0]: key times start at 0"},
                      BadClip{R"({"curves": [ {"property": "A.b", "keys": [[0, 1], [1, 1e39]]} ]})",
                              "curves[0].keys[1][1]: expected a number within float range"},
                      BadClip{R"({"curves": [ {"property": "A.b", "keys": [[0, [1, 2, 3, 4, 5]]]} ]})", "2 to 4 numbers"},
                      BadClip{R"({"curves": [ {"property": "A.b", "op": "X", "keys": [[0, 1]]} ]})", "either"},
                      BadClip{R"({"length": 1, "wrapMode": "Forever"})", "wrapMode"},
                      BadClip{R"({"length": "long"})", "length: expected a number"},
                      BadClip{R"({"curves": [ {"path": 3, "property": "A.b", "keys": [[0, 1]]} ]})",
                              "curves[0].path: expected a string"},
                      BadClip{R"({"curves": [ {"property": "A.b", "frames": 2, "keys": [[0, 1]]} ]})",
                              "curves[0]: unknown key 'frames'"}));

// Clips written the usual way are read straight from their values, anything
// else the checked way; both must give the same clip. Each case is a clip in
// the usual form and the same clip with one key written as an object, which
// takes the checked reading.
TEST(AnimationClipReading, UsualFormReadsAsTheCheckedReadingDoes) {
  // Holds the same clip in both forms, with a label that SCOPED_TRACE prints when a comparison
  // fails.
  struct Case {
    const char* what;
    const char* usual;
    const char* checked;
  } cases[] = {
      {"pose curves, a path, the length from the keys",
       R"({"curves": [{"path": "Slide", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [0, 2, 0]]]},
                      {"property": "rotation", "keys": [[0, [0, 0, 0]], [1.5, [0, 90, 0]]]}]})",
       R"({"curves": [{"path": "Slide", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [0, 2, 0]]]},
                      {"property": "rotation", "keys": [[0, [0, 0, 0]], {"time": 1.5, "value": [0, 90, 0]}]}]})"},
      {"a field and an operation, wrap mode, length, events",
       R"({"length": 2, "wrapMode": "PingPong",
           "curves": [{"property": "CanvasGroup.alpha", "keys": [[0, 0], [1, [0.5]]]},
                      {"op": "SetGlow", "keys": [[0, 1], [2, 0]]},
                      {"property": "Light.color", "keys": [[0, [1, 0, 0, 1]], [1, [0, 1, 0, 1]]]}],
           "events": [{"time": 0.4, "function": "Emit", "arg": 1, "target": "Model/Port"},
                      {"normalizedTime": 0.5, "function": "Done"}]})",
       R"({"length": 2, "wrapMode": "PingPong",
           "curves": [{"property": "CanvasGroup.alpha", "keys": [[0, 0], [1, [0.5]]]},
                      {"op": "SetGlow", "keys": [[0, 1], {"time": 2, "value": 0}]},
                      {"property": "Light.color", "keys": [[0, [1, 0, 0, 1]], [1, [0, 1, 0, 1]]]}],
           "events": [{"time": 0.4, "function": "Emit", "arg": 1, "target": "Model/Port"},
                      {"normalizedTime": 0.5, "function": "Done"}]})"},
      {"keys at one time, a scale curve, the default wrap",
       R"({"wrapMode": "Default", "curves": [{"property": "localScale", "keys": [[0, [1, 1, 1]], [0.25, [2, 2, 2]], [0.25, [3, 3, 3]]]}]})",
       R"({"wrapMode": "Default", "curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, [0.25, [2, 2, 2]], [0.25, [3, 3, 3]]]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = eng::AnimationClip::FromText("clip", c.usual);
    const auto b = eng::AnimationClip::FromText("clip", c.checked);
    EXPECT_EQ(a->name, b->name);
    // Compared exactly, without a tolerance, since both readings start from the same digits. The
    // first case gives no length, so this also covers deriving it from the keys.
    EXPECT_EQ(a->length, b->length);
    EXPECT_EQ(a->wrapMode, b->wrapMode);
    // Asserted rather than expected, because the loop below indexes both lists by the first one's
    // size.
    ASSERT_EQ(a->curves.size(), b->curves.size());
    for (std::size_t i = 0; i < a->curves.size(); ++i) {
      const eng::AnimationCurve &x = a->curves[i], &y = b->curves[i];
      EXPECT_EQ(x.path, y.path) << i;
      EXPECT_EQ(x.target, y.target) << i;
      EXPECT_EQ(x.component, y.component) << i;
      EXPECT_EQ(x.member, y.member) << i;
      EXPECT_EQ(x.size, y.size) << i;
      // The last case has two keys at 0.25 s, so this also covers keys that share a time.
      EXPECT_EQ(x.times, y.times) << i;
      EXPECT_EQ(x.values, y.values) << i;
    }
    ASSERT_EQ(a->events.size(), b->events.size());
    for (std::size_t i = 0; i < a->events.size(); ++i) {
      EXPECT_EQ(a->events[i].time, b->events[i].time) << i;
      EXPECT_EQ(a->events[i].function, b->events[i].function) << i;
      EXPECT_EQ(a->events[i].target, b->events[i].target) << i;
      // Arguments are compared through their text description.
      EXPECT_EQ(a->events[i].arg.Describe(), b->events[i].arg.Describe()) << i;
    }
  }
}

TEST_F(AnimationTest, ACopyAnimatesItsOwnChildren) {
  Make("open", kDoor, "ClampForever");
  // Set before copying, so that the copy does not start by itself and its clip time begins at the
  // Play call below.
  anim->playAutomatically = false;
  anim->Play("open");
  Run(0.5f, 0.05f);
  eng::SceneObject* copy = w.Instantiate(*door);
  auto* copyAnim = copy->GetComponent<Animation>();
  // The original is mid-clip at this point, so this shows that a copy does not inherit the playing
  // state.
  ASSERT_FALSE(copyAnim->isPlaying());
  copyAnim->Play("open");
  // Both run for 0.25 s more: the copy reaches 0.25 s and 22.5 degrees, the original 0.75 s and
  // 67.5. Two different angles show that the copy found its own Leaf instead of turning the
  // original's.
  Run(0.25f, 0.05f);
  EXPECT_NEAR(copy->transform().Find("Leaf")->transform().localEulerAngles().y, 22.5f, 1e-3f);
  EXPECT_NEAR(leaf->transform().localEulerAngles().y, 67.5f, 1e-3f);
}

TEST_F(AnimationTest, UnknownClipsAndMissingTargetsAreSkipped) {
  Make("ghost", R"({"length": 1, "curves": [ {"path": "Nobody", "property": "position", "keys": [[0, [0, 5, 0]]]},
                                             {"property": "Missing.value", "keys": [[0, 1]]},
                                             {"property": "position", "keys": [[0, [0, 3, 0]]]} ]})");
  // An unknown name is reported through the return value, not by an exception.
  EXPECT_FALSE(anim->Play("nothing"));
  EXPECT_TRUE(anim->Play("ghost"));
  // One step is enough because the remaining curve has a single key and holds 3 throughout. It is
  // listed after the two curves without a target, so skipping those must not end the sampling.
  w.Step(kFrame);
  EXPECT_NEAR(Y(), 3, 1e-5f);
}

}  // namespace
