/*
 * Reduces the end of a run to four FNV-1a digests, kept apart until total() folds them into one.
 * HashState feeds three of them while walking the objects, then adds the clock, the random source
 * and the saved keys. Hashing depends on order, so two runs match only if the world and the store
 * list their contents in the same order.
 */
#include "state_hash.h"

#include <cstdio>
#include <string_view>

#include "ai/health_manager.h"
#include "ai/simple_soldier_health.h"
#include "mission/game_manager.h"
#include "platform/engine/fnv.h"
#include "platform/engine/scene_object.h"
#include "platform/kits/soldier_health.h"
#include "player/playercontroller.h"

namespace app {
namespace {

// Values by their bytes: a float that differs in its last bit differs here.
struct Fnv : eng::Fnv1a {
  void U64(std::uint64_t v) { Value(v); }
  void I32(std::int32_t v) { Value(v); }
  void F32(float v) { Value(v); }
  void F64(double v) { Value(v); }
  void Vec(const eng::Vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
};

}  // namespace

std::uint64_t StateHash::total() const {
  Fnv f;
  f.U64(objects);
  f.U64(health);
  f.U64(counters);
  f.U64(saved);
  return f.h;
}

std::string StateHash::Line() const {
  // The text takes 12 characters, the digits 16 and the terminator 1, so 29 of the 40 are used.
  char buf[40];
  std::snprintf(buf, sizeof buf, "state hash: %016llx", static_cast<unsigned long long>(total()));
  return buf;
}

StateHash HashState(const eng::World& world, const eng::PrefsStore& store) {
  Fnv objects, health, counters, saved;
  world.ForEachObject([&](const eng::SceneObject& o) {
    objects.Text(o.name());
    objects.U64(o.activeInHierarchy() ? 1 : 0);
    objects.Vec(o.transform().position());
    // Compared by bytes, so a quaternion and its negation hash apart although they turn an object
    // the same way.
    const eng::Quat r = o.transform().rotation();
    objects.F32(r.w);
    objects.F32(r.x);
    objects.F32(r.y);
    objects.F32(r.z);
    // Separate tests, not a chain: an object with several of these components adds a value for
    // each.
    if (const auto* p = o.GetComponent<playercontroller>()) health.F32(p->hitpoints);
    if (const auto* s = o.GetComponent<eng::SoldierHealth>()) health.F32(s->health);
    if (const auto* s = o.GetComponent<SimpleSoldierHealth>()) health.F32(s->health);
    if (const auto* m = o.GetComponent<TarvokAI::HealthManager>()) health.F32(m->Health);
    if (const auto* g = o.GetComponent<GameManagerScript>()) {
      counters.I32(g->spawnedEnemies);
      counters.I32(g->totalKilledEnemies);
      counters.I32(g->totalHeadshot);
      counters.I32(g->totalInLevelEnemy);
    }
  });
  const eng::TimeState& t = world.time();
  counters.U64(t.frameCount);
  counters.F64(t.time);
  counters.F64(t.unscaledTime);
  counters.F32(t.timeScale);
  counters.U64(world.random().Peek());
  for (const eng::PrefEntry& e : store.All()) {
    saved.Text(e.key);
    // The type keeps an int 0 and a float 0 apart, as both are four zero bytes.
    saved.I32(static_cast<std::int32_t>(e.type));
    switch (e.type) {
      case eng::PrefType::Int: saved.I32(e.int_value); break;
      case eng::PrefType::Float: saved.F32(e.float_value); break;
      case eng::PrefType::String: saved.Text(e.string_value); break;
    }
  }
  // Has to follow the order in which StateHash declares its fields.
  return {objects.h, health.h, counters.h, saved.h};
}

}  // namespace app
