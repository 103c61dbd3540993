// The team deathmatch around the match manager, on the game's own templates
// (tdm_match, match_finding, the holder): the result panel judges the totals
// at their edges, ranks each team by kills and pays "haveCoins" at once; the
// clock ends the match on the totals; spawn protection lasts about 5 s and
// always ends when hidden; the start countdown holds play only from a count
// of 6; the match search puts the player second in the blue team and fills
// both rosters; a fallen team B soldier comes back stronger by the saved
// match count.
#include <gtest/gtest.h>

#include <set>

#include "ai/tdm_enemy_controller.h"
#include "core/mm_data_persistence_holder.h"
#include "game_support/game_fixture.h"
#include "mission/game_manager.h"
#include "platform/kits/soldier_health.h"
#include "tdm/dtm_manager_script.h"
#include "tdm/match_finding.h"
#include "tdm/tdm_play.h"
#include "tdm/tdm_results.h"

namespace {

// Runs the match scripts on instantiated templates, while the MatchRules tests call plain
// functions and need no world. SetUp creates the holder and the GameManagerScript before the
// match, activates the match and lets one frame pass before it takes the manager from
// DTMManagerScript::Instance. The tests then set totals, rosters or saved numbers by hand, start a
// script by activating its object or calling it, and step time. Results are read from texts,
// active flags, Prefs and the time scale, which the result panel sets to 0.
class Match : public gametest::GameTest {
 protected:
  void SetUp() override {
    holder = world.Instantiate(*world.Template("MMDataPersistenceHolder"))
                 ->GetComponent<MMDataPersistenceHolderScript>();
    gm = world.CreateObject("Managers")->AddComponent<GameManagerScript>();
    match = world.Instantiate(*world.Template("tdm_match"));
    match->SetActive(true);
    Frame();
    dtm = DTMManagerScript::Instance.get();
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // dtm without a check.
    ASSERT_NE(dtm, nullptr);
  }
  // Paths start below the match root and also reach hidden children, as the tests look up panels
  // they have just hidden.
  eng::SceneObject* Find(const char* path) { return match->transform().Find(path); }
  std::string TextAt(const char* path) { return Find(path)->GetComponent<eng::Text>()->text; }

