#pragma once
// The game's preferences: eng::Prefs::GetInt("musicVolume", 80) and friends
// read and write the process-wide current store. The application opens the
// store at start-up and makes it current; until it does (and in tests and
// tools that never do) an in-memory store stands in, so calls never fail.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/prefs_store.h"

namespace eng {

class Prefs {
 public:
  Prefs() = delete;

  static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  // Makes `store` current; null restores the in-memory stand-in. The caller
  // keeps the store alive while it is current.
  static void SetCurrent(PrefsStore* store);
  static PrefsStore& Current();
};

}  // namespace eng
