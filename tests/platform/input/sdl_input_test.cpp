// The SDL device mapping, fed synthetic SDL events (no window needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {
using namespace eng;

// Fills in the key symbol but no scancode, which stays zero; the mapping under test has to work
// from the symbol.
SDL_Event Key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The position is in window points, as SDL reports it, not in pixels.
SDL_Event MouseButton(Uint8 button, bool down, int x = 10, int y = 10) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Stick values run from -32768 to 32767, with negative y meaning up; triggers run from 0 to 32767.
SDL_Event Axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Feeds events straight into the SDL source and steps a world to see the result. Sent events reach
// the button and axis state at the next Frame, so tests send first and step after. The source is
// added in SetUp and removed in TearDown, while it and the input system both still exist.
class SdlInputTest : public testing::Test {
 protected:
  void SetUp() override {
    input.SetScreenMapping({640, 360}, {1280, 720});  // a high-density display: two pixels per point
    in.AddSource(input);
  }
  void TearDown() override { in.RemoveSource(input); }
  void Send(const SDL_Event& e) { input.Handle(e); }
  void Frame() { w.Step(1 / 60.f); }
  World w;
  InputSystem& in = w.Sys<InputSystem>();
  SdlInput input{w};
};

struct KeyCase {
  SDL_Keycode key;
  const char* button;
};

// Runs each key as a test of its own, with a new world and source.
class KeyButtonsTest : public SdlInputTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyButtonsTest, KeysHoldTheirVirtualButtons) {
  const KeyCase& c = GetParam();
  Send(Key(c.key, true));
  Frame();
  EXPECT_TRUE(in.GetButtonDown(c.button));
  Send(Key(c.key, false));
  Frame();
  EXPECT_TRUE(in.GetButtonUp(c.button));
  EXPECT_FALSE(in.GetButton(c.button));
}

// Test names must be unique, and both shift keys hold Run1, so the index is added: they become
// Run15 and Run16.
INSTANTIATE_TEST_SUITE_P(Keys, KeyButtonsTest,
                         testing::Values(KeyCase{SDLK_r, "Reload"}, KeyCase{SDLK_g, "ThrowGrenade"}, KeyCase{SDLK_h, "Melee"},
                                         KeyCase{SDLK_SPACE, "Jump"}, KeyCase{SDLK_c, "Crouch"}, KeyCase{SDLK_LSHIFT, "Run1"},
                                         KeyCase{SDLK_RSHIFT, "Run1"}, KeyCase{SDLK_TAB, "Inventory"},
                                         KeyCase{SDLK_ESCAPE, "Pause"}),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.button) + std::to_string(i.index); });

TEST_F(SdlInputTest, MovementKeysAndTheLeftStickDriveTheMoveAxes) {
  Send(Key(SDLK_w, true));
  Send(Key(SDLK_a, true));
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
  EXPECT_TRUE(in.GetKey("w"));
  Send(Key(SDLK_DOWN, true));  // both ways at once cancel
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
  // The keys are let go first, as they drive the same axes as the stick and would mix with its
  // values.
  Send(Key(SDLK_w, false));
  Send(Key(SDLK_DOWN, false));
  Send(Key(SDLK_a, false));
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, -16000));  // stick up
  Frame();
  const Vec2 move(in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical"));
  EXPECT_GT(move.x, 0.85f);
  EXPECT_GT(move.y, 0.3f);
  // Full right with about half up has a raw length of about 1.1, so the pair has to be scaled back
  // to stay within 1.
  EXPECT_LE(glm::length(move), 1.0f + 1e-4f) << "never faster than full tilt";
  // About 0.09 of full travel; the axis must read exactly zero, not a small drift.
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // inside the dead zone
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
}

