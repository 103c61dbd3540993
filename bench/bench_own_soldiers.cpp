// The own soldiers' cost: one frame of a yard where ten of them close in on
// and fire at a player (navigation, line of sight, detection sweeps, aiming,
// bullets), with the engine's own frame work included.
#include <benchmark/benchmark.h>

#include <string>

#include "ai/ai_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

// A player that takes hits and never dies, so the fight goes on.
class BenchTarget : public eng::Component {
  SORTIE_COMPONENT(BenchTarget, eng::Component)
 public:
  void Damage(float) {}
};
SORTIE_REGISTER(BenchTarget, SORTIE_OP(Damage))

std::string Yard(int soldiers) {
  std::string s = R"({ "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [120, 1, 120] } ] },
    { "name": "Crate", "position": [8, 1, 0], "components": [ { "type": "BoxCollider", "size": [3, 2, 3] } ] },
    { "name": "AI", "components": [ { "type": "AI_Manager", "ShowLogs": false } ] },
    { "name": "Player", "tag": "Player", "layer": 8,
      "components": [ { "type": "CharacterController", "center": [0, 1, 0] }, { "type": "BenchTarget" } ] })";
  for (int i = 0; i < soldiers; ++i) {
    const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(soldiers);
    s += R"(, { "name": "S)" + std::to_string(i) + R"(", "template": "enemy_own_soldier", "position": [)" +
         std::to_string(30 * std::cos(angle)) + ", 0, " + std::to_string(30 * std::sin(angle)) + "] }";
  }
  return s + "] }";
}

void BM_FrameWithTenOwnSoldiersFighting(benchmark::State& state) {
  eng::log::SetLevel(eng::LogLevel::Warning);
  eng::World w(3);
  w.scenes().AddSceneJson("yard", Yard(10));
  w.LoadScene("yard");
  // Into the fight: the soldiers have closed in and are firing.
  for (int i = 0; i < 60 * 8; ++i) w.Step(1 / 60.f);
  for (auto _ : state) w.Step(1 / 60.f);
  state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_FrameWithTenOwnSoldiersFighting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
