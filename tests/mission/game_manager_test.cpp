// The mission manager: what it switches on, the kill target, slow-motion
// arming, victory, multi-kills, headshots and the reward item.
#include <gtest/gtest.h>

#include <set>

#include "game_support/mission_scene.h"
#include "mission/floating_damage_popup.h"
#include "platform/render/camera.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"

namespace {

using gametest::MissionTest;

// Loads missions into a test scene, calls the mission manager, HUD and slow-motion manager
// directly, and reads the outcome from HUD objects, saved keys and the clock. LoadMission takes
// the mode, the 0-based episode and mission, and an enemy budget; Kill reports one death, and
// enough of them lead to slow motion and then victory. RunFor counts real time while several waits
// count game time, so the order of slow motion and waiting matters. RewardTest repeats the claim
// of a mission reward for each item, with weapons both new and already owned.
TEST_F(MissionTest, StoryMissionSwitchesOnItsEpisodeAndShowsItsCounters) {
  struct Case {
    int episode, mission, budget;
    const char* counter;
    const char* kills;
  };
  for (const Case& c : {Case{0, 0, 7, "1-1", "0/9"}, Case{1, 12, 3, "2-13", "0/5"}, Case{1, 49, 0, "2-50", "0/2"}}) {
    SCOPED_TRACE(c.counter);
    LoadMission(0, c.episode, c.mission, c.budget);
    EXPECT_EQ(TextOf("HUD/Counters/Mission"), c.counter);
    EXPECT_EQ(TextOf("HUD/Counters/Kills"), c.kills);
    EXPECT_EQ(gm->totalInLevelEnemy, c.budget + 2);
    EXPECT_EQ(Shown("Episode_0"), c.episode == 0);
    EXPECT_EQ(Shown("Episode_1"), c.episode == 1);
    EXPECT_TRUE(Shown("Plane"));
    EXPECT_TRUE(Shown("StoryUI"));
    EXPECT_FALSE(Shown("TDMManager"));
    EXPECT_FALSE(Shown("Battleground_0"));
    ASSERT_NE(episodeHandler, nullptr);
    EXPECT_EQ(&episodeHandler->gameObject(), Obj("Episode_" + std::to_string(c.episode)));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    world.Destroy(&holder->gameObject());
    world.Step(0);
  }
}

TEST_F(MissionTest, TeamDeathmatchSwitchesOnTheBattlegroundAndLeavesStoryCountersAlone) {
  LoadMission(1, 0, 0);
  EXPECT_TRUE(Shown("TDMManager"));
  EXPECT_TRUE(Shown("Battleground_0"));
  EXPECT_FALSE(Shown("Plane"));
  EXPECT_FALSE(Shown("Episode_0"));
  Kill();
  // The placeholder text is still there, which shows that the kill never wrote to the story
  // counter.
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "?");
  gm->TriggerHeadshot();
  EXPECT_EQ(gm->totalHeadshot, 0);
  EXPECT_FALSE(Shown("HUD/Headshot"));
}

TEST_F(MissionTest, MissingPlacementIsReportedNotFollowed) {
  std::string log;
  // The capture points at a local string, so it must be switched off before that string goes out
  // of scope; it is cleared as soon as the load is done.
  eng::log::SetCapture(&log);
  LoadMission(0, 4, 0);
  eng::log::SetCapture(nullptr);
  EXPECT_NE(log.find("no placement for episode 4"), std::string::npos);
  // The counter is filled from the chosen indices even though the scene has no placement for that
  // episode.
  EXPECT_EQ(TextOf("HUD/Counters/Mission"), "5-1");
  EXPECT_EQ(gm->totalInLevelEnemy, 2) << "no episode handler: only the fixed extra enemies";
}

