// The analytics facade's names and parameters: names built from fixed parts
// and plain decimal integers, scores cut to whole numbers, and the "both"
// operations reported under the same name to the second service (sent at
// once). Driven through the facade into the services' JSON-lines files.
#include <gtest/gtest.h>

#include <functional>

#include "ads_fixture.h"

namespace {

// Both tests make a batch of facade calls, then read back the lines the services wrote and compare
// them with what was expected. The main service's log, with the ad networks' own events filtered
// out, is matched to the calls by position, so the order of calls is part of the check. The second
// service's log holds just some of the calls and is walked separately. Start() has to come first,
// because it configures the services and brings in the object behind values().
class AnalyticsEventsTest : public adstest::AdsTest {};

// Marks a case that expects no score. It must stay outside the scores in the table, which can be
// negative (-2 below).
constexpr long long kNoScore = -1000;

TEST_F(AnalyticsEventsTest, NamesKindsAndScores) {
  Start();
  // An empty status means the status is not checked; both means the second service must have the
  // event too.
  struct Case {
    std::function<void(RemoteValues&)> call;
    std::string name, kind, status;
    long long score;
    bool both;
  };
  // Scores are cut toward zero, not rounded or floored: 87.9 gives 87 and -2.5 gives -2.
  const std::vector<Case> cases = {
      {[](RemoteValues& r) { r.LogModeNSelectedLevel(2, 7); }, "Mode2_Selected_Level_7", "design", "", kNoScore, true},
      {[](RemoteValues& r) { r.LogLevelCompleteSuccessful(1, 3, 12, 87.9f); }, "Mode1_Env3_Complete_Level_12",
       "progression", "complete", 87, true},
      {[](RemoteValues& r) { r.LogLevelCompleteFailed(0, 1, -2.5f); }, "Mode0_Failed_Level_1", "progression", "fail",
       -2, true},
      {[](RemoteValues& r) { r.LogLevelStart(4); }, "Start_Level_4", "progression", "start", kNoScore, true},
      {[](RemoteValues& r) { r.LogLevelStart(0, 10, 0); }, "Mode0_Env10_Start_Level_0", "progression", "start", kNoScore, true},
      {[](RemoteValues& r) { r.LogSelectedEnviornmentMode(3, 1); }, "Selected_Env3_Mode1", "design", "", kNoScore, true},
      {[](RemoteValues& r) { r.LogSelectedEnviornmentModeLevel(1, 2, 30); }, "Mode1_Env2_Selected_Level_30", "design",
       "", kNoScore, true},
      {[](RemoteValues& r) { r.LogSelectedLevel(-3); }, "Selected_Level_-3", "design", "", kNoScore, true},
      {[](RemoteValues& r) { r.LogLevelStart_FTUX("Tutorial", 2); }, "FTUX_Tutorial2", "progression", "start", kNoScore, true},
      {[](RemoteValues& r) { r.LogCustomEvent("Gun_Buy3"); }, "Gun_Buy3", "design", "", kNoScore, false},
      {[](RemoteValues& r) { r.LogTaskStart("Rescue"); }, "Rescue", "progression", "start", kNoScore, false},
      {[](RemoteValues& r) { r.LogGamePauseResume(); }, "Game_Pause_Resume", "design", "", kNoScore, true},
  };
  for (const Case& c : cases) c.call(*values());
  const auto a = GameEvents();
  const auto e = Events();
  // Fatal, because the loop below indexes a by case number.
  ASSERT_EQ(a.size(), cases.size());
  // Position in the second log, moved on only by cases marked both. Gun_Buy3 and Rescue are
  // skipped, so the last case, index 11, is compared with e[9].
  std::size_t second = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a[i]["name"], c.name);
    EXPECT_EQ(a[i]["kind"], c.kind);
    if (!c.status.empty()) {
      EXPECT_EQ(a[i]["params"]["status"], c.status);
    }
    if (c.score != kNoScore) {
      EXPECT_EQ(a[i]["params"]["score"], c.score);
    } else {
      EXPECT_FALSE(a[i]["params"].contains("score"));
    }
    if (c.both) {
      ASSERT_LT(second, e.size());
      EXPECT_EQ(e[second++]["name"], c.name) << "the second service has it, already sent";
    }
  }
  // Catches surplus events, which the loop alone would miss.
  EXPECT_EQ(second, e.size()) << "design-only events stay off the second service";
}

TEST_F(AnalyticsEventsTest, ResourceBusinessAndTaskParameters) {
  Start();
  values()->LogResourceEvent(false, 250, "Weapon");
  values()->LogRewardEvent(100, "DoubleCoin");
  values()->LogShopPurchaseEvent(1200, "gun_7", "M4");
  values()->LogTaskSuccessful("Defuse", 42.7f);
  const auto a = GameEvents();
  ASSERT_EQ(a.size(), 4u);
  // The whole object is compared, so an added or missing parameter fails too.
  EXPECT_EQ(a[0]["params"], (eng::Json{{"flow", "sink"}, {"currency", "Coins"}, {"amount", 250.0},
                                            {"itemType", "Weapon"}, {"itemId", ""}}));
  EXPECT_EQ(a[1]["params"]["currency"], "VirtualCurrency");
  EXPECT_EQ(a[1]["params"]["flow"], "sink");
  EXPECT_EQ(a[2]["kind"], "business");
  EXPECT_EQ(a[2]["params"]["itemType"], "Shop Purchase");
  EXPECT_EQ(a[2]["params"]["cartType"], "M4");
  // The score travels as text beside the task name, cut from 42.7 to "42".
  EXPECT_EQ(a[3]["params"]["levels"], (eng::Json{"Defuse", "42"}));
  EXPECT_TRUE(Events().empty());
}

}  // namespace
