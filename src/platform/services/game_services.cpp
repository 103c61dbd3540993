/*
 * Builds the set of outside services for a world from the configured setup and the optional
 * services.json. Configure stores the setup, and Current constructs the services from it on first
 * use. The constructor reads the settings once, then creates the ad networks and analytics from
 * them. Unusable settings fall back to defaults, with a warning in most cases, rather than
 * stopping the run.
 */
#include "platform/services/game_services.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/world_static.h"

namespace eng {
namespace {

ServicesSetup& SetupState() {
  static ServicesSetup s;
  return s;
}

WorldStatic<std::shared_ptr<GameServices>> g_services;

// Always returns an object, so callers can use find without checking the type. A file that cannot
// be opened is normal and gives an empty object silently; one that does not parse, or holds
// something other than an object, is also logged.
eng::Json ReadSettings(const std::string& file) {
  std::ifstream in(file);
  if (!in) return eng::Json::object();
  std::ostringstream s;
  s << in.rdbuf();
  eng::Json j;
  try {
    j = ParseDataAsJson(file, s.str());
  } catch (const DataError& e) {
    log::Warn(e.what(), "; the built-in service settings are used");
    return eng::Json::object();
  }
  if (!j.is_object()) {
    log::Warn(file, ": not a JSON object; the built-in service settings are used");
    return eng::Json::object();
  }
  return j;
}

AdNetworkSettings NetworkSettings(const eng::Json& all, const std::string& name, const std::string& file) {
  AdNetworkSettings s;
  const auto nets = all.find("networks");
  if (nets == all.end() || !nets->is_object()) return s;
  const auto n = nets->find(name);
  if (n == nets->end() || !n->is_object()) return s;
  // Both bounds are allowed. A bad value leaves the default in place instead of being clamped: a
  // fillRate of 1.5 is logged and ignored, while 1 is taken.
  const auto number = [&](const char* key, double& out, double lo, double hi) {
    const auto v = n->find(key);
    if (v == n->end()) return;
    if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
      log::Warn(file, ": networks.", name, ".", key, " must be a number in ", lo, "..", hi);
      return;
    }
    out = v->get<double>();
  };
  number("fillRate", s.fillRate, 0, 1);
  number("latency", s.latency, 0, 60);
  number("interstitialClose", s.interstitialClose, 0, 60);
  number("videoLength", s.videoLength, 0, 600);
  if (const auto v = n->find("failShow"); v != n->end()) {
    if (v->is_boolean()) s.failShow = v->get<bool>();
    else log::Warn(file, ": networks.", name, ".failShow must be true or false");
  }
  return s;
}

// A missing key and a value that is not a string both give an empty string, which callers read as
// not set.
std::string Text(const eng::Json& j, const char* key) {
  const auto v = j.find(key);
  return v != j.end() && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

void GameServices::Configure(ServicesSetup setup) { SetupState() = std::move(setup); }
const ServicesSetup& GameServices::Setup() { return SetupState(); }

GameServices& GameServices::Current() {
  // Held by reference, so the assignment below fills the world's own slot. A later Configure does
  // not change services already made.
  std::shared_ptr<GameServices>& s = g_services.get();
  if (!s) s = std::make_shared<GameServices>(SetupState());
  return *s;
}

// Without a data directory the name is empty too; the constructor then skips reading settings and
// gives the analytics services an empty file name.
std::string GameServices::DataFile(const std::string& name) const {
  return dataDir_.empty() ? std::string() : (std::filesystem::path(dataDir_) / name).string();
}

GameServices::GameServices(const ServicesSetup& setup) : dataDir_(setup.dataDir) {
  const std::string file = DataFile("services.json");
  const eng::Json settings = file.empty() ? eng::Json::object() : ReadSettings(file);
  remoteUrl_ = setup.remoteConfigUrl.empty() ? Text(settings, "remoteConfigUrl") : setup.remoteConfigUrl;
  auto network = [&](const char* name, std::uint64_t salt) {
    AdNetworkSettings s = NetworkSettings(settings, name, file);
    // Instant ads override whatever latency the settings file gives.
    if (setup.instantAds) s.latency = 0;
    // The salt gives the two networks different values from one seed: seed 0 yields 1 for admob
    // and 2 for orvel. The unsigned product may wrap, which is well defined.
    auto n = std::make_unique<AdNetwork>(name, s, setup.seed * 0x9E3779B97F4A7C15ull + salt);
    n->instant = setup.instantAds;
    n->watchRewarded = setup.watchRewarded;
    return n;
  };
  admob_ = network("admob", 1);
  orvel_ = network("orvel", 2);
  analytics_ = std::make_unique<AnalyticsService>("analytics", DataFile("analytics.jsonl"));
  events_ = std::make_unique<AnalyticsService>("events", DataFile("events.jsonl"), /*buffered=*/true);
  if (const std::string collector = Text(settings, "collectorUrl"); !collector.empty()) {
    analytics_->SetCollector(collector);
    events_->SetCollector(collector);
  }
}

}  // namespace eng
