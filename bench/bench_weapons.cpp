// The player's firearm on a level of 400 boxes with ten enemies:
//  - one firearm frame: the held gun's Update (pose, fields of view, ammo,
//    buttons, trigger and the firing gate) plus the ray firer's view-centre
//    tracking with auto-fire on (its centre ray included), looking at an
//    enemy between two shots;
//  - one full shot: the ray with its spread, the "Damage" message up the hit
//    enemy, the impact effect and the tracer (copies of their templates).
// Each is timed per call on one core; the objects a shot leaves are removed
// outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ai/simple_soldier_health.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/world.h"
#include "platform/physics/physics.h"
#include "platform/storage/prefs.h"
#include "player/generic_shooter.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace {

constexpr int kBoxes = 400;
constexpr int kEnemies = 10;

struct Lcg {
  std::uint32_t s = 777;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

std::string Vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// The range: HUD, player with the rifle drawn, the view with the ray firer,
// boxes around and enemies ahead (the first one on the view's centre line).
struct Range {
  eng::World world{3};
  genericShooter* gun = nullptr;
  raycastfire* firer = nullptr;
  eng::SceneObject* enemy = nullptr;

  Range() {
    eng::Prefs::SetInt("isAutoFire", 1);  // the HUD applies the saved switch
    world.scenes().AddTemplateJson("bench_tracer", R"({ "name": "Tracer", "components": [ { "type": "LineRenderer" } ] })");
    world.scenes().AddTemplateJson("bench_impact", R"({ "name": "Impact" })");
    Lcg rnd;
    std::string level;
    for (int i = 0; i < kBoxes; ++i) {
      const float x = rnd.Next() * 200 - 100, z = rnd.Next() * 200 - 100;
      if (x > -3 && x < 3 && z > 0) continue;  // keep the line of fire clear
      level += R"(, { "name": "Box", "tag": "concrete", "position": )" + Vec(x, 1, z) +
               R"(, "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] })";
    }
    for (int i = 0; i < kEnemies; ++i) {
      level += R"(, { "name": "Enemy", "layer": 14, "position": )" + Vec(i == 0 ? 0.0f : -30 + 6.0f * i, 0, 20 + 3.0f * i) +
               R"(, "components": [ { "type": "SimpleSoldierHealth", "health": 1e30 } ],
                  "children": [ { "name": "Body", "tag": "HitBox", "layer": 14, "position": [0, 1.6, 0],
                                  "components": [ { "type": "BoxCollider", "size": [0.8, 1.6, 0.5] } ] } ] })";
    }
    std::string table;
    for (int id = 0; id < 32; ++id) table += std::string(id ? ", " : "") + (id == 0 ? "\"Player/View/Root/Weapon_0\"" : "null");
    world.scenes().AddSceneJson("Range", R"({ "objects": [
        { "name": "HUD", "components": [ { "type": "GP_UIManagerScript" } ] },
        { "name": "Player", "layer": 8,
          "components": [ { "type": "weaponselector", "Weapons": [)" + table + R"(] } ],
          "children": [ { "name": "View", "tag": "MainCamera", "position": [0, 1.6, 0],
              "components": [ { "type": "Camera" },
                { "type": "raycastfire", "mask": 4294966523, "isAutoFire": true, "lineprefab": "@bench_tracer",
                  "impactconcrete": "@bench_impact", "impactblood": "@bench_impact" } ],
              "children": [ { "name": "Root", "children": [ { "template": "weapon_0" } ] } ] } ] })" +
                                          level + "] }");
    world.LoadScene("Range");
    for (int i = 0; i < 120; ++i) world.Step(1 / 60.f);  // the draw is done
    world.ForEachObject([&](eng::SceneObject& o) {
      if (auto* g = o.GetComponent<genericShooter>()) gun = g;
      if (auto* f = o.GetComponent<raycastfire>()) firer = f;
      if (!enemy && o.name() == "Enemy") enemy = &o;
    });
    gun->currentammo = gun->clipSize = 1 << 30;
  }
};

void BM_FirearmFrame(benchmark::State& state) {
  Range r;
  r.gun->Update();
  r.firer->Update();
  if (!r.firer->startFire) state.SkipWithError("the centre ray does not rest on the enemy");
  r.world.Step(1 / 60.f);  // one shot went: the fire clip now holds the gate shut
  for (auto _ : state) {
    r.gun->Update();
    r.firer->Update();
  }
  benchmark::DoNotOptimize(r.gun->currentammo);
}
BENCHMARK(BM_FirearmFrame);

void BM_FullShot(benchmark::State& state) {
  Range r;
  const player::Shot shot{.spread = 0.01f};
  r.firer->currentmuzzle = r.gun->muzzle;
  std::vector<eng::SceneObject*> left;
  int since = 0;
  auto cleanUp = [&] {
    r.world.ForEachObject([&](eng::SceneObject& o) {
      if (o.name() == "Tracer(Clone)" || o.name() == "Impact(Clone)") left.push_back(&o);
    });
    for (eng::SceneObject* o : left) r.world.DestroyImmediate(o);
    left.clear();
  };
  for (auto _ : state) {
    r.firer->fire(shot);
    if (++since == 256) {
      state.PauseTiming();
      cleanUp();
      since = 0;
      state.ResumeTiming();
    }
  }
  cleanUp();
}
BENCHMARK(BM_FullShot);

}  // namespace

BENCHMARK_MAIN();
