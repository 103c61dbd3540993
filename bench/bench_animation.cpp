// Cost of one frame of the animation layer with many animated objects: the
// animators (transitions, events, root motion, IK pass), clip animations
// (three curves each) and tweens. Each benchmark is one World::Step with
// nothing else in the world, so the per-object figure is the layer's own.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/engine/world.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A soldier-like controller: idle and run with a damped speed, a fire trigger
// from any state, footstep events.
constexpr const char* kSoldier = R"({
  "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Shoot", "type": "trigger"},
                  {"name": "Crouch", "type": "bool"} ],
  "states": [
    {"name": "Idle", "length": 2, "loop": true,
     "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.5} ], "duration": 0.2} ]},
    {"name": "Run", "length": 0.8, "loop": true, "rootMotion": [0, 0, 3],
     "events": [ {"normalizedTime": 0.25, "function": "Footstep"}, {"normalizedTime": 0.75, "function": "Footstep"} ],
     "transitions": [ {"to": "Idle", "conditions": [ {"parameter": "Speed", "mode": "Less", "threshold": 0.5} ], "duration": 0.2} ]},
    {"name": "Fire", "length": 0.3, "transitions": [ {"to": "Idle", "duration": 0.1} ]}
  ],
  "anyState": [ {"to": "Fire", "conditions": [ {"parameter": "Shoot", "mode": "If"} ]} ]
})";

// Setting the parameters is inside the timed loop, so the figure covers the calls game code would
// make as well as the step.
void BM_AnimatorFrame(benchmark::State& state) {
  eng::World w;
  w.Sys<eng::AnimationSystem>().assets().AddControllerJson("soldier", kSoldier);
  std::vector<eng::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    eng::SceneObject* o = w.CreateObject("Soldier" + std::to_string(i));
    // The inner call runs first and its result is the parent, giving Soldier, Hips, Spine as a
    // chain.
    w.CreateObject("Spine", w.CreateObject("Hips", o));
    auto* a = o->AddComponent<eng::Animator>();
    a->SetController("soldier");
    a->applyRootMotion = true;
    animators.push_back(a);
  }
  // Lives outside the loop so the pattern of parameters below moves on from one iteration to the
  // next.
  std::uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < animators.size(); ++i) {
      eng::Animator* a = animators[i];
      // Integer division flips the target speed every 90 frames, 1.5 seconds at this step, and
      // adding i puts neighbours in opposite phases. At frame 90 animator 0 heads for 1 and
      // animator 1 for 0, so both transitions across the 0.5 threshold are exercised in the same
      // frame.
      a->SetFloat("Speed", ((frame / 90 + i) % 2) ? 1.0f : 0.0f, 0.1f, kFrame);
      // Staggered by index: animator 0 fires on frame 120 and animator 1 on frame 119. With 1000
      // animators about eight fire per frame, which avoids one costly frame in 120.
      if ((frame + i) % 120 == 0) a->SetTrigger("Shoot");
    }
    w.Step(kFrame);
  }
  // Counts one item per object per frame, so rates can be compared between sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Sizes ten times apart show whether the cost per object stays level as the world grows.
BENCHMARK(BM_AnimatorFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_ClipAnimationFrame(benchmark::State& state) {
  eng::World w;
  w.Sys<eng::AnimationSystem>().assets().AddClipJson("bob", R"({"length": 1, "wrapMode": "Loop", "curves": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]},
      {"path": "Blade", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 360, 0]]]},
      {"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.2, 1.2, 1.2]], [1, [1, 1, 1]]]} ]})");
  for (int i = 0; i < state.range(0); ++i) {
    eng::SceneObject* o = w.CreateObject("Pickup" + std::to_string(i));
    // The name has to match the "path" of the clip's rotation curve; the other two curves have no
    // path.
    w.CreateObject("Blade", o);
    auto* a = o->AddComponent<eng::Animation>();
    // The name has to be the one given to AddClipJson above, since the pointer beside it is null.
    a->clips.push_back({"bob", nullptr});
    a->Play("bob");
  }
  for (auto _ : state) w.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipAnimationFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_TweenFrame(benchmark::State& state) {
  eng::World w;
  for (int i = 0; i < state.range(0); ++i) {
    eng::SceneObject* o = w.CreateObject("Coin" + std::to_string(i));
    // One pass lasts 0.5 seconds, or 30 frames. Without the loops, later iterations would time a
    // world whose tweens had ended.
    eng::Tween::Move(*o, eng::Vec3(0, 5, 0), 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) w.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100)->Arg(1000);

// Making and finishing short tweens, as the coin counters and popups do.
void BM_TweenChurn(benchmark::State& state) {
  eng::World w;
  eng::SceneObject* o = w.CreateObject("Popup");
  float sink = 0;
  for (auto _ : state) {
    // A tween lasts 0.05 seconds, about three frames, so after the first few iterations roughly 30
    // are alive while ten start and ten end per frame.
    for (int i = 0; i < 10; ++i) eng::Tween::Value<float>(0, 1, 0.05f, [&sink](float v) { sink += v; }, o);
    w.Step(kFrame);
  }
  // Uses the sum, so the compiler can't drop the callbacks' work.
  benchmark::DoNotOptimize(sink);
  // An item here is one tween made, ten per iteration, not one object stepped.
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TweenChurn);

}  // namespace

BENCHMARK_MAIN();
