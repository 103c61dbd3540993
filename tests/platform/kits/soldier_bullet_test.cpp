// Bullets of tactical soldiers: they carry the shooter's id to whatever they
// hit (attribution before damage), pass through the shooter's own side, tell
// the game when they hit the player, stop at scenery and expire.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit_arena.h"
#include "platform/kits/soldier_bullet.h"
#include "platform/render/line_renderer.h"

using namespace eng;

namespace kittest {
namespace {

class Bullets : public Yard {
 protected:
  // Load goes first because Soldier needs the template it registers. With the three spread values
  // at zero a shot flies straight at its aim point, so the tests can rely on what it meets.
  void SetUp() override {
    Load(R"({"name": "Wall", "position": [0, 1.5, 30], "components": [{"type": "BoxCollider", "size": [10, 3, 0.5]}]})");
    shooter = Soldier(Vec3(0, 0, 0), 0, kEnemyTeam);
    shooter->shooterId = 42;
    shooter->SetEnabled(false);  // fired by hand
    SoldierGun* g = shooter->gun();
    g->baseSpread = g->spreadPerMetre = g->settleSpread = 0;
    world.Step(1 / 60.f);
  }
  // One shot at `point`, then frames for it to arrive.
  void ShootAt(Vec3 point) {
    // At the 90 m/s given in the last test, the half second run below is 45 m of flight, enough to
    // pass the wall at z 30.
    SoldierGun::Aim aim;
    aim.point = point;
    aim.heldFor = 10;
    shooter->gun()->FireOne(aim);
    Run(0.5f);
  }
  TacticalSoldier* shooter = nullptr;
};

TEST_F(Bullets, CarryTheShootersIdToTheVictimBeforeTheDamage) {
  TacticalSoldier* victim = Soldier(Vec3(0, 0, 12), 180, kPlayerTeam);
  // With its brain off the victim neither walks out of the line of fire nor joins in.
  victim->aiActive = false;
  auto* probe = victim->gameObject().AddComponent<HitProbe>();
  world.Step(1 / 60.f);
  // 1.15 is the height of the torso box's centre, a part with multiplier 1.
  ShootAt(Vec3(0, 1.15f, 12));
  // Gives the index of the first matching event, or the event count when there is none. That is
  // why both indices are first checked against n: a missing event would otherwise still compare as
  // a position.
  const auto at = [&](const std::string& e) {
    return std::find(probe->events.begin(), probe->events.end(), e) - probe->events.begin();
  };
  const auto n = static_cast<long>(probe->events.size());
  ASSERT_LT(at("id:42"), n);
  ASSERT_LT(at("damage:10"), n);
  EXPECT_LT(at("id:42"), at("damage:10")) << "attribution first";
  auto* h = victim->GetComponent<SoldierHealth>();
  EXPECT_EQ(h->hitBy, 42);
  EXPECT_FLOAT_EQ(h->health, 80) << "10 through the torso part and 10 on the root";
}

TEST_F(Bullets, PassThroughTheShootersSideAndStopAtTheFirstOther) {
  // The blocker stands halfway on the line to the target, so exactly one of the two should lose
  // health, and which one depends on the blocker's team alone.
  struct Case {
    int blockerTeam;
    bool blockerHit, targetHit;
  } cases[] = {{kEnemyTeam, false, true}, {kPlayerTeam, true, false}};
  for (const Case& c : cases) {
    TacticalSoldier* blocker = Soldier(Vec3(0, 0, 6), 180, c.blockerTeam);
    TacticalSoldier* target = Soldier(Vec3(0, 0, 12), 180, kPlayerTeam);
    blocker->aiActive = target->aiActive = false;
    world.Step(1 / 60.f);
    ShootAt(Vec3(0, 1.15f, 12));
    EXPECT_EQ(blocker->GetComponent<SoldierHealth>()->health < 100, c.blockerHit) << c.blockerTeam;
    EXPECT_EQ(target->GetComponent<SoldierHealth>()->health < 100, c.targetHit) << c.blockerTeam;
    // Both are removed at once because the next case puts its soldiers in the same places.
    world.DestroyImmediate(&blocker->gameObject());
    world.DestroyImmediate(&target->gameObject());
  }
}

TEST_F(Bullets, AHitOnThePlayerCallsTheHookThenDamagesIt) {
  HitProbe* player = Player(Vec3(0, 0, 10));
  SceneObject* hookedPlayer = nullptr;
  SceneObject* hookedShooter = nullptr;
  SoldierBullet::playerHitHook = [&](SceneObject& p, SceneObject* s) {
    hookedPlayer = &p;
    hookedShooter = s;
    EXPECT_TRUE(player->events.empty()) << "the hook comes first";
  };
  ShootAt(Vec3(0, 1, 10));
  EXPECT_EQ(hookedPlayer, &player->gameObject());
  EXPECT_EQ(hookedShooter, &shooter->gameObject());
  EXPECT_FLOAT_EQ(player->taken, 10);

  // The player's own side shoots through it.
  shooter->team = kPlayerTeam;
  // The probe's total keeps adding up, so a second hit would show as 20; staying at 10 means the
  // shot went through.
  ShootAt(Vec3(0, 1, 10));
  EXPECT_FLOAT_EQ(player->taken, 10);
}

TEST_F(Bullets, StopAtSceneryAndExpireWhenTheyHitNothing) {
  // The wall is centred at z 30 and 0.5 thick, so this soldier stands behind it, straight in the
  // line of fire.
  TacticalSoldier* behindWall = Soldier(Vec3(0, 0, 33), 180, kPlayerTeam);
  behindWall->aiActive = false;
  world.Step(1 / 60.f);
  ShootAt(Vec3(0, 1.15f, 33));
  EXPECT_FLOAT_EQ(behindWall->GetComponent<SoldierHealth>()->health, 100) << "the wall took it";

  // Into the open sky: gone after its life of range / speed.
  shooter->gun()->range = 45;
  SoldierGun::Aim aim;
  // Up and backwards, away from both the floor and the wall, so that only its lifetime can end the
  // bullet.
  aim.point = Vec3(0, 40, -40);
  aim.heldFor = 10;
  shooter->gun()->FireOne(aim);
  std::vector<SoldierBullet*> flying = world.FindObjectsOfType<SoldierBullet>();
  ASSERT_EQ(flying.size(), 1u);
  // The Ref turns false once the object is destroyed, so it can still be asked then, when the raw
  // pointer in flying may no longer be used.
  Ref<SceneObject> b(&flying[0]->gameObject());
  auto* line = flying[0]->GetComponent<LineRenderer>();
  world.Step(1 / 60.f);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_LE(glm::length(line->GetPosition(1) - line->GetPosition(0)), flying[0]->tracerLength + 1e-3f);
  // One frame at 90 m/s covers 1.5 m, so a streak over half a metre is due already after the first
  // step.
  EXPECT_GT(glm::length(line->GetPosition(1) - line->GetPosition(0)), 0.5f) << "a visible streak";
  // One step plus 0.4 s is about 0.42 s, short of the half second of life; another 0.2 s goes past
  // it.
  Run(0.4f);
  EXPECT_TRUE(b);
  Run(0.2f);
  EXPECT_FALSE(b) << "45 m at 90 m/s: half a second";
}

}  // namespace
}  // namespace kittest
