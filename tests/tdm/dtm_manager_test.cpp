// The match manager's counters as the death report uses them: per-member
// kills and deaths by roster id, team totals, and the result 2 s after a
// team reaches 50, judged when it shows.
#include <gtest/gtest.h>

#include "game_support/game_fixture.h"
#include "tdm/dtm_manager_script.h"

namespace {

// Drives one DTMManagerScript in a small world that holds the objects it switches. SetUp adds the
// component, lets a frame pass and only then fills in the rosters and object references, so each
// test starts with fresh counters. The tests call the counter methods directly, step time with
// RunFor where a delay matters, and read the public fields and active flags back.
class MatchCounters : public gametest::GameTest {
 protected:
  void SetUp() override {
    eng::SceneObject* o = world.CreateObject("Match");
    dtm = o->AddComponent<DTMManagerScript>();
    for (const char* n : {"Victory", "Defeat", "Canvas"}) world.CreateObject(n)->SetActive(false);
    Frame();
    dtm->teamAplayersData = {PlayerInfo(0, "Ann"), PlayerInfo(1, "Bo")};
    dtm->teamBplayersData = {PlayerInfo(0, "Zed"), PlayerInfo(4, "Max")};
    dtm->victoryTAG = Any("Victory");
    dtm->defeatTAG = Any("Defeat");
    dtm->mainCanvas = Any("Canvas");
    dtm->victoryTag = world.CreateObject("VictoryText")->AddComponent<eng::Text>();
  }
  // Keeps the first object with this name, or null when none matches. The walk also reaches hidden
  // objects, which the tests rely on.
  eng::SceneObject* Any(const char* name) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  DTMManagerScript* dtm = nullptr;
};

}  // namespace

TEST_F(MatchCounters, MembersAreFoundByTheirIdAndUnknownIdsChangeNothing) {
  dtm->IncreamntInTeamAKillsCounter(1);
  // Max has id 4 but stands at index 1, so a lookup by position would miss him.
  dtm->IncreamntInTeamBKillsCounter(4);
  dtm->IncreamntInTeamBDeathsCounter(4);
  dtm->IncreamntInTeamBKillsCounter(1);  // no such member of team B
  dtm->IncreamntInTeamADeathsCounter(-1);
  EXPECT_EQ(dtm->teamAplayersData[1].playerKills, 1);
  EXPECT_EQ(dtm->teamBplayersData[1].playerKills, 1);
  EXPECT_EQ(dtm->teamBplayersData[1].playerDeaths, 1);
  // Three calls name a known member, so both counters over both rosters add up to 1 + 1 + 1 = 3; a
  // count booked to a wrong member would raise the sum.
  int total = 0;
  for (const auto* roster : {&dtm->teamAplayersData, &dtm->teamBplayersData})
    for (const PlayerInfo& p : *roster) total += p.playerKills + p.playerDeaths;
  EXPECT_EQ(total, 3);
}

TEST_F(MatchCounters, TheFiftiethKillShowsTheResultTwoSecondsLater) {
  struct Case {
    int teamA, teamB;
    const char* shown;  // "Victory" or "Defeat"
    bool draw;
  };
  const Case cases[] = {{50, 20, "Victory", false}, {30, 50, "Defeat", false}, {50, 50, "Victory", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.teamA) + ":" + std::to_string(c.teamB));
    // One manager serves all cases, so totals and flags are reset; otherwise the second case would
    // start at 50:20.
    dtm->TeamAKills = dtm->TeamBKills = 0;
    for (const char* n : {"Victory", "Defeat", "Canvas"}) Any(n)->SetActive(false);
    for (int i = 0; i < c.teamA; ++i) dtm->DoIncrementInTeamAKills();
    // At 50:50 team A gets there while B still has 0, yet the result must be a draw.
    for (int i = 0; i < c.teamB; ++i) dtm->DoIncrementInTeamBKills();
    RunFor(1.9f);
    EXPECT_FALSE(Any("Canvas")->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(Any("Canvas")->activeSelf());
    EXPECT_TRUE(Any(c.shown)->activeSelf());
    EXPECT_EQ(dtm->victoryTag->text == "DRAW", c.draw);
    dtm->victoryTag->SetText("");
  }
}
