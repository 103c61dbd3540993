/*
 * Works out whether a widget can be used and which tint its graphic shows. While enabled the
 * widget is that graphic's tint source, and CurrentTint answers from the interactable state first,
 * then from the press count the pointer handlers keep.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"

namespace eng {

SORTIE_REGISTER(Selectable, SORTIE_FIELD(interactable), SORTIE_FIELD(targetGraphic), SORTIE_FIELD(normalColor),
                SORTIE_FIELD(pressedColor), SORTIE_FIELD(disabledColor), SORTIE_OP(SetInteractable))

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  if (isPressed()) return pressedColor;
  return normalColor;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  if (Graphic* g = TargetGraphic()) g->SetTintSource(this);
}

void Selectable::OnDisable() {
  pressed_ = 0;
  // Lets go only if this widget is still the source, so another one's claim stays.
  if (Graphic* g = TargetGraphic(); g && g->tintSource() == this) g->SetTintSource(nullptr);
  UIBehaviour::OnDisable();
}

}  // namespace eng
