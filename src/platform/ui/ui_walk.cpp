/*
 * Flattens the canvas hierarchies into a sequence of UINode visits. WalkUI sorts the root canvases
 * and seeds a node for each from the screen size; Visit then recurses, giving each child its own
 * copy of the parent's node. Group effects and clips therefore flow down a branch without leaking
 * into its siblings.
 */
#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace eng {

bool UINode::Contains(Vec2 screen) const {
  // The clip is in screen pixels, while the rect is tested in the node's own space, so its
  // rotation and scale count.
  if (clipped && !clip.Contains(screen)) return false;
  return localRect.Contains(toScreen.Inverse().Apply(screen));
}

namespace {

// Scene position, then sibling indices from the root: the hierarchy order.
std::vector<int> HierarchyKey(World& world, const SceneObject& o) {
  std::vector<int> key;
  // Collected from the object upward, then reversed: child 2 of root 1 in scene 0 pushes 2, 1, 0
  // and ends as {0, 1, 2}. A parent's key is a prefix of its child's and so sorts first.
  for (const SceneObject* p = &o; p; p = p->transform().parent()) {
    if (p->transform().parent()) {
      key.push_back(p->transform().GetSiblingIndex());
    } else {
      const Scene* s = p->scene();
      int rootIndex = 0, sceneIndex = 0;
      const auto& scenes = world.loadedScenes();
      for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == s) sceneIndex = static_cast<int>(i);
      if (s) rootIndex = static_cast<int>(std::find(s->roots.begin(), s->roots.end(), p) - s->roots.begin());
      key.push_back(rootIndex);
      key.push_back(sceneIndex);
    }
  }
  std::reverse(key.begin(), key.end());
  return key;
}

// One pass over the object's components (no allocation): its rect transform,
// graphics, canvas groups (applied to `n`) and whether it masks its children.
bool Classify(const SceneObject& o, UINode& n) {
  static const ClassInfo& kRect = RectTransform::StaticClass();
  static const ClassInfo& kGraphic = Graphic::StaticClass();
  static const ClassInfo& kGroup = CanvasGroup::StaticClass();
  static const ClassInfo& kMask = RectMask::StaticClass();
  bool masks = false;
  // A child's node starts as a copy of its parent's, so the parent's graphics and rect transform
  // must be dropped here. Entries of `graphics` past the count may still be the parent's.
  n.graphicCount = 0;
  n.rectTransform = nullptr;
  for (const auto& comp : o.components()) {
    const Component* c = comp.get();
    const ClassInfo& k = c->GetClass();
    if (&k == &kRect) {
      if (!n.rectTransform) n.rectTransform = static_cast<const RectTransform*>(c);
    } else if (&k == &kGroup) {
      const auto* g = static_cast<const CanvasGroup*>(c);
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) {
        // Replaces what came from above instead of combining with it: under a parent at 0.5, a
        // group with alpha 0.5 gives 0.5 here but 0.25 in the other branch.
        n.alpha = g->alpha;
        n.interactable = g->interactable;
        n.blocksRaycasts = g->blocksRaycasts;
      } else {
        n.alpha *= g->alpha;
        n.interactable = n.interactable && g->interactable;
        n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
      }
    } else if (&k == &kMask) {
      masks = masks || c->enabled();
    } else if (k.IsA(kGraphic)) {
      if (c->enabled() && n.graphicCount < UINode::kMaxGraphics)
        n.graphics[n.graphicCount++] = static_cast<const Graphic*>(c);
    }
  }
  return masks;
}

// `n` is classified and placed; `masks`: it clips its children.
void Visit(UINode& n, bool masks, const std::function<bool(const UINode&)>& visit) {
  if (!visit(n)) return;
  UINode base = n;
  if (masks) {
    const Rect mine = Bounds(n.toScreen, n.localRect);
    // Nested masks can only narrow the clip: 0 to 100 met by 50 to 150 leaves 50 to 100. It goes
    // into `base`, so the masking object itself is not clipped by its own mask.
    base.clip = n.clipped ? n.clip.Intersect(mine) : mine;
    base.clipped = true;
  }
  for (SceneObject* c : n.object->transform().children()) {
    if (!c->activeInHierarchy()) continue;
    UINode child = base;
    child.object = c;
    // Must come before the placement, which needs the rect transform found here.
    const bool childMasks = Classify(*c, child);
    const UIPlacement p = PlaceInParent(n.localRect, *c, child.rectTransform);
    child.localRect = p.localRect;
    // The child's placement applies first, then the parent's: at canvas scale 2, a point 5 in a
    // child offset by 10 lands on pixel 30.
    child.toScreen = n.toScreen * p.toParent;
    Visit(child, childMasks, visit);
  }
}

}  // namespace

std::vector<Canvas*> SortedRootCanvases(World& world) {
  UISystem& ui = world.Sys<UISystem>();
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> list;
  for (Canvas* c : ui.canvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) list.push_back({c, HierarchyKey(world, c->gameObject())});
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    // Lower orders come first and are drawn beneath; the hierarchy key only settles ties.
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (const Entry& e : list) out.push_back(e.canvas);
  return out;
}

void WalkUI(World& world, const std::function<bool(const UINode&)>& visit) {
  const Vec2 screen = world.Sys<UISystem>().screenSize();
  // The list holds plain pointers, so `visit` must not destroy a canvas that is still to be
  // walked.
  for (Canvas* c : SortedRootCanvases(world)) {
    UINode n;
    n.object = &c->gameObject();
    n.canvas = c;
    n.localRect = c->RootRect(screen);
    n.toScreen = Affine2::Scale(Vec2(c->ScaleFor(screen)));
    const bool masks = Classify(*n.object, n);
    Visit(n, masks, visit);
  }
}

}  // namespace eng
