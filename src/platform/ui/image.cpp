#include "platform/ui/image.h"

namespace eng {

// "type" in a scene file names the component class, so scene files set the
// image type as "imageType".
SORTIE_REGISTER(Image, SORTIE_FIELD(sprite), SORTIE_FIELD(overrideSprite), SORTIE_FIELD(type),
                ::eng::reflect::Field("imageType", &Self::type), SORTIE_FIELD(fillAmount),
                SORTIE_FIELD(fillMethod), SORTIE_FIELD(fillOrigin), SORTIE_FIELD(fillClockwise),
                SORTIE_FIELD(preserveAspect), SORTIE_OP(SetFillAmount), SORTIE_OP(SetSprite),
                SORTIE_OP(SetOverrideSprite))

void Image::SetFillAmount(float f) { fillAmount = Clamp01(f); }

}  // namespace eng
