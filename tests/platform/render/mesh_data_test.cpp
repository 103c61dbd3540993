// The unit primitives' vertex data.
#include <gtest/gtest.h>

#include "platform/render/mesh_data.h"

namespace {
using namespace eng;

struct PrimitiveCase {
  PrimitiveMesh mesh;
  Vec3 min, max;  // bounds
  float radius;   // of the bounding sphere about the origin
  bool closed;    // every face seen from outside
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, SizedAsUnitPrimitivesWithOutwardWindingAndNormals) {
  const PrimitiveCase& c = GetParam();
  for (const int segments : {kDetailedSegments, kCoarseSegments}) {
    SCOPED_TRACE(segments);
    const MeshData m = BuildPrimitive(c.mesh, segments);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      EXPECT_LE(glm::length(v.position), m.boundingRadius + 1e-5f);
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << k;
      EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << k;
    }
    EXPECT_NEAR(m.boundingRadius, c.radius, 1e-4f);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::length(face), 1e-7f) << "no degenerate triangles";
      // Counter-clockwise seen from outside: the face normal agrees with the vertex normals.
      EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
      if (c.closed) {
        EXPECT_GT(glm::dot(glm::normalize(face), (a.position + b.position + d.position) / 3.0f), -1e-4f);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         testing::Values(PrimitiveCase{PrimitiveMesh::Cube, Vec3(-0.5f), Vec3(0.5f), 0.8660254f, true},
                                         PrimitiveCase{PrimitiveMesh::Sphere, Vec3(-0.5f), Vec3(0.5f), 0.5f, true},
                                         PrimitiveCase{PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1.0f, true},
                                         PrimitiveCase{PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1.118034f, true},
                                         PrimitiveCase{PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}, 7.0710678f, false},
                                         PrimitiveCase{PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0.7071068f, false}));

TEST(PrimitiveTest, PlaneFacesUpAndQuadFacesBack) {
  EXPECT_EQ(BuildPrimitive(PrimitiveMesh::Plane).vertices[0].normal, Vec3(0, 1, 0));
  EXPECT_EQ(BuildPrimitive(PrimitiveMesh::Quad).vertices[0].normal, Vec3(0, 0, -1)) << "seen by a camera looking along +Z";
}

}  // namespace

// Texture coordinates are the position along two object axes, from the
// face's corner (so the renderer can scale them by the object's size and a
// texture drawn to a face's size starts at its edge); sides of boxes keep v
// upright, and round surfaces run u once round.
TEST(PrimitiveTest, TextureCoordinatesFollowTheObjectAxes) {
  for (const PrimitiveMesh mesh : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                   PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
    SCOPED_TRACE(static_cast<int>(mesh));
    for (const MeshVertex& v : BuildPrimitive(mesh).vertices) {
      if (v.tex.z == kAxisAround) {
        EXPECT_GE(v.tex.x, 0);
        EXPECT_LE(v.tex.x, 1);
        EXPECT_EQ(v.tex.w, 1) << "v along Y";
        EXPECT_EQ(v.tex.y, v.position.y);
        continue;
      }
      const int u = static_cast<int>(v.tex.z), w = static_cast<int>(v.tex.w);
      ASSERT_TRUE(u >= 0 && u < 3 && w >= 0 && w < 3 && u != w);
      const float corner = mesh == PrimitiveMesh::Plane ? 5.0f : 0.5f;
      EXPECT_EQ(v.tex.x, v.position[u] + corner);
      EXPECT_EQ(v.tex.y, v.position[w] + corner);
      EXPECT_LT(std::abs(v.normal[u]) + std::abs(v.normal[w]), 1e-5f) << "both axes lie in the face";
      if (mesh == PrimitiveMesh::Cube && v.normal.y == 0) {
        EXPECT_EQ(w, 1) << "sides: v upright";
      }
    }
  }
}
