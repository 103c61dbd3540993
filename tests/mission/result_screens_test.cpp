// The result screens of a story mission: the reward formula and its payment,
// the progress rule for "Episode_" + e at its edges, the 3x video on top of
// the reward, the result-screen variant chosen by "CReward" + mission, the
// next-mission index, and coin sums that saturate instead of wrapping. Driven
// through the real screens' activation, the clip-event relay and the
// rewarded-video payout.
#include <gtest/gtest.h>

#include <climits>

#include "game_support/mission_scene.h"
#include "core/coin_counter.h"
#include "menu/on_rewarded_complete.h"
#include "mission/mission_complete_handler.h"
#include "mission/mission_failed_handler.h"
#include "mission/solo_mission_complete_animator_event_handler.h"
#include "mission/victory_solo_tag_handler.h"
#include "platform/storage/prefs.h"

namespace {

using eng::Prefs;

class ResultScreenTest : public gametest::MissionTest {
 protected:
  // A mission-complete screen like the HUD's, closed until Open().
  MissionCompleteHandlerScript* MakeCompleteScreen() {
    eng::SceneObject* o = world.CreateObject("Complete");
    o->SetActive(false);
    auto* s = o->AddComponent<MissionCompleteHandlerScript>();
    o->AddComponent<SoloMissionCompleteAnimatorEventHandler>();
    s->totalKillTM = MakeText("Kills", "0");
    s->headshotTM = MakeText("Headshots", "0");
    s->achievedCoinsTM = MakeText("Coins", "0");
    s->haveCoinTM = MakeText("Balance", "?");
    s->btnNext = world.CreateObject("LastMission");
    s->btnNext->SetActive(false);
    s->btnRewarded = world.CreateObject("Video");
    s->btnHolder = world.CreateObject("Buttons");
    s->btnHolder->SetActive(false);
    return s;
  }
  // Wins the mission with these counts and opens the screen.
  MissionCompleteHandlerScript* Win(int kills, int headshots) {
    gm->totalKilledEnemies = kills;
    gm->totalHeadshot = headshots;
    MissionCompleteHandlerScript* s = MakeCompleteScreen();
    s->gameObject().SetActive(true);
    return s;
  }
  // The screen's clip events, in the order its clip fires them.
  void PlayCountingEvents(eng::SceneObject& screen) {
    auto* relay = screen.GetComponent<SoloMissionCompleteAnimatorEventHandler>();
    relay->AddKillCounter();
    relay->AddHeadshotCounter();
    relay->AddRewardCounter();
    RunFor(2.0f);
  }
  // A rewarded video watched to the end, as the ad layer reports it.
  void VideoCompleted() {
    auto* payout = world.CreateObject("Payout")->AddComponent<OnRewardedComplete>();
    payout->GiveReward();
    RunFor(1.0f);
  }
};

TEST_F(ResultScreenTest, ProgressRuleAtItsEdges) {
  struct Case {
    int episode, mission, saved, after;
    bool lastMissionShown;
  } cases[] = {
      {1, 3, 3, 4, false},    // the newest unlocked mission: the next one opens
      {1, 3, 4, 4, false},    // an older mission again: pays, unlocks nothing
      {0, 49, 49, 50, true},  // the last mission: 50, and the episode's end is shown
      {0, 49, 50, 50, true},  // won again: never 51
      {0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << " mission " << c.mission << " saved " << c.saved);
    LoadMission(0, c.episode, c.mission);
    Prefs::SetInt("Episode_" + std::to_string(c.episode), c.saved);
    MissionCompleteHandlerScript* s = Win(2, 0);
    EXPECT_EQ(Prefs::GetInt("Episode_" + std::to_string(c.episode)), c.after);
    EXPECT_EQ(s->btnNext->activeSelf(), c.lastMissionShown);
    world.Destroy(&s->gameObject());
    holder->selectedMission = -1;  // the next case makes its own holder
    world.Destroy(&holder->gameObject());
  }
}

TEST_F(ResultScreenTest, RewardIsPaidByTheCountingClipAndTheVideoPaysThreeTimesMoreOnTop) {
  LoadMission(0, 0, 0);
  Prefs::SetInt("haveCoins", 1000);
  MissionCompleteHandlerScript* s = Win(5, 2);
  EXPECT_EQ(s->RewardedAmount, 3200);
  EXPECT_EQ(s->haveCoinTM->text, "1000");
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 1000) << "opening the screen pays nothing";

  PlayCountingEvents(s->gameObject());
  EXPECT_EQ(s->totalKillTM->text, "5");
  EXPECT_EQ(s->headshotTM->text, "2");
  EXPECT_EQ(s->achievedCoinsTM->text, "3200");
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 4200);
  EXPECT_TRUE(s->rewardCounted());

  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::DoubleCoin;
  VideoCompleted();
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 4200 + 9600);
  EXPECT_EQ(s->achievedCoinsTM->text, "12800");
  EXPECT_FALSE(s->btnRewarded->activeSelf()) << "the video is offered once";
  EXPECT_TRUE(s->btnHolder->activeSelf());
}

