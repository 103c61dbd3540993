// Own soldiers in small levels: one walks the navigation mesh round a wall
// to the player, sees them and fires; an unarmed one fetches a weapon first;
// their bullets hurt what they hit and nothing of their shooter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/ai_manager.h"
#include "ai/alert.h"
#include "ai/base_enemy.h"
#include "ai/bullets_script.h"
#include "ai/enemy_movement.h"
#include "ai/gun_manager.h"
#include "ai/health_manager.h"
#include "game_support/game_fixture.h"
#include "platform/engine/world.h"
#include "platform/navigation/navigation_system.h"

namespace {

// Stands in for the player's damage entry: a plain amount.
class DamageProbe : public eng::Component {
  SORTIE_COMPONENT(DamageProbe, eng::Component)
 public:
  // The sum and the count are kept apart so a test can check the damage of a single bullet as well
  // as the number of hits.
  float taken = 0;
  int hits = 0;
  void Damage(float d) {
    taken += d;
    hits += 1;
  }
};
// Registration lets the level JSON create the probe by its type name and lets a "Damage" message
// reach the method.
SORTIE_REGISTER(DamageProbe, SORTIE_OP(Damage))

using TarvokAI::BaseEnemy;
using TarvokAI::GunManager;

// The box is 1 m thick and centred at -0.5, so its top lies at y = 0, and it reaches 40 m from the
// origin along x and z.
const char* kFloor = R"({ "name": "Floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [80, 1, 80] } ] })";
const char* kManager = R"({ "name": "AI", "components": [ { "type": "AI_Manager", "ShowLogs": false } ] })";
// A 2 m capsule centred 1 m up puts the player's feet on the floor at y = 0.
const char* kPlayer = R"({ "name": "Player", "tag": "Player", "layer": 8, "position": [0, 0, 12],
    "components": [ { "type": "CharacterController", "height": 2, "radius": 0.4, "center": [0, 1, 0] },
                    { "type": "DamageProbe" } ] })";

class OwnSoldierScene : public gametest::GameTest {
 protected:
  // Returns null once the object is gone, which the tests use to notice a removal.
  eng::SceneObject* Obj(const std::string& name) { return world.Find(name); }
};

}  // namespace

TEST_F(OwnSoldierScene, WalksRoundTheWallToThePlayerSeesThemAndFires) {
  // The wall spans x from -10 to 10 at z = 0, between the soldier at z = -20 and the player at z =
  // 12. The straight line is blocked, so the soldier has to leave it by more than 10 m to get
  // past.
  LoadJson("yard", std::string(kFloor) + "," + kManager + "," + kPlayer + "," +
                       R"({ "name": "Wall", "position": [0, 1.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 3, 1] } ] },
                          { "name": "Soldier", "template": "enemy_own_soldier", "position": [0, 0, -20] })");
  // Without a mesh the walk could not be judged, so the test stops here instead of failing later
  // on distances.
  ASSERT_TRUE(world.Sys<eng::NavigationSystem>().hasMesh());
  eng::SceneObject* soldier = Obj("Soldier");
  eng::SceneObject* player = Obj("Player");
  auto* brain = soldier->GetComponent<BaseEnemy>();
  auto* gun = soldier->GetComponent<GunManager>();
  auto* probe = player->GetComponent<DamageProbe>();

  float widest = 0;
  bool sawPlayer = false;
  double firstHit = -1;
  // Ends at the fifth hit, or after 1800 frames if the soldier never gets that far; the hit count
  // asserted below tells the two apart.
  for (int frame = 0; frame < 60 * 30 && probe->hits < 5; ++frame) {
    Frame();
    // The absolute value accepts a detour round either end of the wall.
    widest = std::max(widest, std::abs(soldier->transform().position().x));
    sawPlayer = sawPlayer || brain->isEnemyInsight;
    if (firstHit < 0 && probe->hits > 0) firstHit = world.time().time;
  }
  EXPECT_GT(widest, 10.0f) << "it went round the end of the wall";
  EXPECT_TRUE(sawPlayer);
  ASSERT_GE(probe->hits, 5) << "its bullets reach the player";
  // Each bullet must arrive as exactly 30, so five hits add up to 150.
  EXPECT_FLOAT_EQ(probe->taken, 30.0f * probe->hits);
  const float d = eng::Distance(soldier->transform().position(), player->transform().position());
  EXPECT_LE(d, brain->maxDistance + 0.5f) << "it stopped inside its band to fire";
  // For a band of 6 to 16 m the middle is 11 m, so the soldier may stand between 9.5 and 16.5 m
  // away. The slack allows for movement between deciding and stopping.
  EXPECT_GE(d, (brain->minDistance + brain->maxDistance) / 2 - 1.5f);
  EXPECT_LT(gun->bulletsLeft, gun->ClipSize);

  // It keeps firing through a reload: the clip refills from the animation's events.
  probe->hits = 0;
  RunFor(12);
  // The clip was already partly spent when counting restarted, so more hits than ClipSize can only
  // come after a refill.
  EXPECT_GT(probe->hits, gun->ClipSize) << "more shots than one clip holds";
  // A full clip with the reload flag still set would mean that the reload never finished.
  EXPECT_FALSE(gun->isReloading && gun->bulletsLeft == gun->ClipSize);
}

