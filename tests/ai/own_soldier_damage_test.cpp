// The own soldier takes hits through its hit boxes (twice the delivered
// damage), dies once, and its death reaches the mission manager once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_manager.h"
#include "ai/base_enemy.h"
#include "ai/enemy_movement.h"
#include "ai/health_manager.h"
#include "ai/hit_box.h"
#include "ai/target_id.h"
#include "game_support/mission_scene.h"

namespace {

using TarvokAI::BaseEnemy;
using TarvokAI::bulletinfo;
using TarvokAI::HealthManager;
using TarvokAI::HitBox;

class OwnSoldierDamage : public gametest::MissionTest {
 protected:
  void SetUp() override {
    LoadMission(0, 0, 0);
    world.CreateObject("AI")->AddComponent<TarvokAI::AI_Manager>();
    player = world.CreateObject("Target");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, 30});
  }
  // Runs one frame after creating the soldier, so its components have started before a test hits
  // it or gives it a target. The quaternion is the identity, with w first.
  eng::SceneObject* Spawn(const eng::Vec3& at = {0, 0, 0}) {
    eng::SceneObject* s = world.Instantiate(*world.Template("enemy_own_soldier"), at, eng::Quat(1, 0, 0, 0));
    Frame();
    return s;
  }
  static eng::SceneObject* Part(eng::SceneObject* soldier, const char* path) { return soldier->transform().Find(path); }
  eng::SceneObject* player = nullptr;
};

}  // namespace

// 200 health, and every hit costs twice what the hit box delivers: 100
// delivered damage kills, whatever the weapon and the multiplier.
TEST_F(OwnSoldierDamage, TwoHundredHealthFallsToOneHundredDelivered) {
  struct Hit {
    const char* part;
    float amount;
    bool record;  // the own bullets' record, else a plain amount (player, melee, explosion)
  };
  struct Case {
    const char* what;
    float multiplier;
    std::vector<Hit> hits;
    bool dead;
    float health;
  };
  // Worked through: with multiplier 2, a 25 hit delivers 50 and costs 100, so two kill. Two hits
  // of 49.5 cost 198 and leave 2. Legs pass on 30 of 40, which costs 60 and leaves 140. The
  // headshot costs 2000, and health ends at -1800 because it is not clamped at zero.
  const std::vector<Case> cases = {
      {"two bullets of 50", 1, {{"Spine/Torso", 50, true}, {"Spine/Torso", 50, true}}, true, 0},
      {"two player shots of 50", 1, {{"Spine/Torso", 50, false}, {"Spine/Torso", 50, false}}, true, 0},
      {"multiplier 2 doubles what is delivered", 2, {{"Spine/Torso", 25, false}, {"Spine/Torso", 25, true}}, true, 0},
      {"99 delivered leaves 2", 1, {{"Spine/Torso", 49.5f, false}, {"Spine/Torso", 49.5f, true}}, false, 2},
      {"legs take three quarters", 1, {{"Legs", 40, false}}, false, 140},
      {"a headshot of the player's 1000", 1, {{"Spine/Head", 1000, false}}, true, -1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* s = Spawn();
    // Only the torso's multiplier changes; the head and the legs keep what the template gives
    // them.
    Part(s, "Spine/Torso")->GetComponent<HitBox>()->damageMultiplyer = c.multiplier;
    // All cases share one mission, so kills add up and each case compares against its own starting
    // count.
    const int killsBefore = gm->totalKilledEnemies;
    for (const Hit& h : c.hits) {
      eng::SceneObject* part = Part(s, h.part);
      // A bullet record goes to the hit part itself, while a plain amount is sent upwards from it;
      // both must end in the same health loss.
      if (h.record) part->SendMessage("Damage", eng::Arg::Record(bulletinfo{h.amount, nullptr, nullptr}));
      else part->SendMessageUpwards("Damage", h.amount);
    }
    auto* health = s->GetComponent<HealthManager>();
    EXPECT_FLOAT_EQ(health->Health, c.health);
    EXPECT_EQ(s->GetComponent<BaseEnemy>()->isEnemyDead, c.dead);
    EXPECT_EQ(gm->totalKilledEnemies, killsBefore + (c.dead ? 1 : 0));
    world.DestroyImmediate(s);
  }
}

TEST_F(OwnSoldierDamage, ADeadSoldierHitAgainIsNotCountedAgainAndGoesFiveSecondsLater) {
  eng::SceneObject* s = Spawn();
  eng::SceneObject* torso = Part(s, "Spine/Torso");
  // 100 delivered costs all 200 health, so this one message kills and the two hits below land on a
  // dead soldier.
  torso->SendMessageUpwards("Damage", 100.0f);
  ASSERT_EQ(gm->totalKilledEnemies, 1);
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "1/9") << "SetEnemyCounter ran";
  torso->SendMessageUpwards("Damage", 100.0f);
  Part(s, "Spine/Head")->SendMessageUpwards("Damage", 1000.0f);
  EXPECT_EQ(gm->totalKilledEnemies, 1);

  // Out of the hit layers and out of every soldier's choice.
  world.ForEachObject([&](eng::SceneObject& o) {
    // The check covers the root and every descendant, since one part left on a hit layer could
    // still stop shots.
    if (&o == s || o.transform().IsChildOf(*s)) {
      EXPECT_EQ(o.layer(), 0) << o.Path();
    }
  });
  EXPECT_FALSE(s->GetComponent<TarvokAI::TargetID>()->enabled());
  // 4.9 s and then 0.2 s more bracket the removal at 5 s. The Ref is taken while the body still
  // exists, because it turns false on removal whereas the raw pointer would dangle.
  RunFor(4.9f);
  EXPECT_TRUE(s->activeInHierarchy()) << "the body stays a while";
  eng::Ref<eng::SceneObject> body(s);
  RunFor(0.2f);
  EXPECT_FALSE(body);
}

TEST_F(OwnSoldierDamage, TheKillerLooksForANewTarget) {
  eng::SceneObject* killer = Spawn({0, 0, 0});
  eng::SceneObject* victim = Spawn({0, 0, 8});
  auto* legs = killer->GetComponent<TarvokAI::EnemyMovement>();
  legs->SetTarget(victim);
  ASSERT_EQ(legs->Movetarget.get(), victim);
  // The record names the killer as its attacker, which is how the death can be traced back to the
  // soldier that has to choose again.
  bulletinfo shot{100, killer->GetComponent<BaseEnemy>(), nullptr};
  Part(victim, "Spine/Torso")->SendMessage("Damage", eng::Arg::Record(shot));
  ASSERT_TRUE(victim->GetComponent<BaseEnemy>()->isEnemyDead);
  EXPECT_EQ(legs->Movetarget.get(), player) << "the player is the next lowest priority";
}
