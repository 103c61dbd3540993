/*
 * Fetch starts a worker that fills a shared Answer from the URL, else from the cache file, else
 * with an empty object. Poll moves a finished Answer into values_ and origin_, then runs the
 * callback on the thread that called it. The typed getters read values_ alone, so they see a new
 * document only after Poll has delivered it.
 */
#include "platform/services/remote_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/services/http_fetch.h"

namespace eng {

const char* ToString(ConfigOrigin o) {
  switch (o) {
    case ConfigOrigin::Default: return "default";
    case ConfigOrigin::Cached: return "cached";
    case ConfigOrigin::Remote: return "remote";
  }
  return "?";
}

std::optional<eng::Json> ParseRemoteSettings(std::string_view text, std::string* error) {
  // The data files' reader: comments allowed, depth and number range bounded.
  eng::Json j;
  try {
    j = ParseDataAsJson("remote settings", std::string(text));
  } catch (const DataError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return j;
}

namespace {

// The cached text goes through the same parser as a fetched one, so a damaged cache counts as no
// cache.
std::optional<eng::Json> ReadCache(const std::string& file) {
  if (file.empty()) return std::nullopt;
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return ParseRemoteSettings(s.str());
}

void WriteCache(const std::string& file, const std::string& text) {
  if (file.empty()) return;
  // Written aside and renamed, so a crash never leaves half a cache.
  const std::string tmp = file + ".tmp";
  {
    // The inner block closes the stream, flushing it, before the file is renamed.
    std::ofstream out(tmp, std::ios::trunc);
    out << text;
    if (!out) return;
  }
  std::error_code ec;
  // This overload reports failure through `ec` instead of throwing on the worker thread; a failed
  // rename leaves the earlier cache in place.
  std::filesystem::rename(tmp, file, ec);
}

}  // namespace

// Destroying a thread that is still joinable would terminate the process.
RemoteConfig::~RemoteConfig() { Wait(); }

void RemoteConfig::Wait() {
  if (worker_.joinable()) worker_.join();
}

void RemoteConfig::Fetch(std::string url, std::string cacheFile, std::function<void(ConfigOrigin)> done,
                         double timeout) {
  // Assigning over a joinable thread would also terminate, so a second Fetch blocks until the
  // first worker ends; an answer not yet polled is dropped.
  Wait();
  done_ = std::move(done);
  delivered_ = false;
  answer_ = std::make_shared<Answer>();
  // The worker owns its strings and shares only the Answer. It touches no member of RemoteConfig,
  // so those need no lock.
  worker_ = std::thread([a = answer_, url = std::move(url), cacheFile = std::move(cacheFile), timeout] {
    if (!url.empty()) {
      const HttpResult r = HttpGet(url, timeout);
      // Starts as the transport error; when the body arrives but does not parse, the parser's
      // message replaces it.
      std::string why = r.error;
      if (r.ok) {
        if (auto j = ParseRemoteSettings(r.body, &why)) {
          // The cache is written before the move below empties `*j`.
          WriteCache(cacheFile, j->dump());
          a->values = std::move(*j);
          a->origin = ConfigOrigin::Remote;
          // Set last, because Poll reads the other fields without a lock as soon as it sees this
          // flag.
          a->ready = true;
          return;
        }
      }
      a->note = "remote settings: no answer (" + why + ")";
    }
    if (auto j = ReadCache(cacheFile)) {
      a->values = std::move(*j);
      a->origin = ConfigOrigin::Cached;
    } else {
      a->values = eng::Json::object();
      a->origin = ConfigOrigin::Default;
    }
    a->ready = true;
  });
}

bool RemoteConfig::Poll() {
  if (delivered_) return true;
  // False before any Fetch as well as while the worker is busy.
  if (!answer_ || !answer_->ready) return false;
  // The join is short, since setting `ready` is the worker's last step.
  Wait();
  if (!answer_->note.empty()) log::Info(answer_->note);
  values_ = std::move(answer_->values);
  origin_ = answer_->origin;
  // Set before the callback, so a Poll made inside it returns at once and does not deliver twice.
  delivered_ = true;
  log::Info("remote settings: origin ", ToString(origin_));
  if (done_) done_(origin_);
  return true;
}

void RemoteConfig::WarnBad(std::string_view key, std::string_view why) {
  // insert reports true only for a key not seen before; the set is not cleared by a new Fetch, so
  // a key warns once per object.
  if (warned_.insert(std::string(key)).second) log::Warn("remote setting \"", key, "\": ", why, "; the default is used");
}

int RemoteConfig::GetInt(std::string_view key, int fallback) {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The range is checked before the conversion to int: 3000000000 is an integer in JSON but yields
  // the fallback.
  if (!it->is_number_integer() || *it > std::numeric_limits<int>::max() || *it < std::numeric_limits<int>::min()) {
    WarnBad(key, "not an integer");
    return fallback;
  }
  return it->get<int>();
}

bool RemoteConfig::GetBool(std::string_view key, bool fallback) {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->is_boolean()) {
    WarnBad(key, "not true or false");
    return fallback;
  }
  return it->get<bool>();
}

std::string RemoteConfig::GetText(std::string_view key, std::string_view fallback) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (!it->is_string()) {
    WarnBad(key, "not a text");
    return std::string(fallback);
  }
  return it->get<std::string>();
}

}  // namespace eng
