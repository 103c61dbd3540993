// Behaviour every store shares, whatever keeps its values; the facade.
#include "platform/storage/prefs_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/storage/prefs.h"
#include "platform/storage/prefs_test_support.h"
#include "platform/storage/sqlite_prefs.h"

namespace eng {
namespace {

using testing::TempDir;

// One row of the parameter table; each PrefsStoreTest case runs once per row.
struct Backend {
  const char* name;
  // Opens the store kept under `dir`; opening twice sees the same values
  // when the backend persists.
  std::function<std::unique_ptr<PrefsStore>(const TempDir& dir)> open;
  // False when a second open starts empty, in which case the reopen half of a check is skipped.
  bool persists;
};

// The SQLite path has two folders that don't exist yet in the fresh TempDir, so opening it also
// requires the store to create them.
const Backend kBackends[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<PrefsStore>(); }, false},
    {"Sqlite", [](const TempDir& dir) { return PrefsStore::Open(dir / "nested" / "folders" / "prefs.db"); }, true},
};

class PrefsStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Runs `check` on the store as written and, for a persistent backend, on the
  // store opened again from its file.
  void CheckNowAndAfterReopen(std::unique_ptr<PrefsStore> store, const std::function<void(PrefsStore&)>& check) {
    {
      // The trace tells a failure in the live store from one in the reloaded store, since both run
      // the same check.
      SCOPED_TRACE("as written");
      check(*store);
    }
    if (!GetParam().persists) return;
    EXPECT_FALSE(store->Path().empty());
    // Closes the first store before the file is opened again, so the second check sees what
    // reached the disk and not values held in memory.
    store.reset();
    SCOPED_TRACE("reopened");
    check(*GetParam().open(dir_));
  }

  // Lives as long as the fixture, so both opens in one case find the same file.
  TempDir dir_;
};

TEST_P(PrefsStoreTest, ReadsReturnTheFallbackForAbsentKeysAndOtherTypes) {
  auto store = GetParam().open(dir_);
  store->SetString("s", "text");
  store->SetInt("i", -7);
  store->SetFloat("f", 1.5f);

  CheckNowAndAfterReopen(std::move(store), [](PrefsStore& p) {
    struct Case {
      const char* key;
      std::int32_t as_int;  // read with fallbacks -1, -1.0f, "-" ...
      float as_float;
      const char* as_string;
      std::int32_t bare_int;  // ... and with no fallback
      float bare_float;
      const char* bare_string;
    };
    // Types are not converted: "f" holds 1.5f, yet GetInt gives the fallback -1 (or 0 with none),
    // not 1. Fallbacks differ from the bare defaults so the two kinds of read can't be confused.
    const Case cases[] = {
        {"i", -7, -1.0f, "-", -7, 0.0f, ""},
        {"f", -1, 1.5f, "-", 0, 1.5f, ""},
        {"s", -1, -1.0f, "text", 0, 0.0f, "text"},
        {"never-written", -1, -1.0f, "-", 0, 0.0f, ""},
        {"I", -1, -1.0f, "-", 0, 0.0f, ""},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(p.GetInt(c.key, -1), c.as_int);
      EXPECT_EQ(p.GetFloat(c.key, -1.0f), c.as_float);
      EXPECT_EQ(p.GetString(c.key, "-"), c.as_string);
      EXPECT_EQ(p.GetInt(c.key), c.bare_int);
      EXPECT_EQ(p.GetFloat(c.key), c.bare_float);
      EXPECT_EQ(p.GetString(c.key), c.bare_string);
    }

    // All() is ordered by key, not by time of writing: s, i, f were set in that order and come
    // back as f, i, s.
    const auto all = p.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "f");
    EXPECT_EQ(all[0].type, PrefType::Float);
    EXPECT_EQ(all[0].float_value, 1.5f);
    EXPECT_EQ(all[1].key, "i");
    EXPECT_EQ(all[1].type, PrefType::Int);
    EXPECT_EQ(all[1].int_value, -7);
    EXPECT_EQ(all[2].key, "s");
    EXPECT_EQ(all[2].type, PrefType::String);
    EXPECT_EQ(all[2].string_value, "text");
  });
}

