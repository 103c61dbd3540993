// The renderer's view of the UI: drawing order, what is left out, colours
// with group alpha and tint, clipping, and the image and text settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using eng::SceneObject;

// Turns the draw list into one string such as "a a1 b", so a whole drawing order can be compared
// at once. Draw items carry an instance id and no name here, so each item is looked up by scanning
// the world's objects; an id with no match shows as "?". An empty list gives an empty string.
std::string Order(eng::World& w) {
  std::string out;
  const auto list = eng::BuildUIDrawList(w);
  for (const auto& it : list.items) {
    std::string name = "?";
    w.ForEachObject([&](SceneObject& o) {
      if (o.InstanceId() == it.objectId) name = o.name();
    });
    // The space goes in front of every name but the first, so the expected strings need no
    // trailing blank.
    out += (out.empty() ? "" : " ") + name;
  }
  return out;
}

// Each row builds its own world and compares the full order, so an extra item fails a row just as
// a lost one does.
TEST(UIDrawList, OrderAndVisibility) {
  const struct {
    const char* name;
    std::function<void(eng::World&)> build;
    std::string want;
  } cases[] = {
      {"hierarchy order, parents before children",
       [](eng::World& w) {
         SceneObject* c = uitest::MakeCanvas(w);
         SceneObject* a = uitest::MakeImage(w, c, "a", uitest::Fill());
         // a1 hangs under a and is drawn straight after it, before a's later sibling b.
         uitest::MakeImage(w, a, "a1", uitest::Fill());
         uitest::MakeImage(w, c, "b", uitest::Fill());
       },
       "a a1 b"},
      {"sibling index decides, not creation",
       [](eng::World& w) {
         SceneObject* c = uitest::MakeCanvas(w);
         uitest::MakeImage(w, c, "a", uitest::Fill());
         // b is created second but moved to index 0, so an order based on creation would give "a
         // b" and fail.
         uitest::MakeImage(w, c, "b", uitest::Fill())->transform().SetSiblingIndex(0);
       },
       "b a"},
      {"canvases by sorting order, then hierarchy",
       [](eng::World& w) {
         // The canvases are created in the order 5, 0, 0, -2 and must draw as -2, 0, 0, 5. Hud1
         // and Hud2 tie at 0, so their place in the hierarchy decides between them.
         uitest::MakeImage(w, uitest::MakeCanvas(w, "Top", 5), "top", uitest::Fill());
         uitest::MakeImage(w, uitest::MakeCanvas(w, "Hud1", 0), "hud1", uitest::Fill());
         uitest::MakeImage(w, uitest::MakeCanvas(w, "Hud2", 0), "hud2", uitest::Fill());
         uitest::MakeImage(w, uitest::MakeCanvas(w, "Back", -2), "back", uitest::Fill());
       },
       "back hud1 hud2 top"},
      {"a nested canvas draws inside its parent",
       [](eng::World& w) {
         SceneObject* c = uitest::MakeCanvas(w);
         // Inner has sorting order 9 but becomes a child of the first canvas. Its image still
         // draws before the later sibling "after", so a nested canvas keeps its hierarchy place
         // and its own sorting order does not move it to the end.
         SceneObject* inner = uitest::MakeCanvas(w, "Inner", 9);
         inner->transform().SetParent(c, false);
         uitest::MakeImage(w, inner, "in", uitest::Fill());
         uitest::MakeImage(w, c, "after", uitest::Fill());
       },
       "in after"},
      {"inactive, disabled, transparent and empty left out",
       [](eng::World& w) {
         // Every object but the last is left out for a different reason. "shown" comes after them
         // all, which proves that skipping one sibling does not end the walk over the rest.
         SceneObject* c = uitest::MakeCanvas(w);
         uitest::MakeImage(w, c, "off", uitest::Fill())->SetActive(false);
         uitest::MakeImage(w, c, "disabled", uitest::Fill())->GetComponent<eng::Image>()->SetEnabled(false);
         uitest::MakeImage(w, c, "clear", uitest::Fill(), eng::Color(1, 1, 1, 0));
         // Here the image's own colour is opaque by default and the zero comes from the group on
         // the same object, so the check must use the combined alpha.
         uitest::MakeImage(w, c, "hiddenGroup", uitest::Fill())->AddComponent<eng::CanvasGroup>()->alpha = 0;
         // The text component is enabled but is given no string, so there is nothing to draw.
         uitest::MakeRect(w, c, "noText", uitest::Fill())->AddComponent<eng::Text>();
         uitest::MakeImage(w, c, "shown", uitest::Fill());
       },
       "shown"},
      {"disabled canvas draws nothing",
       [](eng::World& w) {
         SceneObject* c = uitest::MakeCanvas(w);
         uitest::MakeImage(w, c, "x", uitest::Fill());
         // Disabling the component is enough: the canvas object and its image both stay active.
         c->GetComponent<eng::Canvas>()->SetEnabled(false);
       },
       ""},
  };
  for (const auto& c : cases) {
    // A fresh world for each row keeps canvases of earlier rows out of the list.
    eng::World w;
    c.build(w);
    EXPECT_EQ(Order(w), c.want) << c.name;
  }
}

