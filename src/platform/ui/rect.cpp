/*
 * Intersects rectangles and composes, inverts and measures the affine maps that carry UI points
 * between spaces.
 */
#include "platform/ui/rect.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect Rect::Intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine2 Affine2::RotateDeg(float deg) {
  const float r = deg * kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {{c, s}, {-s, c}, {0, 0}};
}

Affine2 Affine2::operator*(const Affine2& o) const {
  // The columns are directions and skip the offset, while o.offset is a point and takes the full
  // map. So (a * b).Apply(p) equals a.Apply(b.Apply(p)).
  return {ApplyVector(o.col0), ApplyVector(o.col1), Apply(o.offset)};
}

Affine2 Affine2::Inverse() const {
  const float det = col0.x * col1.y - col1.x * col0.y;
  // The determinant is an area factor: a uniform scale below about 1e-6 already counts as
  // singular.
  if (std::fabs(det) < 1e-12f) return {};
  const float inv = 1.0f / det;
  Affine2 r;
  r.col0 = Vec2(col1.y, -col0.y) * inv;
  r.col1 = Vec2(-col1.x, col0.x) * inv;
  r.offset = -(r.col0 * offset.x + r.col1 * offset.y);
  return r;
}

float Affine2::RotationDeg() const { return std::atan2(col0.y, col0.x) * kRad2Deg; }

Vec2 Affine2::ScaleFactors() const { return {glm::length(col0), glm::length(col1)}; }

Rect Bounds(const Affine2& m, const Rect& r) {
  // All four corners are needed, because under rotation any of them can become the extreme one.
  const Vec2 p[4] = {m.Apply(r.min()), m.Apply({r.x, r.yMax()}), m.Apply(r.max()), m.Apply({r.xMax(), r.y})};
  Vec2 lo = p[0], hi = p[0];
  for (const Vec2& q : p) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace eng
