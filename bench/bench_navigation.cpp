// Navigation costs: baking a large level, and one crowd step of a squad.
//
// The level is 200 m x 200 m of floor with 300 crates and walls scattered on
// it (fixed seed). The bake goes straight to the builder (no cache).
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/engine/world.h"
#include "platform/navigation/baked_nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"

namespace {

using eng::Mat4;
using eng::Vec3;

eng::NavBuildInput Level(int boxes) {
  eng::NavBuildInput in;
  in.AddBox(glm::translate(Mat4(1.0f), Vec3(0, -0.5f, 0)), Vec3(100, 0.5f, 100));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-95, 95), half(0.5f, 4.0f), tall(0.5f, 3.0f), yaw(0, 3.14159f);
  for (int i = 0; i < boxes; ++i) {
    const Vec3 h(half(rng), tall(rng), half(rng));
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(pos(rng), h.y, pos(rng)));
    m = glm::rotate(m, yaw(rng), Vec3(0, 1, 0));
    in.AddBox(m, h);
  }
  return in;
}

void Percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

void BakeLevel(benchmark::State& state) {
  const eng::NavBuildInput in = Level(static_cast<int>(state.range(0)));
  eng::NavBuildSettings s;
  s.partition = static_cast<eng::NavPartition>(state.range(1));
  std::vector<double> ms;
  int polys = 0, tiles = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto mesh = eng::BuildNavMesh(in, s);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!mesh) {
      state.SkipWithError("bake failed");
      return;
    }
    polys = mesh->stats().polygons;
    tiles = mesh->stats().tiles;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["polygons"] = polys;
  state.counters["tiles"] = tiles;
}
// Args: boxes, partition (3 the default choice, 0 watershed, 1 monotone, 2 layers).
BENCHMARK(BakeLevel)->Args({300, 3})->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 agents criss-crossing the level in pairs of squads: each picks a new
// destination (from a fixed list) when it arrives, so paths are requested
// throughout. One iteration is one crowd step of a 60 Hz frame.
void CrowdStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::World world;
  auto& nav = world.Sys<eng::NavigationSystem>();
  nav.autoBake = false;
  if (!nav.Bake(Level(300))) {
    state.SkipWithError("bake failed");
    return;
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-40, 40);
  std::vector<Vec3> spots;
  for (int i = 0; i < 64; ++i) {
    eng::NavMeshHit hit;
    if (nav.SamplePosition(Vec3(pos(rng), 0, pos(rng)), 4.0f, hit)) spots.push_back(hit.position);
  }
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    auto* o = world.CreateObject("agent" + std::to_string(i));
    o->transform().SetPosition(spots[static_cast<std::size_t>(i) % spots.size()]);
    auto* a = o->AddComponent<eng::NavMeshAgent>();
    a->stoppingDistance = 0.5f;
    a->obstacleAvoidanceType = static_cast<int>(state.range(1));
    agents.push_back(a);
  }
  std::size_t next = 0;
  for (auto* a : agents) a->SetDestination(spots[(next += 7) % spots.size()]);
  // Warm up past the first path requests.
  for (int i = 0; i < 30; ++i) nav.Simulate(1 / 60.0f);

  std::vector<double> micros;
  int frame = 0;
  for (auto _ : state) {
    // Every tenth of a second, send the arrived agents on (untimed).
    if (++frame % 6 == 0) {
      state.PauseTiming();
      for (auto* a : agents)
        if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.1f)
          a->SetDestination(spots[(next += 7) % spots.size()]);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    nav.Simulate(1 / 60.0f);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  Percentiles(state, micros);
  state.counters["on_mesh"] = static_cast<double>(nav.crowdAgentCount());
}
// Args: agents, avoidance quality (0 none .. 3 good, the default .. 4 high).
BENCHMARK(CrowdStep)->Args({20, 4})->Args({20, 3})->Args({20, 0})->Args({64, 4})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