TEST_F(MissionTest, LastEnemyArmsSlowMotionAndTheTargetDeclaresVictoryOnce) {
  LoadMission(0, 0, 0, 7);
  // The target is 7 + 2 = 9, so seven kills leave two enemies, one too many to arm slow motion.
  // The 1.5 s that follow are longer than the 1 s arming delay.
  for (int i = 0; i < 7; ++i) Kill();
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "7/9");
  RunFor(1.5f);
  EXPECT_FALSE(gm->slomoOn) << "two enemies left";

  Kill();  // one left
  EXPECT_FALSE(gm->slomoOn);
  // 0.9 s and then 0.2 s enclose the delay of 1 s from both sides.
  RunFor(0.9f);
  EXPECT_FALSE(gm->_LastBullet) << "armed 1 s of game time later";
  RunFor(0.2f);
  EXPECT_TRUE(gm->_LastBullet);
  EXPECT_TRUE(gm->slomoOn);

  Kill();  // the target
  auto* kills = Obj("HUD/Counters/Kills")->GetComponent<eng::Text>();
  EXPECT_EQ(kills->text, "9/9");
  EXPECT_EQ(kills->color, eng::Color::Green());
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.05f);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
  EXPECT_TRUE(gm->victoryDeclared());
  EXPECT_FALSE(Shown("HUD/Victory"));
  // The banner follows 2.5 s of game time later, slow motion easing back meanwhile.
  const double victoryAt = world.time().time;
  // Stays negative if the banner never comes, which the assertion after the loop reports.
  double shownAt = -1;
  // The frame limit turns a missing banner into a failure instead of an endless loop. Speed rises
  // by about 0.5 per real second, so easing from 0.05 to 1 takes 1.9 s and covers about 1 s of
  // game time; the banner is due after roughly 3.4 real seconds.
  for (int i = 0; i < 60 * 10 && shownAt < 0; ++i) {
    Frame();
    if (Shown("HUD/Victory")) shownAt = world.time().time;
  }
  ASSERT_GE(shownAt, 0) << "the victory banner came up";
  EXPECT_NEAR(shownAt - victoryAt, 2.5, 0.02);
  EXPECT_EQ(world.time().timeScale, 1.0f) << "slow motion has eased back";

  // Hidden by hand, so that a second declaration would show up as the banner coming back. Both
  // ways to victory are then tried again: another kill and a direct call.
  Obj("HUD/Victory")->SetActive(false);
  Kill();  // an extra enemy
  gm->ShowVictory();
  RunFor(5);
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "10/9");
  EXPECT_FALSE(Shown("HUD/Victory")) << "victory is declared once";
}

TEST_F(MissionTest, VictoryBannerWaitsTwoAndAHalfGameSeconds) {
  // With no budget the target is just the two fixed enemies. Both die in the same moment, without
  // the 1 s arming delay, and slow motion must start all the same.
  LoadMission(0, 0, 0, 0);
  SlomoTimeManagerScript::isTime = false;  // keep the slow motion: the wait stretches with it
  Kill();
  Kill();
  ASSERT_FLOAT_EQ(world.time().timeScale, 0.05f);
  // At a speed of 0.05 the 2.5 game seconds take 50 real ones, well under the 120 s at which the
  // loop below gives up.
  const double start = world.time().time;
  while (!Shown("HUD/Victory") && world.time().unscaledTime < 120) Frame();
  EXPECT_NEAR(world.time().time - start, 2.5, 0.01);
}

TEST_F(MissionTest, BossVictoryCountsAsTheMissionsOneVictory) {
  LoadMission(0, 0, 0, 1);
  // Victory is declared here without a kill. The three kills further down then reach the target of
  // 1 + 2 and must not bring the banner back.
  gm->ShowVictory();
  RunFor(5);
  EXPECT_TRUE(Shown("HUD/Victory"));
  Obj("HUD/Victory")->SetActive(false);
  Kill();
  Kill();
  Kill();
  RunFor(3);
  EXPECT_FALSE(Shown("HUD/Victory"));
}

// Waves draw any soldier template but the boss's: a boss in a random wave
// would end the mission at its death with most of the kills still to come.
TEST_F(MissionTest, RandomEnemiesAreNeverTheBoss) {
  LoadMission(0, 0, 0, 1);
  gm->Enemies.clear();
  // The order of this list matters: the check below finds the boss by its index kBossTemplate, not
  // by its name.
  for (const char* kind : {"Pistol", "Shotgun", "Assault", "Boss", "Rifle"}) gm->Enemies.emplace_back(world.CreateObject(kind));
  std::set<eng::SceneObject*> drawn;
  const int before = gm->spawnedEnemies;
  for (int i = 0; i < 200; ++i) drawn.insert(gm->GetRandomEnemy());
  // Each draw counts as a spawned enemy, even though nothing is placed in the world here.
  EXPECT_EQ(gm->spawnedEnemies, before + 200);
  EXPECT_FALSE(drawn.count(gm->Enemies[GameManagerScript::kBossTemplate].get()));
  // The other four templates must each have been drawn at least once, so leaving out the boss does
  // not shut out a neighbour as well.
  EXPECT_EQ(drawn.size(), gm->Enemies.size() - 1);
}

