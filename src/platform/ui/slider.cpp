/*
 * Turns pointer positions into a value and the value into anchors of the fill and the handle. A
 * press or drag is mapped into the track rect, becomes a fraction from 0 to 1, and goes through
 * SetNormalizedValue and SetValue to Set, where clamping, visuals and the event come together. The
 * grab offset taken on press is shared with the drags that follow.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

SORTIE_REGISTER(Slider, SORTIE_FIELD(minValue), SORTIE_FIELD(maxValue), SORTIE_FIELD(value), SORTIE_FIELD(wholeNumbers),
                SORTIE_FIELD(direction), SORTIE_FIELD(fillRect), SORTIE_FIELD(handleRect), SORTIE_FIELD(onValueChanged),
                SORTIE_OP(SetValue), SORTIE_OP(SetNormalizedValue))

float Slider::ClampValue(float v) const {
  // Sorting the ends lets minValue be above maxValue; std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Awake() { value = ClampValue(value); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  const bool changed = v != value;
  value = v;
  // Runs even when the value is the same, as the range or direction may have changed, and before
  // the event, so listeners find the visuals already placed.
  SyncVisuals();
  if (changed && notify) onValueChanged.Invoke(Arg(value));
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (minValue == maxValue) return 0;
  // Works for a descending range too: from 10 to 0 with value 4, (4 - 10) / (0 - 10) gives 0.6.
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

RectTransform* Slider::TrackRect() const {
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (r)
      if (SceneObject* p = r->gameObject().transform().parent())
        if (auto* pr = p->GetComponent<RectTransform>()) return pr;
  return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  grabOffset_ = {0, 0};
  RectTransform* track = TrackRect();
  if (!track) return;
  // Pressing the handle itself keeps the grab point under the pointer.
  if (RectTransform* h = handleRect.get(); h && h->gameObject().activeInHierarchy() && h->ContainsScreenPoint(e.position)) {
    // The offset is the pointer minus the handle's centre, both in track space. Grabbing at 53
    // with the centre at 50 stores 3, and each drag subtracts it again.
    const Affine2 toTrack = track->localToScreen().Inverse() * h->localToScreen();
    grabOffset_ = track->ScreenToLocal(e.position) - toTrack.Apply(h->rect().center());
    return;
  }
  UpdateFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { UpdateFromPointer(e.position); }

void Slider::UpdateFromPointer(Vec2 screen) {
  RectTransform* track = TrackRect();
  if (!track) return;
  const Rect r = track->rect();
  const Vec2 p = track->ScreenToLocal(screen) - grabOffset_;
  float t = Horizontal() ? (r.width > 0 ? (p.x - r.x) / r.width : 0) : (r.height > 0 ? (p.y - r.y) / r.height : 0);
  t = Clamp01(t);
  // On a RightToLeft slider a pointer a quarter of the way from the left gives 0.75.
  if (Reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::SyncVisuals() {
  const float t = normalizedValue();
  const int axis = Horizontal() ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    if (Reversed()) {
      // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
      f->anchorMin[axis] = 1 - t;
      f->anchorMax[axis] = 1;
    } else {
      f->anchorMin[axis] = 0;
      f->anchorMax[axis] = t;
    }
  }
  if (RectTransform* h = handleRect.get()) {
    const float a = Reversed() ? 1 - t : t;
    h->anchorMin[axis] = a;
    h->anchorMax[axis] = a;
  }
}

}  // namespace eng
