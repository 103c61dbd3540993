#include "platform/storage/sqlite_prefs.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/engine/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

using Rows = std::vector<std::pair<std::string, PrefValue>>;

constexpr int kSchemaVersion = 1;
// Type codes as stored in the file: never renumber.
constexpr std::int64_t kIntCode = 1;
constexpr std::int64_t kFloatCode = 2;
constexpr std::int64_t kStringCode = 3;
// A tool may hold the write lock for a moment; wait rather than drop a Save.
constexpr int kBusyTimeoutMs = 2000;

// `value` has no declared type, so SQLite keeps each value exactly as bound
// (a REAL stays an 8-byte double, which holds any float exactly).
constexpr const char* kCreateSql =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;"  // kSchemaVersion
    "COMMIT;";
constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// An open, checked database ready for SqlitePrefs. Members close in reverse.
struct Connection {
  Db db;
  Stmt upsert;
  Rows rows;
};

// Damaged files are moved aside and replaced; unusable paths are given up.
enum class Verdict { Ok, Damaged, Unusable };
struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string why;
};

Outcome Failed(sqlite3* db, int rc, std::string_view step) {
  const int primary = rc & 0xff;
  const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  std::string why(step);
  why += ": ";
  why += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {damaged ? Verdict::Damaged : Verdict::Unusable, std::move(why)};
}

int Prepare(sqlite3* db, const char* sql, Stmt* out, unsigned flags = 0) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
  out->reset(s);
  return rc;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind NULL, so an empty view needs a real "".
  sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement and keeps the first column of every row.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>* out) {
  Stmt s;
  int rc = Prepare(db, sql, &s);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out->push_back(ColumnText(s.get(), 0));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryFirst(sqlite3* db, const char* sql, std::string* out) {
  std::vector<std::string> rows;
  int rc = QueryColumn(db, sql, &rows);
  *out = rows.empty() ? std::string() : rows.front();
  return rc;
}

// Checks, without writing, that the database is empty (*empty is set) or ours.
Outcome InspectSchema(sqlite3* db, bool* empty) {
  std::vector<std::string> tables;
  if (int rc = QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &tables); rc != SQLITE_OK) {
    return Failed(db, rc, "reading the schema");
  }
  *empty = tables.empty();
  if (*empty) return {};
  if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
    return {Verdict::Damaged, "not a preference database (no prefs table)"};
  }
  std::string version;
  if (int rc = QueryFirst(db, "PRAGMA user_version", &version); rc != SQLITE_OK) {
    return Failed(db, rc, "reading the schema version");
  }
  if (std::strtol(version.c_str(), nullptr, 10) > kSchemaVersion) {
    return {Verdict::Damaged, "schema version " + version + " is newer than this build reads"};
  }
  Stmt info;
  if (int rc = Prepare(db, "PRAGMA table_info(prefs)", &info); rc != SQLITE_OK) {
    return Failed(db, rc, "reading the schema");
  }
  struct Column {
    const char* name;
    const char* type;
    int pk;
  };
  static constexpr Column kColumns[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};
  std::size_t n = 0;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    const bool fits = n < std::size(kColumns) && ColumnText(info.get(), 1) == kColumns[n].name &&
                      strcasecmp(ColumnText(info.get(), 2).c_str(), kColumns[n].type) == 0 &&
                      sqlite3_column_int(info.get(), 5) == kColumns[n].pk;
    if (!fits) return {Verdict::Damaged, "the prefs table has unexpected columns"};
    ++n;
  }
  if (rc != SQLITE_DONE) return Failed(db, rc, "reading the schema");
  if (n != std::size(kColumns)) return {Verdict::Damaged, "the prefs table has unexpected columns"};
  return {};
}