TEST_F(MissionTest, MultiKillTextsFollowTheWindow) {
  LoadMission(0, 0, 0);
  auto* text = Obj("HUD/Multi")->GetComponent<eng::Text>();
  struct Step {
    const char* text;
    bool shown;
    // The value of killCount_ after this kill; 0 means that the window has closed.
    int windowAfter;
  };
  // Four kills in one window: nothing, "Double Kill", "Tripple Kill", then a reset.
  const std::vector<Step> steps = {{"", false, 1}, {"Double Kill", true, 2}, {"Tripple Kill", true, 3}, {"Tripple Kill", true, 0}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // The fourth kill sets the count back to 0 but leaves the text of the third on screen, so the
    // count and the text have to be checked separately.
    gm->SetDoubleKillCount();
    EXPECT_EQ(text->text, steps[i].text);
    EXPECT_EQ(Shown("HUD/Multi"), steps[i].shown);
    EXPECT_EQ(gm->killCount_, steps[i].windowAfter);
  }
  gm->SetDoubleKillCount();
  gm->SetDoubleKillCount();
  EXPECT_EQ(gm->killCount_, 2);
  // The count depends on the text object being active: anything that hides the text also makes the
  // next kill the first of a new window.
  Obj("HUD/Multi")->SetActive(false);  // the text's animation ended
  EXPECT_EQ(gm->killCount_, 0) << "hiding the text closes the window";
  gm->SetDoubleKillCount();
  EXPECT_EQ(text->text, "");
}

TEST_F(MissionTest, FirstKillOfAWindowShowsTheOtherBannersByChance) {
  LoadMission(0, 0, 0);
  int normal = 0, critical = 0;
  constexpr int kTries = 3000;
  for (int i = 0; i < kTries; ++i) {
    // Makes every try the first kill of a window, as later kills show a multi-kill text instead.
    gm->killCount_ = 0;
    gm->SetDoubleKillCount();
    normal += Shown("HUD/NormalKill");
    critical += Shown("HUD/CriticalKill");
    // A banner left up would be counted again in the next try.
    Obj("HUD/NormalKill")->SetActive(false);
    Obj("HUD/CriticalKill")->SetActive(false);
  }
  // The critical banner has its own chance of one in three, but only in the two thirds of tries
  // without the normal one: 2/3 * 1/3 = 2/9. Over 3000 tries the tolerance of 0.03 is more than
  // three standard deviations.
  EXPECT_NEAR(normal / double(kTries), 1.0 / 3, 0.03);
  EXPECT_NEAR(critical / double(kTries), 2.0 / 9, 0.03) << "only when the normal banner did not come up";
}

TEST_F(MissionTest, HeadshotsCountOnlyWhileTheBannerIsDown) {
  LoadMission(0, 0, 0);
  gm->TriggerHeadshot();
  EXPECT_EQ(gm->totalHeadshot, 1);
  EXPECT_TRUE(Shown("HUD/Headshot"));
  // The banner is still up, so these two calls change nothing; hiding it below lets the next
  // headshot count.
  gm->TriggerHeadshot();
  gm->TriggerHeadshot();
  EXPECT_EQ(gm->totalHeadshot, 1);
  Obj("HUD/Headshot")->SetActive(false);
  gm->TriggerHeadshot();
  EXPECT_EQ(gm->totalHeadshot, 2);
}

TEST_F(MissionTest, KillCoinsCountUpOnTheHudOnlyEvenWhilePaused) {
  LoadMission(0, 0, 0, 7);
  store.SetInt("haveCoins", 0);
  Kill();
  Kill();
  // Pauses before any time has run, so the whole count-up happens during the pause and has to use
  // real time. Two kills bring 1000, or 500 each.
  hud->ToSetTimeScle(false);
  RunFor(0.6f);
  EXPECT_EQ(TextOf("HUD/Cash"), "1000");
  EXPECT_EQ(store.GetInt("haveCoins"), 0) << "the result screen pays the balance";
}

