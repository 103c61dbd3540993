// The menu's companion screen, reached from the home screen and driven by
// presses on its widgets: it marks the owned companions, brings up the saved
// selection, offers the one action that fits the companion clicked (buy at
// her price, select, or the selected mark), takes a purchase off the saved
// coins at once and unlocks her, changes nothing when the coins fall short,
// and saves a selection; Next leads to the pre-mission screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_fixture.h"
#include "platform/storage/prefs.h"
#include "tdm/team_handler.h"

namespace {

constexpr const char* kScreen = "MenuCanvas/Companions";

class CompanionScreen : public menutest::MenuTest {
 protected:
  void Open(int coins, const std::vector<int>& owned = {}) {
    OpenMenu([&] {
      store.SetInt("haveCoins", coins);
      for (int i : owned) store.SetInt("isFemaleCompanion_" + std::to_string(i), 1);
    });
    ASSERT_TRUE(Click("MenuCanvas/Home/Companions"));
    ASSERT_TRUE(Visible(kScreen));
    Settle();
  }
  TeamHandlerScript* Team() {
    return eng::UITestDriver::FindAny(world, kScreen)->GetComponent<TeamHandlerScript>();
  }
  // The bars move 0.01 a frame and the controls wait for them.
  void Settle() { ASSERT_TRUE(RunUntil([&] { return Team()->barsSettled(); }, 3)); }
  void Choose(int id) {
    ASSERT_TRUE(Click(std::string(kScreen) + "/Controls/Companion_" + std::to_string(id)));
    Settle();
  }
  std::string Path(const std::string& rest) { return std::string(kScreen) + "/" + rest; }
  // Which action is offered: "Buy", "Select" or "Selected".
  std::string Action() {
    for (const char* a : {"Buy", "Select", "Selected"})
      if (Visible(Path(std::string("Controls/") + a))) return a;
    return "none";
  }
  std::string Status(int id) { return TextAt(Path("Controls/Companion_" + std::to_string(id) + "/Status")); }
};

TEST_F(CompanionScreen, OpensOnTheSavedSelectionWithTheOwnedOnesMarked) {
  Open(0);
  // A first run owns companion 4 and has her selected.
  EXPECT_EQ(Team()->selectedTeamID, 4);
  EXPECT_EQ(Action(), "Selected");
  EXPECT_EQ(TextAt(Path("Details/Name")), "SASHA");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Status(i), i == 4 ? "UNLOCKED" : "LOCKED") << i;
    EXPECT_EQ(Visible(Path("Controls/Companion_" + std::to_string(i) + "/Lock")), i != 4) << i;
    EXPECT_EQ(Visible(Path("Controls/Companion_" + std::to_string(i) + "/Highlight")), i == 4) << i;
  }
  EXPECT_TRUE(Visible("CompanionStage/Turntable/Female_4"));
  EXPECT_FALSE(Visible("CompanionStage/Turntable/Female_0"));
  // Her figures: the bars stand at them, the texts give whole percents.
  const auto* bar = eng::UITestDriver::FindAny(world, Path("Details/HealthBarFrame/HealthBar"))->GetComponent<eng::Image>();
  EXPECT_NEAR(bar->fillAmount, Team()->health[4], 1e-4);
  EXPECT_EQ(TextAt(Path("Details/HealthPercent")), std::to_string(static_cast<int>(Team()->health[4] * 100 + 1e-4)) + "%");
  // Closing the screen hides the stage with her.
  ASSERT_TRUE(Click(Path("Back")));
  EXPECT_FALSE(Visible("CompanionStage"));
  EXPECT_EQ(Team()->selectedTeamID, -1);
}

TEST_F(CompanionScreen, BuyingTakesThePriceOnlyWhenTheCoinsAreThere) {
  struct Case {
    const char* what;
    int coins;
    bool bought;
  };
  const std::vector<Case> cases = {
      {"one coin short", 2499, false},
      {"exactly the price", 2500, true},
      {"more than enough", 9000, true},
      {"none at all", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.SetInt("isFemaleCompanion_0", 0);
    Open(c.coins);
    Choose(0);  // ALEXA, 2500 coins
    EXPECT_EQ(Action(), "Buy");
    EXPECT_EQ(TextAt(Path("Controls/Buy/Price")), "2500");
    ASSERT_TRUE(Click(Path("Controls/Buy")));
    EXPECT_EQ(store.GetInt("haveCoins"), c.bought ? c.coins - 2500 : c.coins);
    EXPECT_EQ(store.GetInt("isFemaleCompanion_0"), c.bought ? 1 : 0);
    EXPECT_EQ(Action(), c.bought ? "Select" : "Buy");
    EXPECT_EQ(Status(0), c.bought ? "UNLOCKED" : "LOCKED");
    EXPECT_EQ(store.GetInt("isSelectedFemaleCompanion"), 4) << "buying is not selecting";
  }
}

TEST_F(CompanionScreen, SelectingAnOwnedOneSavesItAndNextLeadsToTheMission) {
  Open(0, {2});
  Choose(2);
  EXPECT_EQ(Action(), "Select");
  ASSERT_TRUE(Click(Path("Controls/Select")));
  EXPECT_EQ(store.GetInt("isSelectedFemaleCompanion"), 2);
  EXPECT_EQ(Action(), "Selected");
  // A locked one offers only the purchase; the selection stays.
  Choose(5);
  EXPECT_EQ(Action(), "Buy");
  EXPECT_EQ(store.GetInt("isSelectedFemaleCompanion"), 2);
  ASSERT_TRUE(Click(Path("Controls/Next")));
  EXPECT_TRUE(Visible("MenuCanvas/Briefing"));
  EXPECT_FALSE(Visible(kScreen));
}

}  // namespace
