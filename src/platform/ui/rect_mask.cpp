#include "platform/ui/rect_mask.h"

namespace eng {

SORTIE_REGISTER(RectMask)

}  // namespace eng
