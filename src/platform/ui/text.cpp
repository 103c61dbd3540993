/*
 * Registers the label's fields, from its string and font to the best-fit limits, and its SetText
 * operation.
 */
#include "platform/ui/text.h"

namespace eng {

SORTIE_REGISTER(Text, SORTIE_FIELD(text), SORTIE_FIELD(font), SORTIE_FIELD(fontSize), SORTIE_FIELD(fontStyle),
                SORTIE_FIELD(alignment), SORTIE_FIELD(wrap), SORTIE_FIELD(bestFit), SORTIE_FIELD(bestFitMinSize),
                SORTIE_FIELD(bestFitMaxSize), SORTIE_FIELD(lineSpacing),
                SORTIE_OP(SetText))

}  // namespace eng
