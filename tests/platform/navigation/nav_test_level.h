#pragma once
// Small levels for the navigation tests, as bake input.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/engine/math.h"
#include "platform/navigation/nav_build_input.h"
#include "platform/navigation/nav_mesh_cache.h"

namespace navtest {

using eng::Mat4;
using eng::NavBuildInput;
using eng::Vec3;

// A fresh, empty folder for the mesh cache's files for the life of the
// object, and an empty memory cache at both ends, so what a test counts is
// its own doing.
class ScopedCacheFolder {
 public:
  ScopedCacheFolder() : old_(eng::NavMeshCache::folder()) {
    static std::atomic<int> n{0};
    path_ = std::filesystem::temp_directory_path() /
            ("sortie-navcache-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    eng::NavMeshCache::SetFolder(path_);
    eng::NavMeshCache::Clear();
  }
  ~ScopedCacheFolder() {
    eng::NavMeshCache::Clear();
    eng::NavMeshCache::SetFolder(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_, path_;
};

inline Mat4 At(const Vec3& p) { return glm::translate(Mat4(1.0f), p); }

// A square floor `size` metres across, centred on the origin, its top at y = 0.
inline NavBuildInput Floor(float size) {
  NavBuildInput in;
  in.AddBox(At(Vec3(0, -0.5f, 0)), Vec3(size / 2, 0.5f, size / 2));
  return in;
}

// A block standing on the floor, centred on (x, z), `half` its half extents.
inline void AddBlock(NavBuildInput& in, float x, float z, const Vec3& half) { in.AddBox(At(Vec3(x, half.y, z)), half); }

// A 30 m floor split by a wall across z = 0 from x = -8 to 8, 1 m thick, 3 m high.
struct Wall {
  static constexpr float kHalfLength = 8.0f;
  static constexpr float kHalfThickness = 0.5f;
};
inline NavBuildInput WallLevel() {
  NavBuildInput in = Floor(30);
  AddBlock(in, 0, 0, Vec3(Wall::kHalfLength, 1.5f, Wall::kHalfThickness));
  return in;
}

// Whether the segment a-b passes through the rectangle (seen from above),
// shrunk by `margin` on every side.
inline bool CrossesRect(const Vec3& a, const Vec3& b, float minX, float maxX, float minZ, float maxZ, float margin) {
  minX += margin, maxX -= margin, minZ += margin, maxZ -= margin;
  // Liang-Barsky clip of the segment against the rectangle.
  float t0 = 0, t1 = 1;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float p[4] = {-dx, dx, -dz, dz};
  const float q[4] = {a.x - minX, maxX - a.x, a.z - minZ, maxZ - a.z};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  return t0 <= t1;
}

inline bool CrossesWall(const Vec3& a, const Vec3& b, float margin = 0.0f) {
  return CrossesRect(a, b, -Wall::kHalfLength, Wall::kHalfLength, -Wall::kHalfThickness, Wall::kHalfThickness, margin);
}

}  // namespace navtest
