/*
 * Drives eng::Animator inside a real World and checks the outcome frame by frame: which state it
 * is in, which events reach a probe component, how the object moves and turns, and what the IK
 * pass records. AnimatorTest is the shared base. Its Make loads a controller from JSON text onto a
 * fresh object, after which a test changes parameters or calls Play and then steps the world,
 * since parameter changes only act at the next step. The parameterised suites derive from it and
 * keep their inputs and expected results in case tables. The last suite needs no world, as it
 * parses malformed controllers and checks the text of the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/data_error.h"
#include "platform/engine/world.h"
#include "probes.h"

namespace {

using eng::Animator;
using eng::Vec3;

constexpr float kFrame = 1.0f / 60;

// Idle loops; Fire plays once and returns; Hurt is reached from any state.
constexpr const char* kGun = R"({
  "parameters": [ {"name": "Shoot", "type": "trigger"}, {"name": "Armed", "type": "bool", "default": true},
                  {"name": "Hit", "type": "trigger"} ],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [ {"to": "Fire", "conditions": [ {"parameter": "Shoot", "mode": "If"},
                                                      {"parameter": "Armed", "mode": "If"} ]},
                      {"to": "Fire", "conditions": [ {"parameter": "Hit", "mode": "If"} ]} ]},
    {"name": "Fire", "length": 0.5,
     "transitions": [ {"to": "Fire2", "conditions": [ {"parameter": "Shoot", "mode": "If"} ]},
                      {"to": "Idle"} ]},
    {"name": "Fire2", "length": 0.5, "transitions": [ {"to": "Idle"} ]},
    {"name": "Hurt", "length": 0.3, "transitions": [ {"to": "Idle"} ]}
  ],
  "anyState": [ {"to": "Hurt", "conditions": [ {"parameter": "Hit", "mode": "If"} ]} ]
})";

// The pointers stay null until Make, or the test itself, fills them in. gtest builds a new fixture
// for each test, so worlds, parameters and time settings never leak from one test into the next.
class AnimatorTest : public ::testing::Test {
 protected:
  eng::World w;
  eng::SceneObject* obj = nullptr;
  Animator* anim = nullptr;
  animtest::AnimProbe* probe = nullptr;

  // The controller has to be registered before SetController can look it up by name. The probe
  // sits on the same object as the animator, which is how it receives the events. A second call
  // adds another Soldier and repoints obj, probe and anim to it, while the earlier object stays in
  // the world.
  Animator& Make(const std::string& controllerJson) {
    w.Sys<eng::AnimationSystem>().assets().AddControllerJson("test", controllerJson);
    obj = w.CreateObject("Soldier");
    probe = obj->AddComponent<animtest::AnimProbe>();
    anim = obj->AddComponent<Animator>();
    EXPECT_TRUE(anim->SetController("test"));
    return *anim;
  }
  // Stops 1e-4 s short of the goal so that rounding in the summed t cannot add a frame: 0.2 s at
  // 1/60 gives 12 steps, not 13. Time passes in whole steps, so a length that is not a multiple of
  // dt is rounded up.
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) w.Step(dt);
  }
};

// ---------------------------------------------------------------- triggers

struct TriggerCase {
  // Becomes part of the gtest case name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(Animator&)> act;  // before the first frame
  // May be null when the case has nothing to do at this point.
  std::function<void(Animator&)> later;  // after the first frame
  const char* state;                     // after 0.2 s
  // Whether Shoot is still set at the end. The test reads it with GetBool, which works on triggers
  // as well as bools.
  bool shootLeft;
};

class AnimatorTriggers : public AnimatorTest, public ::testing::WithParamInterface<TriggerCase> {};

// The first step lets the controller settle in Idle before the case acts. The 0.2 s run is shorter
// than both Fire (0.5 s) and Hurt (0.3 s), so the state that was entered can still be seen before
// it returns to Idle.
TEST_P(AnimatorTriggers, ATriggerIsUsedByTheOneTransitionItFires) {
  const TriggerCase& c = GetParam();
  Make(kGun);
  w.Step(kFrame);
  c.act(*anim);
  w.Step(kFrame);
  // Calling an empty std::function throws std::bad_function_call, hence the test for null.
  if (c.later) c.later(*anim);
  Run(0.2f);
  EXPECT_EQ(anim->GetCurrentStateName(), c.state);
  EXPECT_EQ(anim->GetBool("Shoot"), c.shootLeft);
}

// Each case pairs the state reached with what is left of the trigger, because either alone could
// hide a mistake: a trigger that is dropped without firing also ends in Idle, just as a waiting
// one does.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorTriggers,
    ::testing::Values(
        // Fire also leaves on Shoot: a trigger that survived its transition would chain on to Fire2.
        TriggerCase{"fires_once", [](Animator& a) { a.SetTrigger("Shoot"); }, nullptr, "Fire", false},
        // The bool blocks the transition: the trigger waits, then fires it.
        TriggerCase{"waits_for_other_condition",
                    [](Animator& a) {
                      // Armed starts out true in kGun, so it must be cleared before the next step
                      // or Shoot would fire at once.
                      a.SetBool("Armed", false);
                      a.SetTrigger("Shoot");
                    },
                    nullptr, "Idle", true},
        TriggerCase{"fires_when_condition_comes",
                    [](Animator& a) {
                      a.SetBool("Armed", false);
                      a.SetTrigger("Shoot");
                    },
                    [](Animator& a) { a.SetBool("Armed", true); }, "Fire", false},
        TriggerCase{"reset_before_use",
                    [](Animator& a) {
                      a.SetBool("Armed", false);
                      a.SetTrigger("Shoot");
                    },
                    [](Animator& a) {
                      // Both calls fall between the same two frames. When the conditions are next
                      // weighed Armed is true again but Shoot is gone, so Idle stays.
                      a.ResetTrigger("Shoot");
                      a.SetBool("Armed", true);
                    },
                    "Idle", false},
        // Any-state and state transitions both test Hit: the any-state one wins and uses it up.
        TriggerCase{"any_state_first", [](Animator& a) { a.SetTrigger("Hit"); }, nullptr, "Hurt", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Hit appears both in the any-state transition and in Idle's own. The 0.4 s run outlasts Hurt's
// 0.3 s by several frames, which gives Idle time to weigh its Hit transition; a leftover trigger
// would then show up as Fire.
TEST_F(AnimatorTest, HitTriggerIsNotLeftForTheStateTransitionAfterHurt) {
  Make(kGun);
  anim->SetTrigger("Hit");
  w.Step(kFrame);
  ASSERT_EQ(anim->GetCurrentStateName(), "Hurt");
  Run(0.4f);  // Hurt ends and returns to Idle; Idle -> Fire on Hit must not fire now
  EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(anim->GetBool("Hit"));
}

// ---------------------------------------------------------------- conditions

struct ConditionCase {
  const char* type;
  const char* mode;
  float threshold;
  // Runs before the first step. An empty body leaves the parameter at the value it starts with.
  std::function<void(Animator&)> set;
  bool moves;
};

class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Builds a two-state controller around a single condition, so one step is enough: the transition
// has no duration, and the animator is either in Go or still in Idle afterwards.
TEST_P(AnimatorConditions, ModeComparesParameterWithThreshold) {
  const ConditionCase& c = GetParam();
  eng::Json doc = eng::Json::parse(R"({"states": [ {"name": "Idle", "loop": true}, {"name": "Go", "loop": true} ]})");
  // The nested braces carry the shape: the outer pair lists the array's elements, the next one is
  // the object, and the inner pairs are its keys and values. Losing a level changes the document.
  // No default is given, so the parameter starts at its type's own.
  doc["parameters"] = eng::Json::array({{{"name", "p"}, {"type", c.type}}});
  doc["states"][0]["transitions"] = eng::Json::array(
      {{{"to", "Go"}, {"conditions", eng::Json::array({{{"parameter", "p"}, {"mode", c.mode}, {"threshold", c.threshold}}})}}});
  // Goes through text again so that the case takes the same parsing path as the hand-written
  // controllers.
  Make(doc.dump());
  c.set(*anim);
  w.Step(kFrame);
  EXPECT_EQ(anim->IsName("Go"), c.moves) << c.type << " " << c.mode;
}

// Greater and Less are strict, so 0.5 against a threshold of 0.5 satisfies neither. The cases with
// an empty setter pin down the starting values: an int starts at 0, so NotEqual 0 does not move,
// and a bool starts false, so IfNot moves while If does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(ConditionCase{"float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
                      ConditionCase{"float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
                      ConditionCase{"float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
                      ConditionCase{"float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
                      ConditionCase{"int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 2); }, true},
                      ConditionCase{"int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 3); }, false},
                      ConditionCase{"int", "NotEqual", 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
                      ConditionCase{"int", "NotEqual", 0, [](Animator&) {}, false},
                      ConditionCase{"int", "Greater", 1, [](Animator& a) { a.SetInteger("p", 2); }, true},
                      ConditionCase{"bool", "If", 0, [](Animator& a) { a.SetBool("p", true); }, true},
                      ConditionCase{"bool", "If", 0, [](Animator&) {}, false},
                      ConditionCase{"bool", "IfNot", 0, [](Animator&) {}, true},
                      ConditionCase{"bool", "IfNot", 0, [](Animator& a) { a.SetBool("p", true); }, false}));

// ---------------------------------------------------------------- events

constexpr const char* kWalk = R"({
  "states": [
    {"name": "Walk", "length": 1, "loop": true, "events": [ {"normalizedTime": 0.5, "function": "Step"} ]},
    {"name": "Die", "length": 1, "events": [ {"time": 0.25, "function": "Hit", "arg": 7} ]}
  ]
})";

struct EventCase {
  const char* state;
  float dt;
  int frames;
  // Calls of any function on the probe. Each state in kWalk has a single event, so the total is
  // enough.
  int expected;
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// An event must fire each time the clip's time passes it, however many times that happens within
// one step, and neither be lost in a long frame nor repeated in short ones.
TEST_P(AnimatorEvents, FireOncePerLoopWhateverTheFrameStep) {
  const EventCase& c = GetParam();
  w.time().maximumDeltaTime = 10;  // let single frames cover whole loops
  Make(kWalk);
  anim->Play(c.state);
  for (int i = 0; i < c.frames; ++i) w.Step(c.dt);
  EXPECT_EQ(static_cast<int>(probe->calls.size()), c.expected) << c.state << " dt " << c.dt;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEvents,
                         ::testing::Values(EventCase{"Walk", kFrame, 140, 2},  // 2.33 s: at 0.5 and 1.5
                                           EventCase{"Walk", 0.3f, 8, 2},      // 2.4 s in coarse frames
                                           EventCase{"Walk", 1.0f, 3, 3},      // every frame covers one
                                           EventCase{"Walk", 4.2f, 1, 4},      // one frame, four loops
                                           EventCase{"Die", 0.1f, 30, 1},      // a clip that ends: once
                                           EventCase{"Die", 3.0f, 1, 1}));

// The disabled stretch lasts 2 s, far beyond Die's event at 0.25 s, so a clock that kept running
// would have called the probe. The single 7 at the end also shows that nothing is delivered late
// after enabling again.
TEST_F(AnimatorTest, EventsCarryTheirArgumentAndSkipDisabledAnimators) {
  Make(kWalk);
  anim->Play("Die");
  anim->SetEnabled(false);
  Run(2);
  EXPECT_TRUE(probe->calls.empty());
  anim->keepAnimatorStateOnDisable = true;
  anim->SetEnabled(true);
  anim->Play("Die");
  Run(0.5f);
  EXPECT_EQ(probe->hits, std::vector<int>{7});
}

TEST_F(AnimatorTest, AnEventReceiverThatChangesStateCancelsTheRestOfTheStep) {
  // Two events in one step; the first sends the animator elsewhere.
  Make(R"({"states": [
    {"name": "A", "length": 1, "events": [ {"time": 0.1, "function": "TriggerThrow"}, {"time": 0.2, "function": "Step"} ]},
    {"name": "B", "length": 1}]})");
  // Runs while the animator is still handing out A's events. The step of 0.3 s covers both of
  // them, at 0.1 and 0.2 s, so Step must be dropped once Play has moved on to B.
  probe->onThrow = [this] { anim->Play("B"); };
  w.Step(0.3f);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"TriggerThrow"});
  EXPECT_TRUE(anim->IsName("B"));
}

// ---------------------------------------------------------------- cross-fades and exit times

constexpr const char* kMove = R"({
  "parameters": [ {"name": "Moving", "type": "bool"} ],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Moving", "mode": "If"} ], "duration": 0.25} ]},
    {"name": "Run", "length": 0.8, "loop": true}
  ]
})";

struct FadeCase {
  const char* name;
  // Starts the same 0.25 s fade from Idle to Run, either by a direct call or through the
  // controller's own transition.
  std::function<void(Animator&)> start;
};

class AnimatorCrossFade : public AnimatorTest, public ::testing::WithParamInterface<FadeCase> {};

// Looks at the fade 0.1 s in, while it is still running, and again at 0.3 s, after its 0.25 s are
// over. Until the fade ends the current state is still Idle and Run is only the next state;
// afterwards the next state has an empty name.
TEST_P(AnimatorCrossFade, EndsInTheTargetState) {
  Make(kMove);
  Run(0.5f);
  GetParam().start(*anim);
  Run(0.1f);
  EXPECT_TRUE(anim->IsInTransition());
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo().IsName("Run"));
  Run(0.2f);
  EXPECT_FALSE(anim->IsInTransition());
  EXPECT_TRUE(anim->IsName("Run"));
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo().name.empty());
  // Run has played since the fade began.
  EXPECT_NEAR(anim->normalizedTime(), 0.3f / 0.8f, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorCrossFade,
                         ::testing::Values(FadeCase{"call", [](Animator& a) { a.CrossFade("Run", 0.25f); }},
                                           FadeCase{"transition", [](Animator& a) { a.SetBool("Moving", true); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Play drops the fade at once, without waiting for a step. Its second argument is a normalised
// start time; as Idle is 1 s long, one further frame brings it to 0.5 + 1/60.
TEST_F(AnimatorTest, PlayDuringACrossFadeJumpsStraightThere) {
  Make(kMove);
  anim->CrossFade("Run", 0.25f);
  Run(0.1f);
  anim->Play("Idle", 0.5f);
  EXPECT_FALSE(anim->IsInTransition());
  w.Step(kFrame);
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_NEAR(anim->normalizedTime(), 0.5f + kFrame, 1e-4f);
}

// Fire's transition to Idle has neither conditions nor an exit time, so the clip's end decides.
// The entering step and the 27 steps of the first run make at most 28/60 = 0.467 s, short of
// Fire's 0.5 s; six more frames pass it.
TEST_F(AnimatorTest, AStateWithoutConditionsLeavesWhenItsClipEnds) {
  Make(kGun);
  anim->SetTrigger("Shoot");
  w.Step(kFrame);
  ASSERT_TRUE(anim->IsName("Fire"));
  EXPECT_FLOAT_EQ(anim->currentClipLength(), 0.5f);
  Run(0.45f);
  EXPECT_TRUE(anim->IsName("Fire"));
  Run(0.1f);
  EXPECT_TRUE(anim->IsName("Idle"));
}

TEST_F(AnimatorTest, LoopingExitTimeIsMetInLaterLoopsEvenWhenAFrameStepsOverIt) {
  w.time().maximumDeltaTime = 10;
  Make(R"({"parameters": [ {"name": "Stop", "type": "bool"} ],
    "states": [ {"name": "Walk", "length": 1, "loop": true,
                 "transitions": [ {"to": "Stand", "exitTime": 0.9, "conditions": [ {"parameter": "Stop", "mode": "If"} ]} ]},
                {"name": "Stand", "loop": true} ]})");
  // Passes 0.9 in the first loop while Stop is still false. That pass must not be remembered: once
  // Stop is set, only an exit point met in a later loop counts.
  w.Step(1.2f);
  w.Step(kFrame);  // loop 2, just past 0.2
  // A bool rather than a trigger, so the condition holds for as long as the exit time is awaited.
  anim->SetBool("Stop", true);
  w.Step(0.5f);  // transitions are weighed before the frame's advance: at 0.22, then on to 0.72
  EXPECT_TRUE(anim->IsName("Walk"));
  w.Step(0.5f);  // at 0.72, then over 0.9 into loop 3 at 0.22
  EXPECT_TRUE(anim->IsName("Walk"));
  w.Step(kFrame);  // the last step went past this loop's exit point: it counts
  EXPECT_TRUE(anim->IsName("Stand"));
}

// ---------------------------------------------------------------- root motion and speed

struct RootCase {
  const char* name;
  const char* state;
  // Copied to applyRootMotion; when false the motion is only reported and the object stays put.
  bool apply;
  float yawDeg;
  Vec3 moved;  // after 1 s
};

class AnimatorRootMotion : public AnimatorTest, public ::testing::WithParamInterface<RootCase> {};

// Twenty steps of 0.05 s at 2 units per second move Walk by 2 units in all. Root motion is given
// in the object's own space, so a yaw of 90 degrees turns the clip's +z into world +x. Lunge ends
// after 0.5 s and therefore stops at 1 unit.
TEST_P(AnimatorRootMotion, MovesTheObjectOnlyWhenApplied) {
  const RootCase& c = GetParam();
  Make(R"({"states": [ {"name": "Walk", "loop": true, "rootMotion": [0, 0, 2]},
                       {"name": "Lunge", "length": 0.5, "rootMotion": [0, 0, 2]} ]})");
  obj->transform().SetRotation(eng::EulerDeg(0, c.yawDeg, 0));
  anim->applyRootMotion = c.apply;
  anim->Play(c.state);
  Run(1.0f, 0.05f);
  const Vec3 p = obj->transform().position();
  EXPECT_NEAR(p.x, c.moved.x, 1e-3f);
  EXPECT_NEAR(p.z, c.moved.z, 1e-3f);
  // The frame's motion is reported either way (zero once a clip has ended).
  const Vec3 expectFrame = c.state == std::string("Walk") ? eng::EulerDeg(0, c.yawDeg, 0) * Vec3(0, 0, 0.1f) : Vec3(0);
  // One step is worth 2 * 0.05 = 0.1 units along the object's facing. Velocity is that
  // displacement divided by the step, which magnifies rounding twentyfold and explains the wider
  // tolerance below.
  EXPECT_NEAR(glm::length(anim->deltaPosition() - expectFrame), 0, 1e-4f);
  EXPECT_NEAR(glm::length(anim->velocity() - expectFrame / 0.05f), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorRootMotion,
                         ::testing::Values(RootCase{"off", "Walk", false, 0, Vec3(0)},
                                           RootCase{"on", "Walk", true, 0, Vec3(0, 0, 2)},
                                           RootCase{"on_turned", "Walk", true, 90, Vec3(2, 0, 0)},
                                           RootCase{"clip_end_stops_it", "Lunge", true, 0, Vec3(0, 0, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A state's root rotation turns the object by its rate times the step, and
// the step's turn is reported; a change of state or of step changes the turn
// at once, and a still step turns by nothing.
TEST_F(AnimatorTest, RootRotationTurnsByTheStepsRate) {
  Make(R"({"states": [ {"name": "Turn", "loop": true, "rootRotation": [0, 90, 0]},
                       {"name": "Spin", "loop": true, "rootRotation": [0, -180, 0]} ]})");
  anim->applyRootMotion = true;
  // One stretch of equal steps in one state. The legs run in order on the same object, so each
  // yawDeg includes the turns of all earlier legs.
  struct Leg {
    const char* state;
    float dt;
    int steps;
    float turnDeg;  // the last step's yaw
    float yawDeg;   // the object's yaw after the leg
  };
  // The rates are 90 and -180 degrees per second. The first leg turns 90 * 0.05 = 4.5 degrees per
  // step, 45 after ten; the second takes 9 back in each of five steps and ends at 0; the third
  // turns 18 per step and ends at -36.
  const Leg legs[] = {{"Turn", 0.05f, 10, 4.5f, 45},  {"Spin", 0.05f, 5, -9, 0},  {"Spin", 0.1f, 2, -18, -36},
                      {"Turn", 0.1f, 4, 9, 0},        {"Turn", 0, 3, 0, 0},       {"Turn", 0.05f, 2, 4.5f, 9}};
  for (const Leg& leg : legs) {
    SCOPED_TRACE(testing::Message() << leg.state << " dt " << leg.dt);
    // Play is called only on a change of state, so consecutive legs in the same state change dt
    // while the clip simply runs on.
    if (!anim->IsName(leg.state)) anim->Play(leg.state);
    for (int i = 0; i < leg.steps; ++i) w.Step(leg.dt);
    const eng::Quat want = eng::EulerDeg(0, leg.turnDeg, 0);
    // q and -q describe the same rotation, so the absolute dot product is compared with 1. As it
    // is the cosine of half the angle between them, 1e-6 allows about 0.16 degrees.
    EXPECT_NEAR(std::abs(glm::dot(anim->deltaRotation(), want)), 1.0f, 1e-6f);
    const eng::Quat yaw = eng::EulerDeg(0, leg.yawDeg, 0);
    EXPECT_NEAR(std::abs(glm::dot(obj->transform().rotation(), yaw)), 1.0f, 1e-5f);
  }
}

struct ClockCase {
  eng::AnimatorUpdateMode mode;
  float timeScale;
  float speed;
  float expected;  // normalised time after 1 real second
};

class AnimatorClock : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

// Ten steps of 0.1 s make one real second. The clip lasts 4 s, so even at double speed it stays
// within its first loop and normalizedTime does not pass a whole loop.
TEST_P(AnimatorClock, FollowsGameOrRealTime) {
  const ClockCase& c = GetParam();
  Make(R"({"parameters": [ {"name": "Pace", "type": "float", "default": 1} ],
           "states": [ {"name": "Idle", "length": 4, "loop": true, "speedParameter": "Pace"} ]})");
  anim->updateMode = c.mode;
  anim->SetFloat("Pace", c.speed);
  w.time().timeScale = c.timeScale;
  Run(1.0f, 0.1f);
  // Multiplying by the clip's 4 s turns the fraction into seconds played, the unit in which
  // expected is compared: speed 2 gives 0.5 * 4 = 2.
  EXPECT_NEAR(anim->normalizedTime() * 4, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorClock,
                         ::testing::Values(ClockCase{eng::AnimatorUpdateMode::Normal, 1, 1, 1},
                                           ClockCase{eng::AnimatorUpdateMode::Normal, 0.5f, 1, 0.5f},
                                           ClockCase{eng::AnimatorUpdateMode::Normal, 0, 1, 0},
                                           ClockCase{eng::AnimatorUpdateMode::UnscaledTime, 0, 1, 1},
                                           ClockCase{eng::AnimatorUpdateMode::Normal, 1, 2, 2}));

// The world is never stepped here: each SetFloat call moves the value by the time step passed to
// it. 120 calls cover 2 s, twenty times the 0.1 s damping time, so the value must rise steadily
// and end close to 1.
TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
  Make(R"({"parameters": [ {"name": "speed", "type": "float"} ], "states": [ {"name": "Idle"} ]})");
  float last = 0;
  for (int i = 0; i < 120; ++i) {
    anim->SetFloat("speed", 1, 0.1f, kFrame);
    const float v = anim->GetFloat("speed");
    ASSERT_GE(v, last);
    ASSERT_LE(v, 1.0f);
    last = v;
  }
  EXPECT_GT(last, 0.99f);
}

// ---------------------------------------------------------------- IK pass and bones

TEST_F(AnimatorTest, IKPassRecordsWhatWasSetThisFrameAndRotatesBones) {
  Make(R"({"states": [ {"name": "Idle", "loop": true} ]})");
  eng::SceneObject* hips = w.CreateObject("Hips", obj);
  eng::SceneObject* spine = w.CreateObject("Spine", hips);
  auto* ik = obj->AddComponent<animtest::IKProbe>();
  ik->spine = eng::EulerDeg(0, 30, 0);

  w.Step(kFrame);
  EXPECT_EQ(ik->layers, std::vector<int>{0});
  EXPECT_EQ(anim->GetBoneTransform("Spine"), spine);
  EXPECT_EQ(anim->GetIKPosition(eng::AvatarIKGoal::RightHand), ik->handTarget);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(eng::AvatarIKGoal::RightHand), 1);
  EXPECT_FLOAT_EQ(anim->GetIKHintPositionWeight(eng::AvatarIKHint::RightElbow), 1);
  EXPECT_FLOAT_EQ(anim->ikFrame().lookAt.weight, 0.5f);
  EXPECT_EQ(anim->GetIKPositionWeight(eng::AvatarIKGoal::LeftHand), 0);
  EXPECT_NEAR(spine->transform().localEulerAngles().y, 30, 1e-3f);
  ASSERT_EQ(anim->ikFrame().bones.size(), 1u);
  // The record carries the number of the frame that filled it, so a reader can tell whether it is
  // current.
  EXPECT_EQ(anim->ikFrame().frame, w.time().frameCount);

  ik->active = false;  // what is not set again falls back to nothing
  w.Step(kFrame);
  EXPECT_EQ(anim->GetIKPositionWeight(eng::AvatarIKGoal::RightHand), 0);
  EXPECT_EQ(anim->ikFrame().lookAt.weight, 0);
  EXPECT_TRUE(anim->ikFrame().bones.empty());

  anim->SetEnabled(false);
  w.Step(kFrame);
  // Two entries come from the two enabled steps: the probe was still called while inactive and
  // merely set nothing. The step with the animator disabled added none.
  EXPECT_EQ(ik->layers.size(), 2u);
}

// ---------------------------------------------------------------- enable, scenes and data

TEST_F(AnimatorTest, ReEnablingStartsOverUnlessStateIsKept) {
  for (bool keep : {false, true}) {
    Make(kMove);
    anim->keepAnimatorStateOnDisable = keep;
    anim->SetBool("Moving", true);
    // Longer than the 0.25 s fade, so Run is the current state and not merely the next one.
    Run(0.5f);
    ASSERT_TRUE(anim->IsName("Run"));
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(anim->IsName("Run"), keep);
    EXPECT_EQ(anim->GetBool("Moving"), keep);
  }
}

TEST_F(AnimatorTest, SceneFileNamesAControllerFromTheAssetFolder) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("sortie_anim_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "animators");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene load reads it.
  std::ofstream(root / "animators" / "banner.json") << R"({
    // the victory banner: shows the result screen at its end
    "states": [ {"name": "Show", "length": 1, "events": [ {"normalizedTime": 1, "function": "Step"} ]} ]})";
  // Must come before LoadScene, since the scene gives only the name banner, which is resolved to
  // animators/banner.json below this root.
  w.scenes().SetAssetRoot(root.string());
  w.scenes().AddSceneJson("hud", R"({"objects": [ {"name": "Banner", "components": [
      {"type": "AnimProbe"},
      {"type": "Animator", "runtimeAnimatorController": "banner", "updateMode": "UnscaledTime"} ]} ]})");
  w.LoadScene("hud");
  eng::SceneObject* banner = w.Find("Banner");
  ASSERT_TRUE(banner);
  auto* a = banner->GetComponent<Animator>();
  ASSERT_TRUE(a->controller());
  EXPECT_EQ(a->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
  w.time().timeScale = 0;  // the banner freezes play and still runs
  // Eleven steps carry the 1 s clip just past its end. The event sits exactly at normalised time
  // 1, the edge where it could be missed or fire twice.
  Run(1.1f, 0.1f);
  EXPECT_EQ(banner->GetComponent<animtest::AnimProbe>()->Count("Step"), 1);
  std::filesystem::remove_all(root);
}

// Make is not used because it always installs a controller. With none, setting a trigger, playing
// a state and stepping do nothing, and queries give an empty name and false.
TEST_F(AnimatorTest, UnknownNamesAreIgnoredWithoutAController) {
  obj = w.CreateObject("Bare");
  anim = obj->AddComponent<Animator>();
  anim->SetTrigger("Fire");
  anim->Play("Nowhere");
  w.Step(kFrame);
  EXPECT_FALSE(anim->controller());
  EXPECT_EQ(anim->GetCurrentStateName(), "");
  EXPECT_FALSE(anim->GetBool("Fire"));
}

struct BadController {
  const char* json;
  // A part of the expected error text, not the whole of it.
  const char* message;
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

// The error must name the controller as well as the problem. FAIL records the failure and returns
// rather than throwing, so the catch below does not swallow it.
TEST_P(AnimatorControllerErrors, NameThePlaceAndTheFault) {
  try {
    eng::AnimatorController::FromText("gun", GetParam().json);
    FAIL() << "accepted " << GetParam().json;
  } catch (const eng::AnimationDataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("animator 'gun'"), std::string::npos) << e.what();
  }
}

// Each text is a complete controller but for one problem, so the message can only come from that
// check. The key 'lenght' is misspelt on purpose: it has to be reported, not ignored with the
// length left at its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadController{R"({"states": []})", "at least one state"},
        BadController{R"({"states": [ {"name": "A", "transitions": [ {"to": "B"} ]} ]})", "unknown state 'B'"},
        BadController{R"({"states": [ {"name": "A", "lenght": 2} ]})", "unknown key 'lenght'"},
        BadController{R"({"states": [ {"name": "A"}, {"name": "A"} ]})", "second state named 'A'"},
        BadController{R"({"parameters": [ {"name": "b", "type": "bool"} ], "states": [ {"name": "A",
            "transitions": [ {"to": "A", "conditions": [ {"parameter": "b", "mode": "Greater"} ]} ]} ]})",
                      "does not fit"},
        BadController{R"({"states": [ {"name": "A", "transitions": [ {"to": "A",
            "conditions": [ {"parameter": "x", "mode": "If"} ]} ]} ]})",
                      "unknown parameter 'x'"},
        BadController{R"({"states": [ {"name": "A", "length": 1, "events": [ {"time": 2, "function": "F"} ]} ]})",
                      "outside the clip"},
        BadController{R"({"states": [ {"name": "A"} ], "anyState": [ {"to": "A"} ]})", "needs conditions"},
        BadController{R"({"states": [ {"name": "A" ]})", "syntax error"}));

}  // namespace
