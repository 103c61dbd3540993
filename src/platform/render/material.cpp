/*
 * Paints the material textures from code, with no image files. GenerateMaterialTexture visits each
 * pixel, and Pixel picks the recipe for the material's index and blends colours with noise from a
 * Tile. The result depends only on index and size, so the same call gives the same picture. Noise
 * lattices wrap at the tile's edge, which lets the texture repeat without a seam. Indices start at
 * 1 in table order; 0 stands for the empty name and is plain white.
 */
#include "platform/render/material.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kTau = 6.28318530718f;

// An entry's place in the table fixes its index (first is 1), and the cases in Pixel follow that
// order, so inserting or moving an entry means renumbering them.
struct MaterialDef {
  std::string_view name;  // sized once: a scene load looks up thousands of names
  float tileMetres;
};

// Tile sizes: what one repeat of the drawing stands for on a surface.
constexpr MaterialDef kMaterials[] = {
    {"sand", 4},        {"grass", 3},       {"rock", 3},          {"snow", 4},
    {"concrete", 3},    {"brick", 2},       {"asphalt", 4},       {"metal", 1.5f},
    {"metal_painted", 2}, {"wood", 2},      {"crate_wood", 1},    {"cloth", 0.6f},
    {"camo_desert", 1}, {"camo_woodland", 1}, {"camo_snow", 1},   {"camo_urban", 1},
    {"container", 2.5f}, {"rubber", 0.5f},  {"skin", 0.5f},       {"glass", 2},
};
constexpr int kNamed = static_cast<int>(std::size(kMaterials));

// ---- periodic noise over a tile of `size` pixels

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
float Hash01(int x, int y, std::uint32_t salt) {
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result reaches 0 but stays
  // below 1.
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), salt) >> 8) / 16777216.0f;
}
// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 4) is (-1
// + 4) % 4 = 3.
int Wrap(int i, int n) { return ((i % n) + n) % n; }
// Flat at 0 and 1, so blends meet at lattice lines without a visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// 0 up to edge0, 1 from edge1, smooth between: Step(0.62, 0.7, 0.66) is 0.5. The edges must
// differ, as their distance is the divisor.
float Step(float edge0, float edge1, float x) { return Smooth(Clamp01((x - edge0) / (edge1 - edge0))); }

Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), 1};
}
// Channels are not clamped, so a shade above 1 can push them past 1; alpha is set to 1.
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Noise for one square tile, with positions given in pixels. The seed sets materials apart; the
// salt sets layers within one material apart.
class Tile {
 public:
  Tile(int size, std::uint32_t seed) : size_(static_cast<float>(size)), seed_(seed) {}

  // Value noise 0..1 with `cx` x `cy` lattice cells across the tile.
  float Value(float x, float y, int cx, int cy, std::uint32_t salt = 0) const {
    // Pixels to lattice units: at size 256 with 4 cells, x = 96 gives u = 1.5, so cell 1, halfway
    // across.
    const float u = x / size_ * static_cast<float>(cx), v = y / size_ * static_cast<float>(cy);
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const float fu = Smooth(u - static_cast<float>(i)), fv = Smooth(v - static_cast<float>(j));
    const std::uint32_t s = seed_ * 7919u + salt;
    // Wrapped corners make the last cell blend into the first: with 4 cells, the right corner of
    // cell 3 is corner 0.
    const auto h = [&](int a, int b) { return Hash01(Wrap(a, cx), Wrap(b, cy), s); };
    return Mix(Mix(h(i, j), h(i + 1, j), fu), Mix(h(i, j + 1), h(i + 1, j + 1), fu), fv);
  }
  // Fractal sum of `octaves` layers from `cells` across, each twice as fine
  // and `gain` as strong; 0..1.
  float Fbm(float x, float y, int cells, int octaves, std::uint32_t salt = 0, float gain = 0.5f) const {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      // Cell counts double and stay whole, so every octave still closes at the tile's edge.
      sum += amp * Value(x, y, cells << o, cells << o, salt + static_cast<std::uint32_t>(o) * 101u);
      norm += amp;
      amp *= gain;
    }
    // Divides by the summed strengths (1 + 0.5 + 0.25 = 1.75 for three octaves at gain 0.5) to
    // return to 0..1. Needs at least one octave.
    return sum / norm;
  }
  struct Cell {
    float f1, f2;     // distances to the nearest and second feature point, in cells
    std::uint32_t id;  // of the nearest cell
  };
  // Cellular noise: one jittered point per cell of `cells` x `cells`.
  Cell Worley(float x, float y, int cells, std::uint32_t salt = 0) const {
    const float u = x / size_ * static_cast<float>(cells), v = y / size_ * static_cast<float>(cells);
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const std::uint32_t s = seed_ * 104729u + salt;
    Cell c{1e9f, 1e9f, 0};
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        // The wrapped cell picks the jitter while the unwrapped one places the point, so distances
        // stay right across the edge and both sides see the same points.
        const int ci = Wrap(i + di, cells), cj = Wrap(j + dj, cells);
        const float px = static_cast<float>(i + di) + Hash01(ci, cj, s), py = static_cast<float>(j + dj) + Hash01(ci, cj, s + 1);
        const float d = std::hypot(px - u, py - v);
        if (d < c.f1) {
          // The former nearest point becomes the second nearest.
          c.f2 = c.f1;
          c.f1 = d;
          c.id = Hash(static_cast<std::uint32_t>(ci), static_cast<std::uint32_t>(cj), s + 2);
        } else if (d < c.f2) {
          c.f2 = d;
        }
      }
    return c;
  }
  // Per-pixel grain -1..1.
  float Grain(int x, int y, std::uint32_t salt = 0) const { return Hash01(x, y, seed_ * 31u + salt + 977u) * 2 - 1; }
  float size() const { return size_; }

 private:
  float size_;
  std::uint32_t seed_;
};

