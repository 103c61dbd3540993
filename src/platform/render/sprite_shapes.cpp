// The built-in sprites, drawn from signed distances (pixels, negative
// inside) with one pixel of anti-aliasing.
#include <functional>

#include "platform/render/sprite_atlas.h"

namespace eng {

namespace {

using Sdf = std::function<float(Vec2)>;

// Every distance function here returns pixels, negative inside, with y growing downwards.
// Canvas::Fill turns the last pixel around zero into soft coverage, so a new shape has to keep
// that scale near its edge.
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// `half` already includes the rounding: the radius is taken off the half size and given back at
// the end. For the "button" box (half 31, radius 18) the point (63, 32) gives q = (18, -13),
// length 18, minus 18 = 0, so the side still lies 31 pixels from the centre. The radius must not
// exceed the smaller half size.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0) {
  const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
  // The first term is the distance outside the box and is 0 within it; the second is the negative
  // depth inside and is 0 outside, so just one of them counts at a time.
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A stroke of width 2r with round ends. Clamping h keeps the nearest point between a and b; the
// two must differ, because the division needs a length above zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}
// Takes the nearest point on each edge, then decides the sign by which side of the edges p lies
// on. The corners may run either way round, but no two may coincide, since each edge's squared
// length is a divisor.
float Triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
  const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const Vec2 pq0 = v0 - e0 * Clamp01(glm::dot(v0, e0) / glm::dot(e0, e0));
  const Vec2 pq1 = v1 - e1 * Clamp01(glm::dot(v1, e1) / glm::dot(e1, e1));
  const Vec2 pq2 = v2 - e2 * Clamp01(glm::dot(v2, e2) / glm::dot(e2, e2));
  // The sign of the winding. It flips the side tests below so that they are positive inside for
  // both corner orders, and both orders are used by the sprites.
  const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
  // The minimum is taken per component: d.x becomes the smallest squared distance to an edge, d.y
  // the smallest side test. d.y is therefore above 0 only when p is inside all three edges.
  const Vec2 d = glm::min(glm::min(Vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                   Vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                          Vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}
// r is the middle of the band, so the band is 2 * halfThickness wide: the "ring" sprite with 58
// and 5 covers radii 53 to 63.
float Ring(Vec2 p, Vec2 c, float r, float halfThickness) { return std::abs(glm::length(p - c) - r) - halfThickness; }
// The part of a ring between two angles (degrees, 0 = up, clockwise).
float Arc(Vec2 p, Vec2 c, float r, float halfThickness, float fromDeg, float toDeg) {
  const Vec2 d = p - c;
  // Swapping the arguments and negating y puts 0 at the top and turns clockwise: straight up (0,
  // -1) gives 0, right (1, 0) gives 90. Angles to the left come out negative and are moved into
  // 180 to 360 below, so fromDeg must not exceed toDeg and an arc cannot run across the top.
  float a = std::atan2(d.x, -d.y) * kRad2Deg;
  if (a < 0) a += 360;
  if (a >= fromDeg && a <= toDeg) return Ring(p, c, r, halfThickness);
  auto end = [&](float deg) {
    const float t = deg * kDeg2Rad;
    return c + Vec2(std::sin(t), -std::cos(t)) * r;
  };
  // Beyond the angles the nearest part is one of the two ends, measured as a disc of the band's
  // half thickness. This gives the arc round caps that reach a little past fromDeg and toDeg.
  return std::min(glm::length(p - end(fromDeg)), glm::length(p - end(toDeg))) - halfThickness;
}
// Union and Subtract keep the sign exact, while the distance away from an edge may be off. Fill
// only needs the value within half a pixel of the edge.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// Fill and Alpha return the canvas so that calls chain. Later fills go over earlier ones, so the
// order of calls is the stacking order. Colours are stored with straight alpha, not multiplied by
// it.
class Canvas {
 public:
  Canvas(int w, int h) : img_(w, h) {}
  // Paints colour `c` where the distance is negative, over what is there.
  Canvas& Fill(const Sdf& sdf, const Color& c = Color::White()) {
    // Evaluates the function for the whole image on each call, whatever the size of the shape:
    // 24576 calls for a 256x96 silhouette.
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) {
        // Sampled at the pixel centre: a distance of -0.5 or less gives full cover, 0 gives one
        // half, 0.5 or more gives none. A constant -1 therefore fills the whole canvas.
        const float cover = Clamp01(0.5f - sdf(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))) * c.a;
        if (cover <= 0) continue;
        const Color dst = img_.ColorAt(x, y);
        // Source-over for straight alpha, which is why the mix divides by the resulting alpha.
        // Cover 0.5 over a pixel of alpha 0.5 gives a = 0.75, with the new colour weighing 2/3 and
        // the old one 1/3.
        const float a = cover + dst.a * (1 - cover);
        auto mix = [&](float s, float d) { return a > 0 ? (s * cover + d * dst.a * (1 - cover)) / a : 0.0f; };
        img_.Set(x, y, {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), a});
      }
    return *this;
  }
  // Alpha from a function of the pixel centre (gradients).
  Canvas& Alpha(const std::function<float(Vec2)>& alpha) {
    // Replaces each pixel with white and the new alpha instead of blending, so whatever was filled
    // before is lost.
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x)
        img_.Set(x, y, {1, 1, 1, Clamp01(alpha(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)))});
    return *this;
  }
  // Moves the image out, so it has to be the last call on a canvas.
  Pixmap Take() { return std::move(img_); }
  Vec2 size() const { return Vec2(static_cast<float>(img_.width), static_cast<float>(img_.height)); }

 private:
  Pixmap img_;
};

