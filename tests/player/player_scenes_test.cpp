// The player as the game's scenes carry it: the solo gameplay scene entered
// directly (placed on a spawn point, first-person view, a drawn gun that
// kills an enemy in front of it) and the "Controller" scene loaded over an
// episode scene.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/simple_soldier_health.h"
#include "core/direct_entry.h"
#include "mission/gp_ui_manager.h"
#include "platform/render/camera.h"
#include "player/camerarotate.h"
#include "player/player_fixture.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

namespace {

// Reuses the base fixture's pc and player, but takes them from the loaded scene instead of
// spawning one. cc() and pos() read those members, so FindPlayer has to run before either is used.
class PlayerScenesTest : public playertest::PlayerTest {
 protected:
  // Compares full paths from the root. The visit can't be stopped early, so the check on found
  // keeps the first match; the result is null when nothing matches.
  eng::SceneObject* Any(const std::string& path) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.Path() == path) found = &o;
    });
    return found;
  }
  // Fills the members instead of returning the player because ASSERT_EQ needs a function returning
  // void. Exactly one player must exist, which also rules out a second one brought in by another
  // scene.
  void FindPlayer() {
    auto all = world.FindObjectsOfType<playercontroller>();
    ASSERT_EQ(all.size(), 1u);
    pc = all[0];
    player = &pc->gameObject();
  }
};

TEST_F(PlayerScenesTest, SoloMissionPutsAnArmedPlayerOnASpawnPointWhoseGunKills) {
  ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
  RunFor(1.0f);
  FindPlayer();

  bool onSpawn = false;
  // Any of the spawn points will do, so the results are or-ed together. Height is left out of the
  // distance and checked separately below.
  for (eng::SceneObject* p : Any("Episode_1/PlayerSpawns")->transform().children())
    onSpawn |= Flat(pos() - p->transform().position()) < 0.05f;
  EXPECT_TRUE(onSpawn);
  EXPECT_TRUE(cc().isGrounded());
  EXPECT_NEAR(pos().y, 0, 0.1f);
  ASSERT_NE(eng::Camera::main(), nullptr);
  // The view must come from the player's own camera, and the HUD must point at this player's two
  // look scripts: the one on the body and the one on the camera.
  EXPECT_EQ(&eng::Camera::main()->gameObject(), pc->mycamera.get());
  EXPECT_EQ(GP_UIManagerScript::instance->rotCameraX.get(), player->GetComponent<playerrotate>());
  EXPECT_EQ(GP_UIManagerScript::instance->rotCameraY.get(), pc->mycamera->GetComponent<camerarotate>());

  auto* selector = player->GetComponent<weaponselector>();
  eng::SceneObject* gun = selector->WeaponObject(selector->heldWeaponID());
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->activeInHierarchy());
  int activeWeapons = 0;
  // Empty table entries are skipped. Exactly one active entry means that the other weapons are put
  // away.
  for (const auto& w : selector->Weapons) activeWeapons += w && w->activeSelf();
  EXPECT_EQ(activeWeapons, 1);
  EXPECT_EQ(selector->ammotext->text, std::to_string(selector->currentammo));
  EXPECT_TRUE(selector->AIM->activeInHierarchy()) << "the crosshair";

  // An enemy straight ahead, 8 units away, dies from the trigger held.
  const eng::Vec3 ahead = pc->mycamera->transform().forward();
  // The view direction is flattened and normalized again, so the enemy stands on the player's
  // level at exactly 8 units even if the camera is pitched.
  const eng::Vec3 at = pos() + glm::normalize(eng::Vec3(ahead.x, 0, ahead.z)) * 8.0f;
  eng::SceneObject* enemy = world.Instantiate(*world.Template("EnemySoldier"), at, eng::Quat(1, 0, 0, 0));
  auto* health = enemy->GetComponent<SimpleSoldierHealth>();
  // With zero sensitivity on both look scripts, look input can't turn the aim away while the
  // trigger is held.
  player->GetComponent<playerrotate>()->normalSens = 0;
  pc->mycamera->GetComponent<camerarotate>()->normalSens = 0;
  const int rounds = selector->currentammo;
  in().Press("Fire1");
  for (int i = 0; i < 600 && !health->isDead; ++i) Frame();
  in().Release("Fire1");
  EXPECT_TRUE(health->isDead);
  EXPECT_LT(selector->currentammo, rounds) << "killed by rounds fired";
}

TEST_F(PlayerScenesTest, DeathInTheSoloMissionEndsOnTheFailedScreenWithTheAttempt) {
  ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
  RunFor(0.5f);
  FindPlayer();
  GameManagerScript* manager = GameManagerScript::Instance;
  // Set by hand so that the failed screen has known and different numbers to show: 2 kills and 1
  // headshot.
  manager->totalKilledEnemies = 2;
  manager->totalHeadshot = 1;
  while (pc->hitpoints > 0) player->SendMessageUpwards("Damage", 150.0f);  // an enemy's burst
  // One second after death the player object is gone but the screen is still hidden. The further
  // 2.5 s below bring it up, so its delay must lie between 1 and 3.5 seconds.
  RunFor(1.0f);
  EXPECT_EQ(world.FindObjectsOfType<playercontroller>().size(), 0u);
  ASSERT_NE(eng::Camera::main(), nullptr) << "the fallen body has a view of its own";
  EXPECT_FALSE(Any("HUD/FailedScreen")->activeSelf());
  RunFor(2.5f);
  EXPECT_TRUE(Any("HUD/FailedScreen")->activeSelf());
  EXPECT_EQ(Any("HUD/FailedScreen/Panel/Kills/Value")->GetComponent<eng::Text>()->text, "2");
  EXPECT_EQ(Any("HUD/FailedScreen/Panel/Headshots/Value")->GetComponent<eng::Text>()->text, "1");
  EXPECT_TRUE(GP_UIManagerScript::instance->isGamePause);
}

TEST_F(PlayerScenesTest, ControllerSceneBringsThePlayerAndHudOverAnEpisodeScene) {
  LoadJson("EpisodeHost", R"({ "name": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100],
                               "components": [ { "type": "BoxCollider" } ] })");
  // Additive loading keeps the host scene, whose ground is what the player stands on; the player
  // itself must belong to the added scene.
  world.LoadScene("Controller", eng::LoadMode::Additive);
  RunFor(1.0f);
  FindPlayer();
  EXPECT_EQ(player->scene()->name, "Controller");
  EXPECT_TRUE(cc().isGrounded());
  EXPECT_NEAR(pos().y, 0, 0.1f);
  GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->rotCameraX.get(), player->GetComponent<playerrotate>());
  EXPECT_EQ(&eng::Camera::main()->gameObject(), pc->mycamera.get());
  in().SetAxis("Vertical", 1);
  const eng::Vec3 start = pos();
  RunFor(0.5f);
  // Half a second at walking speed 4 makes 2 units. The tolerance is wider here because the walk
  // starts from a standstill.
  EXPECT_NEAR(Flat(pos() - start), 2.0f, 0.3f);
}

}  // namespace