// One row of the table, or nothing when it does not hold a value we can read
// (written by hand or by a newer build).
std::optional<std::pair<std::string, PrefValue>> ParseRow(sqlite3_stmt* s) {
  if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return {};
  std::string key = ColumnText(s, 0);
  const int stored = sqlite3_column_type(s, 2);
  switch (sqlite3_column_int64(s, 1)) {
    case kIntCode: {
      if (stored != SQLITE_INTEGER) return {};
      const std::int64_t v = sqlite3_column_int64(s, 2);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return {};
      return std::pair{std::move(key), PrefValue(static_cast<std::int32_t>(v))};
    }
    case kFloatCode:
      // SQLite binds a NaN as NULL.
      if (stored == SQLITE_NULL) return std::pair{std::move(key), PrefValue(std::numeric_limits<float>::quiet_NaN())};
      if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return {};
      return std::pair{std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(s, 2)))};
    case kStringCode:
      if (stored != SQLITE_TEXT) return {};
      return std::pair{std::move(key), PrefValue(ColumnText(s, 2))};
    default:
      return {};
  }
}

// Reads the first bytes by hand, so that SQLite never opens (and tidies up
// around) a file that is not a database: it would delete a -wal beside it.
Outcome CheckHeader(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) return {};  // not there yet: SQLite creates it
  if (size == 0) {
    const auto wal = fs::file_size(fs::path(file.string() + "-wal"), ec);
    if (!ec && wal > 0) return {Verdict::Damaged, "an empty file beside a non-empty -wal"};
    return {};
  }
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  char head[sizeof kMagic] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {Verdict::Unusable, "cannot read it: " + std::system_category().message(errno)};
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got != sizeof head || std::memcmp(head, kMagic, sizeof head) != 0) {
    return {Verdict::Damaged, "not an SQLite database"};
  }
  return {};
}