Pixmap Shape(int size, const Sdf& sdf) { return Canvas(size, size).Fill(sdf).Take(); }

// Flag of horizontal (top to bottom) or vertical (left to right) stripes
// with relative widths.
Pixmap Stripes(bool vertical, std::initializer_list<std::pair<Color, float>> stripes) {
  Canvas c(96, 64);
  float total = 0;
  // The weights are relative, so they need not add up to 1, but their sum must be above zero.
  for (const auto& s : stripes) total += s.second;
  float at = 0;
  const float len = vertical ? 96.0f : 64.0f;
  for (const auto& [col, w] : stripes) {
    // The band's edges in pixels. Weights 2, 1, 1 over a height of 64 give 0 to 32, 32 to 48 and
    // 48 to 64.
    const float a = at / total * len, b = (at + w) / total * len;
    at += w;
    c.Fill([=](Vec2 p) {
      const float t = vertical ? p.x : p.y;
      // Negative only between a and b; the stripe has no limit along its length, so it reaches
      // both borders of the image.
      return std::max(a - t, t - b);
    }, col);
  }
  return c.Take();
}

// Nordic cross flag: field, cross (optionally with an inner cross).
Pixmap NordicCross(Color field, Color cross, Color inner, bool hasInner) {
  Canvas c(96, 64);
  // The field goes first, as the crosses are painted over it.
  c.Fill([](Vec2) { return -1.0f; }, field);
  auto cross_ = [](float half) {
    // A vertical bar at x = 34, left of the middle, joined with a horizontal one at y = 32.
    // Neither has ends, so both run off the image.
    return [half](Vec2 p) { return std::min(std::abs(p.x - 34) - half, std::abs(p.y - 32) - half); };
  };
  // With an inner cross the outer one is 18 pixels wide and the inner 10, which leaves a 4 pixel
  // edge on each side; a plain cross is 12 wide.
  c.Fill(cross_(hasInner ? 9.0f : 6.0f), cross);
  if (hasInner) c.Fill(cross_(5.0f), inner);
  return c.Take();
}

// The disc is always 38 pixels across and centred vertically; only its x position varies, for
// flags that set it off centre.
Pixmap DiscFlag(Color field, Color disc, float cx) {
  Canvas c(96, 64);
  c.Fill([](Vec2) { return -1.0f; }, field);
  c.Fill([=](Vec2 p) { return Circle(p, {cx, 32}, 19); }, disc);
  return c.Take();
}

// Components are expected in 0 to 255 and are not clamped; the result is fully opaque.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Weapon silhouettes face right, 256x96.
Pixmap Weapon(const Sdf& sdf) { return Canvas(256, 96).Fill(sdf).Take(); }

// `draw` makes a fresh image on each call and may write nine-slice borders to its argument. An
// entry that leaves it alone keeps the caller's zeros, meaning the sprite stretches whole.
struct Entry {
  const char* name;
  std::function<Pixmap(Vec4&)> draw;
};

