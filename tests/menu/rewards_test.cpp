// The daily reward's seven claims on the device clock (one a calendar day,
// opening at local midnight after a claim; a clock set back never opens a
// claim twice), the reward box of missions 1, 3, 7 and 9, and the payout of
// a rewarded video.
#include <gtest/gtest.h>

#include "core/mm_data_persistence_holder.h"
#include "menu/on_rewarded_complete.h"
#include "menu/rewards.h"
#include "menu_fixture.h"
#include "platform/services/device_clock.h"
#include "platform/ui/button.h"

namespace {

constexpr const char* kDaily = "MenuCanvas/DailyReward";

class DailyRewardTest : public menutest::MenuTest {
 protected:
  // Moves the device clock without stepping the world. With the screen open, a Frame has to follow
  // before the button and the timer are read.
  void At(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) { eng::DeviceClock::SetFake({y, mo, d, h, mi, s}); }
  void OpenDaily() {
    ASSERT_TRUE(Click("MenuCanvas/Home/Daily"));
    ASSERT_TRUE(Visible(kDaily));
    Frame();
  }
  bool ClaimOpen() {
    return eng::UITestDriver::FindAny(world, std::string(kDaily) + "/Window/Claim")->GetComponent<eng::Button>()->IsInteractable();
  }
  // Tells whether the press landed, which it does not when the claim button is off. One more frame
  // runs after the one inside Click.
  bool Claim() {
    const bool hit = Click(std::string(kDaily) + "/Window/Claim");
    Frame();
    return hit;
  }
  std::string Timer() { return TextAt(std::string(kDaily) + "/Window/Timer"); }
};

TEST_F(DailyRewardTest, OneClaimADayAcrossClockChanges) {
  At(2026, 12, 25, 10, 0, 0);
  OpenMenu();
  OpenDaily();
  EXPECT_EQ(Timer(), "Claim Now") << "a first visit can claim at once";
  // The saved count is the zero-based number of the last claim: missing before the first, 0 after
  // it, and 6 after the seventh.
  EXPECT_EQ(store.GetInt("Daily_Rewards_Count_", -1), -1);

  struct Step {
    const char* what;
    int month, day, hour;
    bool open;
    int countAfter;  // Daily_Rewards_Count_ after pressing claim
  };
  // What counts is the calendar date, not 24 hours gone by: a claim at 10:00 on the 25th opens
  // again at 0:00 on the 26th. A skipped day costs nothing, as the 28th simply gives the third
  // claim.
  const Step steps[] = {
      {"day 1", 12, 25, 10, true, 0},
      {"later the same day", 12, 25, 23, false, 0},
      {"clock set back a day", 12, 24, 10, false, 0},
      {"next day just after midnight", 12, 26, 0, true, 1},
      {"clock set back to the day before", 12, 25, 12, false, 1},
      {"two days later", 12, 28, 9, true, 2},
      {"day 4 on the last day of the year", 12, 31, 20, true, 3},
  };
  // Taken before the first claim, since a first run may already hold coins and grenades.
  const int coins0 = store.GetInt("haveCoins"), grenades0 = store.GetInt("haveGrenades");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    At(2026, s.month, s.day, s.hour);
    Frame();
    EXPECT_EQ(ClaimOpen(), s.open);
    EXPECT_EQ(Timer() == "Claim Now", s.open) << Timer();
    // Pressed in closed rows too, with the result ignored; the unchanged count shows that the
    // press did nothing.
    Claim();
    EXPECT_EQ(store.GetInt("Daily_Rewards_Count_", -1), s.countAfter);
  }
  EXPECT_EQ(store.GetInt("haveCoins"), coins0 + 500 + 1000) << "days 1 and 3 paid coins, once each";
  EXPECT_EQ(store.GetInt("haveGrenades"), grenades0 + 2);
  EXPECT_EQ(store.GetInt("haveHealthKit"), 2);

  // One second before midnight stays closed and one second after it is open. Month and day both
  // drop from 12/31 to 1/1, so the year has to take part in the comparison.
  At(2026, 12, 31, 23, 59, 59);
  Frame();
  EXPECT_FALSE(ClaimOpen());
  At(2027, 1, 1, 0, 0, 1);
  Frame();
  EXPECT_TRUE(ClaimOpen()) << "a claim on the year's last day opens on the next year's first";
}

TEST_F(DailyRewardTest, CountdownAfterAClaimAndTheEighthClaim) {
  At(2026, 3, 1, 8, 0, 0);
  OpenMenu();
  OpenDaily();
  ASSERT_TRUE(Claim());
  // The countdown starts from the claim rather than from midnight, which is 16 hours away at 8:00.
  EXPECT_EQ(Timer(), "23:59:59");
  At(2026, 3, 1, 9, 30, 15);
  Frame();
  // 1:30:15 has passed since 8:00:00, and 23:59:59 less that is 22:29:44.
  EXPECT_EQ(Timer(), "22:29:44") << "23:59:59 less the time since the claim";
  EXPECT_TRUE(Visible(std::string(kDaily) + "/Window/Claimed")) << "the claimed item pops up";
  RunFor(5.1f);
  EXPECT_FALSE(Visible(std::string(kDaily) + "/Window/Claimed"));

  // Six more claims on consecutive days bring the count from 0 to 6.
  for (int day = 2; day <= 7; ++day) {
    At(2026, 3, day, 9);
    Frame();
    ASSERT_TRUE(Claim()) << "day " << day;
  }
  EXPECT_EQ(store.GetInt("Daily_Rewards_Count_"), 6);
  EXPECT_EQ(TextAt(std::string(kDaily) + "/Window/Day_7/State"), "Claimed");
  const int coins = store.GetInt("haveCoins");
  // Two days after the seventh claim, so the date alone would allow another one.
  At(2026, 3, 9, 9);
  Frame();
  EXPECT_FALSE(ClaimOpen()) << "seven claims and the cycle is over";
  // Calls the claim handler directly, past the disabled button, to show that the handler refuses
  // an eighth claim by itself.
  world.FindObjectOfType<DailyReward_script>()->NextDayFuntion();
  EXPECT_EQ(store.GetInt("Daily_Rewards_Count_"), 6);
  EXPECT_EQ(store.GetInt("haveCoins"), coins);
}

