#include "platform/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

}  // namespace

std::shared_ptr<const BakedNavMesh> NavMeshCache::GetOrBuild(const NavBuildInput& input,
                                                             const NavBuildSettings& settings, std::string* error) {
  const std::uint64_t key = NavMeshKey(input, settings);
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
  if (it != entries.end()) {
    std::rotate(it, it + 1, entries.end());
    return entries.back().mesh;
  }
  ++g_bakes;
  auto mesh = BuildNavMesh(input, settings, error);
  if (!mesh) return nullptr;
  if (entries.size() >= kCapacity) entries.erase(entries.begin());
  entries.push_back({key, mesh});
  return mesh;
}

void NavMeshCache::Clear() { Entries().clear(); }
std::size_t NavMeshCache::size() { return Entries().size(); }
std::size_t NavMeshCache::bakes() { return g_bakes; }

}  // namespace eng