// Layers of camouflage: where a noise layer is above its threshold, its
// colour covers the ones below.
Color Camo(const Tile& t, float x, float y, const Color* colours, int layers, int cells, bool blocky) {
  if (blocky) {
    // Blocks centred on the tile's edges, so its edge is not also theirs.
    const float b = t.size() / 32;
    // At size 256 a block is 8 pixels: x = 3.5 snaps to 0 and x = 252.5 to 256, which the noise
    // wraps to 0, so one block spans the seam.
    x = std::floor(x / b + 0.5f) * b;
    y = std::floor(y / b + 0.5f) * b;
  }
  Color c = colours[0];
  for (int l = 1; l < layers; ++l) {
    // Warped, so blobs stretch and curl like printed patterns.
    const float wx = x + 18 * (t.Value(x, y, 4, 4, 50u + static_cast<std::uint32_t>(l)) - 0.5f) * t.size() / 64;
    const float n = t.Fbm(wx, y, cells, 3, 10u * static_cast<std::uint32_t>(l), 0.45f);
    // The threshold rises by layer (0.55, 0.58, 0.61), so later colours cover less but win where
    // they overlap.
    if (n > 0.52f + 0.03f * static_cast<float>(l)) c = colours[l];
  }
  return c;
}

// Samples at pixel centres and returns the colour for one material index. Noise scales with the
// tile, but widths written as plain numbers, such as mortar, gaps and nails, are in pixels and
// look thinner on a larger texture.
Color Pixel(int index, const Tile& t, int ix, int iy) {
  const float x = static_cast<float>(ix) + 0.5f, y = static_cast<float>(iy) + 0.5f;
  const float s = t.size();
  const float grain = t.Grain(ix, iy);
  switch (index) {
    case 1: {  // sand: fine grain over wind ripples
      // Whole wave counts, 6 across and 2 up, make the sine close at the edges; the noise only
      // bends the ripples.
      const float ripple = 0.5f + 0.5f * std::sin(kTau * (6 * x + 2 * y) / s + 4 * t.Fbm(x, y, 4, 2, 3));
      const float shade = 0.76f + 0.18f * t.Fbm(x, y, 8, 4) + 0.08f * ripple + 0.05f * grain;
      return Scale({0.88f, 0.78f, 0.6f}, shade);
    }
    case 2: {  // grass: patches of greens, blades, bare soil
      const float patch = t.Fbm(x, y, 4, 4);
      const float blades = t.Value(x, y, 64, 16, 7) * 0.6f + t.Value(x, y, 128, 32, 8) * 0.4f;
      Color c = Mix(Color{0.25f, 0.37f, 0.14f}, Color{0.42f, 0.5f, 0.2f}, patch);
      c = Scale(c, 0.8f + 0.3f * blades + 0.04f * grain);
      const float soil = Step(0.62f, 0.7f, t.Fbm(x, y, 8, 3, 21));
      return Mix(c, Scale({0.45f, 0.37f, 0.25f}, 0.9f + 0.1f * blades), soil * 0.8f);
    }
    case 3: {  // rock: cracked faces of varied tone
      const Tile::Cell c = t.Worley(x, y, 6);
      const float tone = 0.85f + 0.15f * static_cast<float>(c.id % 97) / 96.0f;
      // The two nearest points are equally far on a cell border, so the difference drops to 0
      // there and draws the crack.
      const float crack = Step(0.0f, 0.08f, c.f2 - c.f1);
      const float detail = t.Fbm(x, y, 16, 4, 5);
      return Scale({0.6f, 0.58f, 0.55f}, tone * (0.55f + 0.45f * crack) * (0.8f + 0.3f * detail) + 0.03f * grain);
    }
    case 4: {  // snow: soft drifts with blue in the hollows and a few glints
      const float drift = t.Fbm(x, y, 4, 4);
      Color c = Mix(Color{0.86f, 0.9f, 0.96f}, Color{0.97f, 0.98f, 1.0f}, Step(0.25f, 0.7f, drift));
      // Grain is spread evenly over -1..1, so about 0.75% of pixels become glints.
      if (grain > 0.985f) c = {1, 1, 1, 1};
      return Scale(c, 0.97f + 0.03f * grain);
    }
    case 5: {  // concrete: cast panels, pores and stains
      float shade = 0.84f + 0.12f * t.Fbm(x, y, 16, 5) + 0.03f * grain;
      shade *= 1 - 0.12f * Step(0.55f, 0.75f, t.Fbm(x, y, 4, 3, 9));
      if (t.Grain(ix, iy, 3) > 0.97f) shade *= 0.8f;
      // The quarter shift keeps the joints off the tile's edge: at size 256 they start at 64 and
      // 192.
      const float fx = std::fmod(x + s / 4, s / 2), fy = std::fmod(y + s / 4, s / 2);
      if (fx < 2 || fy < 2) shade *= 0.86f;
      return Scale({0.72f, 0.71f, 0.68f}, shade);
    }
    case 6: {  // brick: running bond, eight courses a tile
      const float bh = s / 8, bw = s / 4;
      const int row = static_cast<int>(y / bh);
      const float ox = x + ((row & 1) ? bw / 2 : 0);
      // Odd rows are shifted by half a brick, so their last brick crosses the edge; % 4 gives both
      // halves the same tone.
      const int col = static_cast<int>(std::floor(ox / bw)) % 4;
      const float lx = std::fmod(ox, bw), ly = std::fmod(y, bh);
      // Distance to the nearest brick edge in pixels: mortar up to 1.5, full brick from 3.
      const float mortar = std::min({lx, bw - lx, ly, bh - ly});
      const float tone = Hash01(col, row, 61) ;
      Color brick = Mix(Color{0.58f, 0.27f, 0.19f}, Color{0.74f, 0.4f, 0.27f}, tone);
      brick = Scale(brick, 0.85f + 0.2f * t.Fbm(x, y, 16, 3, 4) + 0.04f * grain);
      const Color mortarColour = Scale({0.76f, 0.74f, 0.69f}, 0.9f + 0.1f * grain);
      return Mix(mortarColour, brick, Step(1.5f, 3.0f, mortar));
    }
    case 7: {  // asphalt: dark binder with light and dark gravel
      float shade = 0.85f + 0.15f * t.Fbm(x, y, 8, 3);
      const float g = t.Grain(ix, iy, 5);
      if (g > 0.86f) shade += 0.25f;
      else if (g < -0.9f) shade -= 0.2f;
      return Scale({0.3f, 0.3f, 0.31f}, shade);
    }
    case 8: {  // metal: brushed along u, with faint scratches
      // Few cells across and many up stretch the noise into long strokes along x.
      const float brush = t.Value(x, y, 4, 128, 2) * 0.5f + t.Value(x, y, 8, 256, 3) * 0.5f;
      float shade = 0.86f + 0.1f * brush + 0.05f * t.Fbm(x, y, 2, 3, 6);
      const float scratch = std::fabs(std::sin(kTau * (3 * x + 7 * y) / s + 6 * t.Value(x, y, 4, 4, 11)));
      // The sine is near 0 along thin slanted lines; the second noise keeps only stretches of
      // them.
      if (scratch < 0.02f && t.Value(x, y, 8, 8, 12) > 0.6f) shade += 0.08f;
      return Scale({0.72f, 0.73f, 0.75f}, shade);
    }
    case 9: {  // painted metal: light paint, chipped to the metal
      const float chips = t.Fbm(x, y, 8, 4, 13);
      const Color paint = Scale({0.88f, 0.88f, 0.86f}, 0.94f + 0.05f * t.Fbm(x, y, 16, 3) + 0.02f * grain);
      const Color bare = Scale({0.42f, 0.42f, 0.44f}, 0.9f + 0.1f * grain);
      const float edge = Step(0.66f, 0.7f, chips);
      return Mix(paint, bare, Step(0.72f, 0.74f, chips) + 0.0f * edge);
    }
    case 10: {  // wood: four planks a tile, grain along u
      const float ph = s / 4;
      // Half a plank of shift puts the seam inside plank 0: at size 256, y = 0.5 gives 32.5 and y
      // = 255.5 gives 31.5.
      const float py = std::fmod(y + ph / 2, s);
      const int plank = static_cast<int>(py / ph);
      const float ly = std::fmod(py, ph);
      // A salt per plank makes the grain break at each joint.
      const float warp = 10 * t.Fbm(x, y, 2, 3, static_cast<std::uint32_t>(plank) + 30);
      const float rings = 0.5f + 0.5f * std::sin(kTau * (ly + warp) / 9);
      Color c = Mix(Color{0.55f, 0.38f, 0.22f}, Color{0.7f, 0.52f, 0.32f}, 0.4f * rings + 0.6f * Hash01(plank, 0, 71));
      c = Scale(c, 0.9f + 0.1f * t.Value(x, y, 32, 4, 9) + 0.03f * grain);
      if (ly < 2.5f) c = Scale(c, 0.45f);
      return c;
    }
    case 11: {  // crate: one face a tile; frame, boards and a diagonal brace
      const float frame = s * 0.11f;
      // Distance from the diagonal x = y, measured at right angles to it.
      const float d = std::fabs(x - y) / std::sqrt(2.0f);
      const bool onFrame = x < frame || x > s - frame || y < frame || y > s - frame;
      const bool onBrace = d < frame * 0.55f;
      const float warp = 8 * t.Fbm(x, y, 2, 3, 40);
      float grainLines;
      Color base;
      if (onFrame) {
        // Corners count as horizontal pieces. The grain varies across a piece, so its lines run
        // lengthwise.
        const bool vertical = (x < frame || x > s - frame) && !(y < frame || y > s - frame);
        grainLines = 0.5f + 0.5f * std::sin(kTau * ((vertical ? x : y) + warp) / 7);
        base = {0.56f, 0.4f, 0.23f};
      } else if (onBrace) {
        grainLines = 0.5f + 0.5f * std::sin(kTau * (d + warp) / 7);
        base = {0.6f, 0.44f, 0.26f};
      } else {
        grainLines = 0.5f + 0.5f * std::sin(kTau * (y + warp) / 8);
        base = {0.68f, 0.52f, 0.32f};
        // Four boards fill the space inside the frame, and the first 2 pixels of each are a dark
        // gap.
        if (std::fmod(y - frame, (s - 2 * frame) / 4) < 2) base = Scale(base, 0.5f);
      }
      Color c = Scale(base, 0.86f + 0.12f * grainLines + 0.03f * grain);
      // Dark edges where the pieces meet; nails at the frame's corners.
      const float e = std::min({std::fabs(x - frame), std::fabs(x - (s - frame)), std::fabs(y - frame), std::fabs(y - (s - frame))});
      if (!onFrame && e < 2) c = Scale(c, 0.55f);
      if (!onFrame && std::fabs(d - frame * 0.55f) < 1.5f) c = Scale(c, 0.6f);
      // Taking the nearer of both sides folds the tile, so one test places all four nails.
      const float nx = std::min(std::fabs(x - frame / 2), std::fabs(x - (s - frame / 2)));
      const float ny = std::min(std::fabs(y - frame / 2), std::fabs(y - (s - frame / 2)));
      if (std::hypot(nx, ny) < 3) c = {0.3f, 0.3f, 0.32f, 1};
      return c;
    }
    case 12: {  // cloth: a fine weave in a light neutral, for tinting
      // Shifting by 1 groups pixels in twos, giving a checkerboard of 2x2 threads.
      const bool warpThread = ((ix >> 1) + (iy >> 1)) & 1;
      const float weave = warpThread ? 1.0f : 0.93f;
      return Scale({0.84f, 0.82f, 0.78f}, weave * (0.92f + 0.08f * t.Fbm(x, y, 16, 3)) + 0.02f * grain);
    }
    case 13: {
      const Color cs[] = {{0.8f, 0.7f, 0.52f}, {0.66f, 0.54f, 0.37f}, {0.52f, 0.41f, 0.28f}};
      // Alternate single pixels are 5% darker, which reads as fabric.
      return Scale(Camo(t, x, y, cs, 3, 4, false), 0.95f + 0.05f * (((ix ^ iy) & 1) ? 1.0f : 0.0f));
    }
    case 14: {
      const Color cs[] = {{0.42f, 0.46f, 0.3f}, {0.28f, 0.36f, 0.2f}, {0.38f, 0.29f, 0.19f}, {0.13f, 0.13f, 0.11f}};
      return Scale(Camo(t, x, y, cs, 4, 4, false), 0.95f + 0.05f * (((ix ^ iy) & 1) ? 1.0f : 0.0f));
    }
    case 15: {
      const Color cs[] = {{0.92f, 0.93f, 0.94f}, {0.76f, 0.78f, 0.81f}, {0.52f, 0.54f, 0.57f}};
      return Scale(Camo(t, x, y, cs, 3, 4, false), 0.96f + 0.04f * (((ix ^ iy) & 1) ? 1.0f : 0.0f));
    }
    case 16: {
      const Color cs[] = {{0.6f, 0.61f, 0.63f}, {0.4f, 0.41f, 0.43f}, {0.85f, 0.85f, 0.86f}, {0.2f, 0.2f, 0.22f}};
      return Camo(t, x, y, cs, 4, 4, true);
    }
    case 17: {  // shipping container: corrugated sheet, rust runs, grime low down
      // Twelve whole waves fit the tile; scaling by 2.5 and clamping flattens crests and troughs
      // into sheet-like ridges.
      const float ridge = std::clamp(2.5f * std::cos(kTau * 12 * x / s), -1.0f, 1.0f);
      float shade = 0.88f + 0.1f * ridge + 0.03f * t.Fbm(x, y, 8, 3);
      // Many cells across and few up pull the noise into vertical streaks.
      const float runs = t.Value(x, y, 48, 3, 14) * 0.7f + t.Value(x, y, 96, 2, 15) * 0.3f;
      Color c = Scale({0.9f, 0.9f, 0.9f}, shade);
      c = Mix(c, Scale({0.52f, 0.36f, 0.24f}, shade), 0.7f * Step(0.62f, 0.8f, runs) * t.Fbm(x, y, 4, 2, 16));
      return c;
    }
    case 18: {  // rubber: dark, a little uneven
      return Scale({0.25f, 0.25f, 0.26f}, 0.8f + 0.35f * t.Fbm(x, y, 32, 3) + 0.06f * grain);
    }
    case 19: {  // skin: warm, softly mottled
      const float m = t.Fbm(x, y, 8, 4);
      return Mix(Color{0.82f, 0.62f, 0.5f}, Color{0.9f, 0.72f, 0.6f}, m);
    }
    case 20: {  // glass: pale, with faint streaks
      const float streak = t.Value(x, y, 6, 2, 17);
      return Scale({0.82f, 0.9f, 0.95f}, 0.9f + 0.1f * streak);
    }
    // Index 0 and any index without a recipe.
    default: return Color::White();
  }
}

}  // namespace

