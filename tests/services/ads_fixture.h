#pragma once
// A world with the ad layer as the start-up scene brings it (the AdsLinker
// template), the rewarded-video payout, and the outside services writing to
// a scratch data directory; ads end in the call that shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/engine/data_reader.h"

#include "game_support/game_fixture.h"
#include "menu/on_rewarded_complete.h"
#include "platform/services/game_services.h"
#include "services/ad_adapters.h"
#include "services/ads_linker.h"
#include "services/ads_loader.h"
#include "services/random_ads.h"
#include "services/remote_values.h"

namespace adstest {

namespace fs = std::filesystem;

inline fs::path ScratchDir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path d = fs::path(testing::TempDir()) /
               ("sortie-ads-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

inline std::vector<eng::Json> JsonLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<eng::Json> out;
  for (std::string l; std::getline(in, l);) out.push_back(eng::Json::parse(l));
  return out;
}

class AdsTest : public gametest::GameTest {
 protected:
  // Sets the services up, then brings the ad layer in and lets the remote
  // settings arrive (a bounded wait: the fetch times out after 2 s).
  // `servicesJson`: services.json in the data directory, if any.
  void Start(const std::string& remoteUrl = "", const std::string& servicesJson = "") {
    if (!servicesJson.empty()) std::ofstream(dir / "services.json") << servicesJson;
    eng::ServicesSetup setup;
    setup.dataDir = dir.string();
    setup.remoteConfigUrl = remoteUrl;
    setup.instantAds = true;
    setup.watchRewarded = true;
    eng::GameServices::Configure(setup);
    LoadJson("Ads", R"({"name": "AdsLinker", "template": "AdsLinker"},
                       {"name": "RewardedVideo", "components": [{"type": "OnRewardedComplete"}]})");
    for (int i = 0; i < 600 && linker()->appliedOrigin.empty(); ++i) {
      Frame();
      if (linker()->appliedOrigin.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(linker()->appliedOrigin.empty()) << "the remote settings never arrived";
    Frame();  // the networks answer the loads started at the first frame
  }
  ~AdsTest() override { eng::GameServices::Configure({}); }

  AdsLinker* linker() { return AdsLinker::instance; }
  AdsLoader* loader() { return AdsLoader::instance; }
  RemoteValues* values() { return RemoteValues::Instance; }
  eng::AdNetwork& admob() { return eng::GameServices::Current().admob(); }
  eng::AdNetwork& orvel() { return eng::GameServices::Current().orvel(); }
  std::vector<eng::Json> Analytics() { return JsonLines(dir / "analytics.jsonl"); }
  // The analytics events the game logged itself (no ad events of the networks).
  std::vector<eng::Json> GameEvents() {
    std::vector<eng::Json> out;
    for (auto& e : Analytics())
      if (e["kind"] != "ad") out.push_back(std::move(e));
    return out;
  }
  std::vector<eng::Json> Events() { return JsonLines(dir / "events.jsonl"); }

  fs::path dir = ScratchDir();
};

}  // namespace adstest
