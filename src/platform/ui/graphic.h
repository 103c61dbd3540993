#pragma once
// Base of the drawn widgets (Image, Text): a colour and whether pointers can
// hit it. Pointers hit the topmost raycast target under them, then the event
// goes to the nearest widget at or above that object that takes it.
#include "platform/engine/component.h"

namespace eng {

class Selectable;

class Graphic : public Component {
  SORTIE_COMPONENT(Graphic, eng::Component)
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  // `color` times the tint of the widget that targets this graphic (pressed, disabled).
  Color DrawColor() const;

  // Set by a Selectable whose targetGraphic this is.
  void SetTintSource(Selectable* s);
  Selectable* tintSource() const;

 private:
  Ref<Component> tintSource_;
};

}  // namespace eng
