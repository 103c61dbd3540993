// The generated UI sprites, without GL.
#include <gtest/gtest.h>

#include "platform/render/sprite_atlas.h"

namespace {
using namespace eng;

// Built on first use and shared by the tests that only read. Those that add sprites or take the
// uploads make their own atlas, since handing over the pixels empties the image that AlphaAt
// reads.
const SpriteAtlas& Atlas() {
  static const SpriteAtlas atlas = [] {
    SpriteAtlas a;
    a.BuildBuiltins();
    return a;
  }();
  return atlas;
}

// Turns a fraction of the sprite into an atlas pixel. The clamp keeps the far edge inside: with a
// width of 64, u = 1 gives 64, which is pulled back to 63 instead of reading the neighbour's
// pixels.
float AlphaAt(const SpriteInfo& s, float u, float v) {
  const int x = s.x + std::clamp(static_cast<int>(u * static_cast<float>(s.width)), 0, s.width - 1);
  const int y = s.y + std::clamp(static_cast<int>(v * static_cast<float>(s.height)), 0, s.height - 1);
  return Atlas().image().ColorAt(x, y).a;
}

TEST(SpriteAtlasTest, EveryBuiltinSpriteIsPackedWithoutOverlap) {
  const auto& names = BuiltinSpriteNames();
  ASSERT_GT(names.size(), 60u);
  for (const char* needed : {"white", "button", "circle", "ring", "crosshair", "arrow_up", "arrow_down", "arrow_left",
                             "arrow_right", "weapon_rifle", "weapon_pistol", "weapon_knife", "flag_fr", "flag_us"})
    EXPECT_TRUE(Atlas().Has(needed)) << needed;
  std::vector<const SpriteInfo*> all;
  for (const std::string& n : names) {
    const SpriteInfo* s = Atlas().Find(n);
    // A null entry would crash the pair check below, so this has to stop the test and not just
    // record a failure.
    ASSERT_NE(s, nullptr) << n << " did not fit";
    EXPECT_GT(s->width, 0);
    EXPECT_LE(s->x + s->width, SpriteAtlas::kSize);
    EXPECT_LE(s->y + s->height, SpriteAtlas::kSize);
    all.push_back(s);
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const SpriteInfo &a = *all[i], &b = *all[j];
      // Two rectangles are apart when one ends before the other begins on either axis. Ends are
      // exclusive, so sprites that merely touch still count as apart.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  // The four values are left, top, right and bottom, so each second corner must lie past the
  // first.
  const Vec4 uv = Atlas().Find("circle")->uv();
  EXPECT_LT(uv.x, uv.z);
  EXPECT_LT(uv.y, uv.w);
}

struct CoverageCase {
  const char* sprite;
  float u, v;  // 0..1 from the top-left
  bool opaque;
};

class CoverageTest : public testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, ShapesCoverWhatTheirNamesSay) {
  const CoverageCase& c = GetParam();
  const SpriteInfo* s = Atlas().Find(c.sprite);
  ASSERT_NE(s, nullptr);
  // The limits 0.9 and 0.1 leave room for softened edges; sample points should sit well inside or
  // well outside a shape.
  const float a = AlphaAt(*s, c.u, c.v);
  if (c.opaque) {
    EXPECT_GT(a, 0.9f) << c.sprite << " at " << c.u << "," << c.v;
  }
  else EXPECT_LT(a, 0.1f) << c.sprite << " at " << c.u << "," << c.v;
}

// v runs downwards, so arrow_up is solid near its tip at 0.2 and clear at 0.95, and arrow_down is
// the reverse. The ring is clear in the middle and solid near the rim, and the pause icon is clear
// between its bars.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoverageTest,
    testing::Values(CoverageCase{"white", 0.5f, 0.5f, true}, CoverageCase{"circle", 0.5f, 0.5f, true},
                    CoverageCase{"circle", 0.02f, 0.02f, false}, CoverageCase{"ring", 0.5f, 0.5f, false},
                    CoverageCase{"ring", 0.5f, 0.05f, true}, CoverageCase{"button", 0.5f, 0.5f, true},
                    CoverageCase{"button", 0.01f, 0.01f, false},  // rounded corner
                    CoverageCase{"button", 0.5f, 0.04f, true}, CoverageCase{"arrow_up", 0.5f, 0.2f, true},
                    CoverageCase{"arrow_up", 0.5f, 0.95f, false}, CoverageCase{"arrow_down", 0.5f, 0.8f, true},
                    CoverageCase{"arrow_down", 0.5f, 0.05f, false}, CoverageCase{"crosshair", 0.5f, 0.5f, true},
                    CoverageCase{"crosshair", 0.25f, 0.25f, false}, CoverageCase{"icon_pause", 0.5f, 0.5f, false},
                    CoverageCase{"icon_pause", 0.34f, 0.5f, true}));

