/*
 * Turns one pointer's position into a stick value no longer than 1 and writes it to two virtual
 * axes and the knob. Pointer down claims the stick and fixes the centre; down and drag then both
 * go through Follow to Write. Release and disabling write zero, so the axes do not stay deflected.
 */
#include "platform/input/touch_joystick.h"

#include "platform/engine/world.h"
#include "platform/input/input_system.h"

namespace eng {

SORTIE_REGISTER(TouchJoystick, SORTIE_FIELD(horizontalAxis), SORTIE_FIELD(verticalAxis), SORTIE_FIELD(radius),
                SORTIE_FIELD(deadZone), SORTIE_FIELD(floating), SORTIE_FIELD(knob))

namespace {
InputFrame Controls(const Component& c) { return c.gameObject().world().Sys<InputSystem>().controls(); }
}  // namespace

void TouchJoystick::Write(Vec2 v) {
  value_ = v;
  InputFrame f = Controls(*this);
  f.SetAxis(horizontalAxis, v.x);
  f.SetAxis(verticalAxis, v.y);
  if (RectTransform* k = knob.get()) k->anchoredPosition = v * radius + (floating ? centre_ : Vec2(0, 0));
}

void TouchJoystick::OnPointerDown(const PointerEvent& e) {
  if (pointer_ != -2) return;
  Selectable::OnPointerDown(e);
  pointer_ = e.pointerId;
  const auto* rt = GetComponent<RectTransform>();
  centre_ = floating && rt ? rt->ScreenToLocal(e.position) : Vec2(0, 0);
  Follow(e.position);
}

void TouchJoystick::OnDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) Follow(e.position);
}

void TouchJoystick::Follow(Vec2 screen) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt || radius <= 0) return;
  Vec2 v = (rt->ScreenToLocal(screen) - centre_) / radius;
  // With radius 80, an offset of (120, 0) gives length 1.5 and is cut to (1, 0); an offset of 6
  // gives 0.075, under the default dead zone of 0.1, and becomes zero.
  const float len = glm::length(v);
  if (len > 1) v /= len;
  if (len < deadZone) v = {0, 0};
  Write(v);
}

void TouchJoystick::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  Selectable::OnPointerUp(e);
  pointer_ = -2;
  // Cleared before Write, which adds the centre to a floating knob's position.
  centre_ = {0, 0};
  Write({0, 0});
}

void TouchJoystick::OnDisable() {
  if (pointer_ != -2) {
    pointer_ = -2;
    centre_ = {0, 0};
    Write({0, 0});
  }
  Selectable::OnDisable();
}

}  // namespace eng