// A key has one value of one type. Here "k" goes from 1 to "two" to 3.0f, and after each change
// reads of the former type give their fallback.
TEST_P(PrefsStoreTest, WritingAnotherTypeReplacesValueAndType) {
  auto store = GetParam().open(dir_);
  store->SetInt("k", 1);
  store->SetString("k", "two");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "two");
  store->SetFloat("k", 3.0f);

  CheckNowAndAfterReopen(std::move(store), [](PrefsStore& p) {
    EXPECT_EQ(p.GetFloat("k"), 3.0f);
    EXPECT_EQ(p.GetString("k", "-"), "-");
    EXPECT_EQ(p.GetInt("k", -1), -1);
    // One entry, not three: an older value left under its own type would show up here.
    ASSERT_EQ(p.All().size(), 1u);
    EXPECT_EQ(p.All()[0].type, PrefType::Float);
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefsStoreTest, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

// Records every Save and fails them on demand.
class ScriptedBackend final : public PrefsBackend {
 public:
  // The store takes ownership of the backend, so the counter and the switch stay with the test and
  // are borrowed by pointer. Both must outlive the store.
  explicit ScriptedBackend(int* saves, bool* fail) : saves_(saves), fail_(fail) {}
  std::vector<std::pair<std::string, PrefValue>> Load() override { return {}; }
  bool Save(std::string_view, const PrefValue&) override {
    // Counted before the result is decided, so failed attempts count too.
    ++*saves_;
    return !*fail_;
  }
  std::filesystem::path Path() const override { return {}; }

 private:
  int* saves_;
  bool* fail_;
};

TEST(PrefsStoreWrites, UnchangedValuesAreNotRewrittenButFailedSavesAreRetried) {
  int saves = 0;
  bool fail = false;
  PrefsStore store(std::make_unique<ScriptedBackend>(&saves, &fail));

  store.SetInt("k", 1);
  // Equal to the saved value, so the backend is not called and the count stays at 1.
  store.SetInt("k", 1);
  EXPECT_EQ(saves, 1);

  fail = true;
  store.SetInt("k", 2);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(store.GetInt("k"), 2) << "the game keeps the value it set even when saving failed";
  fail = false;
  // Memory already holds 2, but the backend refused it. Comparing with memory alone would skip
  // this save and lose the value at exit.
  store.SetInt("k", 2);
  EXPECT_EQ(saves, 3) << "a value that failed to save must be saved again";

  // The two zeros compare equal with ==, so a plain comparison would skip the second save. The
  // count goes from 3 to 4 for 0.0f and to 5 for -0.0f.
  store.SetFloat("zero", 0.0f);
  store.SetFloat("zero", -0.0f);
  EXPECT_EQ(saves, 5) << "-0.0f differs from 0.0f and must reach the backend";
  EXPECT_TRUE(std::signbit(store.GetFloat("zero")));
}

TEST(PrefsFacade, UsesTheCurrentStoreOrAnInMemoryStandIn) {
  Prefs::SetCurrent(nullptr);
  Prefs::SetInt("facade.coins", 5);
  EXPECT_EQ(Prefs::GetInt("facade.coins", 0), 5);

  PrefsStore store;
  store.SetString("facade.name", "pilot");
  Prefs::SetCurrent(&store);
  EXPECT_EQ(&Prefs::Current(), &store);
  EXPECT_EQ(Prefs::GetString("facade.name"), "pilot");
  EXPECT_EQ(Prefs::GetInt("facade.coins", -1), -1);
  Prefs::SetFloat("facade.volume", 0.25f);
  EXPECT_EQ(store.GetFloat("facade.volume"), 0.25f);

  Prefs::SetCurrent(nullptr);
  EXPECT_EQ(Prefs::GetInt("facade.coins", 0), 5);
  EXPECT_EQ(Prefs::GetFloat("facade.volume", -1.0f), -1.0f);
}

}  // namespace
}  // namespace eng
