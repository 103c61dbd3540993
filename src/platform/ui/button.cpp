/*
 * Passes a click on to onClick only while IsInteractable() holds.
 */
#include "platform/ui/button.h"

namespace eng {

SORTIE_REGISTER(Button, SORTIE_FIELD(onClick), SORTIE_OP(Click))

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng
