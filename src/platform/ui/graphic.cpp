/*
 * Multiplies a widget's own colour by the current tint of the Selectable registered as its source,
 * channel by channel.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/selectable.h"

namespace eng {

SORTIE_REGISTER_ABSTRACT(Graphic, SORTIE_FIELD(color), SORTIE_FIELD(raycastTarget), SORTIE_OP(SetColor),
                         SORTIE_OP(SetAlpha))

void Graphic::SetTintSource(Selectable* s) { tintSource_.Reset(s); }

Selectable* Graphic::tintSource() const { return static_cast<Selectable*>(tintSource_.get()); }

Color Graphic::DrawColor() const {
  const Selectable* s = tintSource();
  // With no source, or one that is disabled or inactive, the plain colour is drawn.
  if (!s || !s->isActiveAndEnabled()) return color;
  const Color t = s->CurrentTint();
  return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

}  // namespace eng
