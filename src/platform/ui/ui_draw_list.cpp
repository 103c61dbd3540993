/*
 * Flattens the UI of a world into a list of quads for the renderer. The walk hands over nodes in
 * drawing order; each visible image or text on a node becomes one item with its placement, colour
 * and settings copied in, and the overlay's items go on the end.
 */
#include "platform/ui/ui_draw_list.h"

#include "platform/engine/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"

namespace eng {
namespace {

// Fills in the geometry shared by images and texts. The corners carry the full transform, while
// rect carries only scale and position, leaving the rotation to be applied about the pivot.
void Place(UIDrawItem& it, const UINode& n) {
  const Rect& r = n.localRect;
  it.corners[0] = n.toScreen.Apply(r.min());
  it.corners[1] = n.toScreen.Apply({r.x, r.yMax()});
  it.corners[2] = n.toScreen.Apply(r.max());
  it.corners[3] = n.toScreen.Apply({r.xMax(), r.y});
  // The pivot is the origin of the node's local space.
  it.pivot = n.toScreen.Apply({0, 0});
  it.rotation = n.toScreen.RotationDeg();
  const Vec2 s = n.toScreen.ScaleFactors();
  // With the pivot at x 100, r.x at -20, a width of 40 and a scale of 2, the rect starts at 60 and
  // is 80 wide.
  it.rect = Rect(it.pivot.x + r.x * s.x, it.pivot.y + r.y * s.y, r.width * s.x, r.height * s.y);
  it.clipped = n.clipped;
  it.clip = n.clip;
  it.objectId = n.object->InstanceId();
}

}  // namespace

void BuildUIDrawList(World& world, UIDrawList& out) {
  out.Clear();
  UISystem& ui = world.Sys<UISystem>();
  out.screenSize = ui.screenSize();
  WalkUI(world, [&](const UINode& n) {
    // Fully transparent subtrees still walk: a group below may ignore its parents.
    static const ClassInfo& kImage = Image::StaticClass();
    for (int i = 0; i < n.graphicCount; ++i) {
      const Graphic* g = n.graphics[i];
      Color c = g->DrawColor();
      // Group alpha multiplies the graphic's own: 0.5 in a group at 0.5 draws at 0.25.
      c.a *= n.alpha;
      if (c.a <= 0) continue;
      if (g->GetClass().IsA(kImage)) {
        const auto* img = static_cast<const Image*>(g);
        UIDrawItem& it = out.items.emplace_back();
        it.kind = UIDrawKind::Image;
        Place(it, n);
        it.color = c;
        it.image.sprite = img->activeSprite();
        it.image.type = img->type;
        it.image.fillMethod = img->fillMethod;
        it.image.fillOrigin = img->fillOrigin;
        it.image.fillAmount = Clamp01(img->fillAmount);
        it.image.fillClockwise = img->fillClockwise;
        it.image.preserveAspect = img->preserveAspect;
      } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
        if (txt->text.empty()) continue;
        UIDrawItem& it = out.items.emplace_back();
        it.kind = UIDrawKind::Text;
        Place(it, n);
        it.color = c;
        // Font sizes follow the vertical scale, so size 14 at scale 2 becomes 28 pixels. The
        // best-fit limits are scaled alike to stay in the same unit.
        const float scale = n.toScreen.ScaleFactors().y;
        it.text.text = txt->text;
        it.text.font = txt->font;
        it.text.fontSize = static_cast<float>(txt->fontSize) * scale;
        it.text.alignment = txt->alignment;
        it.text.style = txt->fontStyle;
        it.text.wrap = txt->wrap;
        it.text.bestFit = txt->bestFit;
        it.text.bestFitMin = static_cast<float>(txt->bestFitMinSize) * scale;
        it.text.bestFitMax = static_cast<float>(txt->bestFitMaxSize) * scale;
        it.text.lineSpacing = txt->lineSpacing;
      }
    }
    return true;
  });
  // Taken before the append: after 12 widget items the overlay starts at index 12.
  out.overlayStart = out.items.size();
  const auto& overlay = ui.overlay().items();
  out.items.insert(out.items.end(), overlay.begin(), overlay.end());
}

UIDrawList BuildUIDrawList(World& world) {
  UIDrawList out;
  BuildUIDrawList(world, out);
  return out;
}

}  // namespace eng
