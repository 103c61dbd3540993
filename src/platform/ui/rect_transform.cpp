/*
 * Turns anchors, pivots and transforms into rectangles and maps to screen pixels. ResolveUI walks
 * from an object up to its topmost canvas, then back down, feeding each level's rect to
 * PlaceInParent for the next and multiplying the maps. The RectTransform queries each repeat that
 * walk and store nothing, so a changed field counts at the next call, and a call costs more the
 * deeper the object sits.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace eng {

SORTIE_REGISTER(RectTransform, SORTIE_FIELD(anchorMin), SORTIE_FIELD(anchorMax), SORTIE_FIELD(pivot),
                SORTIE_FIELD(anchoredPosition), SORTIE_FIELD(sizeDelta), SORTIE_OP(Stretch))

UIPlacement PlaceInParent(const Rect& parentRect, const SceneObject& child, const RectTransform* rt) {
  UIPlacement p;
  const Transform& t = child.transform();
  Vec2 pivotPos;
  if (rt) {
    const Vec2 aMin = parentRect.min() + rt->anchorMin * parentRect.size();
    const Vec2 aMax = parentRect.min() + rt->anchorMax * parentRect.size();
    const Vec2 size = (aMax - aMin) + rt->sizeDelta;
    // Along one axis, with a parent from 0 to 200, anchors 0.25 and 0.75, pivot 0.5, sizeDelta 20
    // and anchoredPosition 10: the anchors fall at 50 and 150, the size is 120 and the pivot lands
    // at 110. The local rect starts at -60, so the child covers 50 to 170.
    pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    p.localRect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
  } else {
    pivotPos = parentRect.center() + Vec2(t.localPosition());
    p.localRect = Rect(-parentRect.width * 0.5f, -parentRect.height * 0.5f, parentRect.width, parentRect.height);
  }
  const Vec3 xAxis = t.localRotation() * Vec3(1, 0, 0);
  // The angle comes from where the x axis points in the plane. An unrotated object gets exactly 0
  // and skips the rotation below.
  const float rot = (xAxis.x == 1.0f && xAxis.y == 0.0f) ? 0.0f : std::atan2(xAxis.y, xAxis.x) * kRad2Deg;
  // Points are scaled first, then rotated, then moved to the pivot position. The local rect has
  // its pivot at the origin, so both act about the pivot.
  Affine2 m = Affine2::Translate(pivotPos);
  if (rot != 0) m = m * Affine2::RotateDeg(rot);
  const Vec3& s = t.localScale();
  if (s.x != 1 || s.y != 1) m = m * Affine2::Scale({s.x, s.y});
  p.toParent = m;
  return p;
}

void ResolveUI(const SceneObject& obj, Rect& local, Affine2& toScreen) {
  std::vector<const SceneObject*> chain;
  const SceneObject* rootCanvasObj = nullptr;
  for (const SceneObject* o = &obj; o; o = o->transform().parent()) {
    chain.push_back(o);
    // Overwritten on the way up, so the topmost canvas wins and nested ones are laid out like
    // other objects.
    if (o->GetComponent<Canvas>()) rootCanvasObj = o;
  }
  const Vec2 screen = obj.world().Sys<UISystem>().screenSize();
  Rect parentRect(0, 0, screen.x, screen.y);
  Affine2 m;
  std::size_t i = chain.size();
  if (rootCanvasObj) {
    while (chain[i - 1] != rootCanvasObj) --i;
    const Canvas* c = rootCanvasObj->GetComponent<Canvas>();
    parentRect = c->RootRect(screen);
    m = Affine2::Scale(Vec2(c->ScaleFor(screen)));
    --i;  // the canvas object itself is the root rect
  }
  // Runs from the outermost object down to obj, as each placement needs its parent's finished
  // rect. If obj is the root canvas itself, the loop does not run and the root rect is the result.
  while (i > 0) {
    const SceneObject* o = chain[--i];
    const UIPlacement p = PlaceInParent(parentRect, *o, o->GetComponent<RectTransform>());
    m = m * p.toParent;
    parentRect = p.localRect;
  }
  local = parentRect;
  toScreen = m;
}

Rect RectTransform::rect() const {
  Rect r;
  Affine2 m;
  ResolveUI(gameObject(), r, m);
  return r;
}

Affine2 RectTransform::localToScreen() const {
  Rect r;
  Affine2 m;
  ResolveUI(gameObject(), r, m);
  return m;
}

Rect RectTransform::screenRect() const {
  Rect r;
  Affine2 m;
  ResolveUI(gameObject(), r, m);
  return Bounds(m, r);
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &gameObject(); o; o = o->transform().parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  sizeDelta -= offset;
  // Keeps the opposite corner still. With pivot 0.5, raising offsetMin from -50 to -40 cuts
  // sizeDelta from 100 to 90 and moves anchoredPosition from 0 to 5, so offsetMax stays 50.
  anchoredPosition += offset * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace eng
