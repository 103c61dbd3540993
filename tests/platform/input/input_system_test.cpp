// The input system over whole frames: scripted buttons and axes, several
// sources at once, touches, and the on-screen controls fed by the UI.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/input/touch_button.h"
#include "platform/input/touch_joystick.h"
#include "platform/input/touch_look_pad.h"
#include "platform/services/device_tilt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using eng::Vec2;

// Step length for the tests below. Expectations that depend on time, such as the eased axis and
// the 0.04 second delay, are worked out from it.
constexpr float kDt = 1.0f / 60.0f;

// Records, each frame during Update, what game code would see of one button.
class ButtonWatcher : public eng::Component {
  SORTIE_COMPONENT(ButtonWatcher, eng::Component)
 public:
  std::string button = "Fire1";
  std::string seen;  // per frame: "D" down, "U" up, "h" held, "." nothing
  // Appends exactly one character per frame, so the position in seen is the frame number. Down is
  // asked before held because a button is also held on the frame it goes down; asked the other way
  // round, 'D' would never appear.
  void Update() override {
    if (eng::Input::GetButtonDown(button)) seen += 'D';
    else if (eng::Input::GetButtonUp(button)) seen += 'U';
    else seen += eng::Input::GetButton(button) ? 'h' : '.';
  }
};
SORTIE_REGISTER(ButtonWatcher)

struct InputScene {
  // The world must stay the first member: the members after it are initialised from it, in
  // declaration order.
  eng::World w;
  eng::InputSystem& input = w.Sys<eng::InputSystem>();
  eng::ScriptedInput& script = input.scripted();
  // Created before any frame runs, so seen has a character for the very first step.
  ButtonWatcher* watch = w.CreateObject("Watcher")->AddComponent<ButtonWatcher>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
};

// Each case queues its script before the first frame, so an immediate press already shows as 'D'
// in frame one. The delayed tap waits 0.04 s: two frames cover about 0.033 s and the third reaches
// 0.05 s, so 'D' is the third character.
TEST(ScriptedInput, ButtonEdgesOverFrames) {
  const struct {
    const char* name;
    std::function<void(eng::ScriptedInput&)> script;
    int frames;
    std::string want;
  } cases[] = {
      {"hold for three frames", [](eng::ScriptedInput& s) { s.Hold("Fire1", 3); }, 6, "DhhU.."},
      {"tap: down one frame, up the next", [](eng::ScriptedInput& s) { s.Tap("Fire1"); }, 4, "DU.."},
      {"press until released later",
       [](eng::ScriptedInput& s) {
         s.Press("Fire1");
         // Runs once four frames have passed, so the press covers frames one to four ("Dhhh") and
         // the release shows in the fifth.
         s.AfterFrames(4, [](eng::ScriptedInput& t) { t.Release("Fire1"); });
       },
       7, "DhhhU.."},
      {"two taps a frame apart", [](eng::ScriptedInput& s) {
         s.Tap("Fire1");
         // The first tap uses two frames, down then up, so the second can go down in the third
         // without merging with it.
         s.AfterFrames(2, [](eng::ScriptedInput& t) { t.Tap("Fire1"); });
       }, 5, "DUDU."},
      {"timed by real seconds",
       [](eng::ScriptedInput& s) { s.AfterSeconds(0.04, [](eng::ScriptedInput& t) { t.Tap("Fire1"); }); }, 6, "..DU.."},
      {"other buttons do not show", [](eng::ScriptedInput& s) { s.Hold("Jump", 2); }, 3, "..."},
  };
  for (const auto& c : cases) {
    // A new world for each case, so no held button or pending step carries over.
    InputScene s;
    c.script(s.script);
    s.Frames(c.frames);
    EXPECT_EQ(s.watch->seen, c.want) << c.name;
    // The delayed steps must have run out within the case's frames; a case given too few frames
    // fails here.
    EXPECT_TRUE(s.script.idle()) << c.name;
  }
}

