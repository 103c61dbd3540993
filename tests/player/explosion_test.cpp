// The grenade's explosion (the real template): enemies within its radius
// die, each soldier is hurt once however many of its parts are in reach,
// nothing else is hurt, rigid bodies are pushed away, and the sound rule.
// The level's explosives (real templates): barrels and mines go off once,
// set each other off, and their kills count for the mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_manager.h"
#include "core/saved_keys.h"
#include "ai/health_manager.h"
#include "game_support/mission_scene.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/soldier_health.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "player/explosion.h"
#include "player/explosives.h"
#include "player/playercontroller.h"
#include "player/weapon_fixture.h"

namespace {

class ExplosionTest : public gametest::MissionTest {
 protected:
  void SetUp() override {
    LoadMission(0, 0, 0);
    world.CreateObject("AI")->AddComponent<TarvokAI::AI_Manager>();
    eng::SceneObject* ground = world.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->transform().SetLocalScale({100, 1, 100});
    ground->AddComponent<eng::BoxCollider>();
  }
  eng::ScriptedInput& in() { return world.Sys<eng::InputSystem>().scripted(); }
  eng::SceneObject* Spawn(const char* tmpl, eng::Vec3 at) {
    return world.Instantiate(*world.Template(tmpl), at, eng::Quat(1, 0, 0, 0));
  }
  explosionForce* Explode(eng::Vec3 at = {0, 0.05f, 0}) {
    eng::SceneObject* e = Spawn("grenade_explosion", at);
    Frame();
    return e->GetComponent<explosionForce>();
  }
  // More objects over the mission scene.
  void AddScene(const std::string& name, const std::string& objects) {
    world.scenes().AddSceneJson(name, "{ \"objects\": [" + objects + "] }");
    world.LoadScene(name, eng::LoadMode::Additive);
  }
  eng::SceneObject* Crate(eng::Vec3 at) {
    eng::SceneObject* c = world.CreateObject("Crate");
    c->transform().SetPosition(at);
    c->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    c->AddComponent<eng::BoxCollider>();
    c->AddComponent<eng::Rigidbody>()->mass = 2;
    return c;
  }
};

TEST_F(ExplosionTest, EnemiesInReachDieAndNothingElseIsHurt) {
  eng::SceneObject* ownNear = Spawn("enemy_own_soldier", {3, 0, 0});
  eng::SceneObject* tacticalNear = Spawn("enemy_tactical", {-2.5f, 0, 2});
  eng::SceneObject* ownFar = Spawn("enemy_own_soldier", {0, 0, -7});
  eng::SceneObject* companion = Spawn("enemy_tactical_companion", {0, 0, 3});
  auto* pc = Spawn("player", {-2, 0, -2})->GetComponent<playercontroller>();
  Frame();
  pc->regen = 0;
  const float companionHealth = companion->GetComponent<eng::SoldierHealth>()->health;
  const float farHealth = ownFar->GetComponent<TarvokAI::HealthManager>()->Health;
  const int kills = gm->totalKilledEnemies;

  Explode();
  RunFor(0.5f);
  EXPECT_LE(ownNear->GetComponent<TarvokAI::HealthManager>()->Health, 0) << "own soldier";
  EXPECT_LE(tacticalNear->GetComponent<eng::SoldierHealth>()->health, 0) << "tactical soldier";
  EXPECT_EQ(gm->totalKilledEnemies, kills + 2) << "both deaths reach the mission";
  EXPECT_FLOAT_EQ(ownFar->GetComponent<TarvokAI::HealthManager>()->Health, farHealth) << "out of reach";
  EXPECT_FLOAT_EQ(companion->GetComponent<eng::SoldierHealth>()->health, companionHealth) << "companion";
  EXPECT_FLOAT_EQ(pc->hitpoints, pc->maxhitpoints) << "player";
}

TEST_F(ExplosionTest, EachEnemyIsHurtOnceWhateverItsPartsInReach) {
  // A root with two colliders and a child part with one, all on the enemy
  // layer: one soldier, so one "Damage", sent from its part nearest the blast
  // (the root's); the arm's would have reached the root a second time.
  AddScene("Targets", R"(
    { "name": "Enemy", "layer": 14, "position": [2, 0.5, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "SphereCollider", "radius": 0.6 },
                      { "type": "RangeDamageRecorder" } ],
      "children": [ { "name": "Arm", "layer": 14, "position": [0, 1, 0],
                      "components": [ { "type": "BoxCollider" }, { "type": "RangeDamageRecorder" } ] } ] },
    { "name": "Companion", "layer": 24, "position": [-2, 0.5, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "RangeDamageRecorder" } ] },
    { "name": "Scenery", "position": [0, 0.5, 2],
      "components": [ { "type": "BoxCollider" }, { "type": "RangeDamageRecorder" } ] },
    { "name": "FarEnemy", "layer": 14, "position": [0, 0.5, -6],
      "components": [ { "type": "BoxCollider" }, { "type": "RangeDamageRecorder" } ] })");
  auto hits = [&](const char* path) { return world.Find(path)->GetComponent<RangeDamageRecorder>()->hits; };
  Explode();
  EXPECT_TRUE(hits("Enemy/Arm").empty());
  EXPECT_EQ(hits("Enemy"), std::vector<float>({150})) << "once, not once per part";
  EXPECT_TRUE(hits("Companion").empty());
  EXPECT_TRUE(hits("Scenery").empty());
  EXPECT_TRUE(hits("FarEnemy").empty());
}

