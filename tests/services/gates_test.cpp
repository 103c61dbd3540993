// The placement gates: with frequency N a placement asks for an ad on its
// N-th, 2N-th ... call; N = 0 never; timed ads switch the eight gated
// placements off but not the rewarded video, the AdMob-only interstitial or
// banners. Each gate belongs to the frequency its remote key names.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace {

TEST(PlacementGateTest, EveryNthCall) {
  struct Case {
    const char* what;
    bool timer;
    int frequency;
    std::vector<bool> shows;  // calls 1, 2, 3 ...
  };
  const Case cases[] = {
      {"N = 1: every call", false, 1, {true, true, true, true}},
      {"N = 3: the 3rd and 6th", false, 3, {false, false, true, false, false, true, false}},
      {"N = 0: never", false, 0, {false, false, false}},
      {"negative: never", false, -2, {false, false, false}},
      {"timer ads: never", true, 1, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int count = 1;
    std::vector<bool> got;
    for (std::size_t i = 0; i < c.shows.size(); ++i) got.push_back(services::PassGate(c.timer, c.frequency, count));
    EXPECT_EQ(got, c.shows);
  }
  int count = 5;  // the frequency was lowered under the running count
  EXPECT_FALSE(services::PassGate(false, 2, count));
  EXPECT_FALSE(services::PassGate(false, 2, count));
  EXPECT_TRUE(services::PassGate(false, 2, count)) << "the count starts over instead of never matching again";
}

class GateWiringTest : public adstest::AdsTest {
 protected:
  // Whether the gated operation asked the ad layer for an ad.
  bool Asks(void (RemoteValues::*op)()) {
    loader()->lastAttempts.clear();
    (values()->*op)();
    Frame();
    return !loader()->lastAttempts.empty();
  }
};

TEST_F(GateWiringTest, EachPlacementHasItsOwnFrequency) {
  Start();
  struct Case {
    const char* what;
    void (RemoteValues::*op)();
    int RemoteValues::*frequency;
  };
  const Case cases[] = {
      {"main menu", &RemoteValues::mainMenuAds, &RemoteValues::param1},
      {"pause", &RemoteValues::pauseMenuAds, &RemoteValues::param2},
      {"pause home", &RemoteValues::pauseHomeAds, &RemoteValues::param3},
      {"pause restart", &RemoteValues::pauseRestartAds, &RemoteValues::param4},
      {"game over start screen", &RemoteValues::gameOverScreenAds, &RemoteValues::param5},
      {"game over home", &RemoteValues::gameOverHomeAds, &RemoteValues::param6},
      {"game over next", &RemoteValues::gameOverNextAds, &RemoteValues::param7},
      {"game over restart", &RemoteValues::gameOverRestartAds, &RemoteValues::param8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Asks(c.op)) << "the built-in frequency is 1";
    values()->*c.frequency = 0;
    EXPECT_FALSE(Asks(c.op));
    for (const Case& other : cases)
      if (other.op != c.op) {
        EXPECT_TRUE(Asks(other.op)) << other.what << " is not governed by it";
      }
    values()->*c.frequency = 1;
  }
}

TEST_F(GateWiringTest, TimedAdsStopTheGatedPlacementsOnly) {
  Start();
  values()->RandomAds_ = true;
  EXPECT_FALSE(Asks(&RemoteValues::mainMenuAds));
  EXPECT_FALSE(Asks(&RemoteValues::gameOverHomeAds));
  EXPECT_TRUE(Asks(&RemoteValues::ShowRewardedVideo));
  EXPECT_TRUE(admob().IsLoaded(eng::AdUnit::Interstitial));
  loader()->ShowAdmob_Onnly();
  EXPECT_FALSE(admob().IsLoaded(eng::AdUnit::Interstitial)) << "the AdMob-only interstitial still shows";
  values()->ShowBannerTop();
  EXPECT_TRUE(admob().BannerVisible(eng::AdUnit::Banner));
  values()->HideBanner();
  EXPECT_FALSE(admob().BannerVisible(eng::AdUnit::Banner));
  values()->Banner = false;
  values()->ShowBannerTop();
  EXPECT_FALSE(admob().BannerVisible(eng::AdUnit::Banner)) << "banners switched off remotely";
}

}  // namespace