// A saved claim time that cannot be parsed must not lock the player out, even with a count that
// says claims were made.
TEST_F(DailyRewardTest, UnreadableClaimTimeOpensTheClaim) {
  At(2026, 5, 5);
  OpenMenu([&] {
    store.SetInt("Daily_Rewards_Count_", 2);
    store.SetString("Daily_Rewards_DATETIME_", "not a date");
    store.SetInt("Daily_Rewards_Day_", 126);
    store.SetInt("Daily_Rewards_Year_", 2026);
  });
  OpenDaily();
  EXPECT_TRUE(ClaimOpen());
}

class RewardBoxTest : public menutest::MenuTest {};

// selectedMission is zero-based, so values 0, 2, 6 and 8 are missions 1, 3, 7 and 9. Values 1 and
// 5 stand for missions without a box: nothing is granted and no CReward key is set.
TEST_F(RewardBoxTest, MissionsOneThreeSevenNineGrantTheirItemOnce) {
  struct Case {
    int mission;
    int grenades, kits;
    const char* ownedKey;  // weapon handed over, or null
    int primary;
    bool recorded;
  };
  const Case cases[] = {
      {0, 2, 0, nullptr, 0, true},  {2, 0, 0, "pdr", 3, true}, {6, 2, 2, nullptr, 0, true},
      {8, 0, 0, "smg3", 2, true},   {1, 0, 0, nullptr, 0, false}, {5, 0, 0, nullptr, 0, false},
  };
  OpenMenu();
  auto* box = world.CreateObject("Box")->AddComponent<Add_Reward>();
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    // Cleared for each row, so the amounts below are what this claim alone handed over.
    for (const char* k : {"haveGrenades", "haveHealthKit", "pdr", "smg3", "PrimaryWeaponID"}) store.SetInt(k, 0);
    MMDataPersistenceHolderScript::Instance->selectedMission = c.mission;
    box->ClaimReward();
    EXPECT_EQ(store.GetInt("haveGrenades"), c.grenades);
    EXPECT_EQ(store.GetInt("haveHealthKit"), c.kits);
    if (c.ownedKey) {
      EXPECT_EQ(store.GetInt(c.ownedKey), 1);
    }
    EXPECT_EQ(store.GetInt("PrimaryWeaponID"), c.primary);
    EXPECT_EQ(store.GetInt("CReward" + std::to_string(c.mission)), c.recorded ? 1 : 0);
    // The same box serves all rows, and the last two expect false after four that were true, so
    // the answer has to follow the latest claim.
    EXPECT_EQ(box->GetRewardDone(), c.recorded);
  }
  // A weapon already owned is not handed over again, yet the box is spent.
  store.SetInt("pdr", 1);
  store.SetInt("PrimaryWeaponID", 9);
  // The loop has already set this key for mission value 2; left at 1, the last check would pass
  // without a new claim.
  store.SetInt("CReward2", 0);
  MMDataPersistenceHolderScript::Instance->selectedMission = 2;
  box->ClaimReward();
  EXPECT_EQ(store.GetInt("PrimaryWeaponID"), 9);
  EXPECT_EQ(store.GetInt("CReward2"), 1);
}

TEST_F(RewardBoxTest, FreeCoinsVideoPaysFiveHundredAndCountsTheEarning) {
  OpenMenu([&] {
    store.SetInt("haveCoins", 100);
    store.SetInt("FreeCash", 1);
    store.SetInt("DoubleDailyReward", 1);
  });
  ASSERT_TRUE(OnRewardedComplete::instance);
  // The kind of reward is static state that GiveReward reads, so it is set first.
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::FreeCash;
  OnRewardedComplete::instance->GiveReward();
  EXPECT_EQ(store.GetInt("haveCoins"), 600) << "credited at once";
  // The earning total has its own step: it goes to 200 while the coins rise by 500, from 100 to
  // 600.
  EXPECT_EQ(store.GetInt("TotalEarning"), 200);
  EXPECT_EQ(store.GetInt("FreeCash"), 0);
  EXPECT_EQ(store.GetInt("DoubleDailyReward"), 0);
  // The store is credited at once but the counter on screen lags behind, so its text is read after
  // it has had time to finish.
  RunFor(0.6f);
  EXPECT_EQ(TextAt("MenuCanvas/TopBar/Coins/Amount"), "600") << "the counter has counted up in ten steps";
}

}  // namespace