// The groups form a chain: canvas 0.5, then panel 0.5, then Loose 0.9, which cuts itself off from
// the two above. Btn sits directly on the canvas, so it gets a single factor of 0.5.
TEST(UIDrawList, ColoursCarryGroupAlphaAndTint) {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  canvas->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  SceneObject* panel = uitest::MakeRect(w, canvas, "Panel", uitest::Fill());
  panel->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  SceneObject* img = uitest::MakeImage(w, panel, "Img", uitest::Fill(), eng::Color(1, 0.5f, 1, 0.8f));
  SceneObject* loose = uitest::MakeRect(w, panel, "Loose", uitest::Fill());
  auto* own = loose->AddComponent<eng::CanvasGroup>();
  own->alpha = 0.9f;
  // Without this flag, images under Loose would end at 0.9 x 0.5 x 0.5 = 0.225 instead of 0.9.
  own->ignoreParentGroups = true;
  uitest::MakeImage(w, loose, "Free", uitest::Fill());
  // Btn is a later sibling of Panel, so it lies above the panel's full-screen images and the press
  // at the screen centre reaches it.
  SceneObject* btnObj = uitest::MakeImage(w, canvas, "Btn", uitest::Centered({100, 100}));
  auto* btn = btnObj->AddComponent<eng::Button>();

  // The list is rebuilt on each call, so the result shows the widget state at that moment. The
  // failure is recorded with ADD_FAILURE because FAIL returns without a value, which a lambda
  // returning a colour cannot do; the clear colour just lets the test go on.
  auto colourOf = [&](SceneObject* o) {
    for (const auto& it : eng::BuildUIDrawList(w).items)
      if (it.objectId == o->InstanceId()) return it.color;
    ADD_FAILURE() << o->name() << " not drawn";
    return eng::Color::Clear();
  };
  EXPECT_EQ(colourOf(img), eng::Color(1, 0.5f, 1, 0.2f));  // 0.8 x 0.5 x 0.5
  EXPECT_FLOAT_EQ(colourOf(uitest::MakeImage(w, loose, "Probe", uitest::Fill())).a, 0.9f);

  EXPECT_EQ(colourOf(btnObj), eng::Color(1, 1, 1, 0.5f));
  auto& ui = w.Sys<eng::UISystem>();
  ui.PointerDown(0, {640, 360});
  // A frame runs between the press and the colour check, as it would in a running game.
  w.Step(1 / 60.f);
  const eng::Color pressed = btn->pressedColor;
  // The expected alpha is plainly 0.5, which relies on pressedColor being opaque. The disabled
  // check further down multiplies in the colour's own alpha instead.
  EXPECT_EQ(colourOf(btnObj), eng::Color(pressed.r, pressed.g, pressed.b, 0.5f));
  ui.PointerUp(0, {640, 360});
  w.Step(1 / 60.f);
  // The pointer is released first, so the pressed tint cannot mix in. No frame runs after this
  // change: the next list build must already show the disabled tint.
  btn->interactable = false;
  EXPECT_EQ(colourOf(btnObj), eng::Color(btn->disabledColor.r, btn->disabledColor.g, btn->disabledColor.b,
                                         btn->disabledColor.a * 0.5f));
}

