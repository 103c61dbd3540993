#pragma once
// Preferences in one SQLite file: a single table prefs(key, type, value) in
// WAL mode, every Save its own committed transaction.
#include <memory>

#include "platform/storage/prefs_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefs final : public PrefsBackend {
 public:
  // How far a committed Save survives. Both levels survive a crash or kill
  // of the process. Normal: a power loss or kernel crash may roll back the
  // last commits (the file stays consistent). Full: those survive too, for an
  // fsync per Save (about 0.1 ms against 0.02 ms on the development machine,
  // see bench/bench_prefs.cpp). Full is the default.
  enum class Sync { Normal, Full };
  static constexpr Sync kDefaultSync = Sync::Full;

  // Opens `file`, creating it and its parent folders as needed. A file that is
  // not a preference database (not SQLite, damaged, or another schema) is
  // renamed, with its -wal and -shm files, to "<file>.corrupt-<UTC time>" and a
  // fresh database is started in its place; one warning names both paths.
  // Returns null, with the reason in *error, when the path cannot be used
  // (a folder, no permission, read-only, ...).
  static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& file, std::string* error,
                                           Sync sync = kDefaultSync);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // The rows read while opening (unusable rows are skipped with a warning).
  std::vector<std::pair<std::string, PrefValue>> Load() override;
  bool Save(std::string_view key, const PrefValue& value) override;
  std::filesystem::path Path() const override { return file_; }

 private:
  SqlitePrefs(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert,
              std::vector<std::pair<std::string, PrefValue>> rows);

  std::filesystem::path file_;
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  std::vector<std::pair<std::string, PrefValue>> loaded_;
};

}  // namespace eng
