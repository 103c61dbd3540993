// Materials: the names a scene file may give a mesh (an unknown one fails
// the load, naming the file, object and field), the texture generator
// (the same pixels every time, tiles without a seam, every material its own
// picture) and the cache on disk (a damaged or stale file is drawn again and
// replaced). No GL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

#include "platform/engine/world.h"
#include "platform/render/material.h"
#include "platform/render/material_cache.h"
#include "platform/render/mesh_renderer.h"

namespace {
using namespace eng;

struct NameCase {
  const char* name;
  const char* value;   // JSON
  const char* error;   // part of the message, or null when it loads
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// NameCase; without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class MaterialNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(MaterialNameTest, SceneFilesNameKnownMaterialsOnly) {
  const NameCase& c = GetParam();
  World w;
  // The value is pasted into the JSON as it stands, so a string case brings its own quotes and the
  // bare 3 arrives as a number. The mesh sits one level down so that the error has to name the
  // whole path, Yard/Wall, and not just the object.
  w.scenes().AddSceneJson("area", std::string(R"({"objects": [{"name": "Yard", "children": [{"name": "Wall", "components": [
      {"type": "MeshRenderer", "color": [1, 0, 0, 1], "material": )") + c.value + "}]}]}]}");
  if (!c.error) {
    // The empty name must load as well, hence at least 0 here and not at least 1: index 0 is the
    // plain material, which MaterialNames() leaves out.
    w.LoadScene("area");
    const auto* mr = w.Find("Yard/Wall")->GetComponent<MeshRenderer>();
    EXPECT_GE(FindMaterial(mr->material), 0);
    EXPECT_EQ(mr->color, Color(1, 0, 0, 1)) << "the colour stays beside the material";
    return;
  }
  // Only SceneLoadError is caught. Another exception type leaves the test body and GoogleTest
  // reports it as a failure, so the kind of error is checked too.
  try {
    w.LoadScene("area");
    FAIL() << "loaded";
  } catch (const SceneLoadError& e) {
    const std::string m = e.what();
    // Each part is looked for on its own, so the message may be reworded or reordered as long as
    // it still names scene, object, component, field and cause.
    for (const char* part : {"area", "Yard/Wall", "MeshRenderer", "field 'material'", c.error})
      EXPECT_NE(m.find(part), std::string::npos) << "missing '" << part << "' in: " << m;
    EXPECT_EQ(w.Find("Yard"), nullptr) << "nothing of a failed load stays";
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores. The case_matters entry also fixes the start of the list of known names
// in the message: sand, then grass.
INSTANTIATE_TEST_SUITE_P(Names, MaterialNameTest,
                         testing::Values(NameCase{"known", R"("camo_woodland")", nullptr},
                                         NameCase{"plain", R"("")", nullptr},
                                         NameCase{"unknown", R"("lava")", "unknown material \"lava\""},
                                         NameCase{"case_matters", R"("Sand")", "known: sand, grass"},
                                         NameCase{"not_a_string", "3", "a string"}),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

TEST(MaterialNamesTest, EveryNameOnceWithATileSize) {
  // The extra one is the plain material at index 0, which has no entry in the list. Index i
  // therefore belongs to MaterialNames()[i - 1], and the tests below subtract one in the same way.
  EXPECT_EQ(MaterialCount(), static_cast<int>(MaterialNames().size()) + 1);
  for (const std::string& n : MaterialNames()) {
    const int i = FindMaterial(n);
    EXPECT_GE(i, 1) << n;
    // Were a name listed twice, the lookup would give the same index both times and this would
    // fail at one of the two places.
    EXPECT_EQ(MaterialNames()[static_cast<std::size_t>(i - 1)], n) << "found once, at its own place";
    EXPECT_GT(MaterialTileMetres(i), 0) << n;
  }
  // Scene files refer to these names as text, so removing or renaming one breaks this test. Adding
  // a name does not, because the list is not compared for completeness.
  for (const char* n : {"sand", "grass", "rock", "snow", "concrete", "brick", "asphalt", "metal", "metal_painted", "wood",
                        "crate_wood", "cloth", "camo_desert", "camo_woodland", "camo_snow", "camo_urban", "container", "rubber",
                        "skin", "glass"})
    EXPECT_GE(FindMaterial(n), 1) << n;
}

// Every texture at its real size, drawn once for the tests below.
const std::vector<Pixmap>& Drawn() {
  // A local static is filled on the first call and then shared by the tests in this process, so
  // the costly full-size drawing happens once. It is indexed by material number, with the plain
  // one at 0.
  static const std::vector<Pixmap> all = [] {
    std::vector<Pixmap> v;
    for (int i = 0; i < MaterialCount(); ++i) v.push_back(GenerateMaterialTexture(i));
    return v;
  }();
  return all;
}

// Mean absolute difference (0..255, over RGB) between columns a and b, or rows.
double ColumnDiff(const Pixmap& p, int a, int b) {
  // The bytes are widened to int before the subtraction, so a darker second pixel gives a negative
  // number for abs and does not wrap round. Alpha, the fourth byte, is left out.
  double sum = 0;
  for (int y = 0; y < p.height; ++y)
    for (int k = 0; k < 3; ++k) sum += std::abs(p.At(a, y)[k] - p.At(b, y)[k]);
  return sum / (p.height * 3);
}
double RowDiff(const Pixmap& p, int a, int b) {
  double sum = 0;
  for (int x = 0; x < p.width; ++x)
    for (int k = 0; k < 3; ++k) sum += std::abs(p.At(x, a)[k] - p.At(x, b)[k]);
  return sum / (p.width * 3);
}

TEST(MaterialTextureTest, SamePixelsEveryTimeAndTilesWithoutASeam) {
  const auto& all = Drawn();
  for (int i = 1; i < MaterialCount(); ++i) {
    const Pixmap& p = all[static_cast<std::size_t>(i)];
    const std::string& name = MaterialNames()[static_cast<std::size_t>(i - 1)];
    SCOPED_TRACE(name);
    // This stops the test at once on a wrong size, since n below is taken from the width and
    // serves as the number of rows too: the pictures have to be square.
    ASSERT_EQ(p.width, kMaterialTextureSize);
    EXPECT_EQ(GenerateMaterialTexture(i).pixels, p.pixels) << "drawn again, the same";
    // Across the wrap (last column to the first) the picture changes no
    // more than between neighbours inside it: no seam where it repeats.
    const int n = p.width;
    // These become the mean step between direct neighbours, over n - 1 pairs. The wrap pair is
    // kept out, as it is the one being judged.
    double inside = 0, insideRows = 0;
    for (int k = 0; k + 1 < n; ++k) {
      inside += ColumnDiff(p, k, k + 1);
      insideRows += RowDiff(p, k, k + 1);
    }
    inside /= n - 1;
    insideRows /= n - 1;
    // The limit scales with how busy the picture is: if neighbours differ by 3 on average, the
    // edges may differ by up to 2 * 3 + 2 = 8. The added 2 leaves room for smooth pictures, whose
    // mean is near 0.
    EXPECT_LE(ColumnDiff(p, n - 1, 0), 2 * inside + 2) << "left and right edges meet";
    EXPECT_LE(RowDiff(p, n - 1, 0), 2 * insideRows + 2) << "top and bottom edges meet";
    EXPECT_EQ(p.At(0, 0)[3], 255) << "opaque";
  }
}

TEST(MaterialTextureTest, EachMaterialIsItsOwnPictureWithDetail) {
  const auto& all = Drawn();
  EXPECT_EQ(all[0].pixels, std::vector<std::uint8_t>(all[0].pixels.size(), 255)) << "the plain one is white";
  // Keyed by the whole picture, so emplace refuses an exact duplicate and keeps the first owner's
  // name, which the failure message then prints.
  std::map<std::vector<std::uint8_t>, std::string> seen;
  for (int i = 1; i < MaterialCount(); ++i) {
    const Pixmap& p = all[static_cast<std::size_t>(i)];
    const std::string& name = MaterialNames()[static_cast<std::size_t>(i - 1)];
    EXPECT_TRUE(seen.emplace(p.pixels, name).second) << name << " looks like " << seen[p.pixels];
    int lo = 255, hi = 0;
    for (std::size_t k = 0; k < p.pixels.size(); k += 4) {
      // The weights 2, 5 and 1 add up to 8, so the result stays within 0..255: white gives 2040 /
      // 8 = 255 and pure red 510 / 8 = 63.
      const int luma = (p.pixels[k] * 2 + p.pixels[k + 1] * 5 + p.pixels[k + 2]) / 8;
      lo = std::min(lo, luma);
      hi = std::max(hi, luma);
    }
    EXPECT_GT(hi - lo, 12) << name << " is flat";
  }
  // A contact sheet of every material, when pictures are asked for.
  if (const char* dir = std::getenv("SORTIE_SCREENSHOT_DIR"); dir && *dir) {
    const int n = kMaterialTextureSize, cols = 7;
    // The row count is rounded up so that a last, partly filled row still fits: 21 materials give
    // 27 / 7 = 3 rows, 22 give 28 / 7 = 4.
    Pixmap sheet(cols * n, (MaterialCount() + cols - 1) / cols * n);
    // Material i goes to column i % cols and row i / cols, so number 9 lands in column 2 of row 1.
    // Each picture is copied line by line, four bytes to a pixel.
    for (int i = 0; i < MaterialCount(); ++i)
      for (int y = 0; y < n; ++y)
        std::copy_n(all[static_cast<std::size_t>(i)].At(0, y), n * 4, sheet.At(i % cols * n, i / cols * n + y));
    WritePng(sheet, std::string(dir) + "/materials.png");
  }
}

// The cache: one folder per test, under the build's test cache.
class MaterialCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder is removed first in case an earlier run with the same id ended before TearDown.
    folder = std::filesystem::path(testing::TempDir()) / ("materials-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The 32 has to match the size the tests pass to LoadMaterialTextures, or they would look at and
  // damage a file that is never read.
  std::filesystem::path File() const { return MaterialCacheFile(folder, 32); }
  std::filesystem::path folder;
};

TEST_F(MaterialCacheTest, DrawnOnceThenReadAndADamagedOrStaleFileIsDrawnAgain) {
  const MaterialTextures first = LoadMaterialTextures(folder, 32);
  EXPECT_EQ(first.status, MaterialCacheStatus::Generated);
  ASSERT_EQ(first.count, MaterialCount());
  ASSERT_TRUE(std::filesystem::exists(File()));
  // The layers lie one after another in a single buffer, 32 * 32 * 4 = 4096 bytes each, so layer 2
  // starts at byte 8192.
  for (int i = 0; i < first.count; ++i) {
    const Pixmap layer = GenerateMaterialTexture(i, 32);
    EXPECT_TRUE(std::equal(layer.pixels.begin(), layer.pixels.end(), first.pixels.begin() + i * 32 * 32 * 4)) << "layer " << i;
  }
  EXPECT_EQ(LoadMaterialTextures(folder, 32).status, MaterialCacheStatus::Loaded);
  EXPECT_EQ(LoadMaterialTextures(folder, 32).pixels, first.pixels);

  struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
  };
  // The flips use XOR, which changes the byte whatever it held. The changed pixel leaves the
  // length as it was, so a check of the size alone would not notice it.
  const Damage damages[] = {
      {"a pixel changed", [](std::string& b) { b[b.size() - 7] ^= 0x20; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"longer than it says", [](std::string& b) { b += "xx"; }},
      {"another generator's", [](std::string& b) { b[12] ^= 0x01; }},  // the generator version field
      {"not a cache file", [](std::string& b) { b = "hello"; }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  // Each round begins with a good file, because the load in the round before replaced the damaged
  // one. The damages therefore never add up, and their order does not matter.
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::string bytes;
    {
      std::ifstream in(File(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    d.apply(bytes);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load below opens the file.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    const MaterialTextures again = LoadMaterialTextures(folder, 32);
    // Regenerated, unlike Generated, says that a file was there but was turned down.
    EXPECT_EQ(again.status, MaterialCacheStatus::Regenerated);
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_EQ(LoadMaterialTextures(folder, 32).status, MaterialCacheStatus::Loaded) << "the file was replaced";
  }
}

TEST_F(MaterialCacheTest, AFolderThatCannotHoldTheFileStillGivesTheTextures) {
  // SetUp only removes the folder, so it must be made here before the blocker can be written into
  // it.
  std::filesystem::create_directories(folder);
  // A plain file where a folder is expected stops the cache even for a user whom permission bits
  // would not hold back.
  std::ofstream(folder / "blocker") << "a file, not a folder";
  const MaterialTextures t = LoadMaterialTextures(folder / "blocker", 32);
  EXPECT_EQ(t.status, MaterialCacheStatus::Generated);
  EXPECT_EQ(t.pixels.size(), static_cast<std::size_t>(MaterialCount()) * 32 * 32 * 4);
  EXPECT_EQ(LoadMaterialTextures({}, 32).pixels, t.pixels) << "no folder: drawn, kept nowhere";
}

}  // namespace