TEST_F(OwnSoldierScene, AnUnarmedSoldierFetchesAWeaponAndIsArmedHalfASecondLater) {
  // The weapon lies 6 m to the soldier's side, and the player is in the level too, so the choice
  // between fetching a gun and going for the player is a real one.
  LoadJson("yard", std::string(kFloor) + "," + kPlayer + "," +
                       R"({ "name": "Gun", "tag": "pickups", "position": [6, 0.5, -20],
                            "components": [ { "type": "SphereCollider", "radius": 0.5, "isTrigger": true },
                                            { "type": "pickablethings" } ] },)" +
                       kManager + "," + R"({ "name": "Soldier", "template": "enemy_own_unarmed", "position": [0, 0, -20] })");
  eng::SceneObject* soldier = Obj("Soldier");
  auto* gun = soldier->GetComponent<GunManager>();
  auto* legs = soldier->GetComponent<TarvokAI::EnemyMovement>();
  Frame();
  ASSERT_EQ(legs->Movetarget.get(), Obj("Gun")) << "sent to the free pickup";
  EXPECT_FALSE(gun->CanFire);
  EXPECT_FALSE(soldier->transform().Find("Spine/Gun")->activeSelf());

  // The frame cap keeps a soldier that never arrives from hanging the test; the assertion after
  // the loop then reports it.
  int frames = 0;
  while (Obj("Gun") && frames++ < 60 * 10) Frame();
  ASSERT_EQ(Obj("Gun"), nullptr) << "taken and removed";
  // HaveWeapon is set with the pickup itself, while CanFire waits for the arming delay. Both
  // stages are checked because they change at different times.
  EXPECT_TRUE(gun->HaveWeapon);
  EXPECT_TRUE(TarvokAI::AI_Manager::inst->Pickables.empty());
  RunFor(0.4f);
  EXPECT_FALSE(gun->CanFire) << "armed only 0.5 s after the pickup";
  // 0.4 s and then 0.2 s more bracket the 0.5 s delay from both sides.
  RunFor(0.2f);
  EXPECT_TRUE(gun->CanFire);
  EXPECT_TRUE(soldier->transform().Find("Spine/Gun")->activeSelf());
  EXPECT_TRUE(soldier->GetComponent<TarvokAI::Alert>()->isEnabled);
  // The new target is chosen during a frame, so one has to run before it can be read.
  Frame();
  EXPECT_EQ(legs->Movetarget.get(), Obj("Player")) << "armed, it goes for a target";
}