const std::vector<std::string>& MaterialNames() {
  // Built on the first call and kept, so the reference stays valid; the name at position k has
  // material index k + 1.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const MaterialDef& d : kMaterials) v.emplace_back(d.name);
    return v;
  }();
  return names;
}

int MaterialCount() { return kNamed + 1; }

// Gives 0 for the empty name and -1 for an unknown one, so callers must test for a negative
// result, not for 0.
int FindMaterial(std::string_view name) {
  if (name.empty()) return 0;
  for (int i = 0; i < kNamed; ++i)
    if (name == kMaterials[i].name) return i + 1;
  return -1;
}

std::string MaterialList() {
  std::string s;
  for (const MaterialDef& d : kMaterials) s += (s.empty() ? "" : ", ") + std::string(d.name);
  return s;
}

// 0 means no tile size: the plain material, or an index outside the table.
float MaterialTileMetres(int index) { return index >= 1 && index <= kNamed ? kMaterials[index - 1].tileMetres : 0; }

Pixmap GenerateMaterialTexture(int index, int size) {
  Pixmap img(size, size);
  // The large odd factor wraps in unsigned arithmetic and spreads neighbouring indices to distant
  // seeds.
  const Tile t(size, static_cast<std::uint32_t>(index) * 2654435761u + 17u);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color c = Pixel(index, t, x, y);
      // Textures are opaque, whatever alpha the recipe returned.
      c.a = 1;
      img.Set(x, y, c);
    }
  return img;
}

}  // namespace eng
