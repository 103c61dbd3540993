#pragma once
// The root of a UI tree. Its rect covers the screen; with ScaleWithScreenSize
// one canvas unit is scaled so that the reference resolution fits the screen,
// blending between matching the width (0) and the height (1) by
// matchWidthOrHeight (on a logarithmic scale).
#include "platform/engine/component.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  SORTIE_COMPONENT(Canvas, eng::Component)
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // ConstantPixelSize: pixels per canvas unit
  int sortingOrder = 0;   // higher draws later (on top)

  // Pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  // The canvas's rect in canvas units (origin bottom-left).
  Rect RootRect(Vec2 screen) const;
  float scale() const;  // for the current screen size
  bool isRootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
