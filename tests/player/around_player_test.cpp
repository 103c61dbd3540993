// Around the player: the trigger below the map that puts a fallen player
// back on a spawn point, and swapping the on-foot player for the car.
#include <gtest/gtest.h>

#include "mission/episode_mode_handler.h"
#include "mission/gp_ui_manager.h"
#include "player/control_switcher.h"
#include "player/player_fixture.h"

namespace {

using playertest::PlayerTest;

// The trigger lies 40 units down so that the fall lasts long enough to cost hitpoints if the
// arrival on the spawn point were treated as a landing.
TEST_F(PlayerTest, FallingOutOfTheWorldPutsThePlayerBackOnASpawnPointUnhurt) {
  LoadArena(R"({ "name": "Episode", "components": [ { "type": "EpisodeModeHandler", "PSpawnHolder": "Episode/Spawns" } ],
                 "children": [ { "name": "Spawns", "children": [ { "name": "P0", "position": [5, 0, 5] },
                                                                 { "name": "P1", "position": [-5, 0, 5] } ] } ] },
               { "name": "Below", "position": [300, -40, 0], "scale": [60, 2, 60],
                 "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "PlayerResetPositionScript" } ] })");
  SpawnPlayer({300, 1, 0}, 0);  // past the edge of the floor: nothing but the trigger below
  gm->player = player;
  // With regeneration off, lost hitpoints cannot grow back before the final check and hide the
  // damage.
  pc->regen = 0;
  float maxAir = 0;
  for (int i = 0; i < 300; ++i) {
    Frame();
    // The peak is recorded during the fall, so the check does not depend on what airTime reads
    // once the player is grounded.
    maxAir = std::max(maxAir, pc->airTime);
    // The player starts in the air, so being grounded means the reset has happened. If it never
    // does, the loop gives up after 300 frames and the check below fails.
    if (cc().isGrounded()) break;
  }
  RunFor(0.5f);
  EXPECT_GT(maxAir, 2.0f) << "a fall long enough to hurt";
  EXPECT_TRUE(cc().isGrounded());
  const float toP0 = Flat(pos() - eng::Vec3(5, 0, 5)), toP1 = Flat(pos() - eng::Vec3(-5, 0, 5));
  // Either spawn point will do. They are 10 units apart, so being within 0.05 of the nearer one is
  // unambiguous.
  EXPECT_LT(std::min(toP0, toP1), 0.05f);
  EXPECT_NEAR(pos().y, 0, 0.1f);
  EXPECT_EQ(pc->hitpoints, 1000) << "the reset is not a landing";
}

// The crate starts 8 units above the trigger's centre and the player stands at the origin, away
// from it. A wrong reset would show either way: the crate would not end up far below, or the
// player would be moved to P0, about 7 units off.
TEST_F(PlayerTest, ResetTriggerIgnoresAnythingButThePlayer) {
  LoadArena(R"({ "name": "Episode", "components": [ { "type": "EpisodeModeHandler", "PSpawnHolder": "Episode/Spawns" } ],
                 "children": [ { "name": "Spawns", "children": [ { "name": "P0", "position": [5, 0, 5] } ] } ] },
               { "name": "Below", "position": [300, -20, 0], "scale": [60, 2, 60],
                 "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "PlayerResetPositionScript" } ] },
               { "name": "Crate", "position": [300, -12, 0],
                 "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ] })");
  SpawnPlayer({0, 0, 0});
  gm->player = player;
  RunFor(2.0f);
  EXPECT_LT(world.Find("Crate")->transform().position().y, -25.0f) << "the crate fell through the trigger";
  EXPECT_LT(Flat(pos()), 0.05f) << "the player was not moved";
}

// Shared scene for switching between walking and driving: a HUD, a partner, a car with its two
// driver figures, and a switcher wired to all of them. The Log text shows which of the switcher's
// two action lists ran last, "off" or "on", and stays empty until one has.
class CarSwitchTest : public PlayerTest {
 protected:
  void SetUp() override {
    LoadArena(R"({ "name": "HUD", "components": [ { "type": "GP_UIManagerScript", "controllerUI": ["HUD/Shooting"],
                                                    "CarSitButton": "HUD/CarSit" } ],
                   "children": [ { "name": "Shooting" }, { "name": "CarSit" } ] },
                 { "name": "Holder" },
                 { "name": "Partner", "position": [1, 0, 0] },
                 { "name": "Car", "position": [20, 0, 0],
                   "components": [ { "type": "CarScriptThings", "PlayerExitPoint": "Car/PlayerExitPoint",
                                     "CharacterCar": "Car/CharacterCar", "CharacterPCar": "Car/CharacterPCar" } ],
                   "children": [
                     { "name": "CharacterCar", "active": false }, { "name": "CharacterPCar", "active": false },
                     { "name": "PlayerExitPoint", "position": [-3, 0, 0], "rotation": [0, 90, 0] } ] },
                 { "name": "CarHud", "active": false },
                 { "name": "Log", "components": [ { "type": "Text", "text": "" } ] },
                 { "name": "Switcher", "components": [ { "type": "ControlSwitcher", "CarControllerThings": ["CarHud"],
                     "PlayerHolder": "Holder", "PartnerObj": "Partner",
                     "ShootingControllerOffThings": [ { "target": "Log", "op": "SetText", "arg": "off" } ],
                     "ShootingControllerOnThings": [ { "target": "Log", "op": "SetText", "arg": "on" } ] } ] })");
    SpawnPlayer();
    gm->player = player;
    // Puts the player under Holder first, so the tests can see it move to the car and come back.
    player->transform().SetParent(world.Find("Holder"));
    sw = ControlSwitcher::instance.get();
  }
  // Counts an object as active if world.Find returns it, so a path that does not exist also reads
  // as inactive. Check the spelling when adding an EXPECT_FALSE.
  bool Active(const char* path) { return world.Find(path) != nullptr; }
  std::string Log() { return world.Find("Log")->GetComponent<eng::Text>()->text; }
  ControlSwitcher* sw = nullptr;
};

