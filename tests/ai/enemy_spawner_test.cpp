// Spawn points in a story mission: a kill-count spawner makes its soldier
// once the mission's kill count reaches its threshold (not one kill before,
// and only once), after its delay (a delay above 50 s is 3 s); a weak health
// setting is raised to a draw from 250..399 kept for later spawns; the first
// set kind flag picks the mission manager's template (assault before boss).
// Driven in the real gameplay scene with its mission manager.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/enemy_spawner.h"
#include "ai/health_manager.h"
#include "core/direct_entry.h"
#include "game_support/game_fixture.h"
#include "mission/game_manager.h"

namespace {

class EnemySpawnerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
    Frame();
    gm = GameManagerScript::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
  EnemySpawner* Make(bool killBased, int kills, float delay) {
    eng::SceneObject* o = world.CreateObject("Spawner");
    o->SetActive(false);
    auto* s = o->AddComponent<EnemySpawner>();
    s->isKillBaseEnabler = killBased;
    s->spawnAfterNoOfKills = kills;
    s->spawnTime = delay;
    s->isPistol = true;
    o->SetActive(true);
    return s;
  }
  GameManagerScript* gm = nullptr;
};

TEST_F(EnemySpawnerTest, KillCountSpawnerWaitsForItsThresholdThenSpawnsOnce) {
  EnemySpawner* s = Make(true, 3, 1);
  gm->totalKilledEnemies = 2;
  RunFor(2);
  EXPECT_EQ(s->spawned(), nullptr) << "one kill short";
  gm->totalKilledEnemies = 3;
  Frame();
  EXPECT_TRUE(s->isOnce);
  RunFor(0.9f);
  EXPECT_EQ(s->spawned(), nullptr) << "its delay has not run out";
  RunFor(0.2f);
  ASSERT_NE(s->spawned(), nullptr);
  EXPECT_FALSE(s->gameObject().activeSelf()) << "the spawner hides itself";
  eng::SceneObject* first = s->spawned();
  s->gameObject().SetActive(true);
  gm->totalKilledEnemies = 9;
  RunFor(2);
  EXPECT_EQ(s->spawned(), first) << "a kill-count spawner spawns once";
}

TEST_F(EnemySpawnerTest, DelayHealthAndKindAtTheirEdges) {
  struct {
    const char* name;
    float delay, health;
    bool assaultAndBoss;
    float spawnedBy;  // game seconds
  } cases[] = {{"delay above 50 is 3 s", 60, 300, false, 3},
               {"weak health is drawn", 0, 50, false, 0},
               {"assault before boss", 0, 300, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemySpawner* s = Make(false, 0, 0);  // spawns as it wakes, with no delay
    RunFor(0.1f);
    s->gameObject().SetActive(false);
    s->spawnTime = c.delay;
    s->health = c.health;
    s->isAssault = c.assaultAndBoss;
    s->isBoss = c.assaultAndBoss;
    s->gameObject().SetActive(true);
    eng::SceneObject* before = s->spawned();
    if (c.spawnedBy > 0) {
      RunFor(c.spawnedBy - 0.2f);
      EXPECT_EQ(s->spawned(), before) << "not yet";
    }
    RunFor(0.4f);
    ASSERT_NE(s->spawned(), before);
    auto* h = s->spawned()->GetComponentInChildren<TarvokAI::HealthManager>(true);
    ASSERT_NE(h, nullptr);
    if (c.health >= 200) {
      EXPECT_EQ(h->TotalHealth, static_cast<int>(c.health));
    } else {
      EXPECT_GE(h->TotalHealth, 250);
      EXPECT_LE(h->TotalHealth, 399);
      EXPECT_EQ(s->health, static_cast<float>(h->TotalHealth)) << "the draw stays for later spawns";
    }
    if (c.assaultAndBoss) {
      const std::string assault = gm->Enemies[2]->name();
      EXPECT_EQ(s->spawned()->name().rfind(assault, 0), 0u) << s->spawned()->name();
    }
  }
}

}  // namespace

namespace {

// A boss mission's paratroopers fall, open their chutes at the chute trigger
// and, landed, are replaced by fighting soldiers where they came down.
TEST_F(EnemySpawnerTest, ParatroopersLandAndBecomeSoldiers) {
  ASSERT_TRUE(core::EnterMission(world, 0, 1, 9));
  Frame();
  eng::SceneObject* para = world.FindWithTag("landing");
  ASSERT_NE(para, nullptr);
  eng::SceneObject* diver = para->transform().parent()->transform().Find("Diver0");
  ASSERT_NE(diver, nullptr);
  const eng::Vec3 over = diver->transform().position();
  eng::Ref<eng::SceneObject> watch(diver);
  for (int i = 0; i < 60 * 20 && watch; ++i) Frame();
  ASSERT_FALSE(watch) << "the diver is gone once landed";
  int near = 0;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (!o.GetComponent<TarvokAI::HealthManager>() || !o.activeInHierarchy()) return;
    const eng::Vec3 p = o.transform().position();
    if (std::hypot(p.x - over.x, p.z - over.z) < 3 && p.y < 2) ++near;
  });
  EXPECT_GE(near, 1) << "a soldier stands where the diver landed";
}

}  // namespace
