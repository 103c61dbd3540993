#pragma once
// A backend that keeps values for the life of the object only: for tests,
// tools, and as the fallback when no preference file can be used.
#include <map>

#include "platform/storage/prefs_backend.h"

namespace eng {

class MemoryPrefs final : public PrefsBackend {
 public:
  std::vector<std::pair<std::string, PrefValue>> Load() override;
  bool Save(std::string_view key, const PrefValue& value) override;
  std::filesystem::path Path() const override { return {}; }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace eng
