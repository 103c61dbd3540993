// Value widgets driven through the pointer path: slider, toggle and group,
// input field, scroll view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_driver.h"
#include "ui_test_support.h"

namespace {

using eng::SceneObject;
using eng::UITestDriver;
using eng::Vec2;

// ---------------------------------------------------------------- slider

// A 200x20 slider centred on screen: its track runs from x=540 to x=740 at y=360.
struct SliderScene {
  // Default member initialisers run in declaration order, so w must stay above canvas, obj and
  // slider, which are all built from it.
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  SceneObject* obj = uitest::MakeImage(w, canvas, "Slider", uitest::Centered({200, 20}));
  eng::Slider* slider = obj->AddComponent<eng::Slider>();
  // Holds the value passed to each onValueChanged call, oldest first.
  std::vector<float> notified;
  SliderScene() {
    // The listener captures this, so a scene has to stay where it was constructed and must not be
    // copied or moved.
    slider->onValueChanged.AddListener([this](float v) { notified.push_back(v); });
  }
  // Fractions outside 0..1 are allowed and give points beyond the track: 1.7 is x=880, 140 px past
  // the right end, and -0.6 is x=420.
  static Vec2 At(float fraction) { return {540 + 200 * fraction, 360}; }
};

// Each row drags from pressAt to dragTo and expects the value under the last point, clamped and
// then rounded if whole is set. On a 0..10 range 0.37 of the track is 3.7, which rounds to 4.
// Right to left, 0.2 from the left edge counts as 0.8, and -1 would be 2 times the range, so it
// stops at 4.
TEST(SliderInput, DragClampsAndRoundsToTheRange) {
  const struct {
    const char* name;
    float minValue, maxValue;
    bool whole;
    eng::SliderDirection dir;
    float pressAt, dragTo;  // fractions of the track
    float want;
  } cases[] = {
      {"press sets the value", 0, 1, false, eng::SliderDirection::LeftToRight, 0.25f, 0.25f, 0.25f},
      {"dragged past the end stops at max", 0, 1, false, eng::SliderDirection::LeftToRight, 0.5f, 1.7f, 1},
      {"dragged past the start stops at min", 10, 20, false, eng::SliderDirection::LeftToRight, 0.5f, -0.6f, 10},
      {"whole numbers round up", 0, 10, true, eng::SliderDirection::LeftToRight, 0.1f, 0.37f, 4},
      {"whole numbers round down", 0, 10, true, eng::SliderDirection::LeftToRight, 0.9f, 0.33f, 3},
      {"right to left runs backwards", 0, 1, false, eng::SliderDirection::RightToLeft, 0.5f, 0.2f, 0.8f},
      {"right to left clamps at max on the left", 0, 4, true, eng::SliderDirection::RightToLeft, 0.5f, -1, 4},
  };
  for (const auto& c : cases) {
    SliderScene s;
    s.slider->minValue = c.minValue;
    s.slider->maxValue = c.maxValue;
    s.slider->wholeNumbers = c.whole;
    s.slider->direction = c.dir;
    // The start value goes in after the range and without a notification, so notified holds only
    // what the drag caused. Every row's drag leaves the minimum at some point, which is why an
    // empty list is a failure.
    s.slider->SetValueWithoutNotify(c.minValue);
    UITestDriver::Drag(s.w, SliderScene::At(c.pressAt), SliderScene::At(c.dragTo), 5);
    EXPECT_NEAR(s.slider->value, c.want, 1e-4) << c.name;
    ASSERT_FALSE(s.notified.empty()) << c.name;
    EXPECT_NEAR(s.notified.back(), c.want, 1e-4) << c.name;
    // Checks the intermediate values too, so a slider that reported an unclamped or fractional
    // value during the drag and corrected it at the end would still fail.
    for (float v : s.notified) {
      EXPECT_GE(v, c.minValue) << c.name;
      EXPECT_LE(v, c.maxValue) << c.name;
      if (c.whole) {
        EXPECT_EQ(v, std::round(v)) << c.name;
      }
    }
  }
}

// The range is left at its default, which the rows take to be 0..1. A notification depends on the
// value after clamping and rounding, not on the argument: setting 3 on a slider at 1 clamps back
// to 1, and 0.4 rounds to 0, so neither row notifies.
TEST(SliderInput, SetValueClampsRoundsAndNotifiesOnChange) {
  const struct {
    const char* name;
    bool whole;
    float start, set;
    float want;
    bool notifies;
  } cases[] = {
      {"inside the range", false, 0, 0.3f, 0.3f, true},
      {"above the range", false, 0, 5, 1, true},
      {"below the range", false, 0.5f, -2, 0, true},
      {"already there", false, 1, 3, 1, false},
      {"rounded to the current value", true, 0, 0.4f, 0, false},
  };
  for (const auto& c : cases) {
    SliderScene s;
    s.slider->wholeNumbers = c.whole;
    // Setting the start silently keeps it out of the count checked below.
    s.slider->SetValueWithoutNotify(c.start);
    s.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(s.slider->value, c.want) << c.name;
    EXPECT_EQ(s.notified.size(), c.notifies ? 1u : 0u) << c.name;
  }
}

// With a handle assigned, a press on it must not move the value; only the distance dragged
// afterwards counts.
TEST(SliderInput, HandleKeepsItsGrabPointAndFillFollows) {
  SliderScene s;
  // The usual slider layout: a fill inside a fill area, a handle inside a slide area.
  SceneObject* fillArea = uitest::MakeRect(s.w, s.obj, "Fill Area", uitest::Fill());
  SceneObject* fill = uitest::MakeImage(s.w, fillArea, "Fill", uitest::Fill());
  SceneObject* slideArea = uitest::MakeRect(s.w, s.obj, "Handle Slide Area", uitest::Fill());
  // Both x anchors are 0 and the width is 20, while the y anchors stretch the handle over the full
  // height. The slide area fills the slider, so the handle's centre can travel the whole track
  // from 540 to 740.
  SceneObject* handle = uitest::MakeImage(s.w, slideArea, "Handle", {{0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {20, 0}});
  s.slider->fillRect = fill->GetComponent<eng::RectTransform>();
  s.slider->handleRect = handle->GetComponent<eng::RectTransform>();
  // Set after both rects are assigned, so that this call can place them: the fill ends at half the
  // width and the handle is centred at x=640.
  s.slider->SetValue(0.5f);
  s.notified.clear();
  EXPECT_FLOAT_EQ(fill->GetComponent<eng::RectTransform>()->anchorMax.x, 0.5f);

  // Grab the handle 6 px right of its centre: no jump; move 40 px: +0.2.
  auto& ui = s.w.Sys<eng::UISystem>();
  // Without the kept grab offset this press would set the value to (646 - 540) / 200 = 0.53.
  ui.PointerDown(0, {646, 360});
  s.w.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(s.slider->value, 0.5f);
  // 40 px on a 200 px track is 0.2, which takes the value from 0.5 to 0.7.
  ui.PointerMove(0, {686, 360});
  s.w.Step(1 / 60.f);
  ui.PointerUp(0, {686, 360});
  s.w.Step(1 / 60.f);
  EXPECT_NEAR(s.slider->value, 0.7f, 1e-4);
  EXPECT_NEAR(fill->GetComponent<eng::RectTransform>()->anchorMax.x, 0.7f, 1e-4);
  // 540 + 0.7 * 200 = 680, still 6 px left of the pointer at 686, so the grab offset lasted
  // through the drag.
  EXPECT_NEAR(handle->GetComponent<eng::RectTransform>()->screenRect().center().x, 680, 1e-2);
}

// ---------------------------------------------------------------- toggles

struct ToggleScene {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  // The group sits on the canvas object itself, and the toggles are created as children of that
  // canvas.
  eng::ToggleGroup* group = canvas->AddComponent<eng::ToggleGroup>();
  std::vector<eng::Toggle*> toggles;
  std::vector<std::string> events;  // "A:on", "B:off", ...
  ToggleScene(std::vector<bool> on, bool allowSwitchOff, bool grouped = true) {
    group->allowSwitchOff = allowSwitchOff;
    for (std::size_t i = 0; i < on.size(); ++i) {
      // Toggles are named A, B, C by index, which gives the paths such as Canvas/B that the clicks
      // use.
      const std::string name(1, static_cast<char>('A' + i));
      SceneObject* o = w.CreateObject(name, canvas);
      o->SetActive(false);  // configure before it wakes
      auto* rt = o->AddComponent<eng::RectTransform>();
      // The centres are 200 units apart, at x offsets -300, -100 and 100 for the first three.
      rt->anchoredPosition = {-300.0f + 200.0f * static_cast<float>(i), 0};
      o->AddComponent<eng::Image>();
      auto* t = o->AddComponent<eng::Toggle>();
      t->isOn = on[i];
      if (grouped) t->group = group;
      // name is captured by value because it is local to the loop body, while the listener lives
      // as long as the toggle.
      t->onValueChanged.AddListener([this, name](bool v) { events.push_back(name + (v ? ":on" : ":off")); });
      o->SetActive(true);
      toggles.push_back(t);
    }
    w.Step(1 / 60.f);  // the group's Start settles its state
    // Drops whatever was reported while the group settled, so events holds only the effects of
    // later clicks.
    events.clear();
  }
  // One digit per toggle in creation order: "010" means only B is on.
  std::string States() const {
    std::string s;
    for (auto* t : toggles) s += t->isOn ? '1' : '0';
    return s;
  }
};

// wantStart is the state after the group has settled, which can differ from start. If switching
// off is not allowed and nothing is on, A is turned on; if A and B are both on, B is the one that
// stays. When a click switches over, the old toggle reports off before the new one reports on.
TEST(ToggleInput, GroupKeepsAtMostOneOn) {
  const struct {
    const char* name;
    std::vector<bool> start;
    bool allowSwitchOff;
    bool grouped;
    std::string click;  // toggles clicked, in order
    std::string wantStart, wantEnd;
    std::vector<std::string> wantEvents;
  } cases[] = {
      {"clicking another switches over", {true, false, false}, false, true, "B", "100", "010", {"A:off", "B:on"}},
      {"clicking the one on keeps it on", {true, false, false}, false, true, "A", "100", "100", {}},
      {"switching off allowed", {true, false, false}, true, true, "A", "100", "000", {"A:off"}},
      {"none on: the first is turned on", {false, false, false}, false, true, "", "100", "100", {}},
      {"none on is fine when allowed", {false, false, false}, true, true, "C", "000", "001", {"C:on"}},
      {"two on at start: one survives", {true, true, false}, false, true, "", "010", "010", {}},
      {"without a group each flips alone", {true, false, false}, false, false, "AB", "100", "010", {"A:off", "B:on"}},
  };
  for (const auto& c : cases) {
    ToggleScene s(c.start, c.allowSwitchOff, c.grouped);
    EXPECT_EQ(s.States(), c.wantStart) << c.name;
    // An empty click string skips this loop, so those rows check that the settled state stands and
    // that no event follows it.
    for (char t : c.click) EXPECT_TRUE(UITestDriver::Click(s.w, std::string("Canvas/") + t)) << c.name;
    EXPECT_EQ(s.States(), c.wantEnd) << c.name;
    EXPECT_EQ(s.events, c.wantEvents) << c.name;
  }
}

// The mark belongs to B, which starts off because A holds the group.
TEST(ToggleInput, CheckMarkShowsTheState) {
  ToggleScene s({true, false}, false);
  SceneObject* mark = uitest::MakeImage(s.w, &s.toggles[1]->gameObject(), "Check", uitest::Fill());
  s.toggles[1]->graphic = mark->GetComponent<eng::Image>();
  // The graphic is assigned after the toggle has already woken, so a frame runs before its
  // visibility is checked.
  s.w.Step(1 / 60.f);
  EXPECT_FALSE(mark->GetComponent<eng::Image>()->enabled());
  ASSERT_TRUE(UITestDriver::Click(s.w, "Canvas/B"));
  EXPECT_TRUE(mark->GetComponent<eng::Image>()->enabled());
}

// ---------------------------------------------------------------- input field

struct FieldScene {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  SceneObject* obj = uitest::MakeImage(w, canvas, "Name", uitest::Centered({300, 50}));
  eng::InputField* field = obj->AddComponent<eng::InputField>();
  eng::Text* shown = uitest::MakeRect(w, obj, "Text", uitest::Fill())->AddComponent<eng::Text>();
  eng::Text* hint = uitest::MakeRect(w, obj, "Placeholder", uitest::Fill())->AddComponent<eng::Text>();
  // Collects the text passed to each onEndEdit call; its size tells how many times an edit was
  // reported as finished.
  std::vector<std::string> ended;
  FieldScene() {
    field->textComponent = shown;
    field->placeholder = hint;
    field->onEndEdit.AddListener([this](std::string t) { ended.push_back(t); });
    // A second target to press, centred 250 units from the field. The field is 50 tall and this is
    // 100 tall, so the two do not overlap.
    uitest::MakeImage(w, canvas, "Elsewhere", uitest::Centered({100, 100}, {0, -250}));
  }
};

// A limit of 0 means no limit, as the seven characters of "Ghost 7" show. Limit and backspace both
// work on whole UTF-8 characters: "Zoë " is four characters but five bytes, and two backspaces on
// "añ€" remove the three bytes of € and the two of ñ. In the number rows a second minus or point
// is dropped and typing carries on after it.
TEST(InputFieldInput, TypedTextIsFilteredAndLimited) {
  const struct {
    const char* name;
    eng::ContentType type;
    int limit;
    std::string typed;
    int backspaces;
    std::string want;
  } cases[] = {
      {"plain text", eng::ContentType::Standard, 0, "Ghost 7", 0, "Ghost 7"},
      {"limit counts characters, not bytes", eng::ContentType::Standard, 4, "Zoë Smith", 0, "Zoë "},
      {"control characters dropped", eng::ContentType::Standard, 0, "a\nb\tc", 0, "abc"},
      {"backspace removes a whole character", eng::ContentType::Standard, 0, "añ€", 2, "a"},
      {"integers: digits and a leading minus", eng::ContentType::IntegerNumber, 0, "-12-3x4", 0, "-1234"},
      {"decimals: one point", eng::ContentType::DecimalNumber, 0, "3.1.4", 0, "3.14"},
      {"alphanumeric only", eng::ContentType::Alphanumeric, 0, "R2-D2!", 0, "R2D2"},
  };
  for (const auto& c : cases) {
    FieldScene s;
    s.field->contentType = c.type;
    s.field->characterLimit = c.limit;
    // The last argument, false, leaves the field focused, which the backspaces below depend on.
    // Type and limit are set first because they act on the text as it is typed.
    ASSERT_TRUE(UITestDriver::Type(s.w, "Canvas/Name", c.typed, false)) << c.name;
    auto& ui = s.w.Sys<eng::UISystem>();
    for (int i = 0; i < c.backspaces; ++i) ui.Backspace();
    EXPECT_EQ(s.field->text, c.want) << c.name;
    EXPECT_EQ(s.shown->text, c.want) << c.name;
  }
}

// Every way of ending the edit gives exactly one onEndEdit call, cancelling included; that one
// reports the restored "Old" rather than the typed "Viper".
TEST(InputFieldInput, FocusEndsWithAnEditReport) {
  const struct {
    const char* name;
    std::function<void(FieldScene&)> finish;
    std::string wantText;
  } cases[] = {
      {"submit", [](FieldScene& s) { s.w.Sys<eng::UISystem>().Submit(); }, "Viper"},
      {"press elsewhere", [](FieldScene& s) { UITestDriver::Click(s.w, "Canvas/Elsewhere"); }, "Viper"},
      {"field hidden", [](FieldScene& s) { s.obj->SetActive(false); }, "Viper"},
      {"cancel restores the text from before", [](FieldScene& s) { s.w.Sys<eng::UISystem>().CancelEdit(); }, "Old"},
  };
  for (const auto& c : cases) {
    FieldScene s;
    s.field->SetText("Old");
    // Typing an empty string only gives the field the focus and leaves "Old" in place.
    ASSERT_TRUE(UITestDriver::Type(s.w, "Canvas/Name", "", false));
    auto& ui = s.w.Sys<eng::UISystem>();
    // One backspace for each letter of "Old", so that "Viper" replaces the text instead of being
    // appended.
    for (int i = 0; i < 3; ++i) ui.Backspace();
    ui.TypeText("Viper");
    EXPECT_TRUE(ui.wantsTextInput()) << c.name;
    c.finish(s);
    EXPECT_FALSE(ui.wantsTextInput()) << c.name;
    EXPECT_EQ(s.field->text, c.wantText) << c.name;
    EXPECT_EQ(s.ended, std::vector<std::string>{c.wantText}) << c.name;
    ui.TypeText("x");  // nothing is focused any more
    EXPECT_EQ(s.field->text, c.wantText) << c.name;
  }
}

// Unlike hiding the field, which reports the text, destroying it must give no report, yet the UI
// system must still let go of the focus.
TEST(InputFieldInput, DestroyedFieldEndsItsEditSilently) {
  FieldScene s;
  ASSERT_TRUE(UITestDriver::Type(s.w, "Canvas/Name", "abc", false));
  eng::Destroy(s.obj);
  s.w.Step(1 / 60.f);
  EXPECT_TRUE(s.ended.empty());
  EXPECT_FALSE(s.w.Sys<eng::UISystem>().wantsTextInput());
}

// The placeholder shows while the field is empty and is hidden once it has text.
TEST(InputFieldInput, PlaceholderAndPasswordDisplay) {
  FieldScene s;
  s.w.Step(1 / 60.f);
  EXPECT_TRUE(s.hint->enabled());
  s.field->contentType = eng::ContentType::Password;
  ASSERT_TRUE(UITestDriver::Type(s.w, "Canvas/Name", "añb"));
  EXPECT_EQ(s.field->text, "añb");
  // One star per character, not per byte: "añb" is three characters in four bytes. Only the
  // display is masked; field->text keeps what was typed.
  EXPECT_EQ(s.shown->text, "***");
  EXPECT_FALSE(s.hint->enabled());
}

// ---------------------------------------------------------------- scroll view

// A 200x200 viewport centred on screen (y 260..460) holding a 600-unit tall
// list anchored at its top; 400 units are hidden below at the start.
struct ScrollScene {
  eng::World w;
  SceneObject* canvas = uitest::MakeCanvas(w);
  SceneObject* view = uitest::MakeImage(w, canvas, "View", uitest::Centered({200, 200}));
  // Anchors and pivot are all at the top edge, so the content's top lines up with the view's top
  // and its height extends downwards. The width follows the view.
  SceneObject* content = uitest::MakeRect(w, view, "Content", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 600}});
  eng::ScrollRect* scroll = view->AddComponent<eng::ScrollRect>();
  explicit ScrollScene(float contentHeight = 600) {
    view->AddComponent<eng::RectMask>();
    content->GetComponent<eng::RectTransform>()->sizeDelta.y = contentHeight;
    scroll->content = content->GetComponent<eng::RectTransform>();
    // Without inertia the content rests exactly where the drag left it, so the tests can compare
    // positions.
    scroll->inertia = false;
    w.Step(1 / 60.f);
  }
  // Screen y of the content's top edge: 460 at the start, rising as the list scrolls, up to 460 +
  // (600 - 200) = 860 at the bottom.
  float top() const { return content->GetComponent<eng::RectTransform>()->screenRect().yMax(); }
  float left() const { return content->GetComponent<eng::RectTransform>()->screenRect().x; }
};

