/*
 * Scrolls by changing the content's anchoredPosition, with all measuring done in the view's own
 * space. Dragging, gliding and setting a normalized position each work out a move there, and
 * MoveContent converts it to the space of the content's parent. ClampOffset supplies the
 * correction that keeps the content covering the view. LateUpdate measures the drag speed and
 * later spends it as a glide; it raises no event itself, since SyncVisuals is what compares
 * positions and notifies.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/engine/world.h"

namespace eng {

SORTIE_REGISTER(ScrollRect, SORTIE_FIELD(content), SORTIE_FIELD(viewport), SORTIE_FIELD(horizontal),
                SORTIE_FIELD(vertical), SORTIE_FIELD(clamped), SORTIE_FIELD(inertia), SORTIE_FIELD(decelerationRate),
                SORTIE_FIELD(onValueChanged), SORTIE_OP(SetHorizontalNormalizedPosition),
                SORTIE_OP(SetVerticalNormalizedPosition), SORTIE_OP(StopMovement))

namespace {
// Tolerance that keeps rounding in the maps from counting as movement or as an overrun.
constexpr float kEps = 1e-4f;

Affine2 ToScreen(const SceneObject& o) {
  Rect r;
  Affine2 m;
  ResolveUI(o, r, m);
  return m;
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds& c, Bounds& v) const {
  RectTransform* view = View();
  RectTransform* cont = content.get();
  if (!view || !cont) return false;
  const Rect vr = view->rect();
  v = {vr.min(), vr.max()};
  // Content space to screen, then screen to view space, so differing scales or parents are
  // accounted for.
  const Affine2 toView = view->localToScreen().Inverse() * cont->localToScreen();
  const Rect cr = eng::Bounds(toView, cont->rect());
  c = {cr.min(), cr.max()};
  for (int a = 0; a < 2; ++a) {
    const float vsize = v.max[a] - v.min[a], csize = c.max[a] - c.min[a];
    const float excess = vsize - csize;
    if (excess > 0) {
      // Growing the content about its pivot decides where short content rests. With a view of size
      // 100, content from 0 to 60 and pivot 1, the centre becomes 30 - 40 * 0.5 = 10 and the
      // bounds -40 to 60: the upper edge stays put.
      const float center = (c.min[a] + c.max[a]) * 0.5f - excess * (cont->pivot[a] - 0.5f);
      c.min[a] = center - vsize * 0.5f;
      c.max[a] = center + vsize * 0.5f;
    }
  }
  return true;
}

Vec2 ScrollRect::ClampOffset(Vec2 delta) const {
  Bounds c, v;
  if (!ComputeBounds(c, v)) return {0, 0};
  Vec2 off{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float lo = c.min[a] + delta[a], hi = c.max[a] + delta[a];
    // The result is a correction to add to delta, not the whole move. With a view of 0 to 100,
    // content of -50 to 150 and a delta of 70, the low edge would reach 20, so the correction is
    // -20.
    if (lo > v.min[a] + kEps) off[a] = v.min[a] - lo;
    else if (hi < v.max[a] - kEps) off[a] = v.max[a] - hi;
  }
  return off;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* cont = content.get();
  RectTransform* view = View();
  if (!cont || !view || (delta.x == 0 && delta.y == 0)) return;
  // Only directions are converted, so offsets play no part. The parent's space is the target
  // because anchoredPosition is measured in it.
  const Vec2 screenDelta = view->localToScreen().ApplyVector(delta);
  const SceneObject* parent = cont->gameObject().transform().parent();
  const Affine2 parentToScreen = parent ? ToScreen(*parent) : Affine2{};
  cont->anchoredPosition += parentToScreen.Inverse().ApplyVector(screenDelta);
}

Vec2 ScrollRect::ContentPositionInView() const {
  RectTransform* cont = content.get();
  RectTransform* view = View();
  if (!cont || !view) return {0, 0};
  return (view->localToScreen().Inverse() * cont->localToScreen()).Apply({0, 0});
}

Vec2 ScrollRect::PointerInView(Vec2 screen) const {
  RectTransform* view = View();
  return view ? view->ScreenToLocal(screen) : screen;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds c, v;
  if (!ComputeBounds(c, v)) return {0, 0};
  Vec2 n{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float hidden = (c.max[a] - c.min[a]) - (v.max[a] - v.min[a]);
    // Nothing to scroll on this axis: the value can only be 0 or 1, which also avoids dividing by
    // zero.
    if (hidden <= kEps) n[a] = v.min[a] > c.min[a] + kEps ? 1.0f : 0.0f;
    else n[a] = (v.min[a] - c.min[a]) / hidden;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Bounds c, v;
  if (!ComputeBounds(c, v)) return;
  Vec2 delta{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float hidden = (c.max[a] - c.min[a]) - (v.max[a] - v.min[a]);
    const float t = clamped ? Clamp01(p[a]) : p[a];
    // Inverse of normalizedPosition. With a view of 0 to 100, content of -50 to 150 and t = 0.25,
    // the low edge must sit at -25, so delta is 25.
    delta[a] = (v.min[a] - t * hidden) - c.min[a];
  }
  MoveContent(delta);
  SyncVisuals();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  dragging_ = true;
  velocity_ = {0, 0};
  // From where the finger went down, so the content keeps under it across the drag threshold.
  dragStartPointer_ = PointerInView(e.pressPosition);
  dragStartContent_ = ContentPositionInView();
  // Gives LateUpdate a fresh starting point, so movement before the drag does not count as drag
  // speed.
  prevContent_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  const Vec2 moved = PointerInView(e.position) - dragStartPointer_;
  // The target is computed from the start of the drag, not summed step by step. Overshooting a
  // clamped end by 30 therefore leaves no drift: the content moves again only once the finger has
  // come back those 30.
  Vec2 delta = dragStartContent_ + moved - ContentPositionInView();
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (clamped) delta += ClampOffset(delta);
  MoveContent(delta);
  SyncVisuals();
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
  const float dt = gameObject().world().time().unscaledDeltaTime;
  // A zero step would divide by zero in the speed below.
  if (dt <= 0 || !content) return;
  const Vec2 pos = ContentPositionInView();
  if (dragging_) {
    // Moves the speed part of the way to the latest measurement, which smooths jitter: 20% at dt =
    // 0.02, all of it from dt = 0.1 on.
    if (inertia) velocity_ += ((pos - prevContent_) / dt - velocity_) * std::min(1.0f, dt * 10);
  } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
    // The power makes the decay independent of frame rate. At a rate of 0.135, half a second keeps
    // about 0.37, and two such steps keep 0.135.
    const float keep = std::pow(decelerationRate, dt);
    velocity_ *= keep;
    for (int a = 0; a < 2; ++a)
      if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    Vec2 delta = velocity_ * dt;
    if (clamped) {
      const Vec2 off = ClampOffset(delta);
      for (int a = 0; a < 2; ++a)
        if (off[a] != 0) {
          delta[a] += off[a];
          velocity_[a] = 0;
        }
    }
    MoveContent(delta);
  } else {
    velocity_ = {0, 0};
  }
  prevContent_ = ContentPositionInView();
}

void ScrollRect::SyncVisuals() {
  if (!content) return;
  // Pulls the content back if its bounds left the view for another reason, such as a changed size.
  // During a drag, OnDrag does the clamping.
  if (clamped && !dragging_) MoveContent(ClampOffset({0, 0}));
  const Vec2 n = normalizedPosition();
  if (!notified_ || glm::length(n - lastNotified_) > kEps) {
    // The first call only records the position. The new value is stored before the event runs, so
    // a listener that scrolls again is compared with it, not with the old one.
    const bool first = !notified_;
    notified_ = true;
    lastNotified_ = n;
    if (!first) onValueChanged.Invoke(Arg::Record(n));
  }
}

}  // namespace eng
