// The SQLite file: exact values on disk, hostile keys, damaged files and
// paths that cannot hold a database.
#include "platform/storage/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <limits>

#include "platform/storage/prefs_store.h"
#include "platform/storage/prefs_test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::NumberedKey;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Runs SQL on a file directly, as another program would.
void ExecSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // err stays null when the SQL succeeds, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Directory iteration has no fixed order, so the paths are sorted to let two listings be compared
// with ==.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SqlitePrefs, FloatsReadBackBitForBitAndAreStoredAsReal) {
  // Values likely to be bent on the way: fractions with no exact binary form, negative zero, the
  // extremes, the smallest denormal and both infinities. 16777217 is 2^24 + 1, which a float
  // already rounds to 16777216.
  const float values[] = {2.6f,
                          0.6f,
                          0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          16777217.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto store = PrefsStore::Open(file);
    for (std::size_t i = 0; i < std::size(values); ++i) store->SetFloat(NumberedKey("f", i), values[i]);
  }
  auto store = PrefsStore::Open(file);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. The fallback 42.0f is not in
    // the list, so a missing key fails as well.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(NumberedKey("f", i), 42.0f)),
              std::bit_cast<std::uint32_t>(values[i]));
  }
  store.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // DISTINCT folds the twelve rows into one per storage class, so a single value kept as text,
  // integer or null would add a second entry to kinds.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT typeof(value) FROM prefs", -1, &s, nullptr), SQLITE_OK);
  std::vector<std::string> kinds;
  while (sqlite3_step(s) == SQLITE_ROW) kinds.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(kinds, std::vector<std::string>{"real"});
}

TEST(SqlitePrefs, KeysAndValuesAreStoredLiterally) {
  // Keys that break if pasted into SQL text, taken as parameters or matched as patterns. The
  // explicit length 10 keeps the zero byte inside "nul\0inside"; a store that cut keys there would
  // confuse it with "nul". "Key" and "key" must stay apart too.
  const std::string keys[] = {
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "?1 :name @p $v",
      "%_*[]",
      "back\\slash\nnewline",
      "",
      std::string("nul\0inside", 10),
      "nul",
      "Key",
      "key",
      "клавиша ключ 鍵",
  };
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto store = PrefsStore::Open(file);
    // The value contains the key, so the same awkward characters are tried on the value side, and
    // two mixed-up keys give a wrong text.
    for (const auto& k : keys) store->SetString(k, "value of " + k);
  }
  auto store = PrefsStore::Open(file);
  for (const auto& k : keys) {
    SCOPED_TRACE(k);
    EXPECT_EQ(store->GetString(k, "missing"), "value of " + k);
  }
  // Fewer entries would mean that two keys had merged.
  EXPECT_EQ(store->All().size(), std::size(keys));
}

// A file the store cannot read, written by `make` at `file`.
struct Damage {
  const char* name;
  // A plain function pointer is enough since the lambdas capture nothing.
  void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"NotADatabase",
     [](const fs::path& file) {
       WriteBytes(file, "these are not the bytes of a database\n" + std::string(5000, '\x7f'));
       // A leftover -wal beside the file has to be moved with it, or SQLite could take it for the
       // journal of the new database.
       WriteBytes(fs::path(file.string() + "-wal"), "stray journal bytes");
     }},
    {"DamagedPages",
     [](const fs::path& file) {
       {
         // The inner scope closes the store before its file is read and overwritten. 300 values of
         // 100 characters make at least 30000 bytes, well over the 16384 asked for below.
         auto store = PrefsStore::Open(file);
         for (int i = 0; i < 300; ++i) store->SetString(NumberedKey("key", i), std::string(100, 'v'));
       }
       // Keep page 1 (header and schema), scribble over the table's pages.
       std::string bytes = ReadBytes(file);
       ASSERT_GT(bytes.size(), 4u * 4096u);
       // Starts at offset 4096 so the header still looks valid, and the damage shows only when the
       // table's pages are read. Every seventh byte is changed.
       for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
       WriteBytes(file, bytes);
     }},
    {"OtherColumns", [](const fs::path& file) { ExecSql(file, "CREATE TABLE prefs(name TEXT, data BLOB)"); }},
    {"OtherTables",
     [](const fs::path& file) { ExecSql(file, "CREATE TABLE scores(player TEXT, points INTEGER)"); }},
    {"NewerSchemaVersion",
     [](const fs::path& file) {
       // The temporary store is destroyed at the end of this statement, so the file is closed when
       // ExecSql opens it.
       PrefsStore::Open(file)->SetInt("k", 1);
       ExecSql(file, "PRAGMA user_version = 9");
     }},
};

class SqlitePrefsDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(SqlitePrefsDamageTest, FileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  GetParam().make(file);
  // Taken before Open, as the reference for the moved copy. ReadBytes gives an empty string when
  // there is no -wal.
  const std::string original = ReadBytes(file);
  const bool had_wal = fs::exists(file.string() + "-wal");
  const std::string original_wal = ReadBytes(file.string() + "-wal");

  std::unique_ptr<PrefsStore> store;
  LogCapture log;
  store = PrefsStore::Open(file);
  const auto warnings = log.Warnings();

  fs::path aside;
  for (const auto& p : FilesIn(dir.path())) {
    const std::string name = p.filename().string();
    // Skips the new database and the moved -wal and -shm companions, leaving just the main moved
    // file.
    if (name.rfind("prefs.db.corrupt-", 0) != 0 || name.ends_with("-wal") || name.ends_with("-shm")) continue;
    EXPECT_TRUE(aside.empty()) << "moved aside twice";
    aside = p;
  }
  ASSERT_FALSE(aside.empty()) << log.text();
  EXPECT_TRUE(ReadBytes(aside) == original) << "the moved file must keep its bytes";
  if (had_wal) {
    EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == original_wal) << "the moved -wal must keep its bytes";
  }
  // One warning has to name both the original path and the new one, so that a user can find the
  // old data.
  ASSERT_EQ(warnings.size(), 1u) << log.text();
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
  EXPECT_NE(warnings[0].find(aside.string()), std::string::npos);

  EXPECT_EQ(store->Path(), file);
  EXPECT_TRUE(store->All().empty());
  // The replacement must be a real file and not a memory fallback, so a value is written, the
  // store closed and the value read from a new one.
  store->SetInt("fresh", 1);
  store.reset();
  EXPECT_EQ(PrefsStore::Open(file)->GetInt("fresh"), 1);
  EXPECT_TRUE(ReadBytes(aside) == original) << "the moved file must keep its bytes";
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefsDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Paths where no database can live: the store runs from memory and the path
// is left as it was.
struct Unusable {
  const char* name;
  // True for the rows that rely on file modes; they are skipped when running as root.
  bool needs_permissions;  // root ignores file modes
  fs::path (*make)(const TempDir& dir);
};

const Unusable kUnusable[] = {
    {"Folder", false,
     [](const TempDir& dir) {
       // A folder takes the very name the database file would need.
       fs::create_directory(dir / "prefs.db");
       return dir / "prefs.db";
     }},
    {"ParentIsAFile", false,
     [](const TempDir& dir) {
       // The parent path is a regular file, so no folder can be created there.
       WriteBytes(dir / "blocker", "a file");
       return dir / "blocker" / "prefs.db";
     }},
    {"ReadOnlyFile", true,
     [](const TempDir& dir) {
       PrefsStore::Open(dir / "prefs.db")->SetInt("k", 1);
       fs::permissions(dir / "prefs.db", fs::perms::owner_read);
       return dir / "prefs.db";
     }},
    {"ReadOnlyFolder", true,
     [](const TempDir& dir) {
       fs::create_directory(dir / "locked");
       // Read and execute allow listing and entering the folder but not creating a file in it.
       fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       return dir / "locked" / "prefs.db";
     }},
};

class SqlitePrefsUnusableTest : public ::testing::TestWithParam<Unusable> {};

TEST_P(SqlitePrefsUnusableTest, StoreFallsBackToMemory) {
  if (GetParam().needs_permissions && geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
  TempDir dir;
  const fs::path file = GetParam().make(dir);
  // Listed after the obstacle is set up, so any stray or moved file left by Open makes the later
  // comparison differ.
  const auto before = FilesIn(dir.path());

  LogCapture log;
  auto store = PrefsStore::Open(file);
  const auto warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u) << log.text();
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
  // An empty path is how a store shows that it keeps its values in memory only.
  EXPECT_TRUE(store->Path().empty());
  store->SetString("k", "still works");
  EXPECT_EQ(store->GetString("k"), "still works");
  // Compares the names directly under the folder, not file contents or deeper levels.
  EXPECT_EQ(FilesIn(dir.path()), before);

  std::error_code ec;  // let the folder be cleaned up
  for (const auto& p : fs::recursive_directory_iterator(dir.path(), ec)) fs::permissions(p, fs::perms::owner_all, ec);
}

INSTANTIATE_TEST_SUITE_P(Paths, SqlitePrefsUnusableTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
