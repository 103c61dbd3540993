#pragma once
// A flat map of preferences: case-sensitive keys, each holding one int, float
// or string. Every value is cached in memory, so reads never touch the disk;
// every change is handed to the backend at once.
//
// Reading a key that was never written, or that holds another type, returns
// the fallback passed in. Writing a key with another type replaces its value
// and its type. Safe to use from several threads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/pref_value.h"
#include "platform/storage/prefs_backend.h"

namespace eng {

class PrefsStore {
 public:
  // Values kept in memory only, gone when the store is.
  PrefsStore();
  explicit PrefsStore(std::unique_ptr<PrefsBackend> backend);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The store kept in the SQLite file at `file`, creating it and its folders
  // as needed. A file that is not a readable preference database is moved
  // aside and replaced by a fresh one; when the path cannot be used at all
  // the store keeps its values in memory for this run. Logs a warning in
  // both cases and never fails.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // For tools: every entry, sorted by key.
  std::vector<PrefEntry> All() const;
  // For tools: the file behind the store, empty when it lives in memory.
  std::filesystem::path Path() const;
  // For tools: whether the value `key` holds now is in the file (false when
  // its save failed, or when the store lives in memory).
  bool Saved(std::string_view key) const;

 private:
  struct Slot {
    PrefValue value;
    bool saved = false;  // the backend holds this exact value
  };

  template <typename T>
  T Get(std::string_view key, T fallback) const;
  void Set(std::string_view key, PrefValue value);

  std::unique_ptr<PrefsBackend> backend_;
  mutable std::mutex mutex_;
  std::map<std::string, Slot, std::less<>> values_;
};

}  // namespace eng
