#pragma once
// Glyph coverage for UI text, rasterised once at start from TrueType files
// (DejaVu Sans and its bold) at a ladder of pixel sizes into one 8-bit atlas.
// Text of any size uses the nearest baked size at or above it, scaled down.
// No GL here: the renderer uploads coverage() as a texture.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct GlyphInfo {
  // Quad relative to the pen on the baseline, in baked pixels, y down.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Atlas texture coordinates (0..1).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

struct FontFace {
  float bakedSize = 0;  // pixel height the glyphs were rasterised at
  float ascent = 0;     // baseline down from the line top, baked pixels
  float descent = 0;    // below the baseline (positive)
  float lineGap = 0;
  std::unordered_map<std::uint32_t, GlyphInfo> glyphs;
  // Kerning between printable ASCII pairs, baked pixels.
  std::vector<float> asciiKern;  // 95 * 95, or empty

  const GlyphInfo* Find(std::uint32_t codepoint) const;
  float Kern(std::uint32_t a, std::uint32_t b) const;
  float lineHeight() const { return ascent + descent + lineGap; }
};

class FontAtlas {
 public:
  static constexpr std::array<float, 7> kBakedSizes = {12, 16, 22, 30, 42, 60, 84};

  // Builds from TTF files; an empty bold path (or one that does not load)
  // uses the regular face for bold text. False with *error when the regular
  // file is missing or unreadable.
  bool Build(const std::string& regularPath, const std::string& boldPath, std::string* error = nullptr);
  // From the first DejaVu Sans found: the asset tree's fonts/ folder (see
  // DefaultAssetRoot), then the system's font folder.
  bool BuildDefault(std::string* error = nullptr);
  bool loaded() const { return !faces_[0].empty(); }

  // The face used for text of `pixelSize`.
  const FontFace& Face(float pixelSize, bool bold) const;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  // Frees the coverage pixels once a texture holds them (the glyph metrics
  // stay: layout needs them; coverage() is empty after).
  void ReleaseCoverage() { std::vector<std::uint8_t>().swap(coverage_); }
  bool hasBold() const { return boldLoaded_; }

 private:
  std::vector<FontFace> faces_[2];  // regular, bold; one per baked size
  std::vector<std::uint8_t> coverage_;
  int width_ = 0, height_ = 0;
  bool boldLoaded_ = false;
};

}  // namespace eng
