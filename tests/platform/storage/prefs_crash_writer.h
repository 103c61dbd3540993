#pragma once
// The writer of the kill -9 checks, shared by the crash test and the
// long-running tools/crashloop.sh: it writes "k<n>" = n and then "count" =
// n + 1 for n = count, count + 1, ..., and acknowledges n once both Sets have
// returned, until it is killed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/storage/prefs_store.h"
#include "prefs_test_support.h"

namespace eng::testing {

template <typename Ack>
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, Ack ack) {
  auto store = PrefsStore::Open(file);
  for (std::int32_t n = store->GetInt("count");; ++n) {
    store->SetInt(NumberedKey("k", n), n);
    store->SetInt("count", n + 1);
    ack(n);
  }
}

// After a kill: empty when every write acknowledged up to `lastAcked` is in
// the store at `file`, else what is missing.
inline std::string MissingAcknowledged(const PrefsStore& store, std::int32_t lastAcked) {
  if (store.GetInt("count") < lastAcked + 1)
    return "count " + std::to_string(store.GetInt("count")) + " below " + std::to_string(lastAcked + 1);
  for (std::int32_t n = 0; n <= lastAcked; ++n)
    if (store.GetInt(NumberedKey("k", n), -1) != n) return "acknowledged write " + std::to_string(n) + " lost";
  return {};
}

}  // namespace eng::testing
