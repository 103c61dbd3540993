// Engine core costs: per-frame hooks, routine resumes, named messages.
#include <benchmark/benchmark.h>

#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace {

class EmptyHooks : public eng::Component {
  SORTIE_COMPONENT(EmptyHooks, eng::Component)
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

class Looper : public eng::Component {
  SORTIE_COMPONENT(Looper, eng::Component)
 public:
  int ticks = 0;
  float received = 0;
  eng::Routine Loop() {
    while (true) {
      co_await eng::NextFrame();
      ++ticks;
    }
  }
  void Damage(float d) { received += d; }
};

}  // namespace

SORTIE_REGISTER(EmptyHooks)
SORTIE_REGISTER(Looper, SORTIE_OP(Damage))

// 1,000 objects with 3 components each, every one with an Update hook.
static void BM_FrameWith3000EmptyHooks(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < 1000; ++i) {
    eng::SceneObject* o = world.CreateObject("o");
    for (int k = 0; k < 3; ++k) o->AddComponent<EmptyHooks>();
  }
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  state.SetLabel("time column = one frame");
}
BENCHMARK(BM_FrameWith3000EmptyHooks);

// 10,000 routines waiting a frame each; one frame resumes all of them.
static void BM_Resume10000Routines(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < 100; ++i) {
    auto* l = world.CreateObject("l")->AddComponent<Looper>();
    for (int k = 0; k < 100; ++k) l->StartCoroutine(l->Loop());
  }
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetLabel("1/items_per_second = one resume");
}
BENCHMARK(BM_Resume10000Routines);

// A named message with a float to an object of 3 components, one of which receives it.
static void BM_NamedMessage(benchmark::State& state) {
  eng::World world;
  eng::SceneObject* o = world.CreateObject("target");
  o->AddComponent<EmptyHooks>();
  o->AddComponent<EmptyHooks>();
  auto* l = o->AddComponent<Looper>();
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) o->SendMessage("Damage", 1.0f);
  }
  benchmark::DoNotOptimize(l->received);
  state.SetItemsProcessed(state.iterations() * 100000);
  state.SetLabel("1/items_per_second = one message");
}
BENCHMARK(BM_NamedMessage);

BENCHMARK_MAIN();
