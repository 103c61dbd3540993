// Rect layout: anchors, pivot, offsets, nesting, canvas scaling, rotation and
// scale, checked through the on-demand resolve and through the draw list (two
// code paths that must agree).
#include <gtest/gtest.h>

#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using eng::Rect;
using eng::Vec2;
using uitest::RectDesc;

// Compares to a thousandth of a pixel, since scaling and rotation leave small float errors. The
// label tells which table row and which code path failed.
void ExpectRectNear(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// Returns a pointer into the given list, or null if the object was not drawn. Callers keep the
// list in a local variable: a pointer into a temporary list would dangle.
const eng::UIDrawItem* ItemOf(const eng::UIDrawList& list, const eng::SceneObject* o) {
  for (const auto& it : list.items)
    if (it.objectId == o->InstanceId()) return &it;
  return nullptr;
}

struct LayoutCase {
  const char* name;
  // The values are anchor min, anchor max, pivot, anchored position and size delta, in that order,
  // with y growing upwards from the bottom of the screen.
  RectDesc desc;
  Rect want;  // screen pixels on a 1280x720 canvas at scale 1
};

TEST(RectLayout, AnchoredRectsOnTheCanvas) {
  // The size is the anchor span plus the size delta, so the stretched rect is 1280 - 40 by 720 -
  // 20. The pivot then lands on the anchor point plus the offset: for the inset corner that is
  // (1270, 710), and taking off the full 100x50 gives (1170, 660).
  const LayoutCase cases[] = {
      {"centred fixed size", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}, {540, 310, 200, 100}},
      {"bottom-left corner, offset", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}}, {10, 20, 50, 60}},
      {"top-right corner, inset", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1170, 660, 100, 50}},
      {"stretch with margins", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}}, {20, 10, 1240, 700}},
      {"top bar stretched across", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}}, {0, 640, 1280, 80}},
      {"left half, moved by its pivot", {{0, 0}, {.5f, 1}, {0, 0}, {100, 0}, {0, 0}}, {100, 0, 640, 720}},
      {"pivot off centre on a point anchor", {{.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {200, 100}}, {440, 360, 200, 100}},
  };
  for (const auto& c : cases) {
    eng::World w;
    eng::SceneObject* canvas = uitest::MakeCanvas(w);
    eng::SceneObject* o = uitest::MakeImage(w, canvas, "R", c.desc);
    // The on-demand rect is read before any draw list exists in this world, so it cannot lean on
    // work done by the list.
    ExpectRectNear(o->GetComponent<eng::RectTransform>()->screenRect(), c.want, c.name);
    const auto list = eng::BuildUIDrawList(w);
    const eng::UIDrawItem* it = ItemOf(list, o);
    // The item is dereferenced next, so a null has to stop the test.
    ASSERT_NE(it, nullptr) << c.name;
    ExpectRectNear(it->rect, c.want, std::string(c.name) + " (draw list)");
  }
}

TEST(RectLayout, NestedRectsLayOutInTheirParents) {
  eng::World w;
  eng::SceneObject* canvas = uitest::MakeCanvas(w);
  eng::SceneObject* panel = uitest::MakeImage(w, canvas, "Panel", uitest::Centered({200, 100}));
  // Stretched over Panel with a size delta of -20, this leaves a margin of 10 on each side: (550,
  // 320), 180x80.
  eng::SceneObject* inner = uitest::MakeImage(w, panel, "Inner", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}});
  // Anchor and pivot are both the bottom-right corner of Inner at (730, 320), so the 30 wide box
  // starts at x = 700.
  eng::SceneObject* corner = uitest::MakeImage(w, inner, "Corner", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}});
  // No rect transform: fills the parent, offset by its position.
  eng::SceneObject* plain = w.CreateObject("Plain", inner);
  // The position shifts the filled parent rect as a whole: Inner's x of 550 becomes 555 and the
  // size stays 180x80.
  plain->transform().SetLocalPosition({5, 0, 0});
  plain->AddComponent<eng::Image>();

  const auto list = eng::BuildUIDrawList(w);
  const struct {
    eng::SceneObject* obj;
    Rect want;
  } want[] = {{panel, {540, 310, 200, 100}}, {inner, {550, 320, 180, 80}}, {corner, {700, 320, 30, 30}}, {plain, {555, 320, 180, 80}}};
  for (const auto& c : want) {
    // Plain has no RectTransform to ask, so it is checked through the draw list alone.
    if (auto* rt = c.obj->GetComponent<eng::RectTransform>()) ExpectRectNear(rt->screenRect(), c.want, c.obj->name());
    const eng::UIDrawItem* it = ItemOf(list, c.obj);
    ASSERT_NE(it, nullptr) << c.obj->name();
    ExpectRectNear(it->rect, c.want, c.obj->name() + " (draw list)");
  }
}

