// Level set-up and kill feedback around the mission manager: the level
// selector and start script, the kill feed's rows, the minimap follower and
// the trigger volumes (player only, once).
#include <gtest/gtest.h>

#include "core/direct_entry.h"
#include "game_support/mission_scene.h"
#include "mission/kill_gui_handler.h"
#include "mission/level_setup.h"
#include "mission/minimap.h"
#include "mission/trigger_volumes.h"
#include "platform/physics/box_collider.h"

namespace {

using gametest::MissionTest;

// Checks level set-up and kill feedback through activation flags, texts and positions. Some tests
// wire components onto hand-made objects after LoadMission, while the kill feed and minimap tests
// enter the real gameplay scene. Where a component reads its references on waking, its host is
// created inactive, filled in and then activated. Frame() and RunFor() come before checks on work
// done over time, and direct handler calls are checked at once.
TEST_F(MissionTest, LevelSelectorShowsOnlyTheChosenLevelAndItsKillsShowTheClearedObjects) {
  for (bool enableOnClear : {false, true}) {
    SCOPED_TRACE(enableOnClear ? "isEnableOnClear" : "shows on all kills");
    LoadMission(0, 0, 3);
    eng::SceneObject* host = world.CreateObject("Levels");
    // The host stays inactive while its lists are filled, because the selection is made on
    // activation and is checked below without running a frame.
    host->SetActive(false);
    auto* levels = host->AddComponent<LevelPlacemenetManager>();
    for (int i = 0; i < 5; ++i) {
      eng::SceneObject* l = world.CreateObject("Level" + std::to_string(i));
      l->SetActive(false);
      levels->levels.emplace_back(l);
      // The counts run from 10 to 14, so the chosen level 3 must report 13.
      levels->EnemiesInLevel.push_back(10 + i);
    }
    levels->isKillBAse = {0, 0, 0, 1, 0};
    host->SetActive(true);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(levels->levels[i]->activeSelf(), i == 3);
    EXPECT_EQ(levels->enemyInSelectedLevel, 13);

    eng::SceneObject* gate = world.CreateObject("Gate");
    gate->SetActive(false);
    auto* start = world.CreateObject("LevelStart")->AddComponent<LevelHandlerScript>();
    // The gate and the flag are set before the first Frame(), so the script has them when it
    // starts running.
    start->objToEnableOnAllKills = {gate};
    start->isEnableOnClear = enableOnClear;
    Frame();
    // Exactly the chosen level's 13 enemies. Setting the counter notifies nobody, so a frame has
    // to pass before the completion can be noticed.
    gm->totalKilledEnemies = 13;
    Frame();
    EXPECT_TRUE(levels->isCompleted);
    EXPECT_EQ(gate->activeSelf(), !enableOnClear);
    // The loop builds everything again for the second flag value; leaving the first manager and
    // holder alive would put two of each in the world.
    world.Destroy(host);
    world.Destroy(&holder->gameObject());
  }
}

TEST_F(MissionTest, EpisodeSceneBringsTheControllerSceneOnTopAndItsVehiclesLater) {
  LoadJson("Episode", R"({ "name": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100],
                            "components": [ { "type": "BoxCollider" } ] },
                          { "name": "Env", "active": false }, { "name": "Vehicles", "active": false },
                          { "name": "Spawner", "components": [
                              { "type": "EpisodeDataSpawner", "env": "Env", "Vehicles": "Vehicles" } ] })");
  // The environment is on before any further frame runs, while the HUD arrives during the wait
  // below.
  EXPECT_TRUE(Shown("Env"));
  RunFor(0.5f);
  ASSERT_NE(GP_UIManagerScript::instance.get(), nullptr) << "the HUD came with the Controller scene";
  EXPECT_EQ(GP_UIManagerScript::instance->gameObject().scene()->name, "Controller");
  EXPECT_EQ(world.activeScene().name, "Episode") << "added on top, not instead";
  EXPECT_FALSE(Shown("Vehicles"));
  // Together with the earlier wait this is 7.5 s, so the vehicles must appear somewhere between
  // 0.5 s and 7.5 s.
  RunFor(7.0f);
  EXPECT_TRUE(Shown("Vehicles"));
}

