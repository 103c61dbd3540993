/*
 * Collects draw items for one frame of immediate-mode controls and answers button clicks from
 * recorded pointer presses. BeginFrame must run before the frame's releases arrive, and those
 * before the Button calls that look for them, because it empties the release list. Held presses
 * survive across frames until the pointer goes up or is cancelled.
 */
#include "platform/ui/overlay.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/ui/ui_system.h"

namespace eng {

UIDrawItem& OverlayLayer::Add(UIDrawKind kind, const Rect& r) {
  // The reference returned is valid only until the next Add, since growing the vector may move the
  // items.
  UIDrawItem& it = items_.emplace_back();
  it.kind = kind;
  it.rect = r;
  it.pivot = r.center();
  it.corners[0] = r.min();
  it.corners[1] = {r.x, r.yMax()};
  it.corners[2] = r.max();
  it.corners[3] = {r.xMax(), r.y};
  return it;
}

void OverlayLayer::Label(const Rect& r, std::string_view text, const OverlayStyle& style) {
  UIDrawItem& it = Add(UIDrawKind::Text, r);
  it.color = style.textColor;
  it.text.text = text;
  it.text.fontSize = style.fontSize;
  it.text.alignment = style.alignment;
}

void OverlayLayer::Box(const Rect& r, const Color& color, std::string_view sprite) {
  UIDrawItem& it = Add(UIDrawKind::Image, r);
  it.color = color;
  it.image.sprite = sprite;
  blockers_.push_back(r);
}

bool OverlayLayer::Button(const Rect& r, std::string_view text, const OverlayStyle& style) {
  bool held = false;
  for (const Press& p : held_)
    if (r.Contains(p.down)) held = true;
  Box(r, held ? style.pressedBackground : style.background, style.sprite);
  Label(r, text, style);
  for (const Release& rel : released_)
    if (r.Contains(rel.down) && r.Contains(rel.up)) return true;
  return false;
}

bool OverlayLayer::Blocks(Vec2 p) const {
  for (const Rect& r : lastBlockers_)
    if (r.Contains(p)) return true;
  return false;
}

void OverlayLayer::BeginFrame() {
  items_.clear();
  // Last frame's boxes stay available to Blocks while this frame's list is rebuilt from empty.
  lastBlockers_.swap(blockers_);
  blockers_.clear();
  released_.clear();
}

void OverlayLayer::PointerDown(int id, Vec2 p) {
  // Drops an earlier press with the same id, so each pointer has at most one entry.
  PointerCancel(id);
  held_.push_back({id, p});
}

void OverlayLayer::PointerUp(int id, Vec2 p) {
  // The release copies the press position before PointerCancel erases it. An id with no held press
  // records nothing.
  for (const Press& h : held_)
    if (h.id == id) released_.push_back({h.down, p});
  PointerCancel(id);
}

void OverlayLayer::PointerCancel(int id) {
  std::erase_if(held_, [id](const Press& h) { return h.id == id; });
}

void Overlay::Label(const Rect& r, std::string_view text, const OverlayStyle& style) {
  World::Current().Sys<UISystem>().overlay().Label(r, text, style);
}
bool Overlay::Button(const Rect& r, std::string_view text, const OverlayStyle& style) {
  return World::Current().Sys<UISystem>().overlay().Button(r, text, style);
}
void Overlay::Box(const Rect& r, const Color& color, std::string_view sprite) {
  World::Current().Sys<UISystem>().overlay().Box(r, color, sprite);
}

}  // namespace eng
