// Baked meshes kept on disk: a bake is written once and the next process
// (here: the memory cache cleared) loads it instead of baking; a file that is
// cut short, damaged, stale or unreadable is never used but baked again and
// replaced; writers replace the file whole, so a reader never sees half of
// one, however many processes bake the same level at once.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "nav_test_level.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh_file.h"
#include "platform/navigation/navigation_system.h"
#include "platform/storage/prefs_path.h"

using namespace eng;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

std::vector<char> ReadBytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& f, const std::vector<char>& b) {
  std::ofstream(f, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Files other than the cached meshes themselves (left-over temporaries).
int StrayFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() != ".bin";
  return n;
}

// The corners of the path around the wall, from a world that uses `mesh`.
std::vector<Vec3> PathAroundWall(std::shared_ptr<const BakedNavMesh> mesh) {
  World w;
  auto& nav = w.Sys<NavigationSystem>();
  nav.autoBake = false;
  nav.SetMesh(std::move(mesh));
  NavMeshPath path;
  EXPECT_TRUE(nav.CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path));
  return path.corners;
}

}  // namespace

TEST(NavDiskCache, ABakeIsWrittenOnceAndTheNextProcessLoadsIt) {
  // Test binaries never touch the cache of whoever runs them.
  EXPECT_EQ(DefaultCacheDir(), fs::path(SORTIE_TEST_CACHE_DIR) / "sortie");

  ScopedCacheFolder cache;
  const NavBuildInput level = WallLevel();
  const NavBuildSettings settings;
  const fs::path file = cache.path() / NavMeshFileName(NavMeshKey(level, settings));
  const std::size_t bakes = NavMeshCache::bakes(), loads = NavMeshCache::diskLoads();

  auto baked = NavMeshCache::GetOrBuild(level, settings);
  ASSERT_TRUE(baked);
  EXPECT_EQ(NavMeshCache::bakes(), bakes + 1);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(StrayFiles(cache.path()), 0);

  NavMeshCache::Clear();
  auto loaded = NavMeshCache::GetOrBuild(level, settings);
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded, baked);
  EXPECT_EQ(NavMeshCache::bakes(), bakes + 1) << "loaded, not baked again";
  EXPECT_EQ(NavMeshCache::diskLoads(), loads + 1);
  EXPECT_EQ(loaded->key(), baked->key());
  EXPECT_EQ(loaded->stats().tiles, baked->stats().tiles);
  EXPECT_EQ(loaded->stats().polygons, baked->stats().polygons);
  const auto want = PathAroundWall(baked), got = PathAroundWall(loaded);
  ASSERT_GE(want.size(), 3u) << "the path bends round the wall";
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "corner " << i;
}

TEST(NavDiskCache, AFileThatCannotBeTrustedIsBakedAgainAndReplaced) {
  const NavBuildInput level = Floor(20);
  NavBuildInput other = Floor(20);
  AddBlock(other, 0, 0, Vec3(2, 1, 2));
  const NavBuildSettings settings;
  const std::uint64_t key = NavMeshKey(level, settings);
  NavBuildSettings wider;
  wider.agentRadius = 1.5f;

  using Bytes = std::vector<char>;
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& otherFile)> spoil;
    NavMeshFileStatus status;
    bool replaced;  // a directory in the way cannot be
  };
  const Case cases[] = {
      {"empty", [](auto& f, auto&) { WriteBytes(f, {}); }, NavMeshFileStatus::Corrupt, true},
      {"cut to its header", [](auto& f, auto&) { Bytes b = ReadBytes(f); b.resize(48); WriteBytes(f, b); },
       NavMeshFileStatus::Corrupt, true},
      {"cut in half", [](auto& f, auto&) { Bytes b = ReadBytes(f); b.resize(b.size() / 2); WriteBytes(f, b); },
       NavMeshFileStatus::Corrupt, true},
      {"one byte longer", [](auto& f, auto&) { Bytes b = ReadBytes(f); b.push_back(0); WriteBytes(f, b); },
       NavMeshFileStatus::Corrupt, true},
      {"a tile byte flipped", [](auto& f, auto&) { Bytes b = ReadBytes(f); b[b.size() - 40] ^= 0x10; WriteBytes(f, b); },
       NavMeshFileStatus::Corrupt, true},
      {"not a mesh file", [](auto& f, auto&) { WriteBytes(f, Bytes(4096, 'x')); }, NavMeshFileStatus::Corrupt, true},
      {"another format version", [](auto& f, auto&) { Bytes b = ReadBytes(f); b[8] += 1; WriteBytes(f, b); },
       NavMeshFileStatus::Stale, true},
      {"another level's mesh under its name", [](auto& f, auto& o) { fs::copy_file(o, f, fs::copy_options::overwrite_existing); },
       NavMeshFileStatus::Stale, true},
      {"a folder in its place", [](auto& f, auto&) { fs::remove(f); fs::create_directory(f); },
       NavMeshFileStatus::Unreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedCacheFolder cache;
    ASSERT_TRUE(NavMeshCache::GetOrBuild(level, settings));
    ASSERT_TRUE(NavMeshCache::GetOrBuild(other, settings));
    const fs::path file = cache.path() / NavMeshFileName(key);
    const fs::path otherFile = cache.path() / NavMeshFileName(NavMeshKey(other, settings));
    NavMeshFileStatus status;
    ASSERT_TRUE(LoadNavMeshFile(file, key, settings, &status));
    // Read with other settings, the same file is stale.
    EXPECT_FALSE(LoadNavMeshFile(file, key, wider, &status));
    EXPECT_EQ(status, NavMeshFileStatus::Stale);

    c.spoil(file, otherFile);
    EXPECT_FALSE(LoadNavMeshFile(file, key, settings, &status));
    EXPECT_EQ(status, c.status) << ToString(status);

    NavMeshCache::Clear();
    const std::size_t bakes = NavMeshCache::bakes();
    auto mesh = NavMeshCache::GetOrBuild(level, settings);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(NavMeshCache::bakes(), bakes + 1);
    EXPECT_GT(mesh->stats().polygons, 0);
    EXPECT_EQ(LoadNavMeshFile(file, key, settings, &status) != nullptr, c.replaced) << ToString(status);
    EXPECT_EQ(StrayFiles(cache.path()), 0) << "no temporary file left";
  }
}

// Writers replace the file whole (a temporary renamed over it): readers
// racing them find the file missing or whole, never part of one.
TEST(NavDiskCache, ConcurrentWritersNeverShowHalfAFile) {
  ScopedCacheFolder cache;
  const NavBuildInput level = Floor(120);  // several tiles: a file large enough to be caught half written
  const NavBuildSettings settings;
  auto mesh = BuildNavMesh(level, settings);
  ASSERT_TRUE(mesh);
  const fs::path file = cache.path() / NavMeshFileName(mesh->key());

  std::atomic<bool> stop{false};
  std::atomic<int> loaded{0}, bad{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < 2; ++r)
    threads.emplace_back([&] {
      while (!stop) {
        NavMeshFileStatus status;
        if (LoadNavMeshFile(file, mesh->key(), settings, &status)) ++loaded;
        else if (status != NavMeshFileStatus::Missing) ++bad;
      }
    });
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&] {
      for (int i = 0; i < 40; ++i) EXPECT_TRUE(SaveNavMeshFile(*mesh, file));
    });
  for (auto& t : writers) t.join();
  // Readers get a last look at the finished file.
  while (loaded == 0) std::this_thread::yield();
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad, 0);
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(StrayFiles(cache.path()), 0);
}
