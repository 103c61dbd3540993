// The ad sequence: 36 values in nine groups of four, one group a placement;
// a placement's counter picks which three of its values are tried (0,1,2 /
// 1,2,3 / 2,3,0 / 3,0,1, or 3,2,1 for a video) and advances 0..3 and round;
// the first network that shows an ad ends the request. A network that fills
// nothing is passed over; with both failing nothing shows and the game goes on.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace {

using services::AdKind;
using services::Placement;

TEST(AdsSequenceTest, ParsingIntoGroups) {
  services::SequenceGroups g{};
  ASSERT_TRUE(services::ParseAdsSequence(services::kBuiltInAdsSequence, g));
  const services::SequenceGroups builtIn = {{{0, 1, 2, 3}, {1, 2, 0, 3}, {0, 1, 2, 3}, {2, 0, 1, 3}, {2, 1, 0, 3},
                                              {0, 1, 2, 3}, {2, 0, 1, 3}, {0, 1, 2, 3}, {0, 2, 1, 3}}};
  EXPECT_EQ(g, builtIn);

  ASSERT_TRUE(services::ParseAdsSequence("3,3,3,3,2,2", g));
  EXPECT_EQ(g[0], (std::array<int, 4>{3, 3, 3, 3}));
  EXPECT_EQ(g[1], (std::array<int, 4>{2, 2, 0, 0})) << "missing values stay 0";
  EXPECT_EQ(g[8], (std::array<int, 4>{0, 0, 0, 0}));

  std::string long40 = services::kBuiltInAdsSequence;
  long40 += ",3,3,3,3";
  ASSERT_TRUE(services::ParseAdsSequence(long40, g));
  EXPECT_EQ(g, builtIn) << "values past the 36th are ignored";

  for (const char* bad : {"", "1,,2", "a,1", "1;2", "1.5,2", "99999999999"}) {
    SCOPED_TRACE(bad);
    services::SequenceGroups before = g;
    EXPECT_FALSE(services::ParseAdsSequence(bad, g));
    EXPECT_EQ(g, before) << "a bad text leaves the groups as they were";
  }
}

TEST(AdsSequenceTest, CompleteSequenceCheck) {
  std::string with4 = services::kBuiltInAdsSequence;
  with4.back() = '4';
  struct Case {
    std::string text;
    bool complete;
  };
  const Case cases[] = {{services::kBuiltInAdsSequence, true}, {"0,1,2,3", false}, {with4, false},
                        {std::string(services::kBuiltInAdsSequence) + ",0", false}, {"x", false}};
  for (const Case& c : cases) EXPECT_EQ(services::IsCompleteAdsSequence(c.text), c.complete) << c.text;
}

TEST(AdsSequenceTest, AttemptOrderByCounter) {
  using O = std::array<int, 3>;
  EXPECT_EQ(services::AttemptOrder(0, AdKind::Interstitial), (O{0, 1, 2}));
  EXPECT_EQ(services::AttemptOrder(1, AdKind::Interstitial), (O{1, 2, 3}));
  EXPECT_EQ(services::AttemptOrder(2, AdKind::Interstitial), (O{2, 3, 0}));
  EXPECT_EQ(services::AttemptOrder(3, AdKind::Interstitial), (O{3, 0, 1}));
  EXPECT_EQ(services::AttemptOrder(3, AdKind::Video), (O{3, 2, 1}));
  EXPECT_EQ(services::AttemptOrder(0, AdKind::Video), (O{0, 1, 2}));
}

class AdsLoaderTest : public adstest::AdsTest {};

TEST_F(AdsLoaderTest, FiveRequestsRotateTheCounterAndEachShowsFromItsFirstValue) {
  Start();
  // Main menu group 0,1,2,3: counters 0,1,2,3,0 start at AdMob, the second
  // network, AdMob, the second network, AdMob; each of them has an ad.
  std::vector<int> shown;
  std::vector<int> counters;
  for (int i = 0; i < 5; ++i) {
    counters.push_back(loader()->counters[0]);
    loader()->MainMenu_Ads();
    shown.push_back(loader()->lastShown);
    Frame();  // the used-up ad's replacement loads
  }
  EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(loader()->counters[1], 0) << "each placement has its own counter";
}

TEST_F(AdsLoaderTest, AFailingNetworkFallsThroughAndBothFailingShowNothing) {
  Start("", R"({"networks": {"admob": {"fillRate": 0}}})");
  loader()->MainMenu_Ads();
  EXPECT_EQ(loader()->lastAttempts, (std::vector<int>{0, 1})) << "AdMob has nothing: on to the second network";
  EXPECT_EQ(loader()->lastShown, 1);

  orvel().settings().failShow = true;
  Frame();
  loader()->MainMenu_Ads();  // counter 1: values 1, 2, 3
  EXPECT_EQ(loader()->lastAttempts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(loader()->lastShown, -1) << "a show that fails is no success";
  loader()->ShowRwardedVideoAd();
  EXPECT_EQ(loader()->lastShown, -1);
  int shows = 0, failed = 0;
  for (const auto& e : Analytics())
    if (e["kind"] == "ad") shows += e["name"] == "show", failed += e["name"] == "failed show";
  EXPECT_EQ(shows, 1) << "only the first request showed an ad";
  EXPECT_GT(failed, 0);
}

TEST_F(AdsLoaderTest, StatusSwitchesAndUnknownValues) {
  Start();
  loader()->AdmobStatus = false;
  loader()->MainMenu_Ads();  // 0 (AdMob, off), 1 (second network)
  EXPECT_EQ(loader()->lastShown, 1);
  loader()->AdmobStatus = true;
  loader()->RemoteSettingSequence = "7,8,9,3";
  loader()->ParseSequence();
  loader()->counters[0] = 0;
  Frame();
  loader()->MainMenu_Ads();  // 7, 8, 9: none is a network
  EXPECT_EQ(loader()->lastAttempts, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(loader()->lastShown, -1);
  loader()->RemoteSettingSequence = "not a sequence";
  loader()->ParseSequence();
  EXPECT_EQ(loader()->groups[1], (std::array<int, 4>{1, 2, 0, 3})) << "the built-in sequence stands in";
}

TEST_F(AdsLoaderTest, RewardedVideoPaysWhenWatched) {
  struct Case {
    bool watch;
    int earned;
  };
  Start();
  // The first request plays AdMob's rewarded video, the second its rewarded
  // interstitial (counter 1), the third the second network's video.
  for (const Case c : {Case{true, 100}, Case{false, 0}, Case{true, 100}, Case{false, 0}}) {
    SCOPED_TRACE(std::string(c.watch ? "watched" : "closed early") + ", counter " +
                 std::to_string(loader()->counters[7]));
    admob().watchRewarded = orvel().watchRewarded = c.watch;
    Frame();
    store.SetInt("TotalEarning", 0);
    OnRewardedComplete::TypeofRewardE = RewardTypeEnum::FreeCash;
    values()->ShowRewardedVideo();
    EXPECT_NE(loader()->lastShown, -1) << "a video was shown";
    EXPECT_EQ(store.GetInt("TotalEarning"), c.earned);
    EXPECT_EQ(store.GetInt("FreeCash"), c.watch ? 0 : 1) << "the free-cash claim is used up only by a paid video";
  }
}

}  // namespace
