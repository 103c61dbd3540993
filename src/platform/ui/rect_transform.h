#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by
// anchors (fractions of the parent's rect), a pivot (a fraction of its own rect)
// and offsets, in canvas units. Rotation and scale come from the object's
// transform (z rotation, x/y scale) and act about the pivot.
//
// With the anchors together (anchorMin == anchorMax) the rect has size
// `sizeDelta` and its pivot sits `anchoredPosition` away from the anchor point;
// with them apart the rect stretches, and `sizeDelta` is how much larger than
// the anchored area it is.
#include "platform/engine/component.h"
#include "platform/ui/rect.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
  SORTIE_COMPONENT(RectTransform, eng::Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rect in its own space (canvas units; the pivot at the origin).
  Rect rect() const;
  // Axis-aligned bounds on screen (pixels, origin bottom-left).
  Rect screenRect() const;
  // Own space -> screen pixels.
  Affine2 localToScreen() const;
  Vec2 ScreenToLocal(Vec2 screen) const { return localToScreen().Inverse().Apply(screen); }
  bool ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }
  // The canvas this rect is laid out in (nullptr when none is above it).
  Canvas* canvas() const;

  // Offsets of the rect's corners from its anchors.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Anchors at the parent's corners with no offsets: fills the parent.
  void Stretch();
};

// How a child sits in its parent's space: its rect (own space) and the map
// from its space into the parent's. Used by layout, drawing and hit-testing.
struct UIPlacement {
  Rect localRect;
  Affine2 toParent;
};
// `rt` may be null: the object then fills its parent, offset by its transform's position.
UIPlacement PlaceInParent(const Rect& parentRect, const SceneObject& child, const RectTransform* rt);

// The own-space rect and the map to screen pixels of any object in a UI tree,
// laid out from the topmost canvas above it (without one, from a screen-sized
// root at one pixel per unit).
void ResolveUI(const SceneObject& obj, Rect& local, Affine2& toScreen);

}  // namespace eng
