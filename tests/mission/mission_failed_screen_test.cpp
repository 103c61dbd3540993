// The mission-failed screen: the attempt's kills and headshots and the coin
// reward worked out as on a win; nothing is unlocked.
#include <gtest/gtest.h>

#include "game_support/mission_scene.h"
#include "mission/mission_failed_handler.h"
#include "platform/storage/prefs.h"

namespace {

using gametest::MissionTest;

// Writes the counts of a lost attempt straight into the game manager, opens a hand-made failed
// screen and follows the coins. Activation works out the reward and fills the kill and headshot
// texts, so the counts and text references must be in place before it. Payment is a separate step,
// started by AddReward().
TEST_F(MissionTest, FailedScreenShowsTheAttemptAndPaysItsRewardOnlyWhenAsked) {
  LoadMission(0, 1, 4);
  eng::Prefs::SetInt("Episode_1", 4);
  eng::Prefs::SetInt("haveCoins", 100);
  gm->totalKilledEnemies = 3;
  gm->totalHeadshot = 1;
  eng::SceneObject* screen = world.CreateObject("Failed");
  screen->SetActive(false);
  eng::SceneObject* hide = world.CreateObject("HideMe");
  auto* failed = screen->AddComponent<MissionFailedHandlerScript>();
  failed->totalKillTM = MakeText("Kills", "?");
  failed->headshotTM = MakeText("Headshots", "?");
  failed->achievedCoinsTM = MakeText("Coins", "0");
  failed->objDisableOnStart = {hide};
  screen->SetActive(true);

  EXPECT_EQ(failed->RewardedAmount, 3 * 400 + 1 * 600);
  EXPECT_EQ(failed->totalKillTM->text, "3");
  EXPECT_EQ(failed->headshotTM->text, "1");
  EXPECT_FALSE(hide->activeSelf());
  EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), 100) << "opening the screen pays nothing";

  failed->AddReward();
  RunFor(1.0f);
  // 3 kills at 400 and 1 headshot at 600 make 1800, added to the 100 already saved.
  EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), 1900);
  EXPECT_EQ(eng::Prefs::GetInt("Episode_1"), 4) << "no progress on a failure";
}

}  // namespace
