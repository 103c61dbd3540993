#pragma once
// Axis-aligned rectangles and 2D affine maps of the UI. Screen space is in
// pixels with the origin at the bottom-left corner and y pointing up (as GL
// viewports and anchors count); window systems with y down flip it on entry.
#include "platform/engine/math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside on the minimum side only, so abutting rects never both hold a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The overlap of two rects (zero size when they do not meet).
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// p -> col0 * p.x + col1 * p.y + offset.
struct Affine2 {
  Vec2 col0{1, 0};
  Vec2 col1{0, 1};
  Vec2 offset{0, 0};

  static Affine2 Translate(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
  static Affine2 Scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  static Affine2 RotateDeg(float deg);

  Vec2 Apply(Vec2 p) const { return col0 * p.x + col1 * p.y + offset; }
  Vec2 ApplyVector(Vec2 v) const { return col0 * v.x + col1 * v.y; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  Affine2 Inverse() const;                    // identity when singular
  // Rotation of the x axis, degrees counter-clockwise.
  float RotationDeg() const;
  Vec2 ScaleFactors() const;  // lengths of the mapped axes
};

// The axis-aligned bounds of `r` mapped through `m`.
Rect Bounds(const Affine2& m, const Rect& r);

}  // namespace eng
