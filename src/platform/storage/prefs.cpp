#include "platform/storage/prefs.h"

#include <atomic>

namespace eng {
namespace {

std::atomic<PrefsStore*> g_current{nullptr};

// Built on first use, which the language makes thread-safe.
PrefsStore& StandIn() {
  static PrefsStore store;
  return store;
}

}  // namespace

// Release pairs with the acquire in Current(), so a thread that sees the pointer also sees the
// store fully built.
void Prefs::SetCurrent(PrefsStore* store) { g_current.store(store, std::memory_order_release); }

PrefsStore& Prefs::Current() {
  PrefsStore* store = g_current.load(std::memory_order_acquire);
  return store ? *store : StandIn();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
  return Current().GetInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) { return Current().GetFloat(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  return Current().GetString(key, fallback);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

}  // namespace eng
