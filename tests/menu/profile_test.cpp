// The profile screen's checks and avatar buttons, and the rank board on the
// stand-in leaderboard: the same rivals on every run, 100 rows a board, and
// the player's own rank found and saved wherever the totals place it.
#include <gtest/gtest.h>

#include "menu/profile.h"
#include "menu_fixture.h"
#include "platform/services/leaderboard.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace {

constexpr const char* kProfile = "MenuCanvas/Profile/Window";

class ProfileTest : public menutest::MenuTest {
 protected:
  // A failed ASSERT here leaves this helper but not the calling test, which goes on and reports
  // its own failures as well.
  void OpenProfile() {
    ASSERT_TRUE(Click("MenuCanvas/Home/Profile"));
    ASSERT_TRUE(Visible("MenuCanvas/Profile"));
  }
  bool Hint(const char* name) { return Visible(std::string(kProfile) + "/" + name); }
  // The name is a child of the profile window and must exist there with a Button, since the lookup
  // is not checked for null.
  bool Interactable(const char* name) {
    return eng::UITestDriver::FindAny(world, std::string(kProfile) + "/" + name)->GetComponent<eng::Button>()->IsInteractable();
  }
};

// Each failing row breaks one check and meets the other two, so the expected warning can come from
// that check alone. The last row meets all three.
TEST_F(ProfileTest, DoneChecksFlagNameAndPrivacyInThatOrder) {
  struct Case {
    const char* what;
    int flag;
    const char* name;
    bool ticked;
    const char* warning;  // empty: the screen closes
    // Null in the row that closes the screen; it is read only when a warning is expected.
    const char* hint;
  };
  const Case cases[] = {
      {"no flag", -1, "Ann", true, "Please Select The Flag!", "HintFlags"},
      {"a name of spaces", 3, "   ", true, "Please Enter Your Name!", "HintName"},
      {"no privacy tick", 3, "Ann", false, "Please Accept The Privacy Policy", "HintTick"},
      {"all there", 3, "  Ann ", true, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu is set up again for each row, with "Before" as the saved name, so a name saved by
    // an earlier row cannot satisfy the checks.
    OpenMenu([&] {
      store.SetInt("SelectedFlagID", c.flag);
      store.SetInt("isChecked", c.ticked ? 1 : 0);
      store.SetString("PlayerName", "Before");
    });
    OpenProfile();
    ASSERT_TRUE(eng::UITestDriver::Type(world, std::string(kProfile) + "/NameField", "", false));
    // Set directly on the field so that the spaces arrive exactly as the row gives them.
    eng::UITestDriver::FindAny(world, std::string(kProfile) + "/NameField")->GetComponent<eng::InputField>()->SetText(c.name);
    ASSERT_TRUE(Click(std::string(kProfile) + "/Done"));
    // Tests the first character, which is the terminating zero for an empty warning, so that row
    // takes the closing branch.
    if (*c.warning) {
      EXPECT_TRUE(Visible("MenuCanvas/Profile")) << "the screen stays open";
      EXPECT_EQ(TextAt(std::string(kProfile) + "/Warning"), c.warning);
      EXPECT_TRUE(Hint(c.hint));
    } else {
      EXPECT_FALSE(Visible("MenuCanvas/Profile"));
      // The spaces around the name are trimmed before saving: "  Ann " is stored as "Ann", and the
      // home screen's card shows the same.
      EXPECT_EQ(store.GetString("PlayerName"), "Ann");
      EXPECT_EQ(TextAt("MenuCanvas/Home/PlayerCard/Name"), "Ann");
    }
    EXPECT_NE(store.GetString("PlayerName"), "   ") << "an empty name is never saved";
  }
}

TEST_F(ProfileTest, AvatarButtonsStopAtTheEnds) {
  // Starting at 1 puts the lower end a single press away.
  OpenMenu([&] { store.SetInt("playerIconID", 1); });
  OpenProfile();
  ASSERT_TRUE(Click(std::string(kProfile) + "/PrevAvatar"));
  EXPECT_EQ(store.GetInt("playerIconID"), 0);
  EXPECT_FALSE(Interactable("PrevAvatar"));
  EXPECT_TRUE(Interactable("NextAvatar"));
  // Four presses lead from avatar 0 to avatar 4, the last one. The button then turns off, so the
  // fifth press below misses and the saved number stays at 4.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Click(std::string(kProfile) + "/NextAvatar"));
  EXPECT_EQ(store.GetInt("playerIconID"), 4);
  EXPECT_FALSE(Interactable("NextAvatar"));
  EXPECT_FALSE(Click(std::string(kProfile) + "/NextAvatar"));
  EXPECT_EQ(store.GetInt("playerIconID"), 4);
}

TEST_F(ProfileTest, FlagChoiceReachesTheHub) {
  OpenMenu();
  OpenProfile();
  ASSERT_TRUE(Click(std::string(kProfile) + "/Flag_4"));
  EXPECT_EQ(store.GetInt("SelectedFlagID"), 4);
  // The mark follows the choice, and the card on the home screen shows the sprite of flag 4
  // without the menu being loaded again.
  EXPECT_TRUE(Visible(std::string(kProfile) + "/Flag_4/Mark"));
  EXPECT_FALSE(Visible(std::string(kProfile) + "/Flag_0/Mark"));
  auto* flag = eng::UITestDriver::FindAny(world, "MenuCanvas/Home/PlayerCard/Flag")->GetComponent<eng::Image>();
  EXPECT_EQ(flag->sprite, "flag_es");
}

class RankBoardTest : public menutest::MenuTest {
 protected:
  // Counts the direct children of Content, so anything placed there besides rows would change the
  // result.
  int Rows(const char* board) {
    return static_cast<int>(
        eng::UITestDriver::FindAny(world, std::string("MenuCanvas/Ranks/") + board + "/View/Content")->transform().children().size());
  }
  void OpenRanks() {
    ASSERT_TRUE(Click("MenuCanvas/Home/Ranks"));
    // The board is not expected to be filled on the frame of the press, so this waits up to two
    // seconds for the player's own row.
    ASSERT_TRUE(RunUntil([&] { return Visible("MenuCanvas/Ranks/KillBoard/You"); }, 2));
  }
};

TEST_F(RankBoardTest, HundredRowsAndTheOwnRankBeyondThem) {
  OpenMenu([&] {
    // Zero totals put the player below the hundred rows shown, which makes the You row the place
    // where the rank can be read.
    store.SetInt("PlayerKills", 0);
    store.SetInt("PlayerHeadshots", 0);
  });
  OpenRanks();
  EXPECT_EQ(Rows("KillBoard"), 100);
  EXPECT_EQ(Rows("HeadshotBoard"), 100);
  const int rank = store.GetInt("PlayerKillRank");
  EXPECT_GT(rank, 100) << "a new player sits below the hundred rows, and the rank is still found";
  EXPECT_EQ(TextAt("MenuCanvas/Ranks/KillBoard/You/Rank"), std::to_string(rank));
  EXPECT_EQ(TextAt("MenuCanvas/Ranks/KillBoard/View/Content/Rank_1/Rank"), "1");

  // More kills than every rival: first, and the board says so.
  store.SetInt("PlayerKills", 1000000);
  RunFor(5.1f);  // refresh waits five seconds between presses
  ASSERT_TRUE(Click("MenuCanvas/Ranks/Refresh"));
  ASSERT_TRUE(RunUntil([&] { return Visible("MenuCanvas/Ranks/KillBoard/You"); }, 2));
  EXPECT_EQ(store.GetInt("PlayerKillRank"), 1);
  // At rank 1 the player also appears in the list itself, so the first row has to carry the saved
  // name.
  EXPECT_EQ(TextAt("MenuCanvas/Ranks/KillBoard/View/Content/Rank_1/Name"), store.GetString("PlayerName"));
  EXPECT_TRUE(Visible("MenuCanvas/Ranks/KillBoard/Flair"));
}

// Runs without the fixture, so it sets up its own preference store and has to detach it again.
TEST(LeaderboardTest, RivalsAreSavedAndTheSameOnEveryRun) {
  eng::PrefsStore store;
  eng::Prefs::SetCurrent(&store);
  const eng::LeaderboardRecord me{0, "Me", 2, 10, 3};
  const auto first = eng::Leaderboard::Fetch(me, 27);
  // One record more than the rivals, because the player is added, in last place. The size is
  // asserted since later lines index into the list.
  ASSERT_EQ(first.size(), static_cast<std::size_t>(eng::Leaderboard::kRivals) + 1);
  EXPECT_EQ(first.back().name, "Me");
  EXPECT_FALSE(store.GetString(eng::Leaderboard::kStoreKey).empty());
  // By now the rivals have been saved, so this fetch must give back the same names and kills in
  // the same order.
  const auto again = eng::Leaderboard::Fetch(me, 27);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].name, again[i].name);
    EXPECT_EQ(first[i].kills, again[i].kills);
  }
  // A damaged saved list is replaced by the same generated field.
  store.SetString(eng::Leaderboard::kStoreKey, "12|x|3|1|Bad\n");
  const auto rebuilt = eng::Leaderboard::Fetch(me, 27);
  EXPECT_EQ(rebuilt[0].name, first[0].name);
  // The bound is the 27 passed to Fetch, so flag numbers run up to 26.
  for (const auto& r : rebuilt) EXPECT_LT(r.flag, 27);
  // The store is a local object, so it is detached before it goes out of scope.
  eng::Prefs::SetCurrent(nullptr);
}

}  // namespace
