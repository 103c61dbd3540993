// Engine core costs: per-frame hooks, routine resumes, named messages, and
// reading the shipped data files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/data_reader.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace {

class EmptyHooks : public eng::Component {
  SORTIE_COMPONENT(EmptyHooks, eng::Component)
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

// A component with no hooks at all: it only fills the object.
class Quiet : public eng::Component {
  SORTIE_COMPONENT(Quiet, eng::Component)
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
SORTIE_REGISTER(Quiet)
SORTIE_REGISTER(Looper, SORTIE_OP(Damage))

namespace {

// 1,000 objects with 3 components each: two that do nothing and a Looper,
// which runs `routinesEach` routines that wait a frame at a time.
struct ThousandObjects {
  eng::World world;
  std::vector<eng::SceneObject*> objects;
  explicit ThousandObjects(int routinesEach) {
    for (int i = 0; i < 1000; ++i) {
      eng::SceneObject* o = world.CreateObject("o");
      o->AddComponent<Quiet>();
      o->AddComponent<Quiet>();
      auto* l = o->AddComponent<Looper>();
      for (int k = 0; k < routinesEach; ++k) l->StartCoroutine(l->Loop());
      objects.push_back(o);
    }
    world.Step(1 / 60.f);
  }
};

}  // namespace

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

// 10,000 routines (ten on each of the 1,000 objects) waiting a frame each;
// one frame resumes all of them.
static void BM_Resume10000Routines(benchmark::State& state) {
  ThousandObjects scene(10);
  for (auto _ : state) scene.world.Step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetLabel("1/items_per_second = one resume");
}
BENCHMARK(BM_Resume10000Routines);

// 100,000 named messages with a float over the 1,000 objects (one receiver
// among the 3 components of each).
static void BM_NamedMessage(benchmark::State& state) {
  ThousandObjects scene(0);
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) scene.objects[static_cast<std::size_t>(i % 1000)]->SendMessage("Damage", 1.0f);
  }
  benchmark::DoNotOptimize(scene.objects[0]->GetComponent<Looper>()->received);
  state.SetItemsProcessed(state.iterations() * 100000);
  state.SetLabel("1/items_per_second = one message");
}
BENCHMARK(BM_NamedMessage);

// Every shipped scene, template and animator file read into values, as a
// start-up reads them (in place, from texts already in memory).
void BM_ReadShippedDataFiles(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> files;
  std::int64_t bytes = 0;
  for (const char* dir : {"scenes", "templates", "animators"})
    for (const auto& e : std::filesystem::directory_iterator(eng::DefaultAssetRoot() + "/" + dir)) {
      if (e.path().extension() != ".json") continue;
      std::string text;
      if (!eng::ReadTextFile(e.path().string(), text)) state.SkipWithError(("cannot read " + e.path().string()).c_str());
      bytes += static_cast<std::int64_t>(text.size());
      files.emplace_back(e.path().string(), std::move(text));
    }
  for (auto _ : state)
    for (const auto& [name, text] : files) benchmark::DoNotOptimize(eng::ParseDataInPlace(name, text).root());
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_ReadShippedDataFiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
