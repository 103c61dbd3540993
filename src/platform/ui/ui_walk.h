#pragma once
// Visits every UI object of every enabled root canvas in drawing order
// (canvases by sortingOrder, then hierarchy order; parents before children,
// siblings in order), skipping inactive objects, with its placement on screen
// and the effect of the canvas groups and masks above it.
#include <functional>
#include <vector>

#include "platform/ui/rect.h"

namespace eng {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;
class World;

struct UINode {
  SceneObject* object = nullptr;
  const RectTransform* rectTransform = nullptr;  // may be null
  Rect localRect;      // own space, canvas units
  Affine2 toScreen;    // own space -> screen pixels
  float alpha = 1;     // product of the canvas groups' alphas
  bool interactable = true;    // no canvas group at or above forbids interaction
  bool blocksRaycasts = true;  // no canvas group at or above lets pointers through
  bool clipped = false;
  Rect clip;           // screen pixels, when clipped
  const Canvas* canvas = nullptr;
  // The object's enabled graphics, in component order (at most kMaxGraphics).
  static constexpr int kMaxGraphics = 4;
  const Graphic* graphics[kMaxGraphics] = {};
  int graphicCount = 0;

  // The node's rect as a point test in screen pixels (clip included).
  bool Contains(Vec2 screen) const;
};

// `visit` returns false to skip the node's children.
void WalkUI(World& world, const std::function<bool(const UINode&)>& visit);

// The root canvases in drawing order.
std::vector<Canvas*> SortedRootCanvases(World& world);

}  // namespace eng