// The normalized position is 1 at the top and 0 at the bottom. Dragging up by 100 of the 400
// hidden units gives 1 - 100 / 400 = 0.75. Content shorter than the view has nothing to scroll and
// reads 0.
TEST(ScrollInput, DragMovesContentWithinTheView) {
  const struct {
    const char* name;
    float height;
    bool horizontal;
    Vec2 drag;
    float wantTop;
    float wantNormalizedY;
  } cases[] = {
      {"starts at the top", 600, true, {0, 0}, 460, 1},
      {"drag up reveals the rest", 600, true, {0, 100}, 560, 0.75f},
      {"drag past the end stops at the bottom", 600, true, {0, 1000}, 860, 0},
      {"drag down at the top stays", 600, true, {0, -150}, 460, 1},
      {"content shorter than the view does not move", 150, true, {0, 100}, 460, 0},
      {"sideways motion ignored when horizontal is off", 600, false, {80, 100}, 560, 0.75f},
  };
  for (const auto& c : cases) {
    ScrollScene s(c.height);
    s.scroll->horizontal = c.horizontal;
    const float left = s.left();
    // Held at the far point first: the content stays in bounds while the finger is down too.
    auto& ui = s.w.Sys<eng::UISystem>();
    ui.PointerDown(0, {640, 300});
    s.w.Step(1 / 60.f);
    for (int i = 1; i <= 4; ++i) {
      // Moves in quarters of the drag. For the 1000-unit row the second quarter, 500, is already
      // past the 400 available, so the content must stay clamped over several frames.
      ui.PointerMove(0, Vec2(640, 300) + c.drag * (static_cast<float>(i) / 4));
      s.w.Step(1 / 60.f);
    }
    EXPECT_NEAR(s.top(), c.wantTop, 1e-2) << c.name << " (held)";
    ui.PointerUp(0, Vec2(640, 300) + c.drag);
    s.w.Step(1 / 60.f);
    EXPECT_NEAR(s.top(), c.wantTop, 1e-2) << c.name;
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), c.wantNormalizedY, 1e-4) << c.name;
    // Only the row with horizontal off has a sideways part in its drag, so left must not change
    // there.
    if (!c.horizontal) {
      EXPECT_FLOAT_EQ(s.left(), left) << c.name;
    }
  }
}

