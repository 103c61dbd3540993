/*
 * Feeds the drags of the pointer that claimed the pad into two look axes; other pointers are
 * ignored until that one lifts or the pad is disabled.
 */
#include "platform/input/touch_look_pad.h"

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"

namespace eng {

SORTIE_REGISTER(TouchLookPad, SORTIE_FIELD(xAxis), SORTIE_FIELD(yAxis), SORTIE_FIELD(sensitivity),
                SORTIE_FIELD(invertY))

void TouchLookPad::OnPointerDown(const PointerEvent& e) {
  if (pointer_ == -2) pointer_ = e.pointerId;
}

void TouchLookPad::OnDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  const Canvas* c = nullptr;
  // The walk goes on past the first Canvas, so the outermost one sets the scale. At scale 2 and
  // sensitivity 0.1, a 30 pixel drag adds 1.5.
  for (const SceneObject* o = &gameObject(); o; o = o->transform().parent())
    if (const Canvas* k = o->GetComponent<Canvas>()) c = k;
  const float scale = c ? c->scale() : 1.0f;
  const Vec2 d = e.delta / (scale > 0 ? scale : 1.0f) * sensitivity;
  InputFrame f = gameObject().world().Sys<InputSystem>().controls();
  f.AddAxisDelta(xAxis, d.x);
  f.AddAxisDelta(yAxis, invertY ? -d.y : d.y);
}

void TouchLookPad::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId == pointer_) pointer_ = -2;
}

void TouchLookPad::OnDisable() {
  pointer_ = -2;
  UIBehaviour::OnDisable();
}

}  // namespace eng