TEST_F(ExplosionTest, BodiesInReachArePushedAwayAndUpAndTheExplosionGoesAfterItsTime) {
  eng::SceneObject* near = Crate({0, 0.3f, 2});
  eng::SceneObject* far = Crate({6, 0.3f, 0});
  RunFor(0.5f);  // settled
  explosionForce* e = Explode();
  Frame();
  const eng::Vec3 v = near->GetComponent<eng::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 0.5f) << "away from the centre";
  EXPECT_GT(v.y, 0.5f) << "lifted";
  EXPECT_NEAR(glm::length(far->GetComponent<eng::Rigidbody>()->velocity()), 0, 0.05f);
  eng::Ref<eng::SceneObject> blast = &e->gameObject();
  RunFor(e->waitTime - 0.2f);
  EXPECT_TRUE(blast);
  RunFor(0.3f);
  EXPECT_FALSE(blast);
}

// Entry k is drawn from 1 to count - 1 and then trades places with entry 0:
// a single sound can never be drawn.
TEST_F(ExplosionTest, TheSoundIsNeverEntryZero) {
  const std::vector<eng::AudioClip*> clips = {gametest::TestClip("boom_a"), gametest::TestClip("boom_b"),
                                              gametest::TestClip("boom_c")};
  for (std::size_t count = 0; count <= clips.size(); ++count) {
    SCOPED_TRACE(count);
    eng::SceneObject* o = world.CreateObject("Blast");
    auto* src = o->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    auto* e = o->AddComponent<explosionForce>();
    e->myaudio = src;
    e->explodeSounds.assign(clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(count));
    Frame();
    EXPECT_EQ(src->soundCount(), count >= 2 ? 1u : 0u);
    if (count >= 2) {
      EXPECT_NE(e->explodeSounds[0], clips[0]) << "the clip played moved to entry 0";
    }
    world.DestroyImmediate(o);
  }
}