TEST_F(MissionTest, KillFeedTakesTheFirstFreeRowAndReusesTheOldestWhenAllAreUp) {
  ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
  Frame();
  auto* feed = world.FindObjectOfType<KillGuiHandler>();
  ASSERT_NE(feed, nullptr) << "the HUD carries the kill feed";
  // No frame runs between the four calls, so no row can time out and the fourth finds all three in
  // use. Row 0 was filled first, which makes it the oldest.
  EXPECT_EQ(feed->ShowKIllSlide("A", "W", 0), 0);
  EXPECT_EQ(feed->ShowKIllSlide("B", "X", 0), 1);
  EXPECT_EQ(feed->ShowKIllSlide("C", "Y", 0), 2);
  EXPECT_EQ(feed->ShowKIllSlide("D", "Z", 0), 0) << "the fourth overwrites row 0";
  // The first argument goes to killBy and the second to killPerson; both must have replaced the
  // "A" and "W" of the first call.
  EXPECT_EQ(feed->killBy[0]->text, "D");
  EXPECT_EQ(feed->killPerson[0]->text, "Z");
  RunFor(3.5f);
  for (const auto& row : feed->killHolder) EXPECT_FALSE(row->activeSelf()) << "rows hide themselves";
}

TEST_F(MissionTest, MiniMapFollowsThePlayerTopDownAndTurnsWithIt) {
  ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
  Frame();
  auto* map = world.FindObjectOfType<MiniMapScript>();
  ASSERT_NE(map, nullptr);
  eng::SceneObject* player = world.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  // Taken before the player moves, since the follower copies x and z but keeps its own height.
  const float height = map->transform().position().y;
  player->transform().SetPosition({12, 0, -7});
  Frame();
  EXPECT_NEAR(map->transform().position().x, 12, 1e-3);
  EXPECT_NEAR(map->transform().position().z, -7, 1e-3);
  EXPECT_NEAR(map->transform().position().y, height, 1e-3);
  // Forward has length 1, so a y of -1 leaves nothing for x and z.
  const eng::Vec3 down = map->transform().forward();
  EXPECT_NEAR(down.y, -1, 1e-3) << "looking straight down";
  // The player's own look keeps its yaw: the map takes whatever it is.
  EXPECT_NEAR(map->transform().eulerAngles().y, player->transform().eulerAngles().y, 0.1);
}

TEST_F(MissionTest, TriggerVolumesActOnlyForThePlayerAndOnceWhenAsked) {
  LoadMission(0, 0, 0);
  eng::SceneObject* door = world.CreateObject("Door");
  door->SetActive(false);
  eng::SceneObject* volume = world.CreateObject("Volume");
  auto* enable = volume->AddComponent<ObjectEnableOnTriggerScript>();
  enable->objectToEnable = {door};
  enable->isOnce = true;
  auto* popup = volume->AddComponent<TriggerPopUpOnTriggerScript>();
  popup->isOnce = true;
  popup->message = "Find the bomb";
  eng::SceneObject* other = world.CreateObject("Crate");
  eng::SceneObject* me = world.CreateObject("Me");
  // Both objects carry the same kind of collider; the tag is what separates the player from the
  // crate.
  me->SetTag("Player");
  auto* crate = other->AddComponent<eng::BoxCollider>();
  auto* body = me->AddComponent<eng::BoxCollider>();

  volume->SendMessage("OnTriggerEnter", eng::Arg());  // nothing by name either
  enable->OnTriggerEnter(*crate);
  popup->OnTriggerEnter(*crate);
  EXPECT_FALSE(door->activeSelf()) << "not the player";
  EXPECT_FALSE(Shown("HUD/Popup"));
  enable->OnTriggerEnter(*body);
  popup->OnTriggerEnter(*body);
  EXPECT_TRUE(door->activeSelf());
  EXPECT_EQ(TextOf("HUD/Popup/Text"), "Find the bomb");
  // Hidden again by hand, so that a second reaction of the volume would be visible.
  door->SetActive(false);
  enable->OnTriggerEnter(*body);
  EXPECT_FALSE(door->activeSelf()) << "a once-only volume acts on the first entry only";

  // A child that hides itself whenever it goes does not come back with its parent.
  eng::SceneObject* parent = world.CreateObject("Parent");
  eng::SceneObject* child = world.CreateObject("Child", parent);
  child->AddComponent<DisableObjOnDisableScript>();
  // Switching a parent off and on normally leaves the child's own flag set. Here the script clears
  // that flag as the child goes down with its parent, so activeSelf() stays false afterwards.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(child->activeSelf());
}

}  // namespace
