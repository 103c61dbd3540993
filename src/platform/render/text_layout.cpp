/*
 * Turns UTF-8 text into glyph rectangles placed in a box. LayoutText chooses the font size and
 * hands it to LayoutAt, which breaks the text into lines, measures them, aligns the block and
 * walks a pen along each baseline. Line breaking and placement both count advance plus kerning and
 * fall back to '?' for a missing glyph, so a change to one has to be made in the other or
 * alignment and wrapping will be off.
 */
#include "platform/render/text_layout.h"

namespace eng {

// Needs i < s.size() and always moves i on by at least one byte. Malformed input yields 0xFFFD,
// and the byte that broke a sequence is left for the next call: E2 82 41 gives 0xFFFD, then 'A'.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

namespace {

struct Line {
  std::vector<std::uint32_t> cps;
  float width = 0;
};

// A `prev` of 0 marks the start of a line, where no kerning applies.
float Advance(const FontFace& f, std::uint32_t cp, std::uint32_t prev, float scale) {
  const GlyphInfo* g = f.Find(cp);
  if (!g) g = f.Find('?');
  return g ? (g->advance + (prev ? f.Kern(prev, cp) : 0)) * scale : 0;
}

float Width(const FontFace& f, const std::vector<std::uint32_t>& cps, float scale) {
  float w = 0;
  std::uint32_t prev = 0;
  for (std::uint32_t c : cps) {
    w += Advance(f, c, prev, scale);
    prev = c;
  }
  return w;
}

// Breaks text into lines: at '\n' always, and at spaces (or inside a word
// wider than the box) when wrapping.
std::vector<Line> BreakLines(const FontFace& f, std::string_view text, float scale, bool wrap, float maxWidth) {
  // Starts with one line, so empty text still counts as a line and has a height.
  std::vector<Line> lines(1);
  std::vector<std::uint32_t> para;
  auto flushParagraph = [&] {
    if (!wrap || maxWidth <= 0) {
      lines.back().cps = para;
    } else {
      std::size_t i = 0;
      while (i < para.size()) {
        // Next word (with its leading spaces kept on the same line).
        std::size_t j = i;
        while (j < para.size() && para[j] == ' ') ++j;
        while (j < para.size() && para[j] != ' ') ++j;
        std::vector<std::uint32_t> candidate = lines.back().cps;
        candidate.insert(candidate.end(), para.begin() + static_cast<std::ptrdiff_t>(i), para.begin() + static_cast<std::ptrdiff_t>(j));
        // An empty line accepts the word even when it is too wide, otherwise the loop would open
        // new lines forever. The 0.01 absorbs float rounding.
        if (Width(f, candidate, scale) <= maxWidth + 0.01f || lines.back().cps.empty()) {
          if (Width(f, candidate, scale) > maxWidth + 0.01f) {
            // One word wider than the box: break it between characters.
            std::size_t k = i;
            while (k < j) {
              auto& cur = lines.back().cps;
              cur.push_back(para[k]);
              // At least one character stays on each line, however narrow the box. When one is
              // taken back, k does not move, so the same character is tried again on the new line.
              if (cur.size() > 1 && Width(f, cur, scale) > maxWidth + 0.01f) {
                cur.pop_back();
                lines.emplace_back();
                continue;
              }
              ++k;
            }
          } else {
            lines.back().cps = std::move(candidate);
          }
          i = j;
        } else {
          // Start a new line with the word, dropping the spaces before it.
          lines.emplace_back();
          while (i < j && para[i] == ' ') ++i;
        }
      }
    }
    para.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint32_t cp = NextCodepoint(text, i);
    // Dropped so that "\r\n" counts as a single break.
    if (cp == '\r') continue;
    if (cp == '\n') {
      flushParagraph();
      lines.emplace_back();
      continue;
    }
    para.push_back(cp == '\t' ? ' ' : cp);
  }
  flushParagraph();
  // Trailing spaces go before measuring, or they would shift centred and right-aligned lines.
  for (Line& l : lines) {
    while (wrap && !l.cps.empty() && l.cps.back() == ' ') l.cps.pop_back();
    l.width = Width(f, l.cps, scale);
  }
  return lines;
}

TextLayout LayoutAt(const FontAtlas& font, std::string_view text, const TextStyle& style, const TextBox& box, float size) {
  TextLayout out;
  out.size = size;
  if (!font.loaded() || size <= 0) return out;
  const FontFace& f = font.Face(size, style.bold);
  const float scale = size / f.bakedSize;
  const std::vector<Line> lines = BreakLines(f, text, scale, style.wrap, box.width);
  const float lineH = f.lineHeight() * scale * style.lineSpacing;
  out.lines = static_cast<int>(lines.size());
  // The gap after the last line is not part of the block.
  out.height = lineH * static_cast<float>(lines.size()) - (f.lineGap * scale * style.lineSpacing);
  for (const Line& l : lines) out.width = std::max(out.width, l.width);

  // For both axes 1 centres and 2 aligns to the far edge; other values keep the near edge.
  const int h = HorizontalPart(style.alignment), v = VerticalPart(style.alignment);
  float top = box.y;
  if (v == 1) top = box.y + (box.height - out.height) * 0.5f;
  else if (v == 2) top = box.y + box.height - out.height;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = box.x;
    if (h == 1) x = box.x + (box.width - l.width) * 0.5f;
    else if (h == 2) x = box.x + box.width - l.width;
    // Whole pixels keep small text crisp.
    x = std::round(x);
    // Rounded from the exact position for each line, so rounding errors don't add up down the
    // block.
    const float baseline = std::round(top + lineH * static_cast<float>(li) + f.ascent * scale);
    std::uint32_t prev = 0;
    for (std::uint32_t cp : l.cps) {
      const GlyphInfo* g = f.Find(cp);
      if (!g) g = f.Find('?');
      if (!g) continue;
      if (prev) x += f.Kern(prev, cp) * scale;
      // Glyphs without width, such as a space, only move the pen.
      if (g->x1 > g->x0) {
        PlacedGlyph pg{x + g->x0 * scale, baseline + g->y0 * scale, x + g->x1 * scale, baseline + g->y1 * scale,
                       g->u0, g->v0, g->u1, g->v1};
        if (style.italic) {
          // Slants around the baseline: a top 20 pixels above it moves 4 to the right, a bottom 5
          // below it moves 1 to the left.
          pg.topShift = -g->y0 * scale * 0.2f;
          pg.bottomShift = -g->y1 * scale * 0.2f;
        }
        out.glyphs.push_back(pg);
      }
      x += g->advance * scale;
      prev = cp;
    }
  }
  return out;
}

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const TextStyle& style, const TextBox& box) {
  if (!style.bestFit) return LayoutAt(font, utf8, style, box, style.size);
  // Tries sizes downwards in steps of 1 with a full layout each time. The minimum size is used
  // when nothing larger fits, even if the text overflows. Width is checked only without wrapping.
  for (float s = std::max(style.maxSize, style.minSize); s > style.minSize; s -= 1) {
    TextLayout l = LayoutAt(font, utf8, style, box, s);
    if (l.height <= box.height + 0.5f && (style.wrap || l.width <= box.width + 0.5f)) return l;
  }
  return LayoutAt(font, utf8, style, box, style.minSize);
}

}  // namespace eng