  MMDataPersistenceHolderScript* holder = nullptr;
  GameManagerScript* gm = nullptr;
  eng::SceneObject* match = nullptr;
  DTMManagerScript* dtm = nullptr;
};

TEST(MatchRules, OutcomeAtTheEdges) {
  struct Case {
    int a, b, tag, sprite, coins;
  };
  // A tie shares tag 0 with a win of team A and differs in the sprite, 2 against 0, and in the
  // coins, 3500 against 5000. A match without kills, 0:0, is a tie too.
  for (const Case c : {Case{50, 49, 0, 0, 5000}, Case{49, 50, 1, 1, 2500}, Case{30, 30, 0, 2, 3500},
                       Case{0, 0, 0, 2, 3500}}) {
    const tdm::Outcome o = tdm::Decide(c.a, c.b);
    EXPECT_EQ(o.tag, c.tag) << c.a << ":" << c.b;
    EXPECT_EQ(o.sprite, c.sprite) << c.a << ":" << c.b;
    EXPECT_EQ(o.coins, c.coins) << c.a << ":" << c.b;
  }
}

TEST(MatchRules, ClockReadsMinutesAndRoundedSeconds) {
  // The seconds are rounded before they are split: 581.4 becomes 581 = 9 * 60 + 41, and 59.6
  // becomes 60, which reads 01:00 and not 00:60. A time slightly below zero must not show a minus
  // sign.
  const std::pair<float, const char*> cases[] = {
      {600, "10:00"}, {581.4f, "09:41"}, {59.6f, "01:00"}, {0.4f, "00:00"}, {-0.02f, "00:00"}};
  for (const auto& [t, shown] : cases) EXPECT_EQ(TDMTimeHandlerScript::Format(t), shown) << t;
}

TEST_F(Match, ResultPanelRanksBothTeamsBadgesTheBestAndPays) {
  struct Case {
    int a, b;
    const char* banner;  // the tag shown
    const char* winner;  // the winner data shown
    int coins;
  };
  for (const Case c : {Case{50, 49, "WinTag", "BlueWon", 5000}, Case{49, 50, "LoseTag", "RedWon", 2500},
                       Case{30, 30, "WinTag", "Draw", 3500}}) {
    SCOPED_TRACE(std::to_string(c.a) + ":" + std::to_string(c.b));
    // Opening the panel changes both saved numbers, so each case sets them again: the first goes
    // from 100 to 5100 coins and from 2 to 3 matches.
    eng::Prefs::SetInt("haveCoins", 100);
    eng::Prefs::SetInt("isTDMPlayed", 2);
    // The panel of the case before has stopped game time.
    world.time().timeScale = 1;
    dtm->TeamAKills = c.a;
    dtm->TeamBKills = c.b;
    // Tied at the top across the teams: team A's player keeps the badge.
    dtm->teamAplayersData = {PlayerInfo(0, "Ann"), PlayerInfo(1, "Me"), PlayerInfo(2, "Cy")};
    dtm->teamAplayersData[1].playerKills = 7;
    dtm->teamAplayersData[2].playerKills = 7;
    dtm->teamBplayersData = {PlayerInfo(0, "Zed"), PlayerInfo(1, "Max")};
    dtm->teamBplayersData[1].playerKills = 7;
    // The panel does its work on becoming active, so it has to be hidden first. A tag or winner
    // left showing from the last case would also satisfy the checks below.
    for (const char* n : {"Result", "Result/WinTag", "Result/LoseTag", "Result/BlueWon", "Result/RedWon", "Result/Draw"})
      Find(n)->SetActive(false);
    Find("Result")->SetActive(true);
    EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), 100 + c.coins);
    EXPECT_EQ(eng::Prefs::GetInt("isTDMPlayed"), 3);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Find((std::string("Result/") + c.banner).c_str())->activeSelf());
    EXPECT_TRUE(Find((std::string("Result/") + c.winner).c_str())->activeSelf());
    // Ranked by kills, ties in roster order.
    EXPECT_EQ(TextAt("Result/BlueList/Row0/Name"), "Me");
    EXPECT_EQ(TextAt("Result/BlueList/Row1/Name"), "Cy");
    EXPECT_EQ(TextAt("Result/BlueList/Row2/Name"), "Ann");
    // 7 kills show as a score of 35, which is 5 points a kill.
    EXPECT_EQ(TextAt("Result/BlueList/Row0/Score"), "35");
    EXPECT_EQ(TextAt("Result/RedList/Row0/Name"), "Max");
    EXPECT_FALSE(Find("Result/BlueList/Row3")->activeSelf()) << "a row per roster place only";
    EXPECT_TRUE(Find("Result/BlueList/Row0/Badge")->activeSelf());
    EXPECT_FALSE(Find("Result/BlueList/Row1/Badge")->activeSelf());
    EXPECT_FALSE(Find("Result/RedList/Row0/Badge")->activeSelf());
    EXPECT_EQ(TextAt("Result/BlueTotal"), std::to_string(c.a));
    EXPECT_EQ(TextAt("Result/Timer"), "10 Sec.");
    RunFor(3.05f);  // real time, with the game stopped
    EXPECT_EQ(TextAt("Result/Timer"), "9 Sec");
    // Ends the countdown so that it cannot act during the next case, which opens the same panel.
    match->GetComponentInChildren<TDMVictoryDefeatScript>(true)->StopAllCoroutines();
  }
}

TEST_F(Match, NoKillsNoBadge) {
  // No kill is booked before the panel opens: standing first in the list is not enough for a
  // badge.
  Find("Result")->SetActive(true);
  for (const char* row : {"Result/BlueList/Row0/Badge", "Result/RedList/Row0/Badge"})
    EXPECT_FALSE(Find(row)->activeSelf());
}

