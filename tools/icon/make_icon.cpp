// Draws the game's application icon (a sight over an olive badge) at the
// sizes given and writes one PNG per size: make_icon OUT_DIR SIZE... writes
// OUT_DIR/sortie-SIZE.png. The picture is computed from shapes, so every size
// is sharp and nothing is taken from an image file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/pixmap.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Over(Rgba top, Rgba below) {
  const float a = top.a + below.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

// Signed distance from (x, y) to a square of half-size h with corner radius r,
// centred on 0.5, 0.5 (negative inside).
float RoundedSquare(float x, float y, float h, float r) {
  const float qx = std::abs(x - 0.5f) - (h - r), qy = std::abs(y - 0.5f) - (h - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The colour of one point of the icon, in a unit square with y downwards.
Rgba Sample(float x, float y) {
  Rgba c{0, 0, 0, 0};
  const float badge = RoundedSquare(x, y, 0.47f, 0.16f);
  if (badge < 0) {
    const float t = y;  // lighter at the top
    c = {0.33f - 0.12f * t, 0.40f - 0.14f * t, 0.19f - 0.08f * t, 1};
    if (badge > -0.025f) c = {0.16f, 0.20f, 0.09f, 1};  // rim
  }
  const float dx = x - 0.5f, dy = y - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const Rgba sand{0.93f, 0.87f, 0.68f, 1};
  const bool ring = std::abs(r - 0.29f) < 0.028f;
  const bool tickX = std::abs(dy) < 0.022f && std::abs(dx) > 0.11f && std::abs(dx) < 0.41f;
  const bool tickY = std::abs(dx) < 0.022f && std::abs(dy) > 0.11f && std::abs(dy) < 0.41f;
  if (ring || tickX || tickY) c = Over(sand, c);
  if (r < 0.045f) c = Over({0.85f, 0.20f, 0.14f, 1}, c);
  return c;
}

eng::Pixmap Draw(int size) {
  constexpr int kSub = 4;  // 4x4 samples per pixel smooth the edges
  eng::Pixmap image(size, size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Rgba s = Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
          r += s.r * s.a;
          g += s.g * s.a;
          b += s.b * s.a;
          a += s.a;
        }
      const float inv = a > 0 ? 1 / a : 0;
      image.Set(px, py, eng::Color(r * inv, g * inv, b * inv, a / (kSub * kSub)));
    }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUT_DIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "make_icon: size %s is outside 8..1024\n", argv[i]);
      return 2;
    }
    const std::string path = std::string(argv[1]) + "/sortie-" + argv[i] + ".png";
    std::string error;
    if (!eng::WritePng(Draw(size), path, &error)) {
      std::fprintf(stderr, "make_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
