// Pointer dispatch: which widget a press reaches, when a click counts, drags
// taking over from presses, several fingers at once, and the overlay.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_driver.h"
#include "ui_test_support.h"

namespace {

using eng::SceneObject;
using eng::UITestDriver;
using eng::Vec2;

// A canvas with one button, "Canvas/Target", 200x100 in the middle of the screen.
struct ButtonScene {
  // The world must stay the first member: members are initialised in declaration order, and the
  // canvas, target and button below are all created in it.
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  SceneObject* target = uitest::MakeImage(w, canvas, "Target", uitest::Centered({200, 100}));
  eng::Button* button = target->AddComponent<eng::Button>();
  int clicks = 0;
  ButtonScene() {
    // The listener keeps a pointer to this struct, so a ButtonScene must stay where it was built
    // and not be copied or moved while its world is in use.
    button->onClick.AddListener([this] { ++clicks; });
  }
  // Adds a 400x400 image as the last child of the canvas. It spans x 440 to 840 and y 160 to 560,
  // so it lies on top of the whole button unless the case changes that.
  SceneObject* Cover(const std::string& name = "Cover") { return uitest::MakeImage(w, canvas, name, uitest::Centered({400, 400})); }
};

// Each row alters a working scene in one way and then clicks the screen centre, which lies inside
// the button, its covers and the overlay box.
TEST(PointerHit, ClickReachesOnlyAnUncoveredLiveButton) {
  const struct {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    bool clicks;
  } cases[] = {
      {"plain button", [](ButtonScene&) {}, true},
      {"label on top of it bubbles up to it",
       [](ButtonScene& s) {
         SceneObject* label = uitest::MakeRect(s.w, s.target, "Label", uitest::Fill());
         // Set explicitly so that the label is what the pointer hits first; the press then has to
         // travel up to the button on the parent.
         label->AddComponent<eng::Text>()->raycastTarget = true;
       },
       true},
      {"later sibling image covers it", [](ButtonScene& s) { s.Cover(); }, false},
      {"earlier sibling lies beneath", [](ButtonScene& s) { s.Cover()->transform().SetSiblingIndex(0); }, true},
      {"cover that is not a raycast target", [](ButtonScene& s) { s.Cover()->GetComponent<eng::Image>()->raycastTarget = false; }, true},
      {"cover whose image is disabled", [](ButtonScene& s) { s.Cover()->GetComponent<eng::Image>()->SetEnabled(false); }, true},
      {"inactive cover", [](ButtonScene& s) { s.Cover()->SetActive(false); }, true},
      {"transparent cover still blocks",
       [](ButtonScene& s) { s.Cover()->AddComponent<eng::CanvasGroup>()->alpha = 0; }, false},
      {"cover in a group that lets pointers through",
       [](ButtonScene& s) { s.Cover()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false; }, true},
      {"cover whose parent group lets pointers through",
       [](ButtonScene& s) {
         SceneObject* holder = uitest::MakeRect(s.w, s.canvas, "Holder", uitest::Fill());
         holder->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
         uitest::MakeImage(s.w, holder, "Cover", uitest::Centered({400, 400}));
       },
       true},
      {"blocking group inside a group that lets pointers through",
       [](ButtonScene& s) {
         SceneObject* holder = uitest::MakeRect(s.w, s.canvas, "Holder", uitest::Fill());
         holder->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
         // The inner group keeps its default of blocking, yet the holder above wins: a setting to
         // let pointers through carries down to nested groups.
         uitest::MakeImage(s.w, holder, "Cover", uitest::Centered({400, 400}))->AddComponent<eng::CanvasGroup>();
       },
       true},
      {"a group that ignores its parents blocks again",
       [](ButtonScene& s) {
         SceneObject* holder = uitest::MakeRect(s.w, s.canvas, "Holder", uitest::Fill());
         holder->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
         SceneObject* cover = uitest::MakeImage(s.w, holder, "Cover", uitest::Centered({400, 400}));
         // Ignoring the parents cuts the holder's setting off, so the cover's own default of
         // blocking counts again.
         cover->AddComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
       },
       false},
      {"button inactive", [](ButtonScene& s) { s.target->SetActive(false); }, false},
      {"button not interactable", [](ButtonScene& s) { s.button->interactable = false; }, false},
      {"button component disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }, false},
      {"group above not interactable", [](ButtonScene& s) { s.canvas->AddComponent<eng::CanvasGroup>()->interactable = false; }, false},
      {"canvas drawn later covers it",
       [](ButtonScene& s) { uitest::MakeImage(s.w, uitest::MakeCanvas(s.w, "Top", 1), "Cover", uitest::Fill()); }, false},
      {"canvas with a lower sorting order lies beneath",
       [](ButtonScene& s) { uitest::MakeImage(s.w, uitest::MakeCanvas(s.w, "Back", -1), "Cover", uitest::Fill()); }, true},
      {"canvas disabled", [](ButtonScene& s) { s.canvas->GetComponent<eng::Canvas>()->SetEnabled(false); }, false},
      {"overlay box over it", [](ButtonScene& s) { s.w.Sys<eng::UISystem>().overlay().Box({600, 300, 100, 100}, eng::Color::Black()); },
       false},
      {"point outside the mask of its parent",
       [](ButtonScene& s) {
         // The button's centre (640, 360) lies outside a 100x100 mask in the bottom-left corner.
         SceneObject* view = uitest::MakeRect(s.w, s.canvas, "View", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
         view->AddComponent<eng::RectMask>();
         s.target->transform().SetParent(view, false);
         // With anchors at the corner of View, which is the screen origin, the position (640, 360)
         // puts the button back where it was. The mask is then the one thing that can keep the
         // click away.
         s.target->GetComponent<eng::RectTransform>()->anchorMin = {0, 0};
         s.target->GetComponent<eng::RectTransform>()->anchorMax = {0, 0};
         s.target->GetComponent<eng::RectTransform>()->anchoredPosition = {640, 360};
       },
       false},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    c.setup(s);
    // The driver's return value and the listener count are checked separately, so a click that is
    // reported but not delivered, or delivered twice, also fails.
    EXPECT_EQ(UITestDriver::ClickAt(s.w, {640, 360}), c.clicks) << c.name;
    EXPECT_EQ(s.clicks, c.clicks ? 1 : 0) << c.name;
  }
}

TEST(PointerHit, ClickNeedsPressAndReleaseOnTheSameButton) {
  // The target covers x 540 to 740 and y 310 to 410, and the second button x 590 to 690 and y 570
  // to 630. The point (100, 100) touches neither.
  const Vec2 on{640, 360}, off{100, 100}, otherButton{640, 600};
  const struct {
    const char* name;
    std::vector<std::pair<char, Vec2>> events;  // d down, m move, u up, c cancel
    int targetClicks;
    int otherClicks;
  } cases[] = {
      {"down and up on it", {{'d', on}, {'u', on}}, 1, 0},
      {"released elsewhere", {{'d', on}, {'u', off}}, 0, 0},
      {"pressed elsewhere, released on it", {{'d', off}, {'u', on}}, 0, 0},
      {"wanders off and comes back", {{'d', on}, {'m', off}, {'m', on}, {'u', on}}, 1, 0},
      {"pressed on one button, released on another", {{'d', on}, {'u', otherButton}}, 0, 0},
      {"cancelled", {{'d', on}, {'c', on}}, 0, 0},
      {"a second press without a release drops the first", {{'d', on}, {'d', otherButton}, {'u', otherButton}}, 0, 1},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    int other = 0;
    SceneObject* o = uitest::MakeImage(s.w, s.canvas, "Other", uitest::Centered({100, 60}, {0, 240}));
    o->AddComponent<eng::Button>()->onClick.AddListener([&] { ++other; });
    auto& ui = s.w.Sys<eng::UISystem>();
    // Every event uses pointer 0, so each row describes one finger.
    for (const auto& [kind, p] : c.events) {
      if (kind == 'd') ui.PointerDown(0, p);
      if (kind == 'm') ui.PointerMove(0, p);
      if (kind == 'u') ui.PointerUp(0, p);
      // A cancel takes no position, so the point stored with it in the table is not used.
      if (kind == 'c') ui.PointerCancel(0);
      // A frame after each event keeps press, move and release apart, as they would come from a
      // real hand.
      s.w.Step(1 / 60.f);
    }
    EXPECT_EQ(s.clicks, c.targetClicks) << c.name;
    EXPECT_EQ(other, c.otherClicks) << c.name;
  }
}

TEST(PointerHit, DraggingAScrollViewTakesOverFromItsButton) {
  // A vertical list whose content holds a button; a drag past the threshold scrolls instead of clicking.
  const struct {
    const char* name;
    float dragBy;
    bool clicks;
    bool scrolls;
  } cases[] = {
      {"tap", 0, true, false},
      {"wobble under the threshold", 6, true, false},
      {"drag", 60, false, true},
  };
  for (const auto& c : cases) {
    eng::World w;
    SceneObject* canvas = uitest::MakeCanvas(w);
    SceneObject* view = uitest::MakeImage(w, canvas, "View", uitest::Centered({300, 300}));
    view->AddComponent<eng::RectMask>();
    // The content is 900 high in a view of 300, hung from the top edge, so there are 600 units to
    // scroll.
    SceneObject* content = uitest::MakeRect(w, view, "Content", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 900}});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content->GetComponent<eng::RectTransform>();
    scroll->horizontal = false;
    // Without inertia the content does not glide on after the release, so any change in position
    // comes from the drag itself.
    scroll->inertia = false;
    // The item fills the top 100 units of the view, y 410 to 510, so its centre at (640, 460) is
    // inside the mask and can be pressed.
    SceneObject* item = uitest::MakeImage(w, content, "Item", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}});
    int clicks = 0;
    item->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });

    Vec2 centre;
    // The centre is filled in by this call, so a failure must stop the test before the point is
    // used.
    ASSERT_TRUE(UITestDriver::CenterOf(w, "Canvas/View/Content/Item", centre));
    const float before = scroll->verticalNormalizedPosition();
    UITestDriver::Drag(w, centre, centre + Vec2(0, c.dragBy), 3);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    // The comparison is exact on purpose: a tap or a small wobble must not move the content at
    // all.
    EXPECT_EQ(scroll->verticalNormalizedPosition() != before, c.scrolls) << c.name;
  }
}

