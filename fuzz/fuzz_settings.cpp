// The remote-settings document, fed any text: parsed as the remote service's
// answer, then every key read with its type check and the ad sequence parsed
// and checked, as the ad layer applies them. A bad text must end as "no
// answer" and a bad value as its default; a crash, an exception, a hang or a
// sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/log.h"
#include "platform/services/remote_config.h"
#include "services/ads_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::log::SetLevel(eng::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto doc = eng::ParseRemoteSettings(text);
  if (!doc) return 0;
  eng::RemoteConfig rc;
  rc.SetValues(std::move(*doc), eng::ConfigOrigin::Remote);
  for (const char* key : {"admobStatus", "orvelStatus", "applovinStatus", "Direct_Gameplay", "bannerAds",
                          "squareBannerAds", "nativeAds", "isRandomAds", "isCPEnabled"})
    rc.GetBool(key, true);
  for (const char* key : {"mainMenuAds", "pauseMenuAds", "pauseRestartAds", "pauseHomeAds", "gameOverHomeAds",
                          "gameOverNextAds", "gameOverRestartAds", "gameOverScreenAds", "randomAdsTime",
                          "isPrivacyPolicy", "isDailyReward"})
    rc.GetInt(key, 1);
  const std::string sequence = rc.GetText("AdsSequence", services::kBuiltInAdsSequence);
  services::SequenceGroups groups{};
  services::ParseAdsSequence(sequence, groups);
  services::IsCompleteAdsSequence(sequence);
  return 0;
}
