// The parsed data files kept on disk: a text read again in a later load (or
// process) comes back from the cache file with exactly the values the reader
// gives it (every kind, number types and bits, key order, empty strings and
// containers); a changed text is parsed again, never served stale; a cache
// file that is damaged, cut short, of another format or unwritable costs only
// the parsing; a bad text fails with the reader's own message and is not kept.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/data_cache.h"
#include "platform/engine/data_reader.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/world.h"

namespace eng {
namespace {

// Kind, value and (for floats) bits alike, members in the same order.
bool Same(const DataValue& a, const DataValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case DataValue::Kind::Null: return true;
    case DataValue::Kind::Bool: return a.boolean() == b.boolean();
    case DataValue::Kind::Int: return a.integer() == b.integer();
    case DataValue::Kind::Uint: return a.unsigned_integer() == b.unsigned_integer();
    case DataValue::Kind::Float: {
      const double x = a.number(), y = b.number();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case DataValue::Kind::String: return a.str() == b.str();
    case DataValue::Kind::Array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return true;
    case DataValue::Kind::Object:
      if (a.size() != b.size()) return false;
      for (const DataMember *x = a.members_begin(), *y = b.members_begin(); x != a.members_end(); ++x, ++y)
        if (x->key != y->key || !Same(x->value, y->value)) return false;
      return true;
  }
  return false;
}

const std::string kAssets = "/assets/of/the/test";
const std::string kText = R"({"b": [1, -2, 18446744073709551615, 0.1, -0.0, 1e300, true, false, null],
  "a": {"": "", "s": "caf\u00e9 \"q\"", "e": [], "o": {}, "n": [[[]], [{}]]}, "b": "last wins", "c": "x"})";

class DataCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("data_cache_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    data_cache::SetFolder(dir_);
  }
  void TearDown() override {
    data_cache::SetFolder({});
    std::filesystem::remove_all(dir_);
  }
  // Parses `text` as `file` through the cache and checks it against the reader.
  void ExpectRead(const std::string& file, const std::string& text, const std::string& label) {
    const DataDocument expected = ParseData(file, text);
    const DataDocument got = data_cache::Parse(kAssets, file, text);
    EXPECT_TRUE(Same(got.root(), expected.root())) << label << ": " << got.root().dump();
    for (const DataMember* m = got.root().members_begin(); m != got.root().members_end(); ++m)
      EXPECT_EQ(got.root().find(m->key), &m->value) << label;
  }
  std::filesystem::path CacheFile() const { return data_cache::FileFor(kAssets); }
  std::filesystem::path dir_;
};

TEST_F(DataCacheTest, ALaterReadOfTheSameTextComesFromTheFileWithTheReadersValues) {
  const data_cache::Counts before = data_cache::counts();
  ExpectRead("t.json", kText, "first read");
  data_cache::Save(/*release=*/true);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  ExpectRead("t.json", kText, "from the file");
  // Nothing new: the file is not written again. Kept, its contents serve
  // the loads to come even with the file gone.
  data_cache::Save(/*release=*/false);
  std::filesystem::remove(CacheFile());
  ExpectRead("t.json", kText, "from the contents kept");
  data_cache::Save(/*release=*/true);
  const data_cache::Counts after = data_cache::counts();
  EXPECT_EQ(after.parsed - before.parsed, 1u);
  EXPECT_EQ(after.hits - before.hits, 2u);
  EXPECT_EQ(after.writes - before.writes, 1u);
}

TEST_F(DataCacheTest, EveryShippedSceneAndTemplateFileComesBackAsRead) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* sub : {"scenes", "templates"})
    for (const auto& e : std::filesystem::directory_iterator(DefaultAssetRoot() + "/" + sub)) {
      std::string text;
      ASSERT_TRUE(ReadTextFile(e.path().string(), text)) << e.path();
      files.emplace_back(e.path().string(), std::move(text));
    }
  ASSERT_FALSE(files.empty());
  for (const auto& [file, text] : files) data_cache::Parse(kAssets, file, text);
  data_cache::Save(/*release=*/true);
  const std::size_t hits = data_cache::counts().hits;
  for (const auto& [file, text] : files) ExpectRead(file, text, file);
  EXPECT_EQ(data_cache::counts().hits - hits, files.size());
}

