#pragma once
// The outside services a run talks to: the two ad networks ("admob" and
// "orvel"), the two analytics services ("analytics" and "events") and the
// remote configuration. One set per world, made on first use from the run's
// setup: the data directory (analytics files, the remote-settings cache, the
// settings file `services.json`) and the command line's choices.
//
// services.json (every field optional):
//   {"remoteConfigUrl": "http://...", "collectorUrl": "http://...",
//    "networks": {"admob": {"fillRate": 1, "latency": 0.2, "failShow": false}, "orvel": {...}}}
// A bad settings file is reported and the built-in settings are used.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/remote_config.h"

namespace eng {

struct ServicesSetup {
  std::string dataDir;          // empty: nothing is written
  std::string remoteConfigUrl;  // non-empty: overrides the settings file's
  bool instantAds = true;       // ads end in the call that shows them (false: a screen until closed)
  bool watchRewarded = false;   // instant rewarded videos are watched to the end
  std::uint64_t seed = 1;
};

class GameServices {
 public:
  // The setup of worlds made from now on (the app sets it once per run).
  static void Configure(ServicesSetup setup);
  static const ServicesSetup& Setup();
  // The current world's services.
  static GameServices& Current();

  explicit GameServices(const ServicesSetup& setup);

  AdNetwork& admob() { return *admob_; }
  AdNetwork& orvel() { return *orvel_; }
  AnalyticsService& analytics() { return *analytics_; }
  AnalyticsService& events() { return *events_; }
  RemoteConfig& remote() { return remote_; }
  const std::string& remoteConfigUrl() const { return remoteUrl_; }
  std::string DataFile(const std::string& name) const;

 private:
  std::string dataDir_;
  std::string remoteUrl_;
  std::unique_ptr<AdNetwork> admob_, orvel_;
  std::unique_ptr<AnalyticsService> analytics_, events_;
  RemoteConfig remote_;
};

}  // namespace eng
