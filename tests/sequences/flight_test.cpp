// Flight pieces on the real physics: collision damage by the tag of what the
// aircraft flies into (an airport's ground takes none), the jet's damage
// counter, and the enemy aircraft spawner's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_support/game_fixture.h"
#include "platform/kits/air_damage.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "sequences/air_strike_spawner.h"
#include "sequences/flight_damage.h"
#include "sequences/flight_system.h"

namespace {

class Flight : public gametest::GameTest {};

}  // namespace

// An aircraft on its flight system flies level into a block tagged as the
// row says; FlightOnHit keeps its default tags ("Scene", not "Airport").
TEST_F(Flight, CollisionDamageGoesByWhatWasHit) {
  struct Case {
    const char* tag;
    int hpAfter;
  };
  const std::vector<Case> cases = {{"Airport", 1000}, {"Scene", 900}, {"Enemy", 1000}, {"Untagged", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    LoadJson(std::string("Air_") + c.tag, "");
    eng::SceneObject* block = world.CreateObject("Block");
    block->SetTag(c.tag);
    block->transform().SetPosition({0, 50, 40});
    block->transform().SetLocalScale({40, 40, 4});
    block->AddComponent<eng::BoxCollider>();
    eng::SceneObject* jet = world.CreateObject("Jet");
    jet->transform().SetPosition({0, 50, 0});
    auto* body = jet->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    jet->AddComponent<eng::BoxCollider>()->size = {6, 2, 6};
    auto* hp = jet->AddComponent<eng::DamageManager>();
    hp->HP = 1000;
    jet->AddComponent<FlightOnHit>();
    auto* flight = jet->AddComponent<FlightSystem>();
    flight->Speed = 10;
    flight->MoveSpeed = 10;
    RunFor(3);  // 20 m/s: into the block after about 1.6 s, and pressed against it after
    EXPECT_GT(jet->transform().position().z, 25) << "it reached the block";
    EXPECT_EQ(hp->HP, c.hpAfter);
    EXPECT_EQ(hp->LatestHit.get(), c.hpAfter < 1000 ? block : nullptr);
  }
}

// DoDamage counts down; isOnce is set the first time the count reaches 0,
// and never again after (cleared by hand, further hits leave it clear).
TEST_F(Flight, TheJetCounterSetsIsOnceTheFirstTimeOnly) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    std::vector<bool> onceAfter;
  };
  const std::vector<Case> cases = {
      {"eight rifle hits of 50", {50, 50, 50, 50, 50, 50, 50, 50}, {false, false, false, false, false, false, false, true}},
      {"one hit of the whole 400", {400}, {true}},
      {"just short", {399.5f}, {false}},
      {"past zero and on", {300, 200, 50}, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* jet = world.CreateObject("Jet")->AddComponent<FlyingJetControllerScript>();
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      jet->DoDamage(c.hits[i]);
      EXPECT_EQ(jet->isOnce, c.onceAfter[i]) << "after hit " << i;
    }
  }
  auto* jet = world.CreateObject("Jet")->AddComponent<FlyingJetControllerScript>();
  jet->DoDamage(400);
  ASSERT_TRUE(jet->isOnce);
  jet->isOnce = false;
  jet->DoDamage(50);
  EXPECT_FALSE(jet->isOnce) << "only the first time";
  EXPECT_FLOAT_EQ(jet->Damage, -50);
}

// Over 20 s with aircraft shot down now and then: never more than
// enemyCount live tagged aircraft, and never two spawns closer than
// timeSpawn apart (nor the first one before it).
TEST_F(Flight, TheSpawnerKeepsToItsCountAndItsPace) {
  struct Case {
    int enemyCount;
    float timeSpawn;
    int expectSpawns;  // at least
  };
  for (const Case& c : std::vector<Case>{{3, 3, 4}, {1, 0.5f, 5}, {0, 1, 0}}) {
    SCOPED_TRACE(c.enemyCount);
    LoadJson("Spawn" + std::to_string(c.enemyCount), "");
    world.scenes().AddTemplateJson("TestAircraft", R"({ "name": "TestAircraft", "tag": "Untagged" })");
    eng::SceneObject* s = world.CreateObject("Spawner");
    s->transform().SetPosition({100, 200, 0});
    auto* spawner = s->AddComponent<AirStrike::EnemySpawner>();
    spawner->Objectman.emplace_back(world.Template("TestAircraft"));
    spawner->enemyCount = c.enemyCount;
    spawner->timeSpawn = c.timeSpawn;
    spawner->Tag = "Enemy";
    std::vector<double> spawnTimes;
    std::size_t seen = 0;
    const double start = world.time().time;
    for (int frame = 0; frame < 20 * 60; ++frame) {
      Frame();
      std::vector<eng::SceneObject*> live = world.FindObjectsWithTag("Enemy");
      ASSERT_LE(static_cast<int>(live.size()), c.enemyCount);
      for (eng::SceneObject* o : live) {
        const eng::Vec3 off = o->transform().position() - eng::Vec3(100, 200, 0);
        EXPECT_TRUE(std::abs(off.x) <= 10 && std::abs(off.z) <= 10 && off.y == 0) << "within radius 10";
      }
      if (live.size() > seen) spawnTimes.push_back(world.time().time);
      seen = live.size();
      // Every 4 s one goes down.
      if (frame % 240 == 239 && !live.empty()) {
        world.DestroyImmediate(live.front());
        seen -= 1;
      }
    }
    EXPECT_GE(static_cast<int>(spawnTimes.size()), c.expectSpawns);
    for (std::size_t i = 0; i < spawnTimes.size(); ++i) {
      const double since = i == 0 ? spawnTimes[0] - start : spawnTimes[i] - spawnTimes[i - 1];
      EXPECT_GT(since, c.timeSpawn) << "spawn " << i;
    }
  }
}