TEST_F(MissionTest, PauseScreenAndResume) {
  LoadMission(0, 0, 0);
  auto* counters = Obj("HUD/Counters")->GetComponent<eng::CanvasGroup>();
  // Screen 0 is the pause screen and 1 the mission-complete screen. The counters fade at once, but
  // the screen itself is checked a frame later.
  hud->TriggerScreenWithoutDelay(0);
  EXPECT_FLOAT_EQ(counters->alpha, 0);
  Frame();
  EXPECT_TRUE(Shown("HUD/Pause"));
  // A paused game runs at a tiny speed, not at 0, so code that compares timeScale with 0 will not
  // notice this pause.
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.00001f);
  EXPECT_TRUE(hud->isGamePause);
  EXPECT_FALSE(Shown("HUD/Controls"));
  hud->BtnOnResumeClick();
  EXPECT_FALSE(Shown("HUD/Pause"));
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(hud->isGamePause);
  EXPECT_FLOAT_EQ(counters->alpha, 1);
  EXPECT_TRUE(Shown("HUD/Controls"));

  Obj("HUD/Failed")->SetActive(true);
  // Due after 0.5 s, so the 1 s run below gives it time to open if the failed screen did not hold
  // it back.
  hud->TriggerScreen(1, 0.5f);
  hud->TriggerScreenWithoutDelay(0);
  RunFor(1);
  EXPECT_FALSE(Shown("HUD/Complete")) << "nothing opens over the mission-failed screen";
  EXPECT_FALSE(Shown("HUD/Pause"));
}

TEST_F(MissionTest, PopUpShowsItsMessageForItsTime) {
  LoadMission(0, 0, 0);
  hud->popupStayTime = 1;
  hud->TriggerPopUpMessage("Not enough coins");
  EXPECT_TRUE(Shown("HUD/Popup"));
  EXPECT_EQ(TextOf("HUD/Popup/Text"), "Not enough coins");
  RunFor(0.5f);
  // The first message would end at 1 s. The second restarts the time at 0.5 s, so the pop-up must
  // still be up at 1.2 s and gone by 1.6 s.
  hud->TriggerPopUpMessage("No network");
  RunFor(0.7f);
  EXPECT_TRUE(Shown("HUD/Popup")) << "a new message gets its whole time";
  RunFor(0.4f);
  EXPECT_FALSE(Shown("HUD/Popup"));
}

TEST_F(MissionTest, SlowMotionHoldsWhilePausedAndEasesBackOtherwise) {
  LoadMission(0, 0, 0);
  auto* slomo = SlomoTimeManagerScript::Instance.get();
  slomo->DoSlowMotion();
  hud->isGamePause = true;
  // A whole second passes, yet the speed stays at 0.05 because the pause flag stops the easing.
  RunFor(1);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.05f);
  hud->isGamePause = false;
  RunFor(1.0f);
  // The speed rises by 0.5 per real second: 0.05 + 0.5 = 0.55 after one second. Reaching 1 takes
  // 0.95 / 0.5 = 1.9 s, just inside the 1.92 s run in total.
  EXPECT_NEAR(world.time().timeScale, 0.55f, 0.02f);
  RunFor(0.92f);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  // A full stop is not eased back, although the game is not marked as paused; the speed stays 0
  // until StartTime sets it to 1 in one step.
  slomo->StopTime();
  RunFor(1);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  slomo->StartTime();
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(MissionTest, FloatingDamageNumbersAreCosmeticRollsForHitKinds) {
  LoadMission(0, 0, 0);
  eng::SceneObject* camObj = world.CreateObject("View");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<eng::Camera>();
  eng::SceneObject* target = world.CreateObject("Target");
  target->transform().SetPosition({0, 0, 10});
  gm->parentPopupTransform = Obj("HUD");
  struct Case {
    int id;
    bool shown;
    bool critical;
  };
  // Hit kind 0 is an ordinary number and 1 a critical one; the other two kinds must create nothing
  // and return 0.
  for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{-1, false, false}}) {
    SCOPED_TRACE(c.id);
    // Numbers from earlier cases may still be on screen, so the check compares with the count
    // before the call.
    const auto before = world.FindObjectsOfType<FloatingDamagePopup>().size();
    const int n = gm->TriggerFloatingDamage(target, c.id);
    const auto popups = world.FindObjectsOfType<FloatingDamagePopup>();
    ASSERT_EQ(popups.size(), before + (c.shown ? 1 : 0));
    if (!c.shown) {
      EXPECT_EQ(n, 0);
      continue;
    }
    // The call receives no damage value: the number shown is rolled from 13 to 20 and says nothing
    // about the health taken.
    EXPECT_GE(n, 13);
    EXPECT_LE(n, 20);
    // Relies on the newest popup being listed last.
    auto* text = popups.back()->GetComponent<eng::Text>();
    EXPECT_EQ(text->text, std::to_string(n));
    EXPECT_EQ(text->color.r == 1 && text->color.g < 0.5f, c.critical);
  }
  RunFor(1);
  EXPECT_TRUE(world.FindObjectsOfType<FloatingDamagePopup>().empty()) << "numbers fade and go";
}

