/*
 * Holds preferences in a sorted map: Save overwrites or inserts and always reports success, and
 * Load copies the pairs out in key order.
 */
#include "platform/storage/memory_prefs.h"

namespace eng {

std::vector<std::pair<std::string, PrefValue>> MemoryPrefs::Load() {
  return {values_.begin(), values_.end()};
}

bool MemoryPrefs::Save(std::string_view key, const PrefValue& value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  return true;
}

}  // namespace eng
