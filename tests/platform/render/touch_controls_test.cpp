// The on-screen touch controls, driven through the UI's pointers as a
// phone's touches would be. No GL.
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/render/touch_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {
using namespace eng;

// Centres on a 1280x720 screen (one canvas unit per pixel).
constexpr Vec2 kFire{1080, 200}, kJump{1200, 370}, kStick{200, 200}, kLookSpot{800, 600};

// Fixture: a whole World stepped by hand, with touches fed in through UISystem and results read
// back through InputSystem. Tests press or move first and call Step afterwards, because the
// expectations read the input state that a step leaves behind.
class TouchControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    tc.visible = true;
    w.Step(0.02f);
  }
  void Tap(int finger, Vec2 at) { ui.PointerDown(finger, at); }
  bool Held(std::string_view b) const { return in.GetButton(b); }
  // Must stay above the three references: members initialise in declaration order, and each
  // reference is fetched from this world.
  World w;
  TouchControls& tc = w.Sys<TouchControls>();
  UISystem& ui = w.Sys<UISystem>();
  InputSystem& in = w.Sys<InputSystem>();
};

struct ButtonCase {
  const char* button;
  Vec2 at;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }

class TouchButtonsTest : public TouchControlsTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(TouchButtonsTest, HoldTheirVirtualButtonWhilePressed) {
  const ButtonCase& c = GetParam();
  ui.PointerDown(3, c.at);
  w.Step(0.02f);
  EXPECT_TRUE(Held(c.button));
  EXPECT_TRUE(in.GetButtonDown(c.button));
  w.Step(0.02f);
  EXPECT_TRUE(Held(c.button)) << "still held";
  ui.PointerUp(3, c.at);
  w.Step(0.02f);
  EXPECT_FALSE(Held(c.button));
}

INSTANTIATE_TEST_SUITE_P(Buttons, TouchButtonsTest,
                         testing::Values(ButtonCase{"Fire1", kFire}, ButtonCase{"Aim", {900, 115}},
                                         ButtonCase{"Reload", {915, 290}}, ButtonCase{"ThrowGrenade", {1055, 385}},
                                         ButtonCase{"Jump", kJump}, ButtonCase{"Crouch", {1200, 505}}),
                         [](const testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.button); });

TEST_F(TouchControlsTest, StickMovesAndLookAreaTurnsWithTwoFingersAtOnce) {
  ui.PointerDown(0, kStick);
  ui.PointerMove(0, kStick + Vec2(200, 0));  // past the rim: full right
  ui.PointerDown(1, kLookSpot);
  w.Step(0.02f);
  EXPECT_NEAR(in.GetAxisRaw("Horizontal"), 1, 1e-3f);
  EXPECT_NEAR(in.GetAxisRaw("Vertical"), 0, 1e-3f);
  ui.PointerMove(1, kLookSpot + Vec2(50, -20));
  // The stick follows the finger's latest place, not the sum of its moves. 55 units up reads 0.5,
  // so on a linear stick full deflection is at 110, and the earlier 200 to the right was held at
  // 1.
  ui.PointerMove(0, kStick + Vec2(0, 55));  // half up
  w.Step(0.02f);
  EXPECT_NEAR(in.GetAxisRaw("Mouse X"), 50 * tc.lookSensitivity, 1e-3f);
  EXPECT_NEAR(in.GetAxisRaw("Mouse Y"), -20 * tc.lookSensitivity, 1e-3f);
  EXPECT_NEAR(in.GetAxisRaw("Vertical"), 0.5f, 1e-3f);
  // Finger 1 is still down but has not moved since the last step, so the look axis must fall back
  // to exactly 0.
  w.Step(0.02f);
  EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0) << "look deltas last one frame";
  ui.PointerUp(0, kStick);
  w.Step(0.02f);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
}

TEST_F(TouchControlsTest, SwitchesHideGroupsAndLetGoOfWhatTheyHeld) {
  ui.PointerDown(0, kFire);
  w.Step(0.02f);
  ASSERT_TRUE(Held("Fire1"));
  tc.showShooting = false;
  w.Step(0.02f);
  // Two steps leave room for the switch to be applied in one and the release to be seen in the
  // next.
  w.Step(0.02f);
  EXPECT_FALSE(Held("Fire1")) << "hiding the fire button releases it";
  ui.PointerUp(0, kFire);
  ui.PointerDown(1, kJump);
  w.Step(0.02f);
  EXPECT_TRUE(Held("Jump")) << "the movement group stays";
  ui.PointerUp(1, kJump);
  tc.visible = false;
  w.Step(0.02f);
  ui.PointerDown(2, kJump);
  w.Step(0.02f);
  EXPECT_FALSE(Held("Jump")) << "hidden controls take no touches";
  EXPECT_FALSE(tc.controlsRoot()->activeSelf());
}

TEST_F(TouchControlsTest, HudWidgetsOverTheLookAreaKeepTheirPresses) {
  SceneObject* canvas = w.CreateObject("HUD");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject* pause = w.CreateObject("Pause", canvas);
  auto* rt = pause->AddComponent<RectTransform>();
  // Equal anchors at the corner pin the rect to a point, so anchoredPosition is a distance from
  // the canvas corner and sizeDelta is the full size.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = kLookSpot;
  rt->sizeDelta = {80, 80};
  pause->AddComponent<Image>();
  int clicks = 0;
  pause->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  ui.PointerDown(0, kLookSpot);
  w.Step(0.02f);
  // A 10-unit slide is small against the 80-unit button and must still end as a click. Had the
  // look area taken the press, the slide would show up as Mouse X.
  ui.PointerMove(0, kLookSpot + Vec2(10, 0));
  ui.PointerUp(0, kLookSpot + Vec2(10, 0));
  w.Step(0.02f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);
}

TEST_F(TouchControlsTest, SurviveSceneLoads) {
  w.scenes().AddSceneJson("next", R"({"objects": []})");
  w.LoadScene("next");
  // A step runs between the load and the checks, so that the controls can be in place for the new
  // scene before they are touched.
  w.Step(0.02f);
  ASSERT_NE(tc.controlsRoot(), nullptr);
  ui.PointerDown(0, kFire);
  w.Step(0.02f);
  EXPECT_TRUE(Held("Fire1"));
}

}  // namespace