// A bullet hurts what it meets first, but never its own shooter, and a
// comrade in the way stops it unharmed.
TEST_F(OwnSoldierScene, BulletsHurtWhatTheyHitButNotTheirShooter) {
  // The soldiers use the unarmed template, so the only bullets are those the test creates. The
  // Victim is moved to group 2 to make it an enemy of the Shooter, while the Comrade keeps the
  // same group as the Shooter.
  LoadJson("range", std::string(kFloor) + "," + kManager + "," + kPlayer + "," +
                        R"({ "name": "Shooter", "template": "enemy_own_unarmed", "position": [0, 0, 6] },
                           { "name": "Victim", "template": "enemy_own_unarmed", "position": [0, 0, 9],
                             "components": [ { "type": "TargetID", "GroupID": 2 } ] },
                           { "name": "Comrade", "template": "enemy_own_unarmed", "position": [-5, 0, 9] },
                           { "name": "Wall", "position": [10, 1.5, 0], "components": [ { "type": "BoxCollider", "size": [1, 3, 6] } ] })");
  // Keep the two soldiers standing where they are.
  for (const char* n : {"Shooter", "Victim", "Comrade"}) Obj(n)->GetComponent<TarvokAI::EnemyMovement>()->InitializedAI = false;
  auto* shooter = Obj("Shooter")->GetComponent<BaseEnemy>();
  struct Case {
    const char* what;
    eng::Vec3 from, dir;
    float victimLoss, playerLoss;
  };
  // The first bullet starts at z = 5, passes the Shooter at z = 6 and meets the Victim at z = 9.
  // Its 30 damage costs a soldier twice that, hence 60, whereas the player's probe receives the
  // plain 30. The third flies along x into the wall.
  const Case cases[] = {
      {"through its shooter's body into the enemy behind", {0, 1.3f, 5}, {0, 0, 1}, 60, 0},
      {"the player takes the damage as a plain amount", {0, 1, 14}, {0, 0, -1}, 0, 30},
      {"the scenery takes nothing", {0, 1, 0}, {1, 0, 0}, 0, 0},
      {"a comrade in the way is not hurt", {-5, 1.3f, 5}, {0, 0, 1}, 0, 0},
  };
  auto* victim = Obj("Victim")->GetComponent<TarvokAI::HealthManager>();
  auto* probe = Obj("Player")->GetComponent<DamageProbe>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Losses carry over from case to case, so each one measures from the values just before its
    // own shot.
    const float victimBefore = victim->Health, playerBefore = probe->taken;
    eng::SceneObject* b = world.Instantiate(*world.Template("enemy_own_bullet"), c.from, eng::LookRotation(c.dir));
    // Set before any frame runs, so the bullet knows its shooter before it can touch anything.
    b->GetComponent<TarvokAI::BulletsScript>()->data.attacker = shooter;
    // Counted with the bullet already in the world. It is still there 0.1 s later, so the one
    // extra object is the hit effect.
    const std::size_t before = world.objectCount();
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(victimBefore - victim->Health, c.victimLoss);
    EXPECT_FLOAT_EQ(probe->taken - playerBefore, c.playerLoss);
    EXPECT_FLOAT_EQ(shooter->GetComponent<TarvokAI::HealthManager>()->Health, 200);
    EXPECT_FLOAT_EQ(Obj("Comrade")->GetComponent<TarvokAI::HealthManager>()->Health, 200);
    EXPECT_EQ(world.objectCount(), before + 1) << "one effect where it hit";
    // Taken before the run that removes the bullet, since b must not be used after that.
    eng::Ref<eng::SceneObject> bullet(b);
    RunFor(1.0f);
    EXPECT_FALSE(bullet) << "gone after hitting";
  }
  // A bullet that meets nothing removes itself at the end of its life.
  eng::Ref<eng::SceneObject> stray(world.Instantiate(*world.Template("enemy_own_bullet"), {0, 30, 0}, eng::Quat(1, 0, 0, 0)));
  // Fired 30 m up, the bullet has nothing to meet; 2.9 s and then 0.2 s more bracket its 3 s life.
  RunFor(2.9f);
  EXPECT_TRUE(stray);
  RunFor(0.2f);
  EXPECT_FALSE(stray);
}