TEST(RectLayout, CanvasScalesToTheScreen) {
  const struct {
    const char* name;
    Vec2 screen;
    eng::CanvasScaleMode mode;
    // 0 follows the width, 1 the height. In between the two ratios are blended geometrically.
    float match;
    float scaleFactor;
    float wantScale;
  } cases[] = {
      {"double resolution", {2560, 1440}, eng::CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1, 2},
      {"wide phone, match width", {2400, 1080}, eng::CanvasScaleMode::ScaleWithScreenSize, 0, 1, 1.875f},
      {"wide phone, match height", {2400, 1080}, eng::CanvasScaleMode::ScaleWithScreenSize, 1, 1, 1.5f},
      {"wide phone, halfway (geometric)", {2400, 1080}, eng::CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1, 1.6770510f},
      {"constant pixel size", {2400, 1080}, eng::CanvasScaleMode::ConstantPixelSize, 0.5f, 3, 3},
  };
  for (const auto& c : cases) {
    eng::World w;
    w.Sys<eng::UISystem>().SetScreenSize(c.screen);
    eng::SceneObject* canvasObj = uitest::MakeCanvas(w);
    auto* canvas = canvasObj->GetComponent<eng::Canvas>();
    // The settings change after the canvas was made, so the scale read below must reflect the
    // current fields.
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    canvas->scaleFactor = c.scaleFactor;
    EXPECT_NEAR(canvas->scale(), c.wantScale, 1e-4) << c.name;
    // A 100x50 rect in the top-right corner keeps its canvas size, scaled, and stays in the corner.
    eng::SceneObject* o = uitest::MakeImage(w, canvasObj, "R", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    const float s = c.wantScale;
    // At scale 1.875 the rect measures 187.5x93.75 pixels and starts at (2212.5, 986.25), so its
    // far corner still touches the screen corner.
    ExpectRectNear(o->GetComponent<eng::RectTransform>()->screenRect(),
                   {c.screen.x - 100 * s, c.screen.y - 50 * s, 100 * s, 50 * s}, c.name);
  }
}

TEST(RectLayout, RotationAndScaleActAboutThePivot) {
  const struct {
    const char* name;
    float rotZ;
    Vec2 scale;
    Vec2 pivot;
    // The upright box around the turned or scaled rect, not the rect before the transform.
    Rect wantBounds;
    float wantRotation;
  } cases[] = {
      {"quarter turn about the centre", 90, {1, 1}, {.5f, .5f}, {590, 260, 100, 200}, 90},
      {"doubled about the centre", 0, {2, 2}, {.5f, .5f}, {440, 260, 400, 200}, 0},
      {"doubled about the bottom-left corner", 0, {2, 2}, {0, 0}, {640, 360, 400, 200}, 0},
  };
  for (const auto& c : cases) {
    eng::World w;
    eng::SceneObject* canvas = uitest::MakeCanvas(w);
    eng::SceneObject* o = uitest::MakeImage(w, canvas, "R", {{.5f, .5f}, {.5f, .5f}, c.pivot, {0, 0}, {200, 100}});
    o->transform().SetLocalEulerAngles({0, 0, c.rotZ});
    o->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
    ExpectRectNear(o->GetComponent<eng::RectTransform>()->screenRect(), c.wantBounds, c.name);
    const auto list = eng::BuildUIDrawList(w);
    const eng::UIDrawItem* it = ItemOf(list, o);
    ASSERT_NE(it, nullptr);
    // The difference is wrapped before comparing, so angles a full turn apart count as equal.
    EXPECT_NEAR(eng::WrapAngle(it->rotation - c.wantRotation), 0, 1e-3) << c.name;
    // The drawn quad spans the same bounds.
    Vec2 lo = it->corners[0], hi = it->corners[0];
    // Taking the smallest and largest x and y makes the check independent of the order in which
    // the corners are stored.
    for (const Vec2& p : it->corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    ExpectRectNear(Rect::MinMax(lo, hi), c.wantBounds, std::string(c.name) + " (quad)");
  }
}

TEST(RectLayout, SceneFileFormUsesNamedEnums) {
  eng::World w;
  // The constant scale of 2 applies to sizes and text alike: the 100x20 label becomes 200x40
  // pixels, still at the origin because anchors and pivot are all zero.
  w.scenes().AddSceneJson("hud", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 2}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 20]},
        {"type": "Text", "text": "HP", "fontSize": 12, "alignment": "MiddleRight", "fontStyle": "Bold"}]}]}]})");
  w.LoadScene("hud");
  const auto list = eng::BuildUIDrawList(w);
  ASSERT_EQ(list.items.size(), 1u);
  const auto& t = list.items[0];
  EXPECT_EQ(t.kind, eng::UIDrawKind::Text);
  EXPECT_EQ(t.text.text, "HP");
  EXPECT_FLOAT_EQ(t.text.fontSize, 24);  // canvas units times the scale
  EXPECT_EQ(t.text.alignment, eng::TextAnchor::MiddleRight);
  EXPECT_EQ(t.text.style, eng::FontStyle::Bold);
  ExpectRectNear(t.rect, {0, 0, 200, 40}, "label");

  // The error must name the field and also list a value it would accept, so that whoever wrote the
  // scene can correct it from the message alone.
  w.scenes().AddSceneJson("bad", R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "scaleMode": "Stretch"}]}]})");
  try {
    w.LoadScene("bad");
    // Ends the test if the load goes through, as there would be no message to check.
    FAIL() << "an unknown enumeration name must fail the load";
  } catch (const eng::SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scaleMode"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ScaleWithScreenSize"), std::string::npos) << e.what();
  }
}

}  // namespace
