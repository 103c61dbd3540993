/*
 * Answers a request for a mesh from the cheapest source that has it: the in-memory list, then a
 * file, then a bake. A mesh from either slower source goes to the recent end of the list, so the
 * next request for the same key stops there. The list, the counters and the folder are
 * process-wide plain state, so calls must not overlap between threads.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/navigation/nav_mesh_file.h"
#include "platform/storage/prefs_path.h"

namespace eng {
namespace {

struct Entry {
  std::uint64_t key;
  std::shared_ptr<const BakedNavMesh> mesh;
};

// Most recently used last.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
std::size_t g_bakes = 0;
std::size_t g_diskLoads = 0;
std::optional<std::filesystem::path> g_folder;

}  // namespace

std::shared_ptr<const BakedNavMesh> NavMeshCache::GetOrBuild(const NavBuildInput& input,
                                                             const NavBuildSettings& settings, std::string* error) {
  const std::uint64_t key = NavMeshKey(input, settings);
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
  if (it != entries.end()) {
    // Moves the hit to the back and keeps the rest in order: a hit on B in A B C D leaves A C D B.
    std::rotate(it, it + 1, entries.end());
    return entries.back().mesh;
  }
  const auto remember = [&](std::shared_ptr<const BakedNavMesh> mesh) {
    // The front is the least recently used; a ninth mesh pushes it out, though callers still
    // holding it keep it alive.
    if (entries.size() >= kCapacity) entries.erase(entries.begin());
    entries.push_back({key, mesh});
    return mesh;
  };

  const std::filesystem::path& dir = folder();
  const std::filesystem::path file = dir.empty() ? dir : dir / NavMeshFileName(key);
  if (!file.empty()) {
    NavMeshFileStatus status;
    if (auto mesh = LoadNavMeshFile(file, key, settings, &status)) {
      ++g_diskLoads;
      return remember(std::move(mesh));
    }
    if (status != NavMeshFileStatus::Missing)
      log::Info("navigation: cached mesh ", file.string(), " is ", ToString(status), "; baking it again");
  }

  ++g_bakes;
  auto mesh = BuildNavMesh(input, settings, error);
  // A failure is not remembered, so the same input bakes again next time.
  if (!mesh) return nullptr;
  if (!file.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string why;
    if (!SaveNavMeshFile(*mesh, file, &why)) log::Info("navigation: the baked mesh is not kept on disk: ", why);
  }
  return remember(std::move(mesh));
}

void NavMeshCache::Clear() { Entries().clear(); }
std::size_t NavMeshCache::size() { return Entries().size(); }
std::size_t NavMeshCache::bakes() { return g_bakes; }
std::size_t NavMeshCache::diskLoads() { return g_diskLoads; }

void NavMeshCache::SetFolder(std::filesystem::path folder) { g_folder = std::move(folder); }

const std::filesystem::path& NavMeshCache::folder() {
  // An empty path given to SetFolder still counts as set, so the default does not replace it.
  if (!g_folder) g_folder = DefaultCacheDir();
  return *g_folder;
}

}  // namespace eng