// Opens `file` and checks it before writing anything to it, so that a file we
// reject is moved aside exactly as it was found. Only an Ok outcome fills
// `out`; any other leaves the file closed.
Outcome OpenDatabase(const fs::path& file, SqlitePrefs::Sync sync, Connection* out) {
  if (Outcome header = CheckHeader(file); header.verdict != Verdict::Ok) return header;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return Failed(db.get(), rc, "opening");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold a -wal into it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db.get(), "main") == 1) return {Verdict::Unusable, "the file is read-only"};

  // The file is small, so a full structural check at open costs little and
  // catches damage before it surfaces as a failed Save mid-game.
  std::string check;
  if ((rc = QueryFirst(db.get(), "PRAGMA quick_check", &check)) != SQLITE_OK) {
    return Failed(db.get(), rc, "checking integrity");
  }
  if (check != "ok") return {Verdict::Damaged, "integrity check: " + check};
  bool empty = false;
  if (Outcome schema = InspectSchema(db.get(), &empty); schema.verdict != Verdict::Ok) return schema;

  Rows rows;
  if (!empty) {
    Stmt select;
    if ((rc = Prepare(db.get(), kSelectSql, &select)) != SQLITE_OK) return Failed(db.get(), rc, "reading");
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (auto row = ParseRow(select.get())) {
        rows.push_back(std::move(*row));
      } else {
        ++skipped;
      }
    }
    if (rc != SQLITE_DONE) return Failed(db.get(), rc, "reading");
    if (skipped > 0) log::Warn("prefs: ignored ", skipped, " unreadable entries in ", file.string());
  }

  // The file is ours (or new): from here on it may be written.
  std::string mode;
  if ((rc = QueryFirst(db.get(), "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) {
    return Failed(db.get(), rc, "setting the journal mode");
  }
  if (mode != "wal") log::Warn("prefs: ", file.string(), " cannot use WAL; journal mode is ", mode);
  const char* sync_sql = sync == SqlitePrefs::Sync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
  if ((rc = sqlite3_exec(db.get(), sync_sql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return Failed(db.get(), rc, "setting synchronous");
  }
  if (empty && (rc = sqlite3_exec(db.get(), kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return Failed(db.get(), rc, "creating the table");
  }
  Stmt upsert;
  if ((rc = Prepare(db.get(), kUpsertSql, &upsert, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK) {
    return Failed(db.get(), rc, "preparing");
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out->db = std::move(db);
  out->upsert = std::move(upsert);
  out->rows = std::move(rows);
  return {};
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames `file` and its sidecar files to "<file>.corrupt-<stamp>[-n]", all or
// nothing: a -wal left behind would be replayed into the fresh database.
bool MoveAside(const fs::path& file, fs::path* aside, std::string* why) {
  const std::string base = ".corrupt-" + UtcStamp();
  fs::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
    bool taken = Exists(target);
    for (const char* s : kSidecars) taken = taken || Exists(WithSuffix(target, s));
    if (!taken) break;
  }
  std::vector<std::pair<fs::path, fs::path>> moved;
  auto move = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      *why = "renaming " + from.string() + ": " + ec.message();
      return false;
    }
    moved.emplace_back(from, to);
    return true;
  };
  bool ok = move(file, target);
  for (const char* s : kSidecars) {
    if (ok && Exists(WithSuffix(file, s))) ok = move(WithSuffix(file, s), WithSuffix(target, s));
  }
  if (!ok) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      std::error_code ec;
      fs::rename(it->second, it->first, ec);
    }
    return false;
  }
  *aside = target;
  return true;
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& file, std::string* error, Sync sync) {
  std::string ignored;
  if (!error) error = &ignored;
  if (file.empty()) {
    *error = "no path given";
    return nullptr;
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
      return nullptr;
    }
  }
  if (const auto st = fs::status(file, ec); fs::exists(st) && !fs::is_regular_file(st)) {
    *error = "not a regular file";
    return nullptr;
  }

  Connection c;
  Outcome outcome = OpenDatabase(file, sync, &c);
  if (outcome.verdict == Verdict::Damaged) {
    fs::path aside;
    std::string why;
    if (!MoveAside(file, &aside, &why)) {
      *error = "unreadable (" + outcome.why + ") and could not be moved aside: " + why;
      return nullptr;
    }
    log::Warn("prefs: ", file.string(), " was unreadable (", outcome.why, "); moved it to ", aside.string(),
              " and started a fresh store");
    outcome = OpenDatabase(file, sync, &c);
  }
  if (outcome.verdict != Verdict::Ok) {
    *error = outcome.why;
    return nullptr;
  }
  return std::unique_ptr<SqlitePrefs>(new SqlitePrefs(file, c.db.release(), c.upsert.release(), std::move(c.rows)));
}

SqlitePrefs::SqlitePrefs(fs::path file, sqlite3* db, sqlite3_stmt* upsert, Rows rows)
    : file_(std::move(file)), db_(db), upsert_(upsert), loaded_(std::move(rows)) {}

SqlitePrefs::~SqlitePrefs() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

Rows SqlitePrefs::Load() { return std::move(loaded_); }

bool SqlitePrefs::Save(std::string_view key, const PrefValue& value) {
  BindText(upsert_, 1, key);
  switch (TypeOf(value)) {
    case PrefType::Int:
      sqlite3_bind_int64(upsert_, 2, kIntCode);
      sqlite3_bind_int(upsert_, 3, std::get<std::int32_t>(value));
      break;
    case PrefType::Float:
      sqlite3_bind_int64(upsert_, 2, kFloatCode);
      sqlite3_bind_double(upsert_, 3, std::get<float>(value));
      break;
    case PrefType::String:
      sqlite3_bind_int64(upsert_, 2, kStringCode);
      BindText(upsert_, 3, std::get<std::string>(value));
      break;
  }
  const int rc = sqlite3_step(upsert_);
  const std::string failure = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc != SQLITE_DONE) {
    log::Error("prefs: could not save \"", key, "\" to ", file_.string(), ": ", failure);
    return false;
  }
  return true;
}

}  // namespace eng