// The device's tilt reaches the game as two axes, frame by frame.
TEST(DeviceTiltInput, TiltIsReadAsAxes) {
  InputScene s;
  // The acceleration is set through a static call, not on the scene, so it is put back with Reset
  // before the test ends. The x and y parts arrive unscaled and with their signs kept.
  eng::DeviceTilt::SetAcceleration({0.3f, -0.5f, -0.8f});
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("TiltX"), 0.3f);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("TiltY"), -0.5f);
  eng::DeviceTilt::Reset();
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("TiltX"), 0);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("TiltY"), 0);
}

TEST(ScriptedInput, AxesHoldDeltasLastOneFrameAndSourcesCombine) {
  InputScene s;
  // Stands for the on-screen controls as a second source beside the script. What is written
  // through this local object reaches the input system, as the sums below show.
  eng::InputFrame controls = s.input.controls();
  s.script.SetAxis("Horizontal", 0.4f);
  s.script.AddAxisDelta("Mouse X", 2);
  s.script.AddAxisDelta("Mouse X", 0.5f);
  controls.AddAxisDelta("Mouse X", 1);
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Horizontal"), 0.4f);
  // Deltas add up within a source and across sources: 2 + 0.5 from the script and 1 from the
  // controls.
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 3.5f);
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Horizontal"), 0.4f);  // held values stay
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 0);        // deltas do not
  // Two sources on one axis: the larger magnitude wins, whatever its sign.
  controls.SetAxis("Horizontal", -0.9f);
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("Horizontal"), -0.9f);
  controls.SetAxis("Horizontal", 0);
  s.Frames(1);
  // The script never let go of its 0.4, so it shows again once the other source is back at zero.
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("Horizontal"), 0.4f);
  // Held by two sources: released only when both let go.
  s.script.Press("Crouch");
  controls.SetButton("Crouch", true);
  s.Frames(1);
  s.script.Release("Crouch");
  s.Frames(1);
  EXPECT_TRUE(eng::Input::GetButton("Crouch"));
  controls.SetButton("Crouch", false);
  s.Frames(1);
  EXPECT_TRUE(eng::Input::GetButtonUp("Crouch"));
  // Focus lost: everything lets go.
  s.script.Press("Aim");
  s.Frames(1);
  // Takes effect at the next frame, where the button shows a normal up edge. It also clears the
  // 0.4 that the script has held on Horizontal since the start.
  s.input.ReleaseAll();
  s.Frames(1);
  EXPECT_TRUE(eng::Input::GetButtonUp("Aim"));
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("Horizontal"), 0);
}

TEST(ScriptedInput, EasedAxisRampsAndSnapsOnReversal) {
  InputScene s;
  // The axis moves 3 units per second, and the flag makes it jump to zero when the direction
  // reverses. GetAxis gives the eased value, GetAxisRaw the target at once.
  s.input.DefineAxis("Horizontal", {3, true});
  s.script.SetAxis("Horizontal", 1);
  s.Frames(10);  // 10/60 s at 3 per second: half way
  EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(eng::Input::GetAxisRaw("Horizontal"), 1);
  // Thirty frames at 3 per second would come to 1.5; the value stops at its target of 1.
  s.Frames(20);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Horizontal"), 1);
  s.script.SetAxis("Horizontal", -1);
  s.Frames(1);  // snaps through zero, then moves one step
  // One step is 3 / 60 = 0.05, taken from zero. Without the snap the axis would still read about
  // 0.95.
  EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), -0.05f, 1e-4);
}

TEST(ScriptedInput, UnknownNamesWarnOnceAndReadAsIdle) {
  InputScene s;
  std::string logged;
  // The log writes into a local string, so the capture must be taken off again before the test
  // returns.
  eng::log::SetCapture(&logged);
  s.script.Press("Fire");  // not "Fire1"
  s.Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(eng::Input::GetButton("Fire"));
  EXPECT_EQ(eng::Input::GetAxis("Mouse Z"), 0);
  eng::log::SetCapture(nullptr);
  EXPECT_NE(logged.find("no button named 'Fire'"), std::string::npos) << logged;
  // The first and last match are the same position, so the name was logged once despite the press
  // and three reads. The closing quote in the pattern keeps 'Fire1' from matching.
  EXPECT_EQ(logged.find("'Fire'"), logged.rfind("'Fire'")) << "warned more than once: " << logged;
  EXPECT_NE(logged.find("no axis named 'Mouse Z'"), std::string::npos) << logged;
}

