#include "platform/render/mesh_data.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

struct Builder {
  int segments = kDetailedSegments;
  MeshData m;
  std::uint16_t Vertex(const Vec3& p, const Vec3& n, const Vec4& tex) {
    m.vertices.push_back({p, glm::normalize(n), tex});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
  }
  // Adds a triangle, flipped if needed so that it faces along `outward`.
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c, const Vec3& outward) {
    const Vec3& pa = m.vertices[a].position;
    const Vec3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, const Vec3& outward) {
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }
  // Rings of a surface of revolution about Y: profile points (radius, y)
  // with their normals' (radial, y) parts.
  void Revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals) {
    const std::uint16_t base = static_cast<std::uint16_t>(m.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / segments;
        const Vec3 radial(std::sin(a), 0, std::cos(a));
        const Vec3 p = radial * profile[static_cast<std::size_t>(r)].x + Vec3(0, profile[static_cast<std::size_t>(r)].y, 0);
        Vec3 n = radial * normals[static_cast<std::size_t>(r)].x + Vec3(0, normals[static_cast<std::size_t>(r)].y, 0);
        if (glm::length(n) < 1e-6f) n = Vec3(0, normals[static_cast<std::size_t>(r)].y >= 0 ? 1 : -1, 0);
        Vertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), p.y, kAxisAround, 1});
      }
    for (int r = 0; r + 1 < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const auto i = [&](int rr, int ss) { return static_cast<std::uint16_t>(base + rr * (segments + 1) + ss); };
        const Vec3 mid = (m.vertices[i(r, s)].normal + m.vertices[i(r + 1, s + 1)].normal);
        const Vec3 out = glm::length(mid) > 1e-6f ? mid : m.vertices[i(r, s)].position;
        // Skip the zero-area triangles at the poles.
        const bool topPole = profile[static_cast<std::size_t>(r)].x < 1e-6f;
        const bool bottomPole = profile[static_cast<std::size_t>(r + 1)].x < 1e-6f;
        if (!topPole) Tri(i(r, s), i(r + 1, s), i(r, s + 1), out);
        if (!bottomPole) Tri(i(r, s + 1), i(r + 1, s), i(r + 1, s + 1), out);
      }
  }
  void Disc(float y, float radius, const Vec3& n) {
    const std::uint16_t c = Vertex(Vec3(0, y, 0), n, {0.5f, 0.5f, 0, 2});
    const std::uint16_t first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / segments;
      const Vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
      Vertex(p, n, {p.x + 0.5f, p.z + 0.5f, 0, 2});
    }
    for (int s = 0; s < segments; ++s)
      Tri(c, static_cast<std::uint16_t>(first + s), static_cast<std::uint16_t>(first + s + 1), n);
  }
};

// Flat faces map texture axes u and v (indices of object axes) from the
// vertex position, counted from the face's corner, so a texture drawn to
// the size of a face (a crate's side) starts at its edge.
Vec4 FlatTex(const Vec3& p, int u, int v, float fromEdge) {
  return {p[u] + fromEdge, p[v] + fromEdge, static_cast<float>(u), static_cast<float>(v)};
}

void Cube(Builder& b) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Texture axes per face: the sides keep v upright (courses of brick and
  // planks run level), the top and bottom map x and z.
  const int texU[3] = {2, 0, 0}, texV[3] = {1, 2, 1};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * sign;
      const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      const Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
      std::uint16_t i[4];
      for (int k = 0; k < 4; ++k) i[k] = b.Vertex(corners[k], n, FlatTex(corners[k], texU[a], texV[a], 0.5f));
      b.Quad(i[0], i[1], i[2], i[3], n);
    }
}

// Appends an arc of a circle of radius 0.5 to a revolve profile: angles from
// the top pole (0) down to the bottom one (pi), centred at height yCentre.
void Arc(int rings, float fromAngle, float toAngle, float yCentre, std::vector<Vec2>& profile, std::vector<Vec2>& normals) {
  for (int r = 0; r <= rings; ++r) {
    const float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(r) / static_cast<float>(rings);
    profile.emplace_back(std::sin(t) * 0.5f, std::cos(t) * 0.5f + yCentre);
    normals.emplace_back(std::sin(t), std::cos(t));
  }
}
}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh, int segments) {
  Builder b;
  b.segments = std::max(segments, 4);
  const int rings = std::max(b.segments * 3 / 4, 3);  // pole to pole
  switch (mesh) {
    case PrimitiveMesh::Cube:
      Cube(b);
      break;
    case PrimitiveMesh::Sphere: {
      std::vector<Vec2> prof, nrm;
      Arc(rings, 0, kPi, 0, prof, nrm);
      b.Revolve(prof, nrm);
      break;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<Vec2> prof, nrm;
      Arc(std::max(rings / 2, 2), 0, kPi / 2, 0.5f, prof, nrm);
      Arc(std::max(rings / 2, 2), kPi / 2, kPi, -0.5f, prof, nrm);
      b.Revolve(prof, nrm);
      break;
    }
    case PrimitiveMesh::Cylinder:
      b.Revolve({{0.5f, 1}, {0.5f, -1}}, {{1, 0}, {1, 0}});
      b.Disc(1, 0.5f, {0, 1, 0});
      b.Disc(-1, 0.5f, {0, -1, 0});
      break;
    case PrimitiveMesh::Plane: {
      const Vec3 n(0, 1, 0);
      const auto v = [&](Vec3 p) { return b.Vertex(p, n, FlatTex(p, 0, 2, 5)); };
      b.Quad(v({-5, 0, -5}), v({5, 0, -5}), v({5, 0, 5}), v({-5, 0, 5}), n);
      break;
    }
    case PrimitiveMesh::Quad: {
      const Vec3 n(0, 0, -1);
      const auto v = [&](Vec3 p) { return b.Vertex(p, n, FlatTex(p, 0, 1, 0.5f)); };
      b.Quad(v({-0.5f, -0.5f, 0}), v({0.5f, -0.5f, 0}), v({0.5f, 0.5f, 0}), v({-0.5f, 0.5f, 0}), n);
      break;
    }
  }
  for (const MeshVertex& v : b.m.vertices) b.m.boundingRadius = std::max(b.m.boundingRadius, glm::length(v.position));
  return std::move(b.m);
}

}  // namespace eng