TEST_F(MissionTest, CrosshairOverAnEnemySlowsTheYawUnlessTheKnifeIsHeld) {
  LoadMission(0, 0, 0);
  auto* look = world.CreateObject("Look")->AddComponent<playerrotate>();
  auto* inv = world.CreateObject("Inventory")->AddComponent<weaponselector>();
  auto* cross = world.CreateObject("CrossImage")->AddComponent<eng::Image>();
  hud->rotCameraX = look;
  hud->crossHairImages = {cross};
  hud->defaultSensitivity = 3.5f;
  struct Case {
    int held;
    float sensOnEnemy;
  };
  // With a weapon other than the knife in hand, aiming at an enemy lowers the sensitivity from 3.5
  // to 0.5; with the knife it stays at 3.5.
  for (const Case& c : {Case{5, 0.5f}, Case{weaponselector::kKnifeID, 3.5f}}) {
    inv->isOnce = true;
    inv->equipWeapon = c.held;
    hud->inventoryHandler = inv;
    look->normalSens = 3.5f;
    hud->SetCrossHairOnEnemy(true);
    EXPECT_EQ(cross->color, eng::Color::Red());
    EXPECT_FLOAT_EQ(look->normalSens, c.sensOnEnemy) << "held " << c.held;
    hud->SetCrossHairOnEnemy(false);
    EXPECT_EQ(cross->color, eng::Color::Green());
    // Leaving the enemy brings back the default sensitivity, so a value that stayed at 0.5 would
    // show up here.
    EXPECT_FLOAT_EQ(look->normalSens, 3.5f);
  }
  hud->SetCrossHairOnCompanion(true);
  EXPECT_EQ(cross->color, hud->crosshairColorOnCompanion);
  hud->SetCrossHairOnCompanion(false);
  // Leaving a companion turns the crosshair white, while leaving an enemy turns it green.
  EXPECT_EQ(cross->color, eng::Color::White());
}

// ---------------------------------------------------------------- reward item

struct RewardCase {
  int item;
  bool owned;  // the item's weapon is owned already
  const char* caption;
  // Index of the one picture that may be visible on the panel.
  int picture;
  const char* weaponKey;  // owned afterwards and equipped, or null
  // PrimaryWeaponID after the claim; 4 is the value set beforehand and means that nothing was
  // equipped.
  int primary;
  // Amounts added to the starting stock of 1 each, not final totals.
  int grenades, kits;
};

class RewardTest : public MissionTest, public ::testing::WithParamInterface<RewardCase> {};

// Gives the ownership key for items that are weapons and null for the rest. RewardCase::weaponKey
// cannot serve here, since it is null in the cases where the weapon is already owned.
const char* WeaponKeyOf(int item) {
  switch (item) {
    case 1: return "CARBINO";
    case 3: return "ITHACA";
    case 5: return "PDR";
    case 6: return "AM-RIFLE";
    default: return nullptr;
  }
}