TEST_F(Match, ClockEndsTheMatchOnTheTotals) {
  struct Case {
    int a, b;
    const char* shown;
    const char* tag;
  };
  for (const Case c : {Case{3, 3, "WinTag", "Draw"}, Case{2, 5, "LoseTag", nullptr}, Case{9, 1, "WinTag", "VICTORY"}}) {
    SCOPED_TRACE(std::to_string(c.a) + ":" + std::to_string(c.b));
    auto* clock = match->GetComponent<TDMTimeHandlerScript>();
    // Rearms the clock by hand: the flag of the last case is cleared and 0.5 s remain, so the end
    // falls between the checks at 0.4 s and 0.6 s.
    clock->timesUp = false;
    clock->time_ = 0.5f;
    clock->StartCoundownTimer();
    // A draw overwrites this text. The 3:3 case runs first and would otherwise leave "Draw"
    // standing for 9:1, which expects "VICTORY".
    Find("Result/WinTag")->GetComponent<eng::Text>()->SetText("VICTORY");
    for (const char* n : {"Result", "Result/WinTag", "Result/LoseTag"}) Find(n)->SetActive(false);
    dtm->TeamAKills = c.a;
    dtm->TeamBKills = c.b;
    RunFor(0.4f);
    EXPECT_FALSE(Find("Result")->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(clock->timesUp);
    EXPECT_TRUE(Find("Result")->activeSelf());
    EXPECT_TRUE(Find((std::string("Result/") + c.shown).c_str())->activeSelf());
    // With 2:5 LoseTag is shown, so the text of WinTag does not matter.
    if (c.tag) {
      EXPECT_EQ(TextAt("Result/WinTag"), c.tag);
    }
    EXPECT_EQ(TextAt("Counters/Clock"), "00:00");
    // The result panel stopped game time, and the next case has to start with it running.
    world.time().timeScale = 1;
    match->GetComponentInChildren<TDMVictoryDefeatScript>(true)->StopAllCoroutines();
  }
}

TEST_F(Match, SpawnProtectionLastsAboutFiveSecondsAndEndsWhenHidden) {
  eng::SceneObject* shield = Find("Invincible");
  auto* bar = Find("Invincible/Bar")->GetComponent<eng::Image>();
  shield->SetActive(true);
  EXPECT_TRUE(gm->isInvincible);
  RunFor(2.5f);
  shield->SetActive(true);  // shown again while running: nothing changes
  // Half of the 5 s is gone, so the bar is half full; a countdown restarted by the second
  // SetActive would show it full again.
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
  // 2.5 + 2.4 = 4.9 s is still protected; the next 0.3 s make 5.2 s, by which time the shield has
  // hidden itself.
  RunFor(2.4f);
  EXPECT_TRUE(gm->isInvincible);
  RunFor(0.3f);
  EXPECT_FALSE(shield->activeSelf());
  EXPECT_FALSE(gm->isInvincible);
  EXPECT_EQ(bar->fillAmount, 1);
  // The second showing is cut off after 1 s from outside. The flag and the full bar must come back
  // on this way out as well, not only when the time runs out.
  shield->SetActive(true);
  RunFor(1);
  shield->SetActive(false);
  EXPECT_FALSE(gm->isInvincible);
  EXPECT_EQ(bar->fillAmount, 1);
}

TEST_F(Match, FallenTeamBSoldierReturnsAfterTenSecondsStrongerByTheMatchCount) {
  world.scenes().AddTemplateJson("RedTest", R"({ "name": "RedTest",
      "components": [ { "type": "SoldierHealth", "health": 100 }, { "type": "TDM_EnemyController" } ] })");
  dtm->TDMEnemies = {world.Template("RedTest"), world.Template("RedTest")};
  dtm->teamBPos = {world.CreateObject("B0")};
  dtm->teamBplayersData = {PlayerInfo(0, "Zed"), PlayerInfo(1, "Max")};
  struct Case {
    int played;
    float growth;
  };
  for (const Case c : {Case{3, 20}, Case{4, 10}, Case{9, 50}}) {
    eng::Prefs::SetInt("isTDMPlayed", c.played);
    // The soldier returns with the amount as it stood before this match's growth: 100 + 10 = 110
    // in every case. The amount itself ends at 30, 20 and 60 for match counts 3, 4 and 9, so it is
    // set back to 10 each time.
    dtm->healthIncrementAmount = 10;
    dtm->SpawnTeamBCompanion(1);
    dtm->SpawnTeamBCompanion(7);  // beyond the templates: counted nowhere, no respawn
    // 9.9 s and then 0.2 s more bracket the 10 s wait: nobody at 9.9 s, one soldier by 10.1 s.
    RunFor(9.9f);
    EXPECT_EQ(world.FindObjectOfType<TDM_EnemyController>(), nullptr);
    RunFor(0.2f);
    auto* back = world.FindObjectOfType<TDM_EnemyController>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->companionID, 1);
    EXPECT_EQ(back->GetComponent<eng::SoldierHealth>()->health, 110);
    EXPECT_EQ(dtm->healthIncrementAmount, 10 + c.growth) << "isTDMPlayed " << c.played;
    back->companionID = -1;  // its removal is not a death in the match
    // The next case expects to find no TDM_EnemyController until its own respawn, so this one has
    // to be gone; the frame lets the removal take effect.
    world.Destroy(&back->gameObject());
    Frame();
  }
  // One death for each of the three cases, all booked to id 1. Neither the calls with id 7 nor the
  // removals added to it.
  EXPECT_EQ(dtm->teamBplayersData[1].playerDeaths, 3);
}