TEST_F(CarSwitchTest, GettingInHidesTheShooterAndShowsTheDriver) {
  // Stops here if the scene gave no switcher, since the next line dereferences it.
  ASSERT_NE(sw, nullptr);
  sw->TurnCarControllerOn(true);
  Frame();
  EXPECT_TRUE(sw->isCarControllerOn);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(Active("Partner"));
  EXPECT_FALSE(Active("HUD/Shooting"));
  EXPECT_TRUE(Active("CarHud"));
  EXPECT_TRUE(Active("Car/CharacterCar"));
  EXPECT_TRUE(Active("Car/CharacterPCar"));
  // The hidden player rides along as a child of the car. It is reached through the fixture's
  // pointer, not looked up by path.
  EXPECT_EQ(player->transform().parent(), world.Find("Car"));
  EXPECT_EQ(Log(), "off");
}

TEST_F(CarSwitchTest, GettingOutPutsThePlayerAndPartnerAtTheExitPoint) {
  sw->OutFromCar();  // not driving: nothing happens
  // The log is still empty, so the early call ran neither action list.
  EXPECT_EQ(Log(), "");
  sw->TurnCarControllerOn(true);
  Frame();
  sw->OutFromCar();
  RunFor(0.5f);
  EXPECT_FALSE(sw->isCarControllerOn);
  EXPECT_TRUE(player->activeInHierarchy());
  EXPECT_EQ(player->transform().parent(), world.Find("Holder"));
  // The car is at x=20 and its exit point is at -3 relative to it, which gives x=17. The partner
  // is expected at the same point.
  EXPECT_LT(Flat(pos() - eng::Vec3(17, 0, 0)), 0.05f);
  EXPECT_LT(Flat(world.Find("Partner")->transform().position() - eng::Vec3(17, 0, 0)), 0.05f);
  EXPECT_TRUE(Active("HUD/Shooting"));
  // The sit button starts out active in the scene, so getting out has to leave it hidden even
  // though the shooting controls return.
  EXPECT_FALSE(Active("HUD/CarSit"));
  EXPECT_FALSE(Active("CarHud"));
  EXPECT_FALSE(Active("Car/CharacterCar"));
  EXPECT_EQ(Log(), "on");
}

}  // namespace
