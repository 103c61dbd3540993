#pragma once
// A quad: plain colour, or a sprite the renderer generates by name, optionally
// filled partly (bars, cool-down dials).
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_enum_codecs.h"
#include "platform/ui/ui_enums.h"

namespace eng {

class Image : public Graphic {
  SORTIE_COMPONENT(Image, eng::Graphic)
 public:
  std::string sprite;
  std::string overrideSprite;  // shown instead of `sprite` when set
  ImageType type = ImageType::Simple;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Origin0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  void SetFillAmount(float f);  // clamped to 0..1
  void SetSprite(std::string s) { sprite = std::move(s); }
  void SetOverrideSprite(std::string s) { overrideSprite = std::move(s); }
};

}  // namespace eng
