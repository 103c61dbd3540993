/*
 * Steps a World and checks how tweens change values over time: which clock they follow, how ease,
 * delay and loops shape the value, which members they can reach, and what happens when their
 * target or world goes away. The static Tween functions start a tween and return a handle, whose
 * chained setters configure it before the next step advances it. TweenTest supplies the world, one
 * object and a fixed-step Run. Most tests watch the result through callbacks that write to
 * captured locals.
 */
#include <gtest/gtest.h>

#include "platform/animation/tween.h"
#include "platform/engine/world.h"
#include "probes.h"

namespace {

using eng::Ease;
using eng::Tween;
using eng::Vec2;
using eng::Vec3;

// UI stand-ins with the members the tween templates look for.
class FakeRect : public eng::Component {
 public:
  Vec2 anchoredPosition{0, 0};
};
class FakeImage : public eng::Component {
 public:
  eng::Color color{1, 1, 1, 1};
};
// Keeps its colour behind a getter and setter, while FakeImage exposes a plain member; the colour
// templates must work with both forms.
class FakeText : public eng::Component {
 public:
  eng::Color color() const { return c_; }
  void SetColor(eng::Color c) { c_ = c; }

 private:
  eng::Color c_{0, 0, 0, 1};
};
// Has no colour at all, so Fade must drive alpha here and the colour's a on an image.
class FakeGroup : public eng::Component {
 public:
  float alpha = 1;
};

// A UI component's ease field, as scene files set it.
class EaseHolder : public eng::Component {
  // Together with the registration below, this lets scene JSON create the component by type name
  // and set ease by key. The other fakes are only added from code and do without it.
  SORTIE_COMPONENT(EaseHolder, eng::Component)
 public:
  Ease ease = Ease::Linear;
};
SORTIE_REGISTER(EaseHolder, SORTIE_FIELD(ease))

class TweenTest : public ::testing::Test {
 protected:
  eng::World w;
  // Initialised from w, so it must stay declared after it.
  eng::SceneObject* box = w.CreateObject("Box");
  // The 1e-4 slack keeps rounding in the summed t from adding a step: 0.5 s at 0.1 gives exactly
  // five.
  void Run(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) w.Step(dt);
  }
};

// ---------------------------------------------------------------- time base

