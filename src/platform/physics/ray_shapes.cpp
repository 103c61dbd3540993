/*
 * Finds where a ray first enters a box, sphere or upright capsule, working in the shape's own
 * frame, where each test is simplest. RayShape turns the ray into that frame, picks the test by
 * shape type and rotates the resulting normal back to world space. A ray that starts inside a
 * shape misses it, and the outputs are written only on a hit.
 */
#include "platform/physics/ray_shapes.h"

#include <cmath>

namespace eng::phys {
namespace {

// Entry of a ray into a sphere at c (local space); false from inside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = o - c;
  const btScalar b = m.dot(d);
  const btScalar cc = m.length2() - r * r;
  // A start exactly on the surface counts as inside, so it misses too.
  if (cc <= 0) return false;
  if (b > 0) return false;  // outside and pointing away
  const btScalar disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root of t*t + 2*b*t + cc = 0, which holds only for a unit-length d.
  t = -b - std::sqrt(disc);
  return true;
}

// Clips the ray against three slabs; the last slab entered gives the face hit. With he = (1, 1,
// 1), o = (-3, 0, 0) and d = (1, 0, 0), x spans 2 to 4, so t = 2 and n = (-1, 0, 0).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& he, btScalar maxT, btScalar& t, btVector3& n) {
  btScalar tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int a = 0; a < 3; ++a) {
    // Parallel to this slab: dividing would blow up, and the ray is either within it all along or
    // never.
    if (std::abs(d[a]) < btScalar(1e-12)) {
      if (o[a] < -he[a] || o[a] > he[a]) return false;
      continue;
    }
    const btScalar inv = 1 / d[a];
    btScalar t0 = (-he[a] - o[a]) * inv, t1 = (he[a] - o[a]) * inv;
    btScalar s = -1;  // entering through the -a face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      axis = a;
      sign = s;
    }
    if (t1 < tFar) tFar = t1;
    if (tNear > tFar || tFar < 0) return false;
  }
  if (axis < 0 || tNear < 0 || tNear > maxT) return false;  // inside, or too far
  t = tNear;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// A capsule along local y: segment from -hh to +hh, radius r.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar hh, btScalar r, btScalar maxT, btScalar& t,
                btVector3& n) {
  // Inside: closer to the segment than r.
  const btScalar cy = btClamped(o.y(), -hh, hh);
  if ((o - btVector3(0, cy, 0)).length2() <= r * r) return false;
  bool hit = false;
  btScalar best = maxT;
  const btScalar a = d.x() * d.x() + d.z() * d.z();
  // A ray along y cannot enter through the side, only through the caps.
  if (a > btScalar(1e-12)) {
    const btScalar b = o.x() * d.x() + o.z() * d.z();
    const btScalar c = o.x() * o.x() + o.z() * o.z() - r * r;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar tc = (-b - std::sqrt(disc)) / a;
      const btScalar y = o.y() + tc * d.y();
      if (tc >= 0 && tc <= best && y >= -hh && y <= hh) {
        best = tc;
        n = btVector3(o.x() + tc * d.x(), 0, o.z() + tc * d.z()) / r;
        hit = true;
      }
    }
  }
  // Whole spheres serve as caps: where one lies within the cylinder, the side is met earlier and
  // best keeps that.
  for (const btScalar end : {-hh, hh}) {
    btScalar ts;
    const btVector3 c(0, end, 0);
    if (RaySphere(o, d, c, r, ts) && ts <= best) {
      best = ts;
      n = (o + d * ts - c) / r;
      hit = true;
    }
  }
  if (hit) t = best;
  return hit;
}

}  // namespace

bool RayShape(const ColliderShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              btScalar maxDistance, btScalar& distance, btVector3& normal) {
  if (shape.type != ColliderShapeType::Box && !(shape.radius > 0)) return false;
  const btMatrix3x3& basis = pose.getBasis();
  // Vector times matrix applies the transpose, a rotation's inverse; lengths are kept, so t is
  // also the world distance.
  const btVector3 o = (origin - pose.getOrigin()) * basis;  // into the shape frame
  const btVector3 d = dir * basis;
  btVector3 n(0, 0, 0);
  btScalar t = 0;
  bool hit = false;
  switch (shape.type) {
    case ColliderShapeType::Box: {
      const btVector3 he(shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z);
      hit = RayBox(o, d, he, maxDistance, t, n);
      break;
    }
    case ColliderShapeType::Sphere:
      hit = RaySphere(o, d, btVector3(0, 0, 0), shape.radius, t) && t <= maxDistance;
      if (hit) n = (o + d * t) / shape.radius;
      break;
    case ColliderShapeType::Capsule:
      // Height includes both caps: height 2 and radius 0.5 give a half segment of 0.5. A height
      // below the diameter gives 0, a sphere.
      hit = RayCapsule(o, d, std::max(shape.height * btScalar(0.5) - shape.radius, btScalar(0)), shape.radius,
                       maxDistance, t, n);
      break;
  }
  if (!hit) return false;
  distance = t;
  normal = basis * n;
  return true;
}

}  // namespace eng::phys
