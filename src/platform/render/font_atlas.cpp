/*
 * Bakes a fixed set of characters from a regular and a bold font into one coverage atlas, and
 * answers glyph, kerning and face lookups for text layout. Build reads the files, packs each baked
 * size of both faces with stb_truetype, records metrics in baked pixels, then trims the unused
 * rows and rescales the texture coordinates to match. Face picks a baked size, and Find and Kern
 * then work within that FontFace. A Build must have succeeded before Face is called.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/engine/scene.h"

namespace eng {

namespace {
// Codes 32 to 126, the printable ASCII range. The kerning table is indexed by offset from the
// first code, so Build and Kern must agree on these two values.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatin1First = 160, kLatin1Count = 96;
// A few symbols the game's text uses beyond Latin-1.
constexpr int kExtra[] = {0x2022, 0x2013, 0x2014, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715, 0x20AC};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  // An empty file counts as a failed read, so the font parser is not handed a buffer with no data.
  return !out.empty();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }
}  // namespace

// Null for a character that was not baked; the caller chooses what to draw instead.
const GlyphInfo* FontFace::Find(std::uint32_t cp) const {
  auto it = glyphs.find(cp);
  return it == glyphs.end() ? nullptr : &it->second;
}

float FontFace::Kern(std::uint32_t a, std::uint32_t b) const {
  if (asciiKern.empty() || a < kAsciiFirst || b < kAsciiFirst || a >= kAsciiFirst + kAsciiCount ||
      b >= kAsciiFirst + kAsciiCount)
    return 0;
  // Rows are the left character and columns the right one: for A (65) followed by V (86) the index
  // is 33 * 95 + 54 = 3189.
  return asciiKern[(a - kAsciiFirst) * kAsciiCount + (b - kAsciiFirst)];
}

bool FontAtlas::BuildDefault(std::string* error) {
  std::vector<std::string> dirs;
  dirs.push_back(DefaultAssetRoot() + "/fonts");
  dirs.push_back("/usr/share/fonts/truetype/dejavu");
  for (const std::string& d : dirs) {
    const std::string regular = d + "/DejaVuSans.ttf";
    if (!Exists(regular)) continue;
    // The first folder holding the regular font decides the outcome; if Build fails there, the
    // next folder is not tried.
    return Build(regular, d + "/DejaVuSans-Bold.ttf", error);
  }
  if (error) *error = "DejaVuSans.ttf not found (install fonts-dejavu-core)";
  return false;
}

bool FontAtlas::Build(const std::string& regularPath, const std::string& boldPath, std::string* error) {
  std::vector<unsigned char> files[2];
  if (!ReadFile(regularPath, files[0])) {
    if (error) *error = "cannot read font " + regularPath;
    return false;
  }
  // A bold file that cannot be read is not an error: both faces are then baked from the regular
  // data, so faces_[1] is filled either way.
  boldLoaded_ = !boldPath.empty() && ReadFile(boldPath, files[1]);
  // stb_truetype keeps pointers into the font data rather than copying it, so the buffers in files
  // must outlive these.
  stbtt_fontinfo info[2];
  for (int f = 0; f < 2; ++f) {
    const auto& data = files[boldLoaded_ ? f : 0];
    if (!stbtt_InitFont(&info[f], data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
      if (error) *error = "not a TrueType font: " + (f == 0 || !boldLoaded_ ? regularPath : boldPath);
      return false;
    }
  }

  std::vector<int> codepoints;
  for (int i = 0; i < kAsciiCount; ++i) codepoints.push_back(kAsciiFirst + i);
  for (int i = 0; i < kLatin1Count; ++i) codepoints.push_back(kLatin1First + i);
  for (int c : kExtra) codepoints.push_back(c);

  width_ = 2048;
  height_ = 2048;
  coverage_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  stbtt_pack_context pc;
  // Stride 0 means tightly packed rows, which the trim at the end relies on. The padding of 1
  // keeps neighbouring glyphs from bleeding into each other when the texture is filtered.
  if (!stbtt_PackBegin(&pc, coverage_.data(), width_, height_, 0, 1, nullptr)) {
    if (error) *error = "font atlas allocation failed";
    return false;
  }
  const std::size_t n = codepoints.size();
  int usedRows = 0;
  for (int f = 0; f < 2; ++f) {
    faces_[f].clear();
    const auto& data = files[boldLoaded_ ? f : 0];
    // Kerning in font units, once per face.
    std::vector<int> kern(kAsciiCount * kAsciiCount, 0);
    // Without kerning data in the font, the table stays all zeros and Kern returns 0 for each
    // pair.
    if (info[f].kern || info[f].gpos) {
      int glyph[kAsciiCount];
      // Looking up the glyph indices once avoids repeating the search for each of the 95 * 95
      // pairs.
      for (int a = 0; a < kAsciiCount; ++a) glyph[a] = stbtt_FindGlyphIndex(&info[f], kAsciiFirst + a);
      for (int a = 0; a < kAsciiCount; ++a)
        for (int b = 0; b < kAsciiCount; ++b)
          kern[static_cast<std::size_t>(a * kAsciiCount + b)] = stbtt_GetGlyphKernAdvance(&info[f], glyph[a], glyph[b]);
    }
    // The sizes are baked in ascending order, which Face depends on when it takes the first one
    // large enough.
    for (float size : kBakedSizes) {
      // Small sizes gain from horizontal oversampling; large ones need none.
      stbtt_PackSetOversampling(&pc, size <= 22 ? 2 : 1, 1);
      std::vector<stbtt_packedchar> chars(n);
      stbtt_pack_range range{};
      range.font_size = size;
      range.array_of_unicode_codepoints = codepoints.data();
      range.num_chars = static_cast<int>(n);
      range.chardata_for_range = chars.data();
      // Both faces and all their sizes share one packing context, so they fill the same atlas; one
      // range that does not fit fails the whole build.
      if (!stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1)) {
        stbtt_PackEnd(&pc);
        if (error) *error = "font atlas is full";
        return false;
      }
      FontFace face;
      face.bakedSize = size;
      const float scale = stbtt_ScaleForPixelHeight(&info[f], size);
      int asc = 0, desc = 0, gap = 0;
      stbtt_GetFontVMetrics(&info[f], &asc, &desc, &gap);
      face.ascent = static_cast<float>(asc) * scale;
      // The font stores descent as a negative number below the baseline; the sign is flipped so
      // that lineHeight can simply add it.
      face.descent = static_cast<float>(-desc) * scale;
      face.lineGap = static_cast<float>(gap) * scale;
      for (std::size_t i = 0; i < n; ++i) {
        // Tracks the lowest glyph edge over all faces and sizes, for the trim after packing.
        usedRows = std::max(usedRows, static_cast<int>(chars[i].y1));
        // The pen starts at the origin for each glyph, so the quad comes out relative to the pen
        // instead of running on from the previous glyph.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(chars.data(), width_, height_, static_cast<int>(i), &x, &y, &q, 0);
        GlyphInfo g{q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, chars[i].xadvance};
        face.glyphs.emplace(static_cast<std::uint32_t>(codepoints[i]), g);
      }
      face.asciiKern.resize(kern.size());
      // Kerning was read in font units, so each size scales the same table to its own pixels.
      for (std::size_t k = 0; k < kern.size(); ++k) face.asciiKern[k] = static_cast<float>(kern[k]) * scale;
      faces_[f].push_back(std::move(face));
    }
  }
  stbtt_PackEnd(&pc);
  // The packer fills rows from the top and the ladder of sizes leaves about
  // half of them empty: the atlas (and the texture made from it) ends at the
  // last row in use, with the texture coordinates scaled to the new height.
  const int rows = std::clamp(usedRows + 1, 1, height_);
  // If the last used row is 1023, rows is 1024 and the scale 2, so a v of 0.25 in the 2048 high
  // atlas becomes 0.5 in the trimmed one. The u coordinates stay, as the width does not change.
  const float scaleV = static_cast<float>(height_) / static_cast<float>(rows);
  for (auto& list : faces_)
    for (FontFace& face : list)
      for (auto& [codepoint, g] : face.glyphs) {
        g.v0 *= scaleV;
        g.v1 *= scaleV;
      }
  height_ = rows;
  // Rows are stored from the top at an unchanged width, so shrinking the vector cuts off only the
  // empty rows at the bottom.
  coverage_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  coverage_.shrink_to_fit();
  return true;
}

// A request for 18 gets the 22 face; one above the largest baked size, such as 100, gets the 84
// face and has to be scaled up.
const FontFace& FontAtlas::Face(float pixelSize, bool bold) const {
  const auto& list = faces_[bold ? 1 : 0];
  for (const FontFace& f : list)
    if (f.bakedSize >= pixelSize) return f;
  return list.back();
}

}  // namespace eng
