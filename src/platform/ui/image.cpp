#include "platform/ui/image.h"

namespace eng {

SORTIE_REGISTER(Image, SORTIE_FIELD(sprite), SORTIE_FIELD(overrideSprite), SORTIE_FIELD(type), SORTIE_FIELD(fillAmount),
                SORTIE_FIELD(fillMethod), SORTIE_FIELD(fillOrigin), SORTIE_FIELD(fillClockwise),
                SORTIE_FIELD(preserveAspect), SORTIE_OP(SetFillAmount), SORTIE_OP(SetSprite),
                SORTIE_OP(SetOverrideSprite))

void Image::SetFillAmount(float f) { fillAmount = Clamp01(f); }

}  // namespace eng
