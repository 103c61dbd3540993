#pragma once
// Base of the widgets that take pointer input (buttons, sliders, toggles,
// input fields, scroll views, touch controls). The UI system hit-tests the
// graphics under a pointer and gives each event to the nearest UIBehaviour at or
// above the hit object that takes that kind of event: presses (down, up,
// click) and drags separately, so a button inside a scroll view clicks, and
// dragging across it scrolls instead.
//
// Subclasses that override OnEnable/OnDisable call these versions too.
#include "platform/engine/component.h"

namespace eng {

class UISystem;

struct PointerEvent {
  int pointerId = -1;       // -1 the mouse, 0.. touches
  Vec2 position{0, 0};      // screen pixels
  Vec2 delta{0, 0};         // since the previous event of this pointer
  Vec2 pressPosition{0, 0};
};

class UIBehaviour : public Component {
  SORTIE_COMPONENT(UIBehaviour, eng::Component)
 public:
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // False: dragging starts at once on press instead of after the threshold.
  virtual bool UsesDragThreshold() const { return true; }
  // A widget that takes an event but is not interactable swallows it.
  virtual bool IsInteractable() const { return isActiveAndEnabled(); }

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // Keyboard focus moved elsewhere.
  virtual void OnDeselect() {}
  // Brings child rects and graphics in line with the widget's state; runs when
  // the widget is enabled, late in every frame, and from its setters.
  virtual void SyncVisuals() {}

  void OnEnable() override;
  void OnDisable() override;

 protected:
  UISystem& ui() const;
};

}  // namespace eng