// A barrel shot until it goes off: once, however many hits follow; its blast
// kills the soldier beside it (counted for the mission and, for the tactical
// kit's soldier, for the player), sets off the barrel and the mine in reach,
// and leaves the burning wreck.
TEST_F(ExplosionTest, ABarrelGoesOffOnceAndSetsOffTheExplosivesInReach) {
  eng::SceneObject* first = Spawn("explosive_barrel", {0, 0, 0});
  eng::SceneObject* second = Spawn("explosive_barrel", {3, 0, 0});
  const eng::Ref<eng::SceneObject> mine(Spawn("land_mine", {-3, 0, 0}));
  eng::SceneObject* farBarrel = Spawn("explosive_barrel", {0, 0, -12});
  eng::SceneObject* soldier = Spawn("enemy_tactical", {0, 0, 2.5f});
  Spawn("player", {0, 0, -8});
  RunFor(0.5f);
  const int kills = gm->totalKilledEnemies;
  const int playerKills = eng::Prefs::GetInt(keys::PlayerKills);
  auto* barrel = first->GetComponent<ExplosiveBarrel>();
  for (int shot = 0; shot < 4; ++shot) first->transform().Find("Body")->SendMessageUpwards("Damage", 25.0f);
  EXPECT_TRUE(barrel->exploded());
  EXPECT_EQ(world.FindObjectsOfType<explosionForce>().size(), 1u) << "two hits of 25 set it off, once";
  RunFor(0.5f);
  EXPECT_LE(soldier->GetComponent<eng::SoldierHealth>()->health, 0);
  EXPECT_EQ(gm->totalKilledEnemies, kills + 1);
  EXPECT_EQ(eng::Prefs::GetInt(keys::PlayerKills), playerKills + 1) << "the player's barrel, the player's kill";
  EXPECT_TRUE(second->GetComponent<ExplosiveBarrel>()->exploded()) << "the barrel in reach";
  EXPECT_FALSE(mine) << "the mine in reach";
  EXPECT_FALSE(farBarrel->GetComponent<ExplosiveBarrel>()->exploded());
  EXPECT_FALSE(first->transform().Find("Body")->activeSelf());
  EXPECT_TRUE(first->transform().Find("Wreck/Fire")->activeInHierarchy()) << "the wreck burns";
}

// A mine: stepped on, it hurts the player by 80 and goes; shot, it takes 25 a
// bullet and goes off on the second; a drone's explosive ignores feet.
TEST_F(ExplosionTest, AMineGoesOffUnderFootOrOnItsSecondBullet) {
  auto* pc = Spawn("player", {0, 0, -11})->GetComponent<playercontroller>();
  pc->regen = 0;
  // Out of the other's blast (radius 5), so only feet could set it off.
  const eng::Ref<eng::SceneObject> drones(Spawn("land_mine", {0, 0, -8.5f}));
  drones->GetComponent<LandMineHandler>()->isDroneFireSFX = true;
  const eng::Ref<eng::SceneObject> underfoot(Spawn("land_mine", {0, 0, -2}));
  const eng::Ref<eng::SceneObject> shotOnce(Spawn("land_mine", {20, 0, 20}));
  const eng::Ref<eng::SceneObject> shotTwice(Spawn("land_mine", {-20, 0, 20}));
  RunFor(0.3f);
  shotOnce->GetComponent<LandMineHandler>()->DoDamage(25);
  for (int b = 0; b < 2; ++b)
    if (shotTwice) shotTwice->GetComponent<LandMineHandler>()->DoDamage(25);
  EXPECT_TRUE(shotOnce) << "one bullet";
  EXPECT_FALSE(shotTwice) << "two bullets";
  in().SetAxis("Vertical", 1);
  while (underfoot && pc->transform().position().z < 1) {
    ASSERT_LT(world.time().time, 30.0) << "walked on";
    Frame();
  }
  in().SetAxis("Vertical", 0);
  Frame();
  EXPECT_TRUE(drones) << "a drone's explosive ignores feet";
  EXPECT_FALSE(underfoot) << "stepped on";
  EXPECT_FLOAT_EQ(pc->maxhitpoints - pc->hitpoints, LandMineHandler::kStepDamage);
}

}  // namespace
