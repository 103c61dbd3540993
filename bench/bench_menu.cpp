// The main menu's load: from the request to load "_MainMenu" to its first
// frame (the scene built and woken, one frame stepped, the UI draw list the
// renderer would draw made). The splash screen's own waits are not in it.
// "cold" is the first load in the process (the scene file parsed and
// expanded); "warm" loads again from the kept expansion, as every return
// from a mission does. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_draw_list.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The work of the load in processor time of this thread (the development
// machine is shared, so wall time also counts other programs' turns); the
// wall time goes into `wall_ms`.
double LoadToFirstFrameMs(eng::World& w, double* wallMs = nullptr) {
  const double cpu0 = ThreadCpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  w.LoadScene("_MainMenu");
  w.Step(1 / 60.f);
  eng::UIDrawList list;
  eng::BuildUIDrawList(w, list);
  benchmark::DoNotOptimize(list);
  if (wallMs) *wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return ThreadCpuMs() - cpu0;
}

void BM_MenuLoadCold(benchmark::State& state) {
  eng::PrefsStore store;
  eng::Prefs::SetCurrent(&store);
  for (auto _ : state) {
    // Only the first iteration in the process is cold: the one that counts.
    eng::World w(1);
    double wall = 0;
    state.SetIterationTime(LoadToFirstFrameMs(w, &wall) / 1000.0);
    state.counters["wall_ms"] = wall;
  }
  eng::Prefs::SetCurrent(nullptr);
}
BENCHMARK(BM_MenuLoadCold)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MenuLoadWarm(benchmark::State& state) {
  eng::PrefsStore store;
  eng::Prefs::SetCurrent(&store);
  eng::World w(1);
  LoadToFirstFrameMs(w);  // seeds the first run and fills the scene cache
  double wall = 0, total = 0;
  for (auto _ : state) {
    state.SetIterationTime(LoadToFirstFrameMs(w, &wall) / 1000.0);
    total += wall;
  }
  state.counters["wall_ms"] = total / static_cast<double>(state.iterations());
  eng::Prefs::SetCurrent(nullptr);
}
BENCHMARK(BM_MenuLoadWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
