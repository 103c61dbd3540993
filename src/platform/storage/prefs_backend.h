#pragma once
// Where a PrefsStore keeps its values between runs. The store holds every
// value in memory; a backend only loads them once and saves each change.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/pref_value.h"

namespace eng {

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // Every stored key and value; called once, when the store is created.
  virtual std::vector<std::pair<std::string, PrefValue>> Load() = 0;

  // Stores `value` under `key`, replacing whatever the key held, and makes it
  // durable before returning. False (after logging why) if it could not.
  virtual bool Save(std::string_view key, const PrefValue& value) = 0;

  // The file behind the values; empty when they live only in memory.
  virtual std::filesystem::path Path() const = 0;
};

}  // namespace eng
