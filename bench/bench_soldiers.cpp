// Tactical soldiers' cost and the headless speed of a whole story mission.
//
// BM_StoryMissionByAutoplay plays episode 1, mission 1 from the scene load to
// the victory, the autoplay bot at the controls, on the fixed 1/60 s frame of
// `sortie --headless`; its counter x_real_time is game seconds simulated per
// wall second (the mission's speed as a multiple of real time), with the
// scene load (whole) and without it (play).
//
// BM_FrameWithTacticalSoldiersFighting/N: one frame of a yard where two
// squads of N/2 fight across crates (sight rays, cover, bursts, bullets,
// navigation), the engine's own frame work included; nobody dies. /8 is the
// figure bench/mission_speed.sh compares across builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/direct_entry.h"
#include "mission/slomo_time_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_gun.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/tactical_soldier.h"
#include "platform/services/device_services.h"
#include "platform/storage/prefs.h"
#include "player/autoplay_bot.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_StoryMissionByAutoplay(benchmark::State& state) {
  eng::log::SetLevel(eng::LogLevel::Error);
  double wallWhole = 0, wallPlay = 0, game = 0;
  int victories = 0, runs = 0, frames = 0;
  for (auto _ : state) {
    eng::PrefsStore store;
    eng::Prefs::SetCurrent(&store);
    eng::ResetDeviceServices();
    eng::AudioListener::SetPause(false);
    SlomoTimeManagerScript::isTime = true;
    const Clock::time_point start = Clock::now();
    eng::World world(1);
    core::EnterMission(world, 0, 0, 0);
    AutoplayBot* bot = AutoplayBot::Attach(world);
    const Clock::time_point loaded = Clock::now();
    while (!bot->result().finished() && world.time().time < 900) world.Step(1 / 60.f);
    const Clock::time_point end = Clock::now();
    wallWhole += Seconds(end - start);
    wallPlay += Seconds(end - loaded);
    game += world.time().time;
    frames += static_cast<int>(world.time().frameCount);
    victories += bot->result().victory();
    ++runs;
    eng::Prefs::SetCurrent(nullptr);
  }
  state.counters["x_real_time_whole"] = game / wallWhole;
  state.counters["x_real_time_play"] = game / wallPlay;
  state.counters["game_s"] = game / runs;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["us_per_frame"] = wallPlay * 1e6 / frames;
  state.counters["victories"] = victories;
}
BENCHMARK(BM_StoryMissionByAutoplay)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string Crates() {
  std::string s = R"({ "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [120, 1, 120] } ] })";
  int n = 0;
  for (float x = -16; x <= 16; x += 8)
    for (float z : {-6.0f, 6.0f}) {
      s += R"(, { "name": "Crate)" + std::to_string(n++) + R"(", "position": [)" + std::to_string(x) + ", 0.6, " +
           std::to_string(z) + R"(], "components": [ { "type": "BoxCollider", "size": [2.5, 1.2, 1] } ] })";
    }
  return s + "] }";
}

void BM_FrameWithTacticalSoldiersFighting(benchmark::State& state) {
  eng::log::SetLevel(eng::LogLevel::Error);
  eng::World w(3);
  w.scenes().AddSceneJson("yard", Crates());
  w.LoadScene("yard");
  const int soldiers = static_cast<int>(state.range(0)), squad = soldiers / 2;
  for (int i = 0; i < soldiers; ++i) {
    const bool blue = i < squad;
    eng::SceneObject* t = w.Template(blue ? "enemy_tactical_companion" : "enemy_tactical");
    const eng::Vec3 at(-16.0f + 8.0f * static_cast<float>(i % squad), 0, blue ? -20.0f : 20.0f);
    eng::SceneObject* o = w.Instantiate(*t, at, eng::EulerDeg(0, blue ? 0.0f : 180.0f, 0));
    o->GetComponent<eng::SoldierHealth>()->health = 1e9f;
  }
  // Into the fight: both squads have seen each other and are in cover or firing.
  for (int i = 0; i < 60 * 8; ++i) w.Step(1 / 60.f);
  for (auto _ : state) w.Step(1 / 60.f);
  int shots = 0, inCover = 0;
  for (eng::TacticalSoldier* s : w.FindObjectsOfType<eng::TacticalSoldier>()) {
    shots += s->gun()->shotsFired();
    inCover += s->inCover();
  }
  state.counters["objects"] = static_cast<double>(w.objectCount());
  state.counters["shots"] = shots;
  state.counters["in_cover"] = inCover;
}
BENCHMARK(BM_FrameWithTacticalSoldiersFighting)->Arg(8)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