// Two pointers hold two buttons at once and are released in the opposite order, so mixed-up
// pointer state would click or free the wrong one.
TEST(PointerHit, FingersHoldWidgetsIndependently) {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  int left = 0, right = 0;
  SceneObject* l = uitest::MakeImage(w, canvas, "L", uitest::Centered({100, 100}, {-300, 0}));
  SceneObject* r = uitest::MakeImage(w, canvas, "R", uitest::Centered({100, 100}, {300, 0}));
  auto* lb = l->AddComponent<eng::Button>();
  auto* rb = r->AddComponent<eng::Button>();
  lb->onClick.AddListener([&] { ++left; });
  rb->onClick.AddListener([&] { ++right; });
  auto& ui = w.Sys<eng::UISystem>();
  // L is centred at x = 640 - 300 = 340 and R at 640 + 300 = 940, so each finger lands in the
  // middle of its button.
  ui.PointerDown(0, {340, 360});
  ui.PointerDown(1, {940, 360});
  w.Step(1 / 60.f);
  EXPECT_TRUE(lb->isPressed());
  EXPECT_TRUE(rb->isPressed());
  ui.PointerUp(1, {940, 360});
  w.Step(1 / 60.f);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  // Finger 0 is still down, so releasing finger 1 must leave this button pressed and its pointer
  // held.
  EXPECT_TRUE(lb->isPressed());
  EXPECT_TRUE(ui.IsPointerHeldOnUI(0));
  ui.PointerUp(0, {340, 360});
  w.Step(1 / 60.f);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(lb->isPressed());
}

