#pragma once
// The remote configuration service: fetches a small JSON object of settings
// (http:// or file://) on a worker thread, so no frame waits for it, and hands
// the answer over on the main thread in Poll(). The last good answer is kept
// in a cache file; when the fetch fails the cached one is used (origin
// Cached), and with neither the values are the callers' defaults (origin
// Default).
//
// Typed reads check the type: a value of the wrong type reads as the default,
// with one warning naming the key.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/engine/data_reader.h"

namespace eng {

enum class ConfigOrigin { Default, Cached, Remote };
const char* ToString(ConfigOrigin o);

// The settings document: a JSON object. Anything else is an error.
std::optional<eng::Json> ParseRemoteSettings(std::string_view text, std::string* error = nullptr);

class RemoteConfig {
 public:
  RemoteConfig() = default;
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // Starts the fetch; `done` runs in a later Poll(). An empty URL ends with
  // the cache or the defaults at the next Poll().
  void Fetch(std::string url, std::string cacheFile, std::function<void(ConfigOrigin)> done, double timeout = 2.0);
  // Delivers a finished fetch (main thread). True once it has been delivered.
  bool Poll();
  // Waits for the worker (tests, shutdown).
  void Wait();

  ConfigOrigin origin() const { return origin_; }
  const eng::Json& values() const { return values_; }
  void SetValues(eng::Json v, ConfigOrigin o) { values_ = std::move(v), origin_ = o; }

  int GetInt(std::string_view key, int fallback);
  bool GetBool(std::string_view key, bool fallback);
  std::string GetText(std::string_view key, std::string_view fallback);
  // Logs the one warning for `key` (bad type or out of range).
  void WarnBad(std::string_view key, std::string_view why);

 private:
  struct Answer {
    std::atomic<bool> ready{false};
    eng::Json values;
    ConfigOrigin origin = ConfigOrigin::Default;
    std::string note;
  };
  std::shared_ptr<Answer> answer_;
  std::thread worker_;
  std::function<void(ConfigOrigin)> done_;
  bool delivered_ = false;
  eng::Json values_ = eng::Json::object();
  ConfigOrigin origin_ = ConfigOrigin::Default;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