struct ClockCase {
  const char* name;
  bool realtime;
  float timeScale;
  float x;  // after 1 real second of a 1 s linear move to x = 10
  // Counted after 1.5 real seconds, half a second later than x.
  int completions;
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

// At half time scale the move stands at 5 after one second and is only three quarters done after
// 1.5, so it never completes. A finished tween must not complete again during the extra half
// second.
TEST_P(TweenClock, GameTimeOrRealTime) {
  const ClockCase& c = GetParam();
  w.time().timeScale = c.timeScale;
  int done = 0;
  Tween::Move(*box, Vec3(10, 0, 0), 1).SetEase(Ease::Linear).SetRealtime(c.realtime).OnComplete([&] { ++done; });
  Run(1.0f);
  EXPECT_NEAR(box->transform().position().x, c.x, 1e-3f);
  Run(0.5f);  // nothing more happens to a finished tween
  EXPECT_EQ(done, c.completions);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenClock,
                         ::testing::Values(ClockCase{"game", false, 1, 10, 1},
                                           ClockCase{"game_paused", false, 0, 0, 0},
                                           ClockCase{"game_slow", false, 0.5f, 5, 0},
                                           ClockCase{"realtime_paused", true, 0, 10, 1},
                                           ClockCase{"realtime_slow", true, 0.5f, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With game time stopped the first delay never runs out, while the second counts real time and
// calls back exactly once.
TEST_F(TweenTest, DelayRunsOnTheTweensOwnClock) {
  w.time().timeScale = 0;
  int game = 0, real = 0;
  Tween::Delay(0.5f, [&] { ++game; });
  Tween::Delay(0.5f, [&] { ++real; }).SetRealtime();
  Run(1.0f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
}

// ---------------------------------------------------------------- shape: ease, delay, loops

struct ShapeCase {
  const char* name;
  Ease ease;
  float delay;
  int loops;
  eng::LoopType type;
  float at;
  float value;
};

class TweenShape : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShape, ValueFollowsEaseDelayAndLoops) {
  const ShapeCase& c = GetParam();
  // Lies outside the tween's range of 0 to 1, so a setter that has not been called yet can be told
  // from one called with the start value. The case delay_holds_start relies on this.
  float v = -1;
  Tween::Value<float>(0, 1, 1, [&](float x) { v = x; })
      .SetEase(c.ease)
      .SetDelay(c.delay)
      .SetLoops(c.loops, c.type);
  Run(c.at);
  EXPECT_NEAR(v, c.value, 1e-4f) << c.name;
}

// With a delay of 0.5 s, 0.8 s on the clock is 0.3 into the play. A yoyo's second play runs
// backwards, so 1.2 s gives 1 - 0.2 = 0.8, and two plays end back at 0. OutBack at 0.6 gives 1 -
// 2.70158 * 0.064 + 1.70158 * 0.16 = 1.09935, so values above 1 must not be clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenShape,
    ::testing::Values(ShapeCase{"linear", Ease::Linear, 0, 1, eng::LoopType::Restart, 0.3f, 0.3f},
                      ShapeCase{"in_quad", Ease::InQuad, 0, 1, eng::LoopType::Restart, 0.5f, 0.25f},
                      ShapeCase{"out_quad", Ease::OutQuad, 0, 1, eng::LoopType::Restart, 0.5f, 0.75f},
                      ShapeCase{"delay_holds_start", Ease::Linear, 0.5f, 1, eng::LoopType::Restart, 0.4f, -1},
                      ShapeCase{"delay_then_runs", Ease::Linear, 0.5f, 1, eng::LoopType::Restart, 0.8f, 0.3f},
                      ShapeCase{"restart_second_play", Ease::Linear, 0, 3, eng::LoopType::Restart, 1.2f, 0.2f},
                      ShapeCase{"yoyo_second_play", Ease::Linear, 0, 2, eng::LoopType::Yoyo, 1.2f, 0.8f},
                      ShapeCase{"yoyo_ends_at_start", Ease::Linear, 0, 2, eng::LoopType::Yoyo, 3, 0},
                      ShapeCase{"forever", Ease::Linear, 0, -1, eng::LoopType::Restart, 7.4f, 0.4f},
                      ShapeCase{"overshoots", Ease::OutBack, 0, 1, eng::LoopType::Restart, 0.6f, 1.09935f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
  // Relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < eng::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(eng::Evaluate(e, 0), 0) << eng::EaseName(e);
    EXPECT_FLOAT_EQ(eng::Evaluate(e, 1), 1) << eng::EaseName(e);
    EXPECT_NEAR(eng::Evaluate(e, 0.999f), 1, 0.05f) << eng::EaseName(e);  // no jump at the end
    EXPECT_EQ(eng::ParseEase(eng::EaseName(e)), e);
  }
  // Points inside the curves catch an ease that only has its ends right: InOutQuad gives 2 * 0.25
  // * 0.25 = 0.125, and by symmetry 1 - 0.125 = 0.875 at 0.75.
  EXPECT_NEAR(eng::Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
  EXPECT_NEAR(eng::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
  EXPECT_NEAR(eng::Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
  EXPECT_FALSE(eng::ParseEase("OutQuadd"));
}

struct EaseFieldCase {
  // Raw JSON spliced into the scene text, so a name brings its own quotes and a number has none.
  const char* value;
  const char* error;  // empty when it loads
  // Not looked at in the cases that expect an error.
  Ease expected;
};

class EaseField : public ::testing::TestWithParam<EaseFieldCase> {};

TEST_P(EaseField, LoadsByNameOrNumber) {
  const EaseFieldCase& c = GetParam();
  eng::World w;
  w.scenes().AddSceneJson("ui", std::string(R"({"objects": [ {"name": "Panel", "components": [ {"type": "EaseHolder", "ease": )") +
                                    c.value + "} ]} ]}");
  if (*c.error) {
    try {
      w.LoadScene("ui");
      FAIL() << "loaded " << c.value;
    } catch (const eng::SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // A scene that was refused has no Panel to look at, so the check below is only for the cases
    // that load.
    return;
  }
  w.LoadScene("ui");
  EXPECT_EQ(w.Find("Panel")->GetComponent<EaseHolder>()->ease, c.expected);
}

// A number is taken as the enumerator's value, 5 being OutQuad. 99 is outside the range and must
// be refused with the field named, not cast to an ease that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, EaseField,
                         ::testing::Values(EaseFieldCase{R"("InOutBounce")", "", Ease::InOutBounce},
                                           EaseFieldCase{"5", "", Ease::OutQuad},
                                           EaseFieldCase{R"("Bouncy")", "unknown ease \"Bouncy\"", Ease::Linear},
                                           EaseFieldCase{"99", "field 'ease'", Ease::Linear}));

// ---------------------------------------------------------------- targets and lifetime

TEST_F(TweenTest, TemplatesReachUIMembers) {
  auto* rect = box->AddComponent<FakeRect>();
  auto* bar = w.CreateObject("Bar")->AddComponent<FakeRect>();
  bar->anchoredPosition = Vec2(7, 0);
  auto* image = box->AddComponent<FakeImage>();
  auto* text = box->AddComponent<FakeText>();
  auto* group = box->AddComponent<FakeGroup>();
  Tween::AnchoredPosition(*rect, Vec2(100, 50), 1).SetEase(Ease::Linear);
  Tween::AnchoredAxis(*bar, 1, -50, 1).SetEase(Ease::Linear);
  Tween::Fade(*image, 0, 1).SetEase(Ease::Linear);
  Tween::ColorTo(*text, eng::Color(1, 0, 0, 1), 1).SetEase(Ease::Linear);
  Tween::Fade(*group, 0, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, 25, 1e-3f);
  EXPECT_EQ(bar->anchoredPosition, Vec2(7, -25));
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(image->color.r, 1, 1e-6f);
  EXPECT_NEAR(text->color().r, 0.5f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_TRUE(Tween::IsTweening(rect));
}

struct DeathCase {
  const char* name;
  // Gets both the object and its FakeGroup, since a tween may be tied to either.
  std::function<void(eng::World&, eng::SceneObject*, eng::Component*)> kill;
  int sameFrameCalls;  // callbacks still due in the frame the object goes (it lives to the frame's end)
};

class TweenTargetDeath : public TweenTest, public ::testing::WithParamInterface<DeathCase> {};

// Run under the sanitizer build: a tween that touched its dead target would be caught there.
TEST_P(TweenTargetDeath, TweenDiesSilentlyWithItsTarget) {
  auto* group = box->AddComponent<FakeGroup>();
  int calls = 0;
  Tween::Move(*box, Vec3(0, 5, 0), 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  // A raw pointer in the setter: only the link keeps it from being used after free.
  Tween::Value<float>(1, 0, 1, [group](float a) { group->alpha = a; }, group).OnComplete([&] { ++calls; });
  Tween::Fade(*group, 0, 1).SetDelay(0.5f).OnStart([&] { ++calls; });
  Run(0.2f);
  const int before = calls;
  GetParam().kill(w, box, group);
  // Longer than the 1.5 s the slowest tween would need, so any survivor would have reached its
  // callbacks.
  Run(2.0f);
  EXPECT_EQ(calls, before + GetParam().sameFrameCalls);
  EXPECT_EQ(Tween::activeCount(), 0u);
}

// In destroy_in_frame the zero delay fires during the next step. The object lasts until that frame
// ends, so the move's OnUpdate still runs once, which is the 1 expected there.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTargetDeath,
    ::testing::Values(DeathCase{"destroy_object", [](eng::World& w, eng::SceneObject* o, eng::Component*) { w.Destroy(o); }, 0},
                      DeathCase{"destroy_immediate",
                                [](eng::World& w, eng::SceneObject* o, eng::Component*) { w.DestroyImmediate(o); }, 0},
                      DeathCase{"destroy_in_frame",
                                [](eng::World& w, eng::SceneObject* o, eng::Component*) {
                                  // Destroyed from inside a frame, by a tween callback.
                                  Tween::Delay(0, [&w, o] { w.Destroy(o); });
                                },
                                1},
                      DeathCase{"kill_by_target",
                                [](eng::World&, eng::SceneObject* o, eng::Component* c) {
                                  // Killing by object ends only the move; tweens tied to a
                                  // component on it are not counted. Killing by component then
                                  // ends the linked value tween and the fade, although the fade is
                                  // still waiting.
                                  EXPECT_EQ(Tween::Kill(o), 1);
                                  EXPECT_EQ(Tween::Kill(c), 2);
                                },
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillByTargetLeavesOtherObjectsAndCanComplete) {
  eng::SceneObject* other = w.CreateObject("Other");
  int done = 0;
  Tween::Move(*box, Vec3(4, 0, 0), 1).OnComplete([&] { ++done; });
  Tween::Scale(*box, 3, 1);
  Tween::Move(*other, Vec3(0, 0, 8), 1).SetEase(Ease::Linear);
  Run(0.5f);
  // Completing jumps each tween to its end value and calls OnComplete, so halfway through the move
  // the box lands on x = 4. Without the flag it would stop where it was.
  EXPECT_EQ(Tween::Kill(box, /*complete=*/true), 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(box->transform().position(), Vec3(4, 0, 0));
  EXPECT_EQ(box->transform().localScale(), Vec3(3));
  EXPECT_FALSE(Tween::IsTweening(box));
  EXPECT_TRUE(Tween::IsTweening(other));
  Run(0.6f);
  EXPECT_NEAR(other->transform().position().z, 8, 1e-4f);
}

TEST_F(TweenTest, HandleOfAnEndedTweenDoesNothing) {
  float v = 0;
  eng::TweenHandle h = Tween::Value<float>(0, 1, 0.2f, [&](float x) { v = x; });
  EXPECT_TRUE(h.IsActive());
  Run(0.3f);
  EXPECT_FALSE(h.IsActive());
  // The tween has ended, so the whole chain must have no effect: if the new callback were stored
  // and completed, v would become 7 instead of staying at 1.
  h.SetLoops(-1).OnComplete([&] { v = 7; }).Kill(true);
  Run(0.3f);
  EXPECT_EQ(v, 1);
  eng::TweenHandle none;
  none.SetEase(Ease::InQuad).Kill();  // default handle: safe
}

// The inner tween starts during the first step's callbacks and must not be advanced in that same
// step, so second keeps its -1. The next step then counts in full and gives 0.1.
TEST_F(TweenTest, TweensStartedInACallbackMoveFromTheNextFrame) {
  float second = -1;
  Tween::Value<float>(0, 1, 0.1f, [](float) {}).OnComplete([&] {
    Tween::Value<float>(0, 1, 1, [&](float x) { second = x; }).SetEase(Ease::Linear);
  });
  w.Step(0.1f);
  EXPECT_EQ(second, -1);
  w.Step(0.1f);
  EXPECT_NEAR(second, 0.1f, 1e-5f);
}

TEST(TweenWorld, FirstTweenStartedFromAnAnimationEventRunsSafely) {
  // The tween system does not exist yet: the event creates it while the
  // world is walking its systems for the animation pass.
  eng::World w;
  eng::SceneObject* o = w.CreateObject("Banner");
  auto* probe = o->AddComponent<animtest::AnimProbe>();
  auto* anim = o->AddComponent<eng::Animation>();
  anim->AddClip(eng::AnimationClip::FromText("show", R"({"length": 0.1, "events": [ {"time": 0.05, "function": "TriggerThrow"} ]})"));
  float v = 0;
  probe->onThrow = [&] { Tween::Value<float>(0, 1, 0.1f, [&](float x) { v = x; }).SetEase(Ease::Linear); };
  // FindSys only looks the system up. The null result proves that it has not been made yet, so it
  // really is the event that brings it into being.
  ASSERT_EQ(w.FindSys<eng::TweenSystem>(), nullptr);
  anim->Play("show");
  // Ten steps of 0.05 s leave ample time for the event at 0.05 s and the 0.1 s tween that it
  // starts.
  for (int i = 0; i < 10; ++i) w.Step(0.05f);
  EXPECT_FLOAT_EQ(v, 1);
}

// The handle is declared outside the inner scope, so it outlives the world that ran its tween,
// with the move only a tenth done. It must then report inactive and accept further calls without
// effect.
TEST_F(TweenTest, AWorldGoingAwayLeavesHandlesHarmless) {
  eng::TweenHandle h;
  {
    eng::World inner;
    eng::SceneObject* o = inner.CreateObject("Crate");
    h = Tween::Move(*o, Vec3(1), 1);
    inner.Step(0.1f);
  }
  EXPECT_FALSE(h.IsActive());
  h.SetDelay(1).Kill();
}

}  // namespace