TEST_F(Match, StartCountdownHoldsPlayOnlyFromSix) {
  struct Case {
    int start;
    bool held;
  };
  for (const Case c : {Case{5, false}, Case{7, true}}) {
    eng::SceneObject* o = world.CreateObject("Countdown");
    // Hidden while it is set up, so that the start count is in place before activation begins the
    // countdown.
    o->SetActive(false);
    auto* count = o->AddComponent<TDMPlayerSpawnHandler>();
    count->defaultCountDownAmount = c.start;
    o->SetActive(true);
    bool sawHeld = false;
    // The frame limit, 60 * 8 = 480 for a start of 7, makes a countdown that never hides itself
    // fail below instead of looping forever.
    for (int i = 0; i < 60 * (c.start + 1) && o->activeSelf(); ++i) {
      Frame();
      // Remembers a hold seen in any frame, because the time scale is back at 1 by the time the
      // loop has ended.
      sawHeld = sawHeld || world.time().timeScale < 0.01f;
    }
    EXPECT_EQ(sawHeld, c.held) << c.start;
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1);
  }
}

TEST_F(Match, SearchPutsThePlayerSecondAndFillsBothRosters) {
  eng::Prefs::SetString("PlayerName", "Me");
  // With -1 the search has to choose a battleground itself; 0 and 1 are the values accepted below.
  holder->selectedEpisode = -1;
  eng::SceneObject* screen = world.Instantiate(*world.Template("match_finding"));
  auto* search = screen->GetComponent<MultiplayerHandlerScript>();
  search->directEntry = true;
  search->counter = 0;  // straight to the load once full: cut short below
  screen->SetActive(true);
  EXPECT_GE(holder->selectedEpisode, 0) << "a random battleground, written back";
  EXPECT_LT(holder->selectedEpisode, 2);
  EXPECT_EQ(holder->selectedMode, 1);
  RunFor(2.6f);
  // These checks are fatal because index 1 is read next, which would be out of range in a shorter
  // list.
  ASSERT_EQ(holder->TeamBlueNames.size(), 5u);
  ASSERT_EQ(holder->TeamRedNames.size(), 5u);
  EXPECT_EQ(holder->TeamBlueNames[1], "Me");
  EXPECT_EQ(search->TeamBluePlayers[1].playerID, MultiplayerHandlerScript::kOwnPlayerID);
  EXPECT_FALSE(search->findingMatchObj->activeSelf());
  // Flags: no sprite twice.
  std::set<std::string> flags;
  // The set drops repeats, so a sprite used twice would leave it smaller than the image list.
  for (const auto& img : search->AssingingImages) flags.insert(img->sprite);
  EXPECT_EQ(flags.size(), search->AssingingImages.size());
  screen->SetActive(false);
}

}  // namespace
