// The remote settings applied to the ad layer: the values of a remote
// document (served on 127.0.0.1) change what the placements do; every value
// is checked, a bad one keeps its default with one warning naming the key;
// an unreachable service gives the built-in defaults, and a cached answer is
// applied like a fresh one.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/services/local_http_server.h"
#include "platform/services/services_test_support.h"

namespace {

class RemoteSettingsTest : public adstest::AdsTest {
 protected:
  bool Asks(void (RemoteValues::*op)()) {
    loader()->lastAttempts.clear();
    (values()->*op)();
    Frame();
    return !loader()->lastAttempts.empty();
  }
  testhttp::LocalHttpServer server;
};

TEST_F(RemoteSettingsTest, TimedAdsReplaceThePlacements) {
  server.Serve(R"({"isRandomAds": true, "randomAdsTime": 5})");
  Start(server.Url());
  EXPECT_EQ(linker()->appliedOrigin, "remote");
  RandomAds* timed = world.FindObjectOfType<RandomAds>();
  ASSERT_TRUE(timed);
  EXPECT_TRUE(timed->running);
  EXPECT_FALSE(Asks(&RemoteValues::mainMenuAds));
  EXPECT_FALSE(Asks(&RemoteValues::pauseMenuAds));
  EXPECT_FALSE(Asks(&RemoteValues::gameOverHomeAds));
  // The countdown ticks once at its start and once more at once (the
  // direct call and the first repeat): the first ad comes a second early.
  RunFor(3.5f);
  EXPECT_EQ(timed->requests, 0);
  RunFor(1.0f);
  EXPECT_EQ(timed->requests, 1) << "one timed ad about 5 s after the start";
  RunFor(3.5f);
  EXPECT_EQ(timed->requests, 1);
  RunFor(1.5f);
  EXPECT_EQ(timed->requests, 2) << "and the countdown starts over";
}

TEST_F(RemoteSettingsTest, KeysGovernThePlacementsTheirTableNames) {
  server.Serve(R"({"pauseRestartAds": 0, "mainMenuAds": 2})");
  Start(server.Url());
  EXPECT_FALSE(Asks(&RemoteValues::pauseHomeAds)) << "\"pauseRestartAds\" governs the pause-home placement";
  EXPECT_TRUE(Asks(&RemoteValues::pauseRestartAds));
  EXPECT_FALSE(Asks(&RemoteValues::mainMenuAds));
  EXPECT_TRUE(Asks(&RemoteValues::mainMenuAds)) << "every second call";
  EXPECT_EQ(loader()->RemoteSettingSequence, services::kBuiltInAdsSequence) << "no \"AdsSequence\": the built-in one";
}

TEST_F(RemoteSettingsTest, BadValuesFallBackPerKeyWithOneWarning) {
  server.Serve(R"({"mainMenuAds": -1, "pauseMenuAds": "2", "AdsSequence": "0,1,2", "bannerAds": 1,
                  "randomAdsTime": 0, "gameOverNextAds": 4, "admobStatus": false,
                  "isDailyReward": 5000})");
  servicestest::LogCapture log;
  Start(server.Url());
  EXPECT_EQ(values()->param1, 1);
  EXPECT_EQ(values()->param2, 1);
  EXPECT_EQ(loader()->RemoteSettingSequence, services::kBuiltInAdsSequence);
  EXPECT_TRUE(values()->Banner);
  EXPECT_EQ(values()->RandomTime, 40);
  EXPECT_EQ(values()->DailyReward, 1);
  EXPECT_EQ(values()->param6, 4) << "good values beside the bad ones apply";
  EXPECT_FALSE(loader()->AdmobStatus);
  for (const char* key : {"mainMenuAds", "pauseMenuAds", "AdsSequence", "bannerAds", "randomAdsTime", "isDailyReward"}) {
    const std::string quoted = std::string("\"") + key + "\"";
    EXPECT_NE(log.text().find(quoted), std::string::npos) << key;
  }
  EXPECT_EQ(log.text().find("\"gameOverNextAds\""), std::string::npos);
}

TEST_F(RemoteSettingsTest, UnreachableGivesDefaultsAndACacheIsApplied) {
  Start(testhttp::UnreachableUrl());
  EXPECT_EQ(linker()->appliedOrigin, "default");
  EXPECT_TRUE(Asks(&RemoteValues::gameOverHomeAds)) << "built-in defaults: every placement on every call";
}

TEST_F(RemoteSettingsTest, ACachedAnswerIsApplied) {
  std::ofstream(dir / "remote-settings.json") << R"({"gameOverNextAds": 0})";
  Start(testhttp::UnreachableUrl());
  EXPECT_EQ(linker()->appliedOrigin, "cached");
  EXPECT_EQ(values()->param6, 0);
  EXPECT_FALSE(Asks(&RemoteValues::gameOverHomeAds));
}

}  // namespace
