#pragma once
// A value between minValue and maxValue picked by pressing or dragging along
// the slider. The fill rect (anchored to grow with the value) and the handle
// (anchored at the value) are placed to match; a press on the handle keeps
// the grab offset, so it does not jump.
#include "platform/ui/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  SORTIE_COMPONENT(Slider, eng::Selectable)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event onValueChanged;  // the new value (float)

  // Clamped to the range (and rounded with wholeNumbers); notifies when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // Value after clamping and rounding, unchanged otherwise.
  float ClampValue(float v) const;

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void SyncVisuals() override;
  void Awake() override;

 private:
  void Set(float v, bool notify);
  void UpdateFromPointer(Vec2 screen);
  // The rect a pointer moves the value across: the handle's or the fill's parent, else the slider's own.
  RectTransform* TrackRect() const;
  bool Horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
  bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
  Vec2 grabOffset_{0, 0};  // track space
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
