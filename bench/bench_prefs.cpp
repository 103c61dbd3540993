// Cost of one Set in the SQLite preference store at each synchronous level:
// every Set is its own committed transaction. Run it on the disk players
// have (not a tmpfs): the file goes under $SORTIE_BENCH_DIR, else the
// current directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/prefs_store.h"
#include "platform/storage/sqlite_prefs.h"

namespace {
namespace fs = std::filesystem;
using Sync = eng::SqlitePrefs::Sync;

fs::path ScratchDir() {
  const char* dir = std::getenv("SORTIE_BENCH_DIR");
  fs::path base = dir && *dir ? fs::path(dir) : fs::current_path();
  return base / ("bench_prefs-" + std::to_string(getpid()));
}

// Sets one of `keys` keys per iteration. Besides the mean, reports the median,
// the slowest Set and how many in a thousand took over a millisecond: a rare
// slow one (the fsyncs of a WAL checkpoint) is what a player notices as a hitch.
void SetInt(benchmark::State& state, Sync sync) {
  const fs::path dir = ScratchDir();
  fs::remove_all(dir);
  std::string error;
  auto backend = eng::SqlitePrefs::Open(dir / "prefs.db", &error, sync);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  eng::PrefsStore store(std::move(backend));
  const int keys = static_cast<int>(state.range(0));
  std::vector<double> micros;
  std::int32_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("key" + std::to_string(n % keys), n);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    ++n;
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  const auto slow = micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0);
  state.counters["over_1ms_per_1k"] = 1000.0 * static_cast<double>(slow) / static_cast<double>(micros.size());
  state.counters["max_us"] = micros.back();
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(dir);
}
BENCHMARK_CAPTURE(SetInt, normal, Sync::Normal)->Arg(1)->Arg(100)->MinTime(2.0)->UseRealTime();
BENCHMARK_CAPTURE(SetInt, full, Sync::Full)->Arg(1)->Arg(100)->MinTime(2.0)->UseRealTime();

// Reads are served from the in-memory cache, for comparison.
void GetInt(benchmark::State& state) {
  eng::PrefsStore store;
  for (int i = 0; i < 100; ++i) store.SetInt("key" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(i++ % 2 ? "key42" : "missing", 0));
}
BENCHMARK(GetInt);

}  // namespace

BENCHMARK_MAIN();
