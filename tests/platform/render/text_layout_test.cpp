// Text placement from the font atlas (DejaVu Sans), without GL.
#include <gtest/gtest.h>

#include "platform/render/font_atlas.h"
#include "platform/render/text_layout.h"

namespace {
using namespace eng;

// Baking happens on first use and the result is shared by every test here. An error is reported by
// whichever test asks first.
const FontAtlas& Font() {
  static const FontAtlas atlas = [] {
    FontAtlas a;
    std::string error;
    EXPECT_TRUE(a.BuildDefault(&error)) << error;
    return a;
  }();
  return atlas;
}

// The box starts inside out, so the first glyph sets all four sides. With no glyphs it stays that
// way and x1 is hugely negative, which would pass any upper limit; callers have to check for an
// empty layout themselves.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds Of(const TextLayout& l) {
  Bounds b;
  for (const PlacedGlyph& g : l.glyphs) {
    b.x0 = std::min(b.x0, g.x0);
    b.y0 = std::min(b.y0, g.y0);
    b.x1 = std::max(b.x1, g.x1);
    b.y1 = std::max(b.y1, g.y1);
  }
  return b;
}

TEST(FontAtlasTest, BakesRegularAndBoldAtEverySize) {
  const FontAtlas& f = Font();
  ASSERT_TRUE(f.loaded());
  EXPECT_TRUE(f.hasBold());
  for (float size : FontAtlas::kBakedSizes)
    for (bool bold : {false, true}) {
      const FontFace& face = f.Face(size, bold);
      EXPECT_EQ(face.bakedSize, size);
      // Besides plain letters this takes an accented e (E9) and the bullet (2022), so that the
      // baked set is known to reach beyond ASCII.
      for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t('g'), std::uint32_t(0xE9), std::uint32_t(0x2022)})
        EXPECT_NE(face.Find(cp), nullptr) << cp << " at " << size;
    }
  // Sizes between the baked ones use the next one up; beyond the last, the last.
  EXPECT_EQ(f.Face(17, false).bakedSize, 22);
  EXPECT_EQ(f.Face(300, false).bakedSize, FontAtlas::kBakedSizes.back());
  EXPECT_GT(f.Face(30, true).Find('W')->advance, f.Face(30, false).Find('W')->advance) << "bold is wider";
  EXPECT_LT(f.Face(42, false).Kern('A', 'V'), 0) << "kerning pulls A and V together";
  std::string error;
  FontAtlas missing;
  // Failure is a false result plus a message naming the path, not an exception.
  EXPECT_FALSE(missing.Build("/nonexistent/font.ttf", "", &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

// The atlas ends at its last row in use (the texture made from it is that
// much smaller), and every glyph's texture rectangle still lands on its ink.
TEST(FontAtlasTest, TheAtlasEndsAtItsLastRowAndGlyphsStillFindTheirInk) {
  const FontAtlas& f = Font();
  ASSERT_LT(f.height(), 2048);
  // One byte of coverage per pixel, rows one after another; the index in the ink count below
  // relies on it.
  ASSERT_EQ(f.coverage().size(), static_cast<std::size_t>(f.width()) * static_cast<std::size_t>(f.height()));
  float lowest = 0;
  for (float size : FontAtlas::kBakedSizes)
    for (bool bold : {false, true})
      for (const auto& [cp, g] : f.Face(size, bold).glyphs) {
        EXPECT_GE(g.v0, 0.0f);
        EXPECT_LE(g.v1, 1.0f) << cp << " at " << size;
        // v grows downwards, so the largest v1 over all faces is the bottom of the lowest glyph.
        lowest = std::max(lowest, g.v1);
      }
  // Scaled back to pixels, the lowest glyph must end within the last three rows, which allows for
  // a little padding.
  EXPECT_GT(lowest * static_cast<float>(f.height()), static_cast<float>(f.height() - 3)) << "no empty rows kept below";
  for (float size : {12.0f, 42.0f, 84.0f})
    for (bool bold : {false, true}) {
      // H is used because its bar gives a long run of ink at a known height. If v were still
      // scaled to the height before trimming, the row read here would miss the letter.
      const GlyphInfo& g = *f.Face(size, bold).Find('H');
      const int x0 = static_cast<int>(g.u0 * static_cast<float>(f.width()));
      const int x1 = static_cast<int>(g.u1 * static_cast<float>(f.width()));
      const int y0 = static_cast<int>(g.v0 * static_cast<float>(f.height()));
      const int y1 = static_cast<int>(g.v1 * static_cast<float>(f.height()));
      // The bar of the H crosses the middle row from stem to stem.
      const int mid = (y0 + y1) / 2;
      int ink = 0;
      // Each comparison adds 0 or 1, so ink counts the pixels on the middle row with more than
      // about a quarter of full coverage.
      for (int x = x0; x < x1; ++x) ink += f.coverage()[static_cast<std::size_t>(mid * f.width() + x)] > 64;
      // Whole-number form of ink > 40% of the width: a glyph box 20 pixels wide needs at least 9
      // inked ones.
      EXPECT_GT(ink * 5, (x1 - x0) * 2) << "H at " << size << (bold ? " bold" : "");
    }
}

struct AlignCase {
  TextAnchor anchor;
  int h, v;  // 0 start, 1 centre, 2 end
};

class AlignmentTest : public testing::TestWithParam<AlignCase> {};

// Measures the gaps between the ink and the box's sides and checks only those the anchor fixes: a
// small gap on the side the text leans on, or equal gaps when centred.
TEST_P(AlignmentTest, PlacesTheTextBlockAtItsAnchor) {
  const AlignCase& c = GetParam();
  TextStyle s;
  s.size = 30;
  s.alignment = c.anchor;
  const TextBox box{100, 50, 400, 200};
  const TextLayout l = LayoutText(Font(), "Mission 7", s, box);
  ASSERT_FALSE(l.glyphs.empty());
  const Bounds b = Of(l);
  const float left = b.x0 - box.x, right = box.x + box.width - b.x1;
  const float slack = 4;  // side bearings
  if (c.h == 0) {
    EXPECT_LT(left, slack);
  }
  if (c.h == 1) {
    EXPECT_NEAR(left, right, slack);
  }
  if (c.h == 2) {
    EXPECT_LT(right, slack);
  }
  // Vertical limits are looser than the horizontal ones because a line has room above its capitals
  // and below its baseline that holds no ink in this text.
  const float top = b.y0 - box.y, bottom = box.y + box.height - b.y1;
  if (c.v == 0) {
    EXPECT_LT(top, 12);
  }
  if (c.v == 1) {
    EXPECT_NEAR(top, bottom, 10);
  }
  if (c.v == 2) {
    EXPECT_LT(bottom, 12);
  }
  // Holds for all nine anchors: the text is narrower than the box, so it must not stick out on
  // either side.
  EXPECT_GE(b.x0, box.x - 1);
  EXPECT_LE(b.x1, box.x + box.width + 1);
}

INSTANTIATE_TEST_SUITE_P(Anchors, AlignmentTest,
                         testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                                         AlignCase{TextAnchor::UpperRight, 2, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                         AlignCase{TextAnchor::MiddleCenter, 1, 1}, AlignCase{TextAnchor::MiddleRight, 2, 1},
                                         AlignCase{TextAnchor::LowerLeft, 0, 2}, AlignCase{TextAnchor::LowerCenter, 1, 2},
                                         AlignCase{TextAnchor::LowerRight, 2, 2}));

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  bool wrap;
  int lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksLinesAtSpacesNewlinesAndInsideLongWords) {
  const WrapCase& c = GetParam();
  TextStyle s;
  s.size = 20;
  s.wrap = c.wrap;
  const TextLayout l = LayoutText(Font(), c.text, s, {0, 0, c.width, 500});
  // Counts laid-out lines, not lines with ink, so blank ones are included.
  EXPECT_EQ(l.lines, c.lines);
  if (c.wrap) {
    // The layout's own width and the ink's right edge are checked apart, since a glyph's ink may
    // reach slightly past the width the layout reports.
    EXPECT_LE(l.width, c.width + 0.5f);
  }
  const Bounds b = Of(l);
  if (c.wrap && !l.glyphs.empty()) {
    EXPECT_LE(b.x1, c.width + 1);
  }
}

// The blank line between two newlines counts, which makes four, and empty text still has one line.
// A word too wide for 60 pixels is cut inside, while without wrapping the text stays on one line
// and runs past its 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    testing::Values(WrapCase{"fits", "Defuse the bomb", 400, true, 1},
                    WrapCase{"two_lines", "Defuse the bomb before the timer runs out", 230, true, 2},
                    WrapCase{"no_wrap_overflows", "Defuse the bomb before the timer runs out", 100, false, 1},
                    WrapCase{"newlines", "KILLS\nHEADSHOTS\n\nCOINS", 400, true, 4},
                    WrapCase{"long_word_split", "Supercalifragilistic", 60, true, 3},
                    WrapCase{"empty", "", 100, true, 1}),
    [](const testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

TEST(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  TextStyle s;
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 60;
  // Without wrapping, the long title can't escape onto a second line, so only a smaller size
  // brings it within the 150 pixels.
  s.wrap = false;
  const TextBox box{0, 0, 150, 40};
  const TextLayout l = LayoutText(Font(), "Mission Complete", s, box);
  EXPECT_LT(l.size, 60);
  EXPECT_GE(l.size, 10);
  EXPECT_LE(l.width, box.width + 0.5f);
  // The same style and box with a shorter text shows that the size follows the text and doesn't
  // simply drop to the minimum.
  const TextLayout big = LayoutText(Font(), "Go", s, box);
  EXPECT_GT(big.size, l.size) << "short text gets a bigger size";
  s.size = 30;
  s.bestFit = false;
  // With best fit off the given size is kept, even though this text was shrunk for the same box
  // and minSize and maxSize are still set.
  EXPECT_EQ(LayoutText(Font(), "Mission Complete", s, box).size, 30);
}

TEST(TextLayoutTest, DecodesUtf8AndStandsInForBadBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> cps;
  };
  // For the first case, lead byte C3 gives 3 and continuation A9 gives 29 hex, and 3 * 64 + 29 hex
  // is E9. Malformed input yields FFFD, the replacement character.
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x80\xA2x", {0x2022, 'x'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},           // cut short
      {"\x80z", {0xFFFD, 'z'}},     // a stray continuation byte
      {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}},  // the bad byte after a lead is read again
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    // NextCodepoint moves i forward itself, so the loop has no step of its own. It has to consume
    // at least one byte even on bad input, or this would not end.
    for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.cps) << c.text;
  }
  // A glyph the font lacks draws as '?', not as nothing.
  TextStyle s;
  // The four bytes are one code point, so a single glyph is expected; four would mean the bytes
  // were drawn one by one.
  EXPECT_EQ(LayoutText(Font(), "\xF0\x9F\x98\x80", s, {0, 0, 100, 100}).glyphs.size(), 1u);
}

}  // namespace