TEST_F(ResultScreenTest, NoKillsPayNothingAndTheVideoPaysNothingEither) {
  LoadMission(0, 0, 3);
  Prefs::SetInt("haveCoins", 700);
  MissionCompleteHandlerScript* s = Win(0, 0);
  s->AddReward();
  Frame();
  EXPECT_TRUE(s->rewardCounted()) << "a reward of 0 ends at once";
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::DoubleCoin;
  VideoCompleted();
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 700);
  EXPECT_EQ(s->achievedCoinsTM->text, "0");
}

TEST_F(ResultScreenTest, FailedScreenPaysThroughTheRelayAndItsVideoTripleGoesToIt) {
  LoadMission(0, 1, 4);
  Prefs::SetInt("Episode_1", 4);
  gm->totalKilledEnemies = 3;
  gm->totalHeadshot = 1;
  eng::SceneObject* screen = world.CreateObject("Failed");
  screen->SetActive(false);
  auto* failed = screen->AddComponent<MissionFailedHandlerScript>();
  screen->AddComponent<SoloMissionCompleteAnimatorEventHandler>()->AddRewardCounter();  // closed: no screen yet
  failed->totalKillTM = MakeText("Kills", "?");
  failed->headshotTM = MakeText("Headshots", "?");
  failed->achievedCoinsTM = MakeText("Coins", "0");
  screen->SetActive(true);
  EXPECT_EQ(failed->RewardedAmount, 1800);
  screen->GetComponent<SoloMissionCompleteAnimatorEventHandler>()->AddRewardCounter();
  RunFor(1.0f);
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 1800);
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::DoubleCoin;
  VideoCompleted();
  EXPECT_EQ(Prefs::GetInt("haveCoins"), 1800 * 4);
  EXPECT_EQ(failed->achievedCoinsTM->text, "7200");
  EXPECT_EQ(Prefs::GetInt("Episode_1"), 4) << "a failure unlocks nothing";
}

TEST_F(ResultScreenTest, ResultVariantFollowsTheUnclaimedRewardBoxOfMissions0268) {
  struct Case {
    int mission;
    int claimed;  // "CReward" + mission
    bool box;
  } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {2, 0, true}, {6, 0, true}, {8, 0, true},
               {8, 1, false}, {9, 0, false}};
  LoadMission(0, 0, 0);
  eng::SceneObject* boxScreen = world.CreateObject("WithBox");
  eng::SceneObject* plainScreen = world.CreateObject("Plain");
  eng::SceneObject* banner = world.CreateObject("Banner");
  banner->SetActive(false);
  auto* tag = banner->AddComponent<VictorySoloTagHandlerScript>();
  tag->missionCompleteScreen = boxScreen;
  tag->missionCompleteScreen1 = plainScreen;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << " claimed " << c.claimed);
    holder->selectedMission = c.mission;
    Prefs::SetInt("CReward" + std::to_string(c.mission), c.claimed);
    boxScreen->SetActive(false);
    plainScreen->SetActive(false);
    tag->TriggerMCScreen();
    EXPECT_EQ(boxScreen->activeSelf(), c.box);
    EXPECT_EQ(plainScreen->activeSelf(), !c.box);
  }
}

TEST_F(ResultScreenTest, VictoryBannerFreezesTheGameAndFadesTheHud) {
  LoadMission(0, 0, 0);
  auto* group = world.CreateObject("Counters")->AddComponent<eng::CanvasGroup>();
  eng::SceneObject* banner = world.CreateObject("Banner");
  banner->SetActive(false);
  banner->AddComponent<VictorySoloTagHandlerScript>()->canvases = {group};
  banner->SetActive(true);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_TRUE(hud->isGamePause);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(ResultScreenTest, NextMissionIndexAndTheNextButtonReloadTheScene) {
  EXPECT_EQ(GP_UIManagerScript::NextMission(0), 1);
  EXPECT_EQ(GP_UIManagerScript::NextMission(48), 49);
  EXPECT_EQ(GP_UIManagerScript::NextMission(49), 1) << "after the last mission, mission index 1 (not 0)";
  LoadMission(0, 0, 49);
  GameManagerScript* before = gm;
  hud->OnBtnNextLevelCkick();  // no loading overlay in this scene: at once
  Frame();
  EXPECT_EQ(holder->selectedMission, 1);
  EXPECT_NE(GameManagerScript::Instance.get(), before) << "the scene was loaded again";
}

TEST_F(ResultScreenTest, CoinSumsSaturateAtTheTopOfTheRange) {
  LoadMission(0, 0, 0);
  Prefs::SetInt("haveCoins", INT_MAX - 100);
  MissionCompleteHandlerScript* s = Win(5, 3);
  s->AddReward();
  RunFor(1.0f);
  EXPECT_EQ(Prefs::GetInt("haveCoins"), INT_MAX);
  EXPECT_EQ(core::MissionReward(INT_MAX, INT_MAX, 400, 600), INT_MAX);
}

}  // namespace
