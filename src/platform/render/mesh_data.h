#pragma once
// Vertex data of the unit primitives, built on the CPU. Triangles wind
// counter-clockwise seen from outside, in the math's right-handed sense.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh_renderer.h"

namespace eng {

// Texture coordinates are in object units along two object axes (flat faces
// from their corner), so the
// renderer can scale them by the object's size along those axes: a scaled
// cube tiles its texture instead of stretching it. `tex` = (u, v, axis of u,
// axis of v), axes 0 x, 1 y, 2 z, and 3 for "around the Y axis", where u runs
// 0..1 once round and is scaled to a whole number of repeats (no seam).
inline constexpr float kAxisAround = 3;
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 tex;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  float boundingRadius = 0;  // around the origin
};

// Round primitives use `segments` around their axis (fewer for far objects
// and shadow casters); cubes, planes and quads ignore it.
inline constexpr int kDetailedSegments = 16;
inline constexpr int kCoarseSegments = 8;
MeshData BuildPrimitive(PrimitiveMesh mesh, int segments = kDetailedSegments);

}  // namespace eng
