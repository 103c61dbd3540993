#pragma once
// What the renderer draws for the UI: every visible graphic of every enabled
// canvas, back to front (canvases by sortingOrder, then hierarchy order; inside
// a canvas, hierarchy order, later on top), then the immediate-mode overlay.
//
// Coordinates are screen pixels, origin bottom-left, y up. Every item is a quad:
// `corners` is exactly what to fill; `rect`, `pivot` and `rotation` describe the
// same quad for text layout (lay the text out in `rect`, then rotate it by
// `rotation` degrees counter-clockwise about `pivot`). Colours already carry the
// canvas-group alpha and the button tint. When `clipped` is set, cut everything
// outside `clip` (a scissor rectangle).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_enums.h"

namespace eng {

class World;

enum class UIDrawKind : std::uint8_t { Image, Text };

struct UIImageDraw {
  std::string sprite;  // the renderer's generated sprite by name; empty: a plain quad in `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Origin0;
  float fillAmount = 1;       // 0..1, for ImageType::Filled
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;
  bool operator==(const UIImageDraw&) const = default;
};

struct UITextDraw {
  std::string text;  // UTF-8; '\n' breaks lines
  std::string font;  // empty: the default font
  float fontSize = 14;  // pixels on screen (canvas scale applied)
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle style = FontStyle::Normal;
  bool wrap = true;        // wrap at the rect's width; otherwise overflow sideways
  bool bestFit = false;    // shrink (never below bestFitMin) or grow (up to bestFitMax) to fit the rect
  float bestFitMin = 10;   // pixels
  float bestFitMax = 40;   // pixels
  float lineSpacing = 1;   // multiple of the font's line height
  bool operator==(const UITextDraw&) const = default;
};

struct UIDrawItem {
  UIDrawKind kind = UIDrawKind::Image;
  Rect rect;             // laid-out rect, scaled, before rotation
  Vec2 pivot{0, 0};      // rotation centre
  float rotation = 0;    // degrees, counter-clockwise
  Vec2 corners[4];       // bottom-left, top-left, top-right, bottom-right
  Color color;
  bool clipped = false;
  Rect clip;
  UIImageDraw image;     // kind == Image
  UITextDraw text;       // kind == Text
  std::uint64_t objectId = 0;  // InstanceId of the widget's scene object; 0 for overlay items
  // Equal items draw the same pixels (the renderer skips a frame that would
  // draw the same list again).
  bool operator==(const UIDrawItem&) const = default;
};

struct UIDrawList {
  Vec2 screenSize{0, 0};
  std::vector<UIDrawItem> items;
  std::size_t overlayStart = 0;  // items[overlayStart..] come from the overlay

  void Clear() {
    items.clear();
    overlayStart = 0;
  }
};

// Fills `out` (cleared first) for the world's current screen size. Cheap enough
// to call once per rendered frame; reuses `out`'s storage.
void BuildUIDrawList(World& world, UIDrawList& out);
UIDrawList BuildUIDrawList(World& world);

}  // namespace eng
