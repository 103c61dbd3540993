// A tactical enemy's death as the player sees it in a story mission, with the
// soldiers' own templates: the minimap marks it until it dies, the supply
// crate with its smoke rises at its body, its gun leaves the hit layers, the
// level's last enemy sends up a signal smoke, and the boss's drone blows up
// when the boss falls. Driven through the player's shot message.
#include <gtest/gtest.h>

#include "ai/ai_wrapper_script.h"
#include "ai/crate_spawner.h"
#include "core/direct_entry.h"
#include "game_support/game_fixture.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/minimap.h"
#include "platform/engine/world.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"

namespace {

class SoldierAfterDeath : public gametest::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
    Frame();
    player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
  }
  // A soldier of `name` a few metres in front of the player.
  eng::SceneObject* Spawn(const char* name, float side) {
    const eng::Vec3 at = player->transform().position() + eng::Vec3(side, 0, 6);
    eng::SceneObject* s = world.Instantiate(*world.Template(name), at, eng::Quat(1, 0, 0, 0));
    s->SetActive(true);
    return s;
  }
  // The player's shot: attributed to the player's gun, then "Damage" upward from the torso.
  void Kill(eng::SceneObject* s) {
    const raycastfire* gun = world.FindObjectOfType<raycastfire>();
    ASSERT_NE(gun, nullptr);
    eng::SceneObject* torso = s->transform().Find("Model/HitTorso");
    ASSERT_NE(torso, nullptr);
    torso->SendMessageUpwards("RecordhitByEnemyID", gun->playerID);
    torso->SendMessageUpwards("Damage", 100000.0f);
  }
  void RunAlive(float seconds) {
    auto* pc = player->GetComponent<playercontroller>();
    for (float t = 0; t < seconds; t += 1 / 60.f) {
      if (pc) pc->hitpoints = pc->maxhitpoints;
      Frame();
    }
  }
  int MinimapMarks() const {
    const auto* markers = world.FindObjectOfType<MiniMapEnemyMarkers>();
    int shown = 0;
    for (const eng::SceneObject* m : markers->transform().children()) shown += m->activeSelf() ? 1 : 0;
    return shown;
  }

  eng::SceneObject* player = nullptr;
};

TEST_F(SoldierAfterDeath, MarkedOnTheMapUntilItDiesThenCrateAtTheBodyAndTheGunOffTheHitLayers) {
  eng::SceneObject* s = Spawn("enemy_tactical", 0);
  RunAlive(0.3f);
  auto* wrapper = s->GetComponent<AIWrapperScript>();
  ASSERT_TRUE(wrapper->mapMarker && wrapper->enemyWeapon);
  EXPECT_TRUE(wrapper->mapMarker->activeSelf());
  const int marked = MinimapMarks();
  ASSERT_GE(marked, 1);
  CrateSpawner* crate = CrateSpawner::instance.get();
  ASSERT_NE(crate, nullptr) << "the gameplay scene has its supply crate";
  EXPECT_FALSE(crate->CrateBox->activeSelf());

  Kill(s);
  RunAlive(0.3f);
  EXPECT_FALSE(wrapper->mapMarker->activeSelf());
  EXPECT_EQ(MinimapMarks(), marked - 1) << "off the map once dead";
  EXPECT_TRUE(crate->CrateBox->activeSelf());
  EXPECT_TRUE(crate->Smoke->activeSelf());
  const eng::Vec3 body = s->transform().position(), at = crate->transform().position();
  EXPECT_NEAR(at.x, body.x, 0.01f);
  EXPECT_NEAR(at.z, body.z, 0.01f);
  const eng::Ref<eng::SceneObject> gun = wrapper->enemyWeapon;  // the soldier itself may go with its body
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->layer(), 0);
  EXPECT_EQ(s->transform().Find("Model/HitTorso")->layer(), 0) << "the body leaves the enemy layer";
  RunAlive(4.4f);
  EXPECT_TRUE(gun);
  RunAlive(0.6f);
  EXPECT_FALSE(gun) << "the dropped gun is removed 5 s after the death";
}

TEST_F(SoldierAfterDeath, LastEnemySmokesAndTheBossTakesItsDroneWithIt) {
  EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get();
  GameManagerScript* gm = GameManagerScript::Instance.get();
  ASSERT_TRUE(episode && gm);
  struct Case {
    const char* name;
    bool last;
  } cases[] = {{"enemy_tactical", false}, {"enemy_tactical", true}, {"enemy_tactical_boss", false}};
  float side = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.last ? " (last)" : ""));
    eng::SceneObject* s = Spawn(c.name, side += 4);
    RunAlive(0.2f);
    auto* wrapper = s->GetComponent<AIWrapperScript>();
    ASSERT_EQ(wrapper->smokeHolder.size(), 2u);
    const bool boss = wrapper->isBoss;
    EXPECT_EQ(static_cast<bool>(wrapper->bossDrone), boss) << "the boss alone flies a drone";
    episode->enemiesInSelectedLevel = gm->totalKilledEnemies + (c.last ? 1 : 5);
    Kill(s);
    RunAlive(0.1f);
    int smokes = 0;
    for (const auto& smoke : wrapper->smokeHolder) smokes += smoke->activeSelf() ? 1 : 0;
    EXPECT_EQ(smokes, c.last ? 1 : 0);
    EXPECT_FALSE(wrapper->bossDrone) << "a boss's drone goes off with it";
  }
}

}  // namespace
