/*
 * Counts the pointers pressing the button and writes the virtual button only when that count
 * leaves zero or returns to it, so a second finger neither presses it again nor releases it early.
 */
#include "platform/input/touch_button.h"

#include "platform/engine/world.h"
#include "platform/input/input_system.h"

namespace eng {

SORTIE_REGISTER(TouchButton, SORTIE_FIELD(button))

namespace {
InputFrame Controls(const Component& c) { return c.gameObject().world().Sys<InputSystem>().controls(); }
}  // namespace

void TouchButton::Write(bool held) {
  InputFrame f = Controls(*this);
  f.SetButton(button, held);
}

void TouchButton::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (presses_++ == 0) Write(true);
}

void TouchButton::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  if (presses_ > 0 && --presses_ == 0) Write(false);
}

void TouchButton::OnDisable() {
  // Lets go of a button still pressed at disabling, which would otherwise stay held.
  if (presses_ > 0) {
    presses_ = 0;
    Write(false);
  }
  Selectable::OnDisable();
}

}  // namespace eng
