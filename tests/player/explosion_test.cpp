// The grenade's explosion (the real template): enemies within its radius
// die, each object on the enemy layer is hurt once however many colliders
// it has in reach, nothing else is hurt, rigid bodies are pushed away, and
// the sound rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_manager.h"
#include "ai/health_manager.h"
#include "game_support/mission_scene.h"
#include "platform/kits/soldier_health.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "player/explosion.h"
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

TEST_F(ExplosionTest, EachEnemyObjectIsHurtOnceWhateverItsCollidersInReach) {
  // A root with two colliders and a child part with one, all on the enemy
  // layer; "Damage" sent upward from the part also reaches the root.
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
  EXPECT_EQ(hits("Enemy/Arm"), std::vector<float>({150}));
  EXPECT_EQ(hits("Enemy"), std::vector<float>({150, 150})) << "its own and the arm's, passed up";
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

}  // namespace
