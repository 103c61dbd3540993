/*
 * Gathers world-space triangles into flat vertex and index lists, then digests them for cache
 * keys. Each shape is reduced to single triangles whose corners go through AddVertex, which also
 * grows the bounds. AddTriangle turns loose triangles upward, while boxes and rounded shapes go
 * through AddOutward, so their tops face up and their undersides down when the bake judges slope.
 * Hash covers the geometry and HashSettings the bake settings.
 */
#include "platform/navigation/nav_build_input.h"

#include <cstring>

#include "platform/engine/fnv.h"

namespace eng {
namespace {

// Recast judges a triangle's slope from this normal (its winding decides
// which side is up).
Vec3 RecastNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return glm::cross(b - a, c - a); }

Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

using Fnv = Fnv1a;

}  // namespace

// The first vertex has to set both bounds. Growing from the zero defaults would stretch them to
// the origin: a lone vertex at x = 50 would give 0 to 50. Vertices are not shared between
// triangles.
int NavBuildInput::AddVertex(const Vec3& v) {
  if (verts_.empty()) {
    bmin_ = bmax_ = v;
  } else {
    bmin_ = glm::min(bmin_, v);
    bmax_ = glm::max(bmax_, v);
  }
  verts_.insert(verts_.end(), {v.x, v.y, v.z});
  return static_cast<int>(verts_.size() / 3 - 1);
}

// Swapping b and c reverses the normal. For (0,0,0), (1,0,0), (0,0,1) the cross product is
// (0,-1,0), so the triangle is flipped to face up. A vertical triangle has y = 0 and keeps its
// winding.
void NavBuildInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const bool flip = RecastNormal(a, b, c).y < 0;
  const int ia = AddVertex(a), ib = AddVertex(flip ? c : b), ic = AddVertex(flip ? b : c);
  indices_.insert(indices_.end(), {ia, ib, ic});
}

// A normal that points from the centroid back toward `inside` has a negative dot product and is
// reversed. The corners are already in world space, so a mirroring transform is handled too.
void NavBuildInput::AddOutward(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
  const Vec3 centroid = (a + b + c) / 3.0f;
  const bool flip = glm::dot(RecastNormal(a, b, c), centroid - inside) < 0;
  const int ia = AddVertex(a), ib = AddVertex(flip ? c : b), ic = AddVertex(flip ? b : c);
  indices_.insert(indices_.end(), {ia, ib, ic});
}

void NavBuildInput::AddBox(const Mat4& world, const Vec3& h) {
  Vec3 corner[8];
  // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
  for (int i = 0; i < 8; ++i)
    corner[i] = Apply(world, Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  const Vec3 center = Apply(world, Vec3(0));
  // Each face as four corner indices around it.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    AddOutward(corner[f[0]], corner[f[1]], corner[f[2]], center);
    AddOutward(corner[f[0]], corner[f[2]], corner[f[3]], center);
  }
}

// Builds a stack of 12-point rings closed by a single point at each end, then joins neighbouring
// rings. With halfSpan 0 it is a sphere; otherwise the two equators lie 2 * halfSpan apart and the
// strip between them is the cylinder wall.
void NavBuildInput::AddRings(const Mat4& world, float r, float halfSpan) {
  constexpr int kSegments = 12;
  constexpr int kLatitudes = 3;  // rings per cap besides the pole
  // Rings from the top pole down to the bottom pole, in local space.
  std::vector<std::vector<Vec3>> rings;
  auto ring = [&](float y, float rr) {
    std::vector<Vec3> pts;
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
      pts.emplace_back(rr * std::cos(a), y, rr * std::sin(a));
    }
    rings.push_back(std::move(pts));
  };
  rings.push_back({Vec3(0, halfSpan + r, 0)});
  // Latitudes of 60, 30 and 0 degrees, top first. At 60 degrees the ring sits 0.866 r above the
  // cap's centre with a radius of 0.5 r.
  for (int i = kLatitudes - 1; i >= 0; --i) {
    const float phi = 1.5707963f * static_cast<float>(i) / kLatitudes;
    ring(halfSpan + r * std::sin(phi), r * std::cos(phi));
  }
  for (int i = 0; i < kLatitudes; ++i) {
    const float phi = 1.5707963f * static_cast<float>(i) / kLatitudes;
    if (i == 0 && halfSpan <= 0) continue;  // a sphere has one equator
    ring(-halfSpan - r * std::sin(phi), r * std::cos(phi));
  }
  rings.push_back({Vec3(0, -halfSpan - r, 0)});

  auto tri = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    // The inside point is the nearest point of the axis between the two cap centres, so wall faces
    // are tested straight outward and cap faces from their own centre.
    const float y = std::clamp((a.y + b.y + c.y) / 3.0f, -halfSpan, halfSpan);
    AddOutward(Apply(world, a), Apply(world, b), Apply(world, c), Apply(world, Vec3(0, y, 0)));
  };
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    const auto& up = rings[k];
    const auto& dn = rings[k + 1];
    for (int s = 0; s < kSegments; ++s) {
      const int t = (s + 1) % kSegments;
      if (up.size() == 1) {
        tri(up[0], dn[s], dn[t]);
      } else if (dn.size() == 1) {
        tri(up[s], up[t], dn[0]);
      } else {
        tri(up[s], up[t], dn[t]);
        tri(up[s], dn[t], dn[s]);
      }
    }
  }
}

void NavBuildInput::AddSphere(const Mat4& world, float radius) { AddRings(world, radius, 0.0f); }

// The caps take one radius at each end: height 2 and radius 0.5 give a half span of 0.5. A height
// below twice the radius gives a plain sphere.
void NavBuildInput::AddCapsule(const Mat4& world, float radius, float height) {
  AddRings(world, radius, std::max(0.0f, height * 0.5f - radius));
}

// `base` is taken before any vertex is added, as the other input's indices count from its own
// first vertex. Going through AddVertex keeps the bounds right.
void NavBuildInput::Append(const NavBuildInput& other) {
  const int base = static_cast<int>(verts_.size() / 3);
  for (std::size_t i = 0; i < other.verts_.size(); i += 3)
    AddVertex(Vec3(other.verts_[i], other.verts_[i + 1], other.verts_[i + 2]));
  for (int i : other.indices_) indices_.push_back(base + i);
}

// The list sizes go in first to mark where vertices end and indices begin. Bounds are left out
// because they follow from the vertices.
std::uint64_t NavBuildInput::Hash() const {
  Fnv f;
  f.Value(verts_.size());
  if (!verts_.empty()) f.Bytes(verts_.data(), verts_.size() * sizeof(float));
  f.Value(indices_.size());
  if (!indices_.empty()) f.Bytes(indices_.data(), indices_.size() * sizeof(int));
  return f.h;
}

// Hashed field by field, so struct padding cannot affect the digest. A new setting must be added
// here, or bakes that differ only in it would share a key.
std::uint64_t HashSettings(const NavBuildSettings& s) {
  Fnv f;
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.maxEdgeLength, s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError})
    f.Value(v);
  for (int v : {s.tileSize, static_cast<int>(s.partition), s.autoWatershedCells, s.minRegionArea, s.mergeRegionArea}) f.Value(v);
  return f.h;
}

}  // namespace eng