TEST(SpriteAtlasTest, FlagsAreColouredStripesAndShapesAreWhite) {
  const SpriteAtlas& a = Atlas();
  // There is no clamp here, so u and v have to stay below 1.
  auto colour = [&](const char* name, float u, float v) {
    const SpriteInfo* s = a.Find(name);
    return a.image().ColorAt(s->x + static_cast<int>(u * static_cast<float>(s->width)), s->y + static_cast<int>(v * static_cast<float>(s->height)));
  };
  const Color left = colour("flag_fr", 0.1f, 0.5f), mid = colour("flag_fr", 0.5f, 0.5f), right = colour("flag_fr", 0.9f, 0.5f);
  EXPECT_GT(left.b, 0.5f);
  EXPECT_LT(left.r, 0.2f);
  // Full white sums to 3, so 2.9 leaves next to no room for a tint.
  EXPECT_GT(mid.r + mid.g + mid.b, 2.9f);
  EXPECT_GT(right.r, 0.7f);
  EXPECT_LT(right.b, 0.3f);
  const Color top = colour("flag_de", 0.5f, 0.1f), bottom = colour("flag_de", 0.5f, 0.9f);
  EXPECT_LT(top.r + top.g + top.b, 0.1f);
  EXPECT_GT(bottom.r, 0.9f);
  EXPECT_GT(bottom.g, 0.7f);
  const Color c = colour("circle", 0.5f, 0.5f);
  EXPECT_EQ(c, Color(1, 1, 1, 1));
}

TEST(SpriteAtlasTest, NineSliceBordersAddingAndFullness) {
  EXPECT_GT(Atlas().Find("button")->border.x, 0) << "buttons keep their round corners when stretched";
  EXPECT_EQ(Atlas().Find("circle")->border, Vec4(0));
  SpriteAtlas a;
  Pixmap dot(16, 16);
  EXPECT_TRUE(a.Add("dot", dot));
  // The version tells users of the atlas that its contents changed. A refused add must leave it
  // alone, or they would refresh for nothing.
  const auto v = a.version();
  EXPECT_FALSE(a.Add("dot", dot)) << "names are unique";
  EXPECT_EQ(a.version(), v);
  EXPECT_FALSE(a.Add("empty", Pixmap()));
  int added = 0;
  while (a.Add("big" + std::to_string(added), Pixmap(300, 300))) ++added;
  // A 300-pixel sprite takes 304 with its padding, and 1024 / 304 allows three per row and three
  // rows. They fill 912 pixels each way, which leaves room for the small dot added first.
  EXPECT_EQ(added, 9) << "3x3 of 304-pixel cells fit a 1024 atlas";
  EXPECT_TRUE(a.Has("dot"));
  EXPECT_GT(a.version(), v);
}

// The renderer takes the pixels to the GPU once and the atlas lets go of
// them; a sprite added later must still reach the texture, as a block of its
// own at its packed place with the same edge padding as the rest.
TEST(SpriteAtlasTest, HandingOverFreesThePixelsAndLaterSpritesComeAsBlocks) {
  // Follows one atlas through two hand-overs. The first sends the full square, the second only the
  // new sprite, so placement has to go on from the packer's own records once the pixels are gone.
  SpriteAtlas a;
  Pixmap red(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = red.At(x, y);
      p[0] = 255, p[3] = 255;
    }
  ASSERT_TRUE(a.Add("first", red));
  // The first hand-over is the whole atlas placed at its origin, so the sprite is looked up at its
  // atlas position without an offset.
  std::vector<SpriteAtlas::Upload> up = a.TakeUploads();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].x, 0);
  EXPECT_EQ(up[0].pixels.width, SpriteAtlas::kSize);
  EXPECT_EQ(up[0].pixels.ColorAt(a.Find("first")->x, a.Find("first")->y), Color(1, 0, 0, 1));
  EXPECT_TRUE(a.image().empty()) << "the atlas keeps no copy once handed over";
  EXPECT_TRUE(a.TakeUploads().empty()) << "nothing new, nothing to send";

  Pixmap half = red;
  // Only the alpha is cleared, and only in the bottom-right pixel, so the two ends of the block
  // can be told apart in the padding checks.
  half.At(3, 2)[3] = 0;  // one see-through corner: not opaque
  ASSERT_TRUE(a.Add("second", half));
  up = a.TakeUploads();
  ASSERT_EQ(up.size(), 1u);
  const SpriteInfo* s = a.Find("second");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->opaque);
  EXPECT_GT(s->x, a.Find("first")->x) << "packed beside the first, as before the hand-over";
  const SpriteAtlas::Upload& b = up[0];
  // The distance from the block's edge to the sprite is the padding, and it is the same on both
  // sides: with 2 pixels the block would be 4 + 2 * 2 = 8 wide. The check that follows rules out a
  // padding of zero.
  EXPECT_EQ(b.pixels.width, 4 + 2 * (s->x - b.x));
  ASSERT_GT(s->x, b.x);
  // The block's pixels at the sprite's place, and its padding copies the edge.
  EXPECT_EQ(b.pixels.ColorAt(s->x - b.x, s->y - b.y), Color(1, 0, 0, 1));
  // Both corners lie in the padding. The first repeats the red top-left pixel, the last repeats
  // the see-through one, so its alpha is 0.
  EXPECT_EQ(b.pixels.ColorAt(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(b.pixels.ColorAt(b.pixels.width - 1, b.pixels.height - 1).a, 0.0f);
  EXPECT_TRUE(a.image().empty());
}

TEST(SpriteAtlasTest, DrawingAnUnknownNameGivesNothing) {
  EXPECT_TRUE(DrawBuiltinSprite("no_such_sprite").empty());
  EXPECT_EQ(Atlas().Find("no_such_sprite"), nullptr);
}

}  // namespace