// The table is built once, on first use, and nothing is drawn until an entry's `draw` is called.
// Its order is the order of BuiltinSpriteNames(), and names must be unique because
// DrawBuiltinSprite stops at the first match.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    // For sprites without borders: wraps a plain draw function so that it ignores the border
    // argument. `f` is copied into the wrapper, as it has to outlive this builder.
    auto add = [&](const char* n, std::function<Pixmap()> f) { e.push_back({n, [f](Vec4&) { return f(); }}); };
    // ---- basic shapes
    add("white", [] { return Shape(8, [](Vec2) { return -1.0f; }); });
    // The border must hold the whole rounded corner, or stretching would distort it. Here the box
    // starts at pixel 1 and the curve ends at 1 + 18 = 19, within the border of 24; "panel" ends
    // at 11, within 16.
    e.push_back({"button", [](Vec4& b) {
                   b = Vec4(24);
                   return Shape(64, [](Vec2 p) { return Box(p, {32, 32}, {31, 31}, 18); });
                 }});
    e.push_back({"panel", [](Vec4& b) {
                   b = Vec4(16);
                   return Shape(64, [](Vec2 p) { return Box(p, {32, 32}, {31, 31}, 10); });
                 }});
    e.push_back({"frame", [](Vec4& b) {
                   b = Vec4(16);
                   // The absolute value turns the filled box into an outline along its edge. The
                   // edge is at pixel 3 and the line is 5 wide, so it covers 0.5 to 5.5 and stays
                   // inside the image.
                   return Shape(64, [](Vec2 p) { return std::abs(Box(p, {32, 32}, {29, 29}, 10)) - 2.5f; });
                 }});
    // Radius 63 in a half size of 64 leaves a pixel free around the disc, so its soft edge isn't
    // cut off.
    add("circle", [] { return Shape(128, [](Vec2 p) { return Circle(p, {64, 64}, 63); }); });
    add("ring", [] { return Shape(128, [](Vec2 p) { return Ring(p, {64, 64}, 58, 5); }); });
    add("soft_dot", [] {
      return Canvas(64, 64).Alpha([](Vec2 p) {
        const float r = Clamp01(glm::length(p - Vec2(32)) / 31.0f);
        // Squared, so the dot fades fast near the middle and gently at the rim: alpha is 1 at the
        // centre, 0.25 halfway and 0 from 31 pixels on.
        return (1 - r) * (1 - r);
      }).Take();
    });
    add("gradient_h", [] { return Canvas(64, 8).Alpha([](Vec2 p) { return p.x / 64.0f; }).Take(); });
    // Opaque at the top and clear at the bottom, since y grows downwards.
    add("gradient_v", [] { return Canvas(8, 64).Alpha([](Vec2 p) { return 1 - p.y / 64.0f; }).Take(); });
    add("vignette", [] {
      return Canvas(128, 128).Alpha([](Vec2 p) {
        // 90 is about the distance from the centre to a corner (64 * 1.414). Alpha stays 0 up to
        // 45 pixels from the centre and reaches 1 at 90, so the middle is clear and only the
        // corners get nearly full.
        const float r = glm::length(p - Vec2(64)) / 90.0f;
        return Clamp01((r - 0.5f) * 2.0f);
      }).Take();
    });
    add("crosshair", [] {
      return Shape(64, [](Vec2 p) {
        const Vec2 c(32, 32);
        float d = Circle(p, c, 2.2f);
        // The arms stop 10 pixels from the centre, 8.4 with their round ends, which leaves a gap
        // around the 2.2 pixel dot.
        d = Union(d, Segment(p, {32, 4}, {32, 22}, 1.6f));
        d = Union(d, Segment(p, {32, 42}, {32, 60}, 1.6f));
        d = Union(d, Segment(p, {4, 32}, {22, 32}, 1.6f));
        d = Union(d, Segment(p, {42, 32}, {60, 32}, 1.6f));
        return d;
      });
    });
    add("hit_marker", [] {
      return Shape(64, [](Vec2 p) {
        float d = Segment(p, {10, 10}, {24, 24}, 2);
        d = Union(d, Segment(p, {54, 10}, {40, 24}, 2));
        d = Union(d, Segment(p, {10, 54}, {24, 40}, 2));
        return Union(d, Segment(p, {54, 54}, {40, 40}, 2));
      });
    });
    // The eighth of a circle left of straight up, covering radii 50 to 62. It ends at 360 rather
    // than going past it, as Arc needs rising angles.
    add("damage_arc", [] { return Shape(128, [](Vec2 p) { return Arc(p, {64, 64}, 56, 6, 315, 360); }); });
    // Taking 1 off the distance grows the triangle by a pixel and rounds its corners; the other
    // arrows and "icon_play" do the same.
    add("arrow_up", [] { return Shape(64, [](Vec2 p) { return Triangle(p, {32, 8}, {58, 52}, {6, 52}) - 1; }); });
    add("arrow_down", [] { return Shape(64, [](Vec2 p) { return Triangle(p, {32, 56}, {6, 12}, {58, 12}) - 1; }); });
    add("arrow_left", [] { return Shape(64, [](Vec2 p) { return Triangle(p, {8, 32}, {52, 6}, {52, 58}) - 1; }); });
    add("arrow_right", [] { return Shape(64, [](Vec2 p) { return Triangle(p, {56, 32}, {12, 58}, {12, 6}) - 1; }); });
    add("chevron_left", [] {
      // The two strokes share the point (20, 32), so their round ends merge into a smooth tip.
      return Shape(64, [](Vec2 p) { return Union(Segment(p, {40, 10}, {20, 32}, 4), Segment(p, {20, 32}, {40, 54}, 4)); });
    });
    add("chevron_right", [] {
      return Shape(64, [](Vec2 p) { return Union(Segment(p, {24, 10}, {44, 32}, 4), Segment(p, {44, 32}, {24, 54}, 4)); });
    });
    // ---- icons (64x64)
    add("icon_pause", [] { return Shape(64, [](Vec2 p) { return Union(Box(p, {22, 32}, {6, 20}, 2), Box(p, {42, 32}, {6, 20}, 2)); }); });
    add("icon_play", [] { return Shape(64, [](Vec2 p) { return Triangle(p, {18, 10}, {54, 32}, {18, 54}) - 1; }); });
    add("icon_close", [] {
      return Shape(64, [](Vec2 p) { return Union(Segment(p, {14, 14}, {50, 50}, 5), Segment(p, {50, 14}, {14, 50}, 5)); });
    });
    add("icon_check", [] {
      return Shape(64, [](Vec2 p) { return Union(Segment(p, {10, 34}, {26, 50}, 5), Segment(p, {26, 50}, {54, 16}, 5)); });
    });
    add("icon_plus", [] { return Shape(64, [](Vec2 p) { return Union(Box(p, {32, 32}, {22, 7}, 2), Box(p, {32, 32}, {7, 22}, 2)); }); });
    add("icon_minus", [] { return Shape(64, [](Vec2 p) { return Box(p, {32, 32}, {22, 7}, 2); }); });
    add("icon_star", [] {
      return Shape(64, [](Vec2 p) {
        // Five points: the union of five thin triangles from the centre.
        const Vec2 c(32, 34);
        // Larger than any distance in the image, so the first triangle replaces it.
        float d = 1e9f;
        for (int i = 0; i < 5; ++i) {
          // Same angle convention as Arc, so the first tip points straight up and the others
          // follow every 72 degrees.
          const float a = (static_cast<float>(i) * 72.0f) * kDeg2Rad;
          // The base corners lie 90 degrees to either side of the tip, so each triangle's base is
          // 20 pixels wide and runs through the centre.
          const float l = (static_cast<float>(i) * 72.0f - 90.0f) * kDeg2Rad, r = (static_cast<float>(i) * 72.0f + 90.0f) * kDeg2Rad;
          const Vec2 tip = c + Vec2(std::sin(a), -std::cos(a)) * 28.0f;
          const Vec2 bl = c + Vec2(std::sin(l), -std::cos(l)) * 10.0f, br = c + Vec2(std::sin(r), -std::cos(r)) * 10.0f;
          d = Union(d, Triangle(p, tip, br, bl));
        }
        // Reaches one pixel past the base corners, which are 10 from the centre, so they don't
        // stick out between the points.
        return Union(d, Circle(p, c, 11));
      });
    });
    add("icon_health", [] {
      return Shape(64, [](Vec2 p) {
        const float kit = Box(p, {32, 34}, {26, 22}, 6);
        const float cross = Union(Box(p, {32, 34}, {14, 5}), Box(p, {32, 34}, {5, 14}));
        // Adding 1 to the distance shrinks the cross before it is cut out, from half sizes of 14
        // and 5 to 13 and 4. The handle is joined after the cut.
        return Union(Subtract(kit, cross + 1), Box(p, {32, 10}, {8, 4}, 2));
      });
    });
    add("icon_coin", [] {
      return Shape(64, [](Vec2 p) {
        return Union(Subtract(Circle(p, {32, 32}, 29), Circle(p, {32, 32}, 22)), Box(p, {32, 32}, {5, 13}, 2));
      });
    });
    add("icon_lock", [] {
      return Shape(64, [](Vec2 p) {
        const float body = Box(p, {32, 42}, {20, 16}, 4);
        // Cuts the ring off below y = 28, leaving an arch. The body starts at y = 26, so the legs
        // still meet it without a gap.
        const float shackle = Subtract(Ring(p, {32, 24}, 12, 4), Box(p, {32, 36}, {20, 8}));
        // The keyhole comes off last, from body and shackle together.
        return Subtract(Union(body, shackle), Circle(p, {32, 42}, 4));
      });
    });
    add("icon_gear", [] {
      return Shape(64, [](Vec2 p) {
        const Vec2 c(32, 32), d = p - c;
        const float a = std::atan2(d.y, d.x);
        // The outer radius as a function of the angle: eight teeth between 22 and 27. Multiplying
        // the cosine by 3 before clamping gives steep sides and flat tops, since the full height
        // is reached once the cosine passes 1/3.
        const float teeth = 22 + 5 * Clamp01(std::cos(a * 8) * 3);
        return Subtract(glm::length(d) - teeth, Circle(p, c, 9));
      });
    });
    add("icon_home", [] {
      return Shape(64, [](Vec2 p) {
        const float roof = Triangle(p, {32, 6}, {60, 32}, {4, 32});
        const float house = Box(p, {32, 42}, {18, 14});
        // The door reaches y = 58 while the house ends at 56, so the cut goes right through the
        // lower edge and leaves no sliver.
        return Subtract(Union(roof, house), Box(p, {32, 50}, {6, 8}));
      });
    });
    add("icon_sound_on", [] {
      return Shape(64, [](Vec2 p) {
        float d = Union(Box(p, {14, 32}, {7, 9}), Triangle(p, {14, 32}, {34, 10}, {34, 54}));
        // The waves are centred on 90 degrees, which is to the right, and share one centre so that
        // they run parallel.
        d = Union(d, Arc(p, {30, 32}, 14, 2.5f, 45, 135));
        return Union(d, Arc(p, {30, 32}, 24, 2.5f, 45, 135));
      });
    });
    add("icon_sound_off", [] {
      return Shape(64, [](Vec2 p) {
        // The same speaker as in "icon_sound_on"; change both together, or the icon will jump when
        // one is swapped for the other.
        float d = Union(Box(p, {14, 32}, {7, 9}), Triangle(p, {14, 32}, {34, 10}, {34, 54}));
        d = Union(d, Segment(p, {40, 22}, {58, 42}, 3));
        return Union(d, Segment(p, {58, 22}, {40, 42}, 3));
      });
    });
    add("icon_music", [] {
      return Shape(64, [](Vec2 p) {
        float d = Union(Circle(p, {18, 48}, 8), Circle(p, {46, 42}, 8));
        // Each stem starts at the height of its note head's centre and ends at y = 12 or y = 6,
        // where the slanted beam has its ends.
        d = Union(d, Box(p, {24, 30}, {2.5f, 18}));
        d = Union(d, Box(p, {52, 24}, {2.5f, 18}));
        return Union(d, Segment(p, {24, 12}, {52, 6}, 4));
      });
    });
    add("icon_reload", [] {
      return Shape(64, [](Vec2 p) {
        // The arc leaves a 70 degree gap across the top, from 330 to 40. The arrowhead sits on the
        // 40 degree end, at about (45, 17).
        return Union(Arc(p, {32, 32}, 20, 4, 40, 330), Triangle(p, {38, 2}, {50, 16}, {32, 22}) - 0.5f);
      });
    });
    add("icon_jump", [] {
      return Shape(64, [](Vec2 p) { return Union(Triangle(p, {32, 6}, {56, 34}, {8, 34}), Box(p, {32, 50}, {22, 4}, 2)); });
    });
    add("icon_crouch", [] {
      return Shape(64, [](Vec2 p) {
        return Union(Union(Segment(p, {12, 16}, {32, 34}, 4), Segment(p, {32, 34}, {52, 16}, 4)), Box(p, {32, 50}, {22, 4}, 2));
      });
    });
    add("icon_aim", [] {
      return Shape(64, [](Vec2 p) {
        float d = Ring(p, {32, 32}, 22, 3);
        d = Union(d, Segment(p, {32, 2}, {32, 20}, 2.5f));
        d = Union(d, Segment(p, {32, 44}, {32, 62}, 2.5f));
        d = Union(d, Segment(p, {2, 32}, {20, 32}, 2.5f));
        d = Union(d, Segment(p, {44, 32}, {62, 32}, 2.5f));
        return Union(d, Circle(p, {32, 32}, 3));
      });
    });
    add("icon_fire", [] {
      // A cartridge: rounded tip, case and rim.
      return Shape(64, [](Vec2 p) {
        float d = Union(Box(p, {32, 38}, {9, 16}), Circle(p, {32, 22}, 9));
        d = Union(d, Triangle(p, {32, 6}, {41, 22}, {23, 22}));
        // The groove is cut wider than the case (half width 12 against 9) so that it splits it
        // completely. The rim is added after the cut and overlaps the case by a pixel.
        return Union(Subtract(d, Box(p, {32, 30}, {12, 1.2f})), Box(p, {32, 56}, {11, 3}));
      });
    });
    add("icon_grenade", [] {
      return Shape(64, [](Vec2 p) {
        float d = Circle(p, {30, 38}, 19);
        d = Union(d, Box(p, {30, 16}, {7, 5}, 1));
        d = Union(d, Segment(p, {36, 12}, {52, 30}, 2.5f));
        // The ring is cut out rather than added, so it shows only as a groove where it crosses the
        // shape.
        return Subtract(d, Ring(p, {24, 10}, 5, 1.5f));
      });
    });
    add("icon_knife", [] {
      return Shape(64, [](Vec2 p) {
        const float blade = Triangle(p, {58, 8}, {30, 40}, {22, 32});
        return Union(Union(blade, Segment(p, {22, 32}, {32, 42}, 3)), Segment(p, {24, 42}, {8, 58}, 5));
      });
    });
    add("icon_shield", [] {
      return Shape(64, [](Vec2 p) {
        // The triangle's top edge is as wide as the box (x from 10 to 54) and lies inside it, so
        // the straight sides run on into the point.
        return Union(Box(p, {32, 22}, {22, 14}, 3), Triangle(p, {10, 30}, {54, 30}, {32, 60}));
      });
    });
    add("icon_person", [] {
      // The body extends to y = 68, past the image's lower edge, so only its upper corners look
      // rounded.
      return Shape(64, [](Vec2 p) { return Union(Circle(p, {32, 18}, 11), Box(p, {32, 52}, {22, 16}, 10)); });
    });
    add("icon_bomb", [] {
      return Shape(64, [](Vec2 p) {
        float d = Box(p, {32, 38}, {24, 18}, 3);
        d = Subtract(d, Box(p, {32, 38}, {12, 7}, 1));
        return Union(d, Segment(p, {40, 20}, {50, 6}, 2.5f));
      });
    });
    add("icon_flag", [] {
      return Shape(64, [](Vec2 p) { return Union(Box(p, {14, 32}, {3, 28}), Triangle(p, {17, 6}, {56, 18}, {17, 32})); });
    });
    // ---- weapon silhouettes (256x96), muzzle to the right
    add("weapon_pistol", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {128, 30}, {58, 12}, 3);
        d = Union(d, Segment(p, {88, 44}, {72, 86}, 13));
        return Union(d, Subtract(Ring(p, {110, 48}, 10, 3), Box(p, {110, 36}, {14, 6})));
      });
    });
    add("weapon_smg", [] {
      return Weapon([](Vec2 p) {
        // In the silhouettes, neighbouring parts overlap or touch so that the union shows no seam:
        // this body ends at x = 190 and the barrel begins at 182.
        float d = Box(p, {128, 34}, {62, 13}, 3);
        d = Union(d, Box(p, {206, 32}, {24, 4}));
        d = Union(d, Segment(p, {136, 48}, {142, 86}, 8));
        d = Union(d, Segment(p, {92, 48}, {82, 78}, 9));
        return Union(d, Box(p, {44, 32}, {24, 5}));
      });
    });
    add("weapon_rifle", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {120, 38}, {56, 12}, 2);
        d = Union(d, Box(p, {212, 36}, {40, 4}));
        d = Union(d, Segment(p, {138, 50}, {150, 86}, 9));
        d = Union(d, Segment(p, {92, 50}, {84, 76}, 8));
        d = Union(d, Triangle(p, {66, 30}, {66, 52}, {8, 64}));
        d = Union(d, Box(p, {10, 56}, {6, 12}, 2));
        return Union(d, Box(p, {118, 22}, {22, 4}));
      });
    });
    add("weapon_shotgun", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {160, 36}, {88, 6});
        d = Union(d, Box(p, {176, 48}, {44, 6}, 2));
        d = Union(d, Box(p, {96, 40}, {30, 12}, 2));
        d = Union(d, Triangle(p, {68, 32}, {68, 52}, {8, 70}));
        return Union(d, Box(p, {10, 62}, {6, 12}, 2));
      });
    });
    add("weapon_sniper", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {108, 44}, {50, 10}, 2);
        d = Union(d, Box(p, {206, 42}, {48, 3}));
        d = Union(d, Box(p, {112, 22}, {32, 7}, 6));
        d = Union(d, Segment(p, {84, 54}, {76, 80}, 7));
        d = Union(d, Triangle(p, {60, 36}, {60, 56}, {8, 68}));
        return Union(d, Box(p, {10, 62}, {6, 10}, 2));
      });
    });
    add("weapon_lmg", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {118, 38}, {60, 14}, 3);
        d = Union(d, Box(p, {212, 36}, {40, 5}));
        d = Union(d, Box(p, {126, 62}, {18, 14}, 3));
        d = Union(d, Segment(p, {196, 40}, {210, 84}, 3));
        d = Union(d, Segment(p, {88, 52}, {80, 80}, 8));
        return Union(d, Triangle(p, {60, 28}, {60, 54}, {8, 64}));
      });
    });
    add("weapon_rocket", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {128, 40}, {110, 12}, 4);
        // The triangle's base is taller than the tube (y from 24 to 56 against 28 to 52), so the
        // tip flares out behind its point.
        d = Union(d, Triangle(p, {240, 40}, {226, 24}, {226, 56}));
        d = Union(d, Segment(p, {100, 52}, {94, 80}, 8));
        return Union(d, Box(p, {130, 24}, {14, 6}, 2));
      });
    });
    add("weapon_knife", [] {
      return Weapon([](Vec2 p) {
        // The tip's upper corner continues the blade's top edge at y = 34, so the back stays
        // straight and only the cutting edge slopes.
        const float blade = Union(Box(p, {160, 46}, {70, 12}), Triangle(p, {230, 34}, {230, 58}, {252, 34}));
        return Union(Union(blade, Box(p, {86, 46}, {6, 20}, 2)), Box(p, {46, 46}, {36, 10}, 6));
      });
    });
    add("weapon_grenade", [] {
      return Weapon([](Vec2 p) {
        float d = Circle(p, {128, 56}, 30);
        d = Union(d, Box(p, {128, 22}, {12, 8}, 2));
        return Union(d, Segment(p, {138, 16}, {166, 46}, 4));
      });
    });
    add("weapon_bomb", [] {
      return Weapon([](Vec2 p) {
        float d = Box(p, {128, 56}, {60, 28}, 6);
        // The window is cut before the stroke is added, so the stroke can't lose anything to it.
        d = Subtract(d, Box(p, {128, 56}, {30, 12}, 2));
        return Union(d, Segment(p, {160, 28}, {186, 6}, 4));
      });
    });
    // ---- flags (96x64)
    const Color red = Rgb(206, 17, 38), white = Rgb(255, 255, 255), blue = Rgb(0, 56, 147), green = Rgb(0, 146, 70),
                yellow = Rgb(252, 209, 22), black = Rgb(0, 0, 0), orange = Rgb(255, 136, 62);
    // The flag functions capture the shared colours by value, because those locals are gone by the
    // time a flag is drawn. Three equal stripes across 96 pixels are 32 each, so their borders
    // fall between pixels.
    add("flag_fr", [=] { return Stripes(true, {{blue, 1}, {white, 1}, {red, 1}}); });
    add("flag_it", [=] { return Stripes(true, {{green, 1}, {white, 1}, {red, 1}}); });
    add("flag_ie", [=] { return Stripes(true, {{Rgb(22, 155, 98), 1}, {white, 1}, {orange, 1}}); });
    add("flag_be", [=] { return Stripes(true, {{black, 1}, {yellow, 1}, {red, 1}}); });
    add("flag_ng", [=] { return Stripes(true, {{Rgb(0, 135, 81), 1}, {white, 1}, {Rgb(0, 135, 81), 1}}); });
    add("flag_ro", [=] { return Stripes(true, {{Rgb(0, 43, 127), 1}, {yellow, 1}, {red, 1}}); });
    add("flag_de", [=] { return Stripes(false, {{black, 1}, {Rgb(221, 0, 0), 1}, {Rgb(255, 206, 0), 1}}); });
    add("flag_nl", [=] { return Stripes(false, {{Rgb(174, 28, 40), 1}, {white, 1}, {Rgb(33, 70, 139), 1}}); });
    add("flag_ru", [=] { return Stripes(false, {{white, 1}, {Rgb(0, 57, 166), 1}, {Rgb(213, 43, 30), 1}}); });
    add("flag_at", [=] { return Stripes(false, {{Rgb(200, 16, 46), 1}, {white, 1}, {Rgb(200, 16, 46), 1}}); });
    add("flag_hu", [=] { return Stripes(false, {{Rgb(206, 41, 57), 1}, {white, 1}, {Rgb(71, 112, 80), 1}}); });
    add("flag_ee", [=] { return Stripes(false, {{Rgb(0, 114, 206), 1}, {black, 1}, {white, 1}}); });
    add("flag_lt", [=] { return Stripes(false, {{Rgb(253, 185, 19), 1}, {Rgb(0, 106, 68), 1}, {Rgb(193, 39, 45), 1}}); });
    add("flag_bg", [=] { return Stripes(false, {{white, 1}, {Rgb(0, 150, 110), 1}, {Rgb(214, 38, 18), 1}}); });
    add("flag_co", [=] { return Stripes(false, {{yellow, 2}, {blue, 1}, {red, 1}}); });
    // The weights 1, 2, 1 make the middle stripe half the height, from y = 16 to 48.
    add("flag_es", [=] { return Stripes(false, {{Rgb(170, 21, 27), 1}, {Rgb(241, 191, 0), 2}, {Rgb(170, 21, 27), 1}}); });
    add("flag_pl", [=] { return Stripes(false, {{white, 1}, {Rgb(220, 20, 60), 1}}); });
    add("flag_ua", [=] { return Stripes(false, {{Rgb(0, 87, 183), 1}, {Rgb(255, 215, 0), 1}}); });
    add("flag_id", [=] { return Stripes(false, {{red, 1}, {white, 1}}); });
    // Without an inner cross its colour is ignored, so an empty one is passed.
    add("flag_se", [=] { return NordicCross(Rgb(0, 106, 167), Rgb(254, 204, 0), {}, false); });
    add("flag_fi", [=] { return NordicCross(white, Rgb(0, 47, 108), {}, false); });
    add("flag_dk", [=] { return NordicCross(Rgb(200, 16, 46), white, {}, false); });
    add("flag_no", [=] { return NordicCross(Rgb(186, 12, 47), white, Rgb(0, 32, 91), true); });
    add("flag_jp", [=] { return DiscFlag(white, Rgb(188, 0, 45), 48); });
    add("flag_bd", [=] { return DiscFlag(Rgb(0, 106, 78), Rgb(244, 42, 65), 43); });
    add("flag_in", [=] {
      Pixmap img = Stripes(false, {{Rgb(255, 153, 51), 1}, {white, 1}, {Rgb(19, 136, 8), 1}});
      // The wheel, drawn over the white stripe.
      Canvas wheel(96, 64);
      // Drawn on a canvas of its own so that its alpha serves as a mask for the blend below.
      wheel.Fill([](Vec2 p) { return Ring(p, {48, 32}, 8, 1.2f); }, Rgb(0, 0, 128));
      Pixmap w = wheel.Take();
      // The limits must match the 96x64 size that Stripes and the wheel's canvas use.
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
          const float a = w.ColorAt(x, y).a;
          if (a <= 0) continue;
          img.Set(x, y, LerpColor(img.ColorAt(x, y), Rgb(0, 0, 128), a));
        }
      return img;
    });
    add("flag_us", [=] {
      Canvas c(96, 64);
      const Color r = Rgb(178, 34, 52), b = Rgb(60, 59, 110);
      for (int i = 0; i < 13; ++i) {
        const float y0 = static_cast<float>(i) * 64.0f / 13.0f, y1 = static_cast<float>(i + 1) * 64.0f / 13.0f;
        // Even stripes are red, so the first and the last of the 13 both are.
        c.Fill([=](Vec2 p) { return std::max(y0 - p.y, p.y - y1); }, i % 2 ? white : r);
      }
      // The blue field is 34.5 pixels high, matching seven stripes (7 * 64 / 13 = 34.46). It has
      // to be painted after the stripes and before the dots.
      c.Fill([](Vec2 p) { return Box(p, {19, 17.25f}, {19, 17.25f}); }, b);
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col)
          c.Fill([=](Vec2 p) { return Circle(p, {4 + static_cast<float>(col) * 6.0f, 4 + static_cast<float>(row) * 6.5f}, 1.2f); }, white);
      return c.Take();
    });
    return e;
  }();
  return entries;
}

}  // namespace

// Collected from the table once, in its order; the returned reference stays valid for the rest of
// the program.
const std::vector<std::string>& BuiltinSpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : Entries()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

// Searches the table in order and draws anew on each call, keeping no copy. For an unknown name
// the image is empty and `border` is left as it was.
Pixmap DrawBuiltinSprite(std::string_view name, Vec4* border) {
  for (const Entry& e : Entries()) {
    if (name != e.name) continue;
    // Starts at zero because most entries never write a border.
    Vec4 b(0);
    Pixmap img = e.draw(b);
    if (border) *border = b;
    return img;
  }
  return {};
}

}  // namespace eng