// Outer covers 100 to 500 on both axes. Inner is placed 300 further in from Outer's corner, so it
// covers 400 to 800 and sticks out of Outer's mask.
TEST(UIDrawList, MasksClipTheirChildrenOnly) {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  SceneObject* outer = uitest::MakeImage(w, canvas, "Outer", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}});
  outer->AddComponent<eng::RectMask>();
  SceneObject* inner = uitest::MakeImage(w, outer, "Inner", {{0, 0}, {0, 0}, {0, 0}, {300, 300}, {400, 400}});
  inner->AddComponent<eng::RectMask>();
  SceneObject* leaf = uitest::MakeImage(w, inner, "Leaf", uitest::Fill());
  const auto list = eng::BuildUIDrawList(w);
  // The checks below index into the list, so a wrong count has to end the test here.
  ASSERT_EQ(list.items.size(), 3u);
  // A mask does not clip the image on its own object, so Outer is drawn whole.
  EXPECT_FALSE(list.items[0].clipped);
  EXPECT_TRUE(list.items[1].clipped);
  // Inner has a mask too, but its own image is clipped by Outer's alone.
  EXPECT_EQ(list.items[1].clip, eng::Rect(100, 100, 400, 400));
  EXPECT_EQ(list.items[2].objectId, leaf->InstanceId());
  // Nested masks intersect: 100 to 500 and 400 to 800 share 400 to 500, hence a 100x100 clip at
  // (400, 400).
  EXPECT_EQ(list.items[2].clip, eng::Rect(400, 400, 100, 100));  // both masks
}

TEST(UIDrawList, ImageAndTextSettingsReachTheRenderer) {
  eng::World w;
  w.Sys<eng::UISystem>().SetScreenSize({2560, 1440});  // canvas scale 2
  SceneObject* canvas = uitest::MakeCanvas(w);
  auto* bar = uitest::MakeImage(w, canvas, "Bar", uitest::Fill())->GetComponent<eng::Image>();
  bar->sprite = "bar_bg";
  // Both sprites are set so the check can tell which one wins; the override must reach the
  // renderer.
  bar->overrideSprite = "bar_red";
  bar->type = eng::ImageType::Filled;
  bar->fillMethod = eng::FillMethod::Radial360;
  bar->fillOrigin = eng::FillOrigin::Origin2;
  bar->fillClockwise = false;
  // The amount is deliberately above the range and must arrive as 1.0.
  bar->SetFillAmount(1.5f);
  auto* txt = uitest::MakeRect(w, canvas, "Txt", uitest::Fill())->AddComponent<eng::Text>();
  txt->text = "95%";
  txt->fontSize = 18;
  txt->bestFit = true;
  txt->bestFitMinSize = 8;
  txt->bestFitMaxSize = 30;
  txt->wrap = false;
  txt->alignment = eng::TextAnchor::LowerCenter;
  txt->color = eng::Color::Red();

  const auto list = eng::BuildUIDrawList(w);
  EXPECT_EQ(list.screenSize, eng::Vec2(2560, 1440));
  // Bar was created first, so it is item 0 and the text is item 1.
  ASSERT_EQ(list.items.size(), 2u);
  const auto& im = list.items[0].image;
  EXPECT_EQ(im.sprite, "bar_red");
  EXPECT_EQ(im.type, eng::ImageType::Filled);
  EXPECT_EQ(im.fillMethod, eng::FillMethod::Radial360);
  EXPECT_EQ(im.fillOrigin, eng::FillOrigin::Origin2);
  EXPECT_FALSE(im.fillClockwise);
  EXPECT_FLOAT_EQ(im.fillAmount, 1.0f);
  const auto& t = list.items[1];
  EXPECT_EQ(t.kind, eng::UIDrawKind::Text);
  EXPECT_EQ(t.color, eng::Color::Red());
  // Text sizes reach the renderer in screen pixels: at scale 2 the size 18 becomes 36, and the
  // best-fit limits 8 and 30 become 16 and 60.
  EXPECT_FLOAT_EQ(t.text.fontSize, 36);
  EXPECT_FLOAT_EQ(t.text.bestFitMin, 16);
  EXPECT_FLOAT_EQ(t.text.bestFitMax, 60);
  EXPECT_TRUE(t.text.bestFit);
  EXPECT_FALSE(t.text.wrap);
  EXPECT_EQ(t.text.alignment, eng::TextAnchor::LowerCenter);
  EXPECT_EQ(t.rect, eng::Rect(0, 0, 2560, 1440));
}

TEST(UIDrawList, WidgetsFromASceneShowTheirStateOnTheFirstFrame) {
  eng::World w;
  // The slider is 200x20 and centred, so it starts at (540, 350). Value 3 in the range 0 to 4 is a
  // fraction of 0.75, which makes the fill 150 wide. Volume itself has no image, so Fill is the
  // single item drawn.
  w.scenes().AddSceneJson("s", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]},
       {"type": "Slider", "value": 3, "minValue": 0, "maxValue": 4, "fillRect": "Canvas/Volume/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]}]})");
  w.LoadScene("s");
  // No frame is stepped after the load, so the fill must already have its size when the list is
  // built, not after a first update.
  const auto list = eng::BuildUIDrawList(w);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].rect, eng::Rect(540, 350, 150, 20));
}

}  // namespace