TEST(ScrollInput, NormalizedPositionPlacesContentAndClamps) {
  ScrollScene s;
  std::vector<Vec2> seen;
  s.scroll->onValueChanged.AddListener([&](const eng::Arg& a) {
    Vec2 v;
    // An argument that does not convert to a Vec2 is not stored, and the count checked below would
    // then come up short.
    if (a.To(v)) seen.push_back(v);
  });
  // Halfway through the 400 hidden units puts the top at 460 + 200 = 660. The -3 further down is
  // clamped to 0, the bottom, at 860.
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(s.top(), 660, 1e-2);
  s.scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(s.top(), 860, 1e-2);
  // Has to be an ASSERT, because the lines after it index into seen.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0].y, 0.5f, 1e-4);
  EXPECT_NEAR(seen[1].y, 0.0f, 1e-4);
}

// Right after release the content must keep moving the way it was flicked, then come to rest
// without passing the end.
TEST(ScrollInput, InertiaGlidesAfterReleaseAndStopsAtTheEnd) {
  ScrollScene s;
  s.scroll->inertia = true;
  UITestDriver::Drag(s.w, {640, 280}, {640, 380}, 2);  // a quick flick up
  const float released = s.top();
  EXPECT_GT(s.scroll->velocity().y, 0);
  for (int i = 0; i < 10; ++i) s.w.Step(1 / 60.f);
  EXPECT_GT(s.top(), released);
  // Ten seconds of frames, long enough for the glide to die out or reach the end; the velocity
  // must then be exactly zero, not merely small.
  for (int i = 0; i < 600; ++i) s.w.Step(1 / 60.f);
  EXPECT_LE(s.top(), 860 + 1e-2);
  EXPECT_EQ(s.scroll->velocity().y, 0);
}

}  // namespace
