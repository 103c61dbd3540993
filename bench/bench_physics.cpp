// Ray casts against a 500-box level: through Physics::Raycast and straight
// through Bullet (btCollisionWorld::rayTest with its closest-hit callback on
// the same world, with its default ray cast and with the exact GJK one),
// 10,000 rays per iteration. Prints the ratios; the goal is at most 1.2. Also
// counts heap allocations per ray (there should be none) and times the
// per-frame transform sync, a soldier's detection sweep, a player's Move and
// one simulation step of the same level.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the program (GCC takes the malloc/free pair for a mismatch).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using eng::Vec3;

constexpr int kBoxes = 500;
constexpr int kRays = 10000;
constexpr float kRayLength = 100;

// A small deterministic generator: the level and the rays are the same every run.
struct Lcg {
  std::uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Level {
  eng::World world;
  std::vector<Vec3> from, dir;

  explicit Level(int bodies = 0) {
    Lcg r;
    auto* floor = world.CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<eng::BoxCollider>()->size = Vec3(220, 1, 220);
    for (int i = 1; i < kBoxes; ++i) {
      auto* o = world.CreateObject("Box");
      o->SetLayer(i % 3 == 0 ? 14 : (i % 7 == 0 ? 24 : 0));
      const Vec3 size(r.Range(0.5f, 6), r.Range(0.5f, 8), r.Range(0.5f, 6));
      o->transform().SetPosition(Vec3(r.Range(-100, 100), size.y / 2, r.Range(-100, 100)));
      o->transform().SetEulerAngles(Vec3(0, r.Range(0, 360), 0));
      o->AddComponent<eng::BoxCollider>()->size = size;
    }
    for (int i = 0; i < bodies; ++i) {
      auto* o = world.CreateObject("Crate");
      o->transform().SetPosition(Vec3(r.Range(-90, 90), r.Range(2, 12), r.Range(-90, 90)));
      o->AddComponent<eng::SphereCollider>()->radius = 0.4f;
      o->AddComponent<eng::Rigidbody>();
    }
    eng::Physics::SyncTransforms();
    for (int i = 0; i < kRays; ++i) {
      from.emplace_back(r.Range(-100, 100), r.Range(0.5f, 3), r.Range(-100, 100));
      dir.push_back(glm::normalize(Vec3(r.Range(-1, 1), r.Range(-0.2f, 0.1f), r.Range(-1, 1))));
    }
  }
  btCollisionWorld& bullet() { return world.Sys<eng::PhysicsSystem>().scene().bulletWorld(); }
};

Level& SharedLevel() {
  static Level level;
  return level;
}

void BM_PhysicsRaycast(benchmark::State& state) {
  Level& l = SharedLevel();
  l.world.MakeCurrent();
  int hits = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load();
    for (int i = 0; i < kRays; ++i) {
      eng::RaycastHit h;
      hits += eng::Physics::Raycast(l.from[i], l.dir[i], h, kRayLength, eng::kAllLayers) ? 1 : 0;
    }
    allocations += g_allocations.load() - before;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits/ray"] = static_cast<double>(hits) / (state.iterations() * kRays);
  state.counters["allocs/ray"] = static_cast<double>(allocations) / (state.iterations() * kRays);
  state.SetItemsProcessed(state.iterations() * kRays);
}

// Bullet's closest-hit callback with the same ray algorithm the engine asks for.
void BulletRays(benchmark::State& state, unsigned flags) {
  Level& l = SharedLevel();
  btCollisionWorld& w = l.bullet();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) {
      const btVector3 from = eng::phys::ToBt(l.from[i]);
      const btVector3 to = eng::phys::ToBt(l.from[i] + l.dir[i] * kRayLength);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      cb.m_flags = flags;
      w.rayTest(from, to, cb);
      hits += cb.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits/ray"] = static_cast<double>(hits) / (state.iterations() * kRays);
  state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_BulletRayTest(benchmark::State& state) {
  BulletRays(state, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
}
void BM_BulletRayTestDefaultCast(benchmark::State& state) { BulletRays(state, 0); }

// A soldier's detection sweep: radius 20 for 20 units against the enemy and
// companion layers, with 20 soldiers in the level.
void BM_DetectionSweep(benchmark::State& state) {
  static Level level;
  static bool placed = false;
  if (!placed) {
    Lcg r;
    for (int i = 0; i < 20; ++i) {
      auto* o = level.world.CreateObject("Soldier");
      o->SetLayer(i % 2 ? 14 : 24);
      o->transform().SetPosition(Vec3(r.Range(-30, 30), 1, r.Range(-30, 30)));
      o->AddComponent<eng::CapsuleCollider>();
      o->AddComponent<eng::Rigidbody>()->isKinematic = true;
    }
    placed = true;
  }
  level.world.MakeCurrent();
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = eng::Physics::SphereCastAll(Vec3(0, 1, 0), 20, Vec3(0, 0, 1), 20, eng::LayerBits({14, 24}));
    hits += found.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}

// One Move of a player walking through the level (slides along what it meets).
void BM_ControllerMove(benchmark::State& state) {
  static Level level;
  static eng::CharacterController* cc = nullptr;
  if (!cc) {
    auto* o = level.world.CreateObject("Player");
    o->transform().SetPosition(Vec3(0, 1.1f, 0));
    cc = o->AddComponent<eng::CharacterController>();
  }
  level.world.MakeCurrent();
  Lcg r;
  Vec3 heading(1, 0, 0);
  for (auto _ : state) {
    if (r.Next() < 0.02f) heading = glm::normalize(Vec3(r.Range(-1, 1), 0, r.Range(-1, 1)));
    const Vec3 p = cc->transform().position();
    if (std::abs(p.x) > 90 || std::abs(p.z) > 90) heading = glm::normalize(-Vec3(p.x, 0, p.z));  // stay in the level
    cc->Move(heading * 0.1f + Vec3(0, -0.02f, 0));
  }
  state.counters["height"] = cc->transform().position().y;
}

// The transform check every frame makes (three times a frame): 500 static
// boxes and 50 bodies, nothing moved.
void BM_SyncUnchanged(benchmark::State& state) {
  static Level level(50);
  level.world.MakeCurrent();
  for (auto _ : state) eng::Physics::SyncTransforms();
}

// One fixed step of the level with 50 bodies falling and settling.
void BM_FixedStep(benchmark::State& state) {
  static Level level(50);
  level.world.MakeCurrent();
  for (auto _ : state) level.world.Step(0.02f);
}

BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRayTestDefaultCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectionSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ns[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e6;  // ms -> ns
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.ns.find("BM_PhysicsRaycast");
  for (const char* raw : {"BM_BulletRayTestDefaultCast", "BM_BulletRayTest"}) {
    const auto it = reporter.ns.find(raw);
    if (ours == reporter.ns.end() || it == reporter.ns.end() || it->second <= 0) continue;
    std::printf("%d rays: Physics::Raycast %.0f ns/ray, %s %.0f ns/ray: ratio %.2f (goal <= 1.2)\n", kRays,
                ours->second / kRays, raw, it->second / kRays, ours->second / it->second);
  }
  benchmark::Shutdown();
  return 0;
}
