/*
 * Turns a screen size into pixels per canvas unit, which RootRect divides by, and keeps the canvas
 * registered with the world's UISystem while it is enabled.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/ui_system.h"

namespace eng {

SORTIE_REGISTER(Canvas, SORTIE_FIELD(scaleMode), SORTIE_FIELD(referenceResolution), SORTIE_FIELD(matchWidthOrHeight),
                SORTIE_FIELD(scaleFactor), SORTIE_FIELD(sortingOrder))

float Canvas::ScaleFor(Vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Sizes of zero or less have no usable logarithm, and RootRect needs a positive divisor.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float t = Clamp01(matchWidthOrHeight);
  // Blending logarithms weighs doubling and halving evenly: 2560x720 against 1280x720 at 0.5 gives
  // logs 1 and 0, so 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

Rect Canvas::RootRect(Vec2 screen) const {
  const float s = ScaleFor(screen);
  return {0, 0, screen.x / s, screen.y / s};
}

float Canvas::scale() const { return ScaleFor(gameObject().world().Sys<UISystem>().screenSize()); }

bool Canvas::isRootCanvas() const {
  for (const SceneObject* o = gameObject().transform().parent(); o; o = o->transform().parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() { gameObject().world().Sys<UISystem>().Register(*this); }

void Canvas::OnDisable() {
  if (UISystem* ui = gameObject().world().FindSys<UISystem>()) ui->Unregister(*this);
}

}  // namespace eng
