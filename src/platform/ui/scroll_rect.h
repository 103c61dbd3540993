#pragma once
// A scroll view: dragging moves `content` inside `viewport` (this object's
// rect when unset), kept from leaving it; after release it glides on and
// slows down when inertia is on. normalizedPosition is 0..1 per axis: x 0 at
// the left end, y 0 at the bottom end (1 the top).
#include "platform/ui/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace eng {

class ScrollRect : public UIBehaviour {
  SORTIE_COMPONENT(ScrollRect, eng::UIBehaviour)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  bool clamped = true;   // false: content may be dragged anywhere
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  Event onValueChanged;  // Arg::Record(Vec2 normalizedPosition)

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void LateUpdate() override;
  void SyncVisuals() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  RectTransform* View() const;
  // Content and view bounds in view space; content grown to the view's size
  // where it is smaller (about its pivot).
  bool ComputeBounds(Bounds& content, Bounds& view) const;
  // The move (view space) that brings the content back inside the view.
  Vec2 ClampOffset(Vec2 delta) const;
  // Moves the content by `delta` in view space.
  void MoveContent(Vec2 delta);
  Vec2 ContentPositionInView() const;
  Vec2 PointerInView(Vec2 screen) const;

  bool dragging_ = false;
  Vec2 dragStartPointer_{0, 0};  // view space
  Vec2 dragStartContent_{0, 0};  // content pivot in view space
  Vec2 prevContent_{0, 0};
  Vec2 velocity_{0, 0};
  Vec2 lastNotified_{0, 0};
  bool notified_ = false;  // lastNotified_ holds a value
};

}  // namespace eng