TEST(TouchInput, PhasesOverFrames) {
  const struct {
    const char* name;
    std::function<void(eng::ScriptedInput&)> script;
    // The length of this list also sets how many frames the case runs; an empty string means no
    // touch is reported in that frame.
    std::vector<std::string> want;  // per frame: "id:phase" of each touch, space separated
  } cases[] = {
      {"down, move, rest, up",
       [](eng::ScriptedInput& s) {
         s.TouchDown(0, {10, 10});
         s.AfterFrames(1, [](eng::ScriptedInput& t) { t.TouchMove(0, {20, 10}); });
         // Runs after three frames: began, moved and resting. The end therefore shows in the
         // fourth, and the fifth has no touch left.
         s.AfterFrames(3, [](eng::ScriptedInput& t) { t.TouchUp(0, {20, 10}); });
       },
       {"0:B", "0:M", "0:S", "0:E", ""}},
      {"down and up before one frame", [](eng::ScriptedInput& s) { s.TapAt({5, 5}); }, {"0:B", "0:E", ""}},
      {"two fingers",
       [](eng::ScriptedInput& s) {
         s.TouchDown(0, {10, 10});
         s.AfterFrames(1, [](eng::ScriptedInput& t) { t.TouchDown(3, {50, 50}); });
         s.AfterFrames(2, [](eng::ScriptedInput& t) { t.TouchUp(0, {10, 10}); });
       },
       {"0:B", "0:S 3:B", "0:E 3:S", "3:S"}},
  };
  for (const auto& c : cases) {
    InputScene s;
    c.script(s.script);
    for (std::size_t f = 0; f < c.want.size(); ++f) {
      s.Frames(1);
      std::string got;
      for (const eng::Touch& t : eng::Input::touches()) {
        // Indexed by the number of the phase, so the letters must stay in the order of the enum's
        // values.
        const char* ph = "BMSEC";
        got += (got.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + ph[static_cast<int>(t.phase)];
      }
      EXPECT_EQ(got, c.want[f]) << c.name << ", frame " << f;
    }
  }
}

TEST(TouchInput, FingerTappingEveryFrameLeavesNoBacklog) {
  InputScene s;
  for (int i = 0; i < 30; ++i) {
    // A tap needs two frames to show, began and ended, but a new one comes every frame. Were they
    // all queued, thirty taps would need sixty frames and the count after the loop would not drop
    // to zero in three.
    s.script.TapAt({5, 5});
    s.Frames(1);
    EXPECT_LE(eng::Input::touchCount(), 1);
  }
  // The last tap still shows (began, then ended); nothing older is queued behind it.
  s.Frames(3);
  EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST(TouchInput, MovedTouchReportsItsDelta) {
  InputScene s;
  s.script.TouchDown(0, {10, 10});
  s.Frames(1);
  s.script.TouchMove(0, {13, 14});
  // Two moves in one gap give one delta, measured from the last frame's position: (16, 18) - (10,
  // 10) = (6, 8), not the (3, 4) of the last move alone.
  s.script.TouchMove(0, {16, 18});
  s.Frames(1);
  ASSERT_EQ(eng::Input::touchCount(), 1);
  EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, Vec2(6, 8));
  EXPECT_EQ(eng::Input::GetTouch(0).position, Vec2(16, 18));
}

// A HUD of on-screen controls: fire button bottom-right, stick bottom-left, look pad on the right half.
struct HudScene : InputScene {
  eng::SceneObject* canvas = nullptr;
  eng::TouchButton* fire = nullptr;
  eng::TouchJoystick* stick = nullptr;
  eng::SceneObject* knob = nullptr;
  HudScene() {
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    // Created before the fire button, which lies inside the same right half. Later siblings are on
    // top, so the button gets the presses in its own area.
    auto* pad = Rect("Look", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    pad->AddComponent<eng::TouchLookPad>()->sensitivity = 0.5f;
    auto* fireObj = Rect("Fire", {1, 0}, {1, 0}, {1, 0}, {-50, 50}, {150, 150});
    fire = fireObj->AddComponent<eng::TouchButton>();
    auto* stickObj = Rect("Stick", {0, 0}, {0, 0}, {.5f, .5f}, {200, 200}, {200, 200});
    stick = stickObj->AddComponent<eng::TouchJoystick>();
    stick->radius = 100;
    // A child of the stick, so its anchored position is the offset from the stick's centre and is
    // zero at rest.
    knob = w.CreateObject("Knob", stickObj);
    knob->AddComponent<eng::RectTransform>()->sizeDelta = {60, 60};
    stick->knob = knob->GetComponent<eng::RectTransform>();
  }
  // Makes a panel under the canvas. The image is what a press can land on: the Pause panel in the
  // last test has nothing else and still takes the touch.
  eng::SceneObject* Rect(const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
    eng::SceneObject* o = w.CreateObject(name, canvas);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    o->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.3f);
    return o;
  }
};

TEST(TouchControls, FireButtonHoldsItsButtonFromTheSameFrame) {
  HudScene s;
  // The middle of the button on a 1280 wide screen: it spans x 1080 to 1230 and y 50 to 200.
  const Vec2 onFire{1155, 125};
  s.script.TouchDown(0, onFire);
  s.Frames(3);
  s.script.TouchDown(1, onFire);  // a second finger on it
  s.Frames(1);
  s.script.TouchUp(0, onFire);
  s.Frames(1);
  s.script.TouchUp(1, {600, 600});  // released off the button: still lets go
  s.Frames(2);
  // The fifth frame is still 'h' because the second finger holds the button after the first has
  // left; only the last finger up gives 'U'.
  EXPECT_EQ(s.watch->seen, "DhhhhU.");
}

TEST(TouchControls, StickAndLookPadDriveTheirAxes) {
  HudScene s;
  // Stick centre is (200, 200); radius 100.
  s.script.TouchDown(2, {250, 200});
  s.Frames(1);
  // The touch is 50 units right of the centre, and 50 / 100 gives 0.5.
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 0);
  s.script.TouchMove(2, {200, 500});  // far past the rim: clamped to length 1
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 1);
  EXPECT_EQ(s.knob->GetComponent<eng::RectTransform>()->anchoredPosition, Vec2(0, 100));
  // A second finger drags the look pad while the stick is held.
  s.script.TouchDown(4, {900, 400});
  // Lets the touch begin in a frame of its own, so the move that follows is a clean drag of (40,
  // -10).
  s.Frames(1);
  s.script.TouchMove(4, {940, 390});
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 20);  // 40 canvas units x 0.5
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse Y"), -5);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 1);
  // The finger is still down but has not moved, so the look axis falls back to zero while a held
  // stick would keep its value.
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 0);
  s.script.TouchUp(2, {200, 500});
  s.Frames(1);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(s.knob->GetComponent<eng::RectTransform>()->anchoredPosition, Vec2(0, 0));
}

TEST(TouchControls, ControlsLetGoWhenHiddenAndIgnoreCoveredPresses) {
  HudScene s;
  s.script.TouchDown(0, {1155, 125});
  s.Frames(2);
  s.fire->gameObject().SetActive(false);  // the HUD hides the shooting controls mid-press
  // The finger is still on the screen, yet hiding the button gives 'U' in the first of these
  // frames and '.' in the second.
  s.Frames(2);
  // The old finger leaves before the button is shown again, so only the new touch could press it.
  // That one lands on the panel created last, which leaves the final two frames idle.
  s.script.TouchUp(0, {1155, 125});
  s.fire->gameObject().SetActive(true);
  // A pause panel over the whole HUD takes the next press.
  s.Rect("Pause", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  s.script.TouchDown(1, {1155, 125});
  s.Frames(2);
  EXPECT_EQ(s.watch->seen, "DhU...");
}

}  // namespace
