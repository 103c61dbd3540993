#pragma once
// What a navigation mesh is baked from: world-space triangles (boxes, spheres
// and capsules are added as closed triangle meshes), and the agent size and
// voxel resolution the bake uses.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

// How the walkable voxels are cut into regions before polygons are made.
// Watershed gives the cleanest polygons; Monotone is about six times faster at
// it and makes long thin polygons; Layers sits between them on small tiles.
// Auto takes Watershed while the level's footprint is at most
// autoWatershedCells cells and Monotone beyond, which keeps the bake of the
// largest levels within budget.
enum class NavPartition { Watershed = 0, Monotone = 1, Layers = 2, Auto = 3 };

struct NavBuildSettings {
  // The agent the mesh is made for: the walkable area keeps `agentRadius`
  // from walls, needs `agentHeight` of head room, steps up `agentMaxClimb`
  // and walks slopes up to `agentMaxSlope` degrees.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // Voxel size across and up; a finer cellSize is slower to bake. The mesh
  // lies up to one cellHeight above the surfaces (by a tenth of it on surfaces
  // at whole multiples of it).
  float cellSize = 0.3f;
  float cellHeight = 0.1f;
  // Tile edge in cells. Large levels are baked as a grid of tiles.
  int tileSize = 128;
  NavPartition partition = NavPartition::Auto;
  int autoWatershedCells = 256 * 1024;  // about 150 m x 150 m at the default cell size
  // Regions smaller than this (in cells) are dropped (islands on tables).
  int minRegionArea = 8 * 8;
  int mergeRegionArea = 20 * 20;
  float maxEdgeLength = 12.0f;  // metres; longer polygon edges are split
  float maxSimplificationError = 1.3f;
  // Height detail kept on the polygons (metres between samples; 0 keeps none).
  float detailSampleDistance = 6.0f * 0.3f;
  float detailSampleMaxError = 0.1f;
};

class NavBuildInput {
 public:
  // One triangle; either winding (walkability is judged from the slope).
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // A box of half extents `halfExtents` about the origin of `world`.
  void AddBox(const Mat4& world, const Vec3& halfExtents);
  void AddSphere(const Mat4& world, float radius);
  // A capsule along the local Y axis; `height` is the total end-to-end length.
  void AddCapsule(const Mat4& world, float radius, float height);
  // Everything of `other`, appended.
  void Append(const NavBuildInput& other);

  bool empty() const { return indices_.empty(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  const std::vector<float>& vertices() const { return verts_; }  // x, y, z per vertex
  const std::vector<int>& indices() const { return indices_; }   // three per triangle
  // Bounds of every vertex; zero when empty.
  Vec3 boundsMin() const { return bmin_; }
  Vec3 boundsMax() const { return bmax_; }

  // A 64-bit digest of the geometry, the same for the same triangles added in
  // the same order.
  std::uint64_t Hash() const;

 private:
  int AddVertex(const Vec3& v);
  // Adds a triangle turned so that its face points away from `inside`.
  void AddOutward(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside);
  void AddRings(const Mat4& world, float radius, float halfSpan);

  std::vector<float> verts_;
  std::vector<int> indices_;
  Vec3 bmin_{0, 0, 0};
  Vec3 bmax_{0, 0, 0};
};

// Digest of the settings, combined with the geometry's for cache keys.
std::uint64_t HashSettings(const NavBuildSettings& s);

}  // namespace eng
