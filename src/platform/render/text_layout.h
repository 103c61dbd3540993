#pragma once
// Places the glyphs of a UTF-8 string in a box: alignment on nine anchors,
// word wrapping, explicit line breaks, optional shrink-to-fit. Screen pixels
// with y growing downwards. No GL: usable headless for measuring.
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/ui_enums.h"

namespace eng {

struct TextBox {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
};

struct TextStyle {
  float size = 16;  // pixel height of the font
  bool bold = false;
  bool italic = false;  // glyphs slanted
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at spaces to fit the box's width
  float lineSpacing = 1;
  // The largest size from maxSize down to minSize at which the text fits the box.
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;
};

struct PlacedGlyph {
  float x0, y0, x1, y1;  // screen pixels (y down)
  float u0, v0, u1, v1;  // atlas coordinates
  // Italic: how far right the top and bottom edges shift.
  float topShift = 0, bottomShift = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // widest line
  float height = 0;  // all lines
  int lines = 0;
  float size = 0;  // the size used (after best fit)
};

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const TextStyle& style, const TextBox& box);

// Decodes one code point at `i`, advancing it; invalid bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace eng