TEST_F(SdlInputTest, MouseFiresAimsLooksAndPointsInScreenPixels) {
  Send(MouseButton(SDL_BUTTON_LEFT, true, 100, 60));
  Send(MouseButton(SDL_BUTTON_RIGHT, true, 100, 60));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 110;
  m.motion.y = 50;
  m.motion.xrel = 10;
  // SDL counts y downwards, so this is an upward move and Mouse Y comes out positive.
  m.motion.yrel = -10;  // up on screen
  Send(m);
  Frame();
  EXPECT_TRUE(in.GetButton("Fire1"));
  EXPECT_TRUE(in.GetButton("Aim"));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_NEAR(in.GetAxisRaw("Mouse X"), 10 * input.mouseSensitivity, 1e-5f);
  EXPECT_NEAR(in.GetAxisRaw("Mouse Y"), 10 * input.mouseSensitivity, 1e-5f);
  // The last motion was to (110, 50) in points, which is (220, 100) in pixels; y is then counted
  // from the bottom.
  EXPECT_EQ(in.mousePosition(), Vec2(220, 720 - 100)) << "points to pixels, y flipped";
  // Nothing new is sent, so the mouse delta lasts just the one frame while the held buttons stay.
  Frame();
  EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);
  Send(MouseButton(SDL_BUTTON_LEFT, false));
  Frame();
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_TRUE(in.GetButton("Aim"));
}

TEST_F(SdlInputTest, ControllerButtonsAndTriggersShareButtonsWithTheKeyboard) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Send(b);
  Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  Frame();
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_TRUE(in.GetButton("Fire1"));
  // The mouse lets go of Fire1 while the trigger still holds it.
  Send(MouseButton(SDL_BUTTON_LEFT, true));
  // Pressed and released between two frames. Two steps follow, so that a wrongly reported release
  // has time to show.
  Send(MouseButton(SDL_BUTTON_LEFT, false));
  Frame();
  Frame();
  EXPECT_TRUE(in.GetButton("Fire1"));
  Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  b.type = SDL_CONTROLLERBUTTONUP;
  Send(b);
  Frame();
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_FALSE(in.GetButton("Jump"));
  // The right stick looks at a rate per second.
  Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  Frame();
  Frame();
  // One stick event is enough: the look axis gets its share again in each frame, speed times 1/60,
  // where a mouse delta would be gone by the second.
  EXPECT_NEAR(in.GetAxisRaw("Mouse X"), input.stickLookSpeed / 60.0f, 0.02f);
}

TEST_F(SdlInputTest, TouchesArriveAsTouchesAndFocusLossReleasesEverything) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window from the top left: 0.25 x 1280 = 320,
  // and 720 - 0.25 x 720 = 540 from the bottom.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  Send(f);
  Send(Key(SDLK_SPACE, true));
  Frame();
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].fingerId, 0) << "SDL finger ids become small numbers";
  EXPECT_EQ(in.touches()[0].position, Vec2(320, 540));
  f.type = SDL_FINGERUP;
  Send(f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  Frame();
  // The first frame may still report the touch as ended; by the second it must be gone.
  Frame();
  EXPECT_FALSE(in.GetButton("Jump")) << "the key-up never comes while unfocused";
  EXPECT_TRUE(in.touches().empty());
}

TEST_F(SdlInputTest, TypingGoesToTheFocusedFieldNotToTheGame) {
  SceneObject* o = w.CreateObject("Name");
  o->AddComponent<RectTransform>();
  auto* field = o->AddComponent<InputField>();
  field->Focus();
  // The rest of the test means nothing unless the field has the focus.
  ASSERT_TRUE(w.Sys<UISystem>().wantsTextInput());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "Rex");
  Send(t);
  Send(Key(SDLK_r, true));  // the same keystroke as a key: not "Reload"
  // Editing keys go to the field too: "Rex" loses its last letter.
  Send(Key(SDLK_BACKSPACE, true));
  Frame();
  EXPECT_EQ(field->text, "Re");
  EXPECT_FALSE(in.GetButton("Reload"));
  Send(Key(SDLK_RETURN, true));
  // Return ends the focus as soon as the event is handled, with no frame in between, so the text
  // event sent next finds no field.
  EXPECT_FALSE(field->isFocused());
  Send(t);
  EXPECT_EQ(field->text, "Re") << "no field, no typing";
}

}  // namespace