TEST_F(DataCacheTest, AChangedTextIsParsedAgainAndKeptInPlaceOfTheOld) {
  ExpectRead("t.json", kText, "first");
  data_cache::Save(/*release=*/true);
  // Of the same length, so only the digest tells them apart.
  std::string changed = kText;
  changed[changed.find("1e300")] = '2';
  const std::size_t parsed = data_cache::counts().parsed;
  ExpectRead("t.json", changed, "changed");
  EXPECT_EQ(data_cache::counts().parsed - parsed, 1u);
  data_cache::Save(/*release=*/true);
  const std::size_t hits = data_cache::counts().hits;
  ExpectRead("t.json", changed, "changed, from the file");
  ExpectRead("t.json", kText, "the old text again");  // same name, other text: parsed
  EXPECT_EQ(data_cache::counts().hits - hits, 1u);
}

// A damaged or foreign file is read past: the values are parsed, right, and
// the file written anew so the next read is a hit again.
TEST_F(DataCacheTest, ADamagedOrForeignFileCostsOnlyTheParsing) {
  struct Damage {
    const char* what;
    void (*apply)(std::string&);
  };
  const Damage damages[] = {
      {"a value's byte changed", [](std::string& b) { b.back() ^= 0x20; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"cut inside the header", [](std::string& b) { b.resize(10); }},
      {"another magic", [](std::string& b) { b[0] = 'X'; }},
      {"another format", [](std::string& b) { b[8] ^= 0x7f; }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"an entry count beyond the file", [](std::string& b) { b[16] = '\x7f'; }},
  };
  for (const Damage& d : damages) {
    ExpectRead("t.json", kText, d.what);
    data_cache::Save(/*release=*/true);
    std::string bytes;
    ASSERT_TRUE(ReadTextFile(CacheFile().string(), bytes));
    d.apply(bytes);
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << bytes;
    const data_cache::Counts before = data_cache::counts();
    ExpectRead("t.json", kText, d.what);
    EXPECT_EQ(data_cache::counts().parsed - before.parsed, 1u) << d.what;
    data_cache::Save(/*release=*/true);
    ExpectRead("t.json", kText, d.what);
    EXPECT_EQ(data_cache::counts().hits - before.hits, 1u) << d.what << ": the file was not written anew";
    data_cache::Save(/*release=*/true);
    std::filesystem::remove(CacheFile());
  }
}

TEST_F(DataCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheParsing) {
  std::filesystem::create_directories(dir_.parent_path());
  std::ofstream(dir_) << "a file where the folder should be";
  const data_cache::Counts before = data_cache::counts();
  for (int i = 0; i < 2; ++i) {
    ExpectRead("t.json", kText, "unwritable");
    data_cache::Save(/*release=*/true);
  }
  EXPECT_EQ(data_cache::counts().parsed - before.parsed, 2u);
  EXPECT_EQ(data_cache::counts().writes, before.writes);
  std::filesystem::remove(dir_);
}

TEST_F(DataCacheTest, ABadTextFailsWithTheReadersMessageAndIsNotKept) {
  const std::string bad = "{\n\"a\": 1,\n\"b\": ]\n}";
  for (int i = 0; i < 2; ++i) {
    try {
      data_cache::Parse(kAssets, "bad.json", bad);
      ADD_FAILURE() << "read";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("bad.json: line 3: syntax error", 0), 0u) << e.what();
    }
    data_cache::Save(/*release=*/true);
  }
  EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

// Through the loader: a scene built a second time, its expansion dropped in
// between, takes its own and its templates' values from the file.
TEST_F(DataCacheTest, ASceneLoadedAgainReadsItsFilesFromTheCache) {
  World world;
  world.scenes().AddTemplateJson("Crate", R"({"name": "Crate", "tag": "Box", "children": [{"name": "Lid"}]})");
  const std::string scene = R"({"objects": [{"template": "Crate", "name": "A"}, {"template": "Crate", "name": "B"}]})";
  KeepExpandedFiles(false);
  const std::size_t hits = data_cache::counts().hits;
  for (int i = 0; i < 2; ++i) {
    auto staged = BuildSceneFromText(world, "s.json", scene);
    ASSERT_EQ(staged->roots.size(), 2u);
    EXPECT_EQ(staged->roots[1]->name(), "B");
    EXPECT_EQ(staged->roots[1]->tag(), "Box");
    EXPECT_NE(staged->roots[1]->transform().Find("Lid"), nullptr);
    world.DiscardStaged(staged->roots);
  }
  KeepExpandedFiles(true);
  EXPECT_EQ(data_cache::counts().hits - hits, 2u);  // the scene and its template, the second time
}

}  // namespace
}  // namespace eng