// Draws an overlay button every frame and counts the frames it reported a click.
class OverlayUser : public eng::Component {
  SORTIE_COMPONENT(OverlayUser, eng::Component)
 public:
  int clicks = 0;
  // The overlay is drawn afresh by this call every frame, and the same call returns the click, so
  // the counter grows once for each frame that reports one.
  void Update() override {
    if (eng::Overlay::Button({600, 320, 80, 80}, "Close")) ++clicks;
  }
};
SORTIE_REGISTER(OverlayUser)

TEST(OverlayInput, ButtonReportsTheClickOnOneFrameAndShieldsTheCanvas) {
  ButtonScene s;  // the canvas button lies under the overlay button
  auto* user = s.w.CreateObject("Ad")->AddComponent<OverlayUser>();
  s.w.Step(1 / 60.f);  // draws the overlay once, so it catches pointers from now on
  // The overlay button takes the click, and the driver's result covers canvas widgets, so false is
  // expected here although the overlay user does see a click.
  EXPECT_TRUE(UITestDriver::ClickAt(s.w, {640, 360}) == false);
  EXPECT_EQ(user->clicks, 1);
  EXPECT_EQ(s.clicks, 0);
  // Further frames without input show that the click is not reported again while the button keeps
  // being drawn.
  for (int i = 0; i < 3; ++i) s.w.Step(1 / 60.f);
  EXPECT_EQ(user->clicks, 1);
  // Outside the overlay button the canvas button still clicks.
  EXPECT_TRUE(UITestDriver::ClickAt(s.w, {560, 360}));
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(user->clicks, 1);
  // Its draw items come after the canvases'.
  const auto list = eng::BuildUIDrawList(s.w);
  // The overlay button adds two items after the canvases' own, and the second of them is its
  // label.
  ASSERT_EQ(list.items.size(), list.overlayStart + 2);
  EXPECT_EQ(list.items[list.overlayStart + 1].text.text, "Close");
}