TEST_P(RewardTest, PanelShowsTheItemAndClaimingPaysIt) {
  const RewardCase& c = GetParam();
  LoadMission(0, 0, 2 * c.item);  // rewardLevelIDs: item i at mission 2 i
  // Stocks start at 1, so a reward that replaced the number instead of adding to it would be
  // noticed.
  store.SetInt("haveGrenades", 1);
  store.SetInt("haveHealthKit", 1);
  store.SetInt("PrimaryWeaponID", 4);
  if (const char* key = WeaponKeyOf(c.item)) store.SetInt(key, c.owned ? 1 : 0);
  store.SetInt("pdr", 0);
  ASSERT_TRUE(gm->giveReward());
  // Real time is run to 0.9 s and then 1.1 s, on both sides of the panel's delay of 1 s. Once the
  // panel is up, game time stands still until the claim.
  RunFor(0.9f);
  EXPECT_FALSE(Shown("HUD/Reward")) << "after 1 s of real time";
  RunFor(0.2f);
  ASSERT_TRUE(Shown("HUD/Reward"));
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_TRUE(hud->isGamePause);
  EXPECT_EQ(TextOf("HUD/Reward/Caption"), c.caption);
  // Goes through all eight pictures, so one left on beside the right one fails too.
  for (int p = 0; p < 8; ++p) EXPECT_EQ(Shown("HUD/Reward/Pic" + std::to_string(p)), p == c.picture) << p;

  // Claiming pays the item, closes the panel and brings up the victory banner within this one
  // call.
  gm->GiveMissionCompleteReward();
  EXPECT_FALSE(Shown("HUD/Reward"));
  EXPECT_TRUE(Shown("HUD/Victory"));
  EXPECT_EQ(store.GetInt("haveGrenades"), 1 + c.grenades);
  EXPECT_EQ(store.GetInt("haveHealthKit"), 1 + c.kits);
  EXPECT_EQ(store.GetInt("PrimaryWeaponID"), c.primary);
  if (c.weaponKey) {
    EXPECT_EQ(store.GetInt(c.weaponKey), 1);
  }
  EXPECT_EQ(store.GetInt("pdr"), 0) << "\"PDR\" and \"pdr\" are different weapons";
}

// A weapon already owned is paid as item 0, with its caption, picture and 2 grenades. Items 4 and
// 7 pay 2 grenades as well but keep their own pictures.
INSTANTIATE_TEST_SUITE_P(
    Items, RewardTest,
    ::testing::Values(RewardCase{0, false, "Get 2 Grenades.", 0, nullptr, 4, 2, 0},
                      RewardCase{1, false, "Get CARBINO Rifle", 1, "CARBINO", 9, 0, 0},
                      RewardCase{1, true, "Get 2 Grenades.", 0, nullptr, 4, 2, 0},
                      RewardCase{2, false, "Get 1 First-Aid Kit.", 2, nullptr, 4, 0, 1},
                      RewardCase{3, false, "Get ITHACA Shortgun.", 3, "ITHACA", 2, 0, 0},
                      RewardCase{3, true, "Get 2 Grenades.", 0, nullptr, 4, 2, 0},
                      RewardCase{4, false, "Get 2 Grenades.", 4, nullptr, 4, 2, 0},
                      RewardCase{5, false, "Get PDR Rifle.", 5, "PDR", 7, 0, 0},
                      RewardCase{5, true, "Get 2 Grenades.", 0, nullptr, 4, 2, 0},
                      RewardCase{6, false, "Get AM-Rifle.", 6, "AM-RIFLE", 17, 0, 0},
                      RewardCase{6, true, "Get 2 Grenades.", 0, nullptr, 4, 2, 0},
                      RewardCase{7, false, "Get 2 Grenades.", 7, nullptr, 4, 2, 0}),
    [](const auto& info) {
      // The suffix keeps the names unique, since items 1, 3, 5 and 6 appear twice.
      return "Item" + std::to_string(info.param.item) + (info.param.owned ? "Owned" : "");
    });

TEST_F(MissionTest, MissionWithoutARewardItemShowsNoPanel) {
  // Rewards lie at even mission indices, 2 * item, so index 3 has none. Running 2 s goes past the
  // panel's delay of 1 s, so a panel that was merely late would still be seen.
  LoadMission(0, 0, 3);
  EXPECT_FALSE(gm->giveReward());
  RunFor(2);
  EXPECT_FALSE(Shown("HUD/Reward"));
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
