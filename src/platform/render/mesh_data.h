#pragma once
// Vertex data of the unit primitives, built on the CPU. Triangles wind
// counter-clockwise seen from outside, in the math's right-handed sense.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh_renderer.h"

namespace eng {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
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