// A click handler reaches a world system that does not exist yet, and destroys its own button.
struct LateService : eng::WorldSystem {
  // The world passes itself to the systems it creates. This one is first asked for inside the
  // click handler, which makes the list of systems grow in the middle of a frame.
  explicit LateService(eng::World&) {}
  int uses = 0;
};
// A system that runs after the UI in each frame.
struct FrameCounter : eng::WorldSystem {
  explicit FrameCounter(eng::World&) {}
  // The higher order places this system behind the UI, where it would be skipped or run twice if
  // growing the list upset the loop.
  int order() const override { return 50; }
  void OnFrameStart() override { ++frames; }
  int frames = 0;
};

TEST(PointerHit, ClickHandlersMayCreateSystemsAndDestroyTheirButton) {
  ButtonScene s;
  // Created before the click, so it is already waiting for its turn when the handler adds another
  // system.
  auto& counter = s.w.Sys<FrameCounter>();
  s.button->onClick.AddListener([&s] {
    ++s.w.Sys<LateService>().uses;
    // The button is destroyed while its own click event is still running. From here on the test
    // looks the target up by path and leaves the pointers in s alone.
    eng::Destroy(s.target);
  });
  EXPECT_TRUE(UITestDriver::Click(s.w, "Canvas/Target"));
  EXPECT_EQ(s.w.Sys<LateService>().uses, 1);
  // The click takes one frame, so exactly one count is expected: 0 would mean the system was
  // skipped, 2 that it ran twice.
  EXPECT_EQ(counter.frames, 1);  // still ran in the frame the list grew
  EXPECT_EQ(UITestDriver::FindAny(s.w, "Canvas/Target"), nullptr);
  // Clicking a path that no longer leads to an object returns false instead of failing hard.
  EXPECT_FALSE(UITestDriver::Click(s.w, "Canvas/Target"));
}

}  // namespace
