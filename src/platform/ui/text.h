#pragma once
// A text label. The renderer lays it out in the object's rect: font size in
// canvas units, alignment in the rect, wrapping at its width, and optionally
// the largest size between bestFitMinSize and bestFitMaxSize that fits.
// Labels do not catch pointers unless raycastTarget is set.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_enum_codecs.h"
#include "platform/ui/ui_enums.h"

namespace eng {

class Text : public Graphic {
  SORTIE_COMPONENT(Text, eng::Graphic)
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font;  // empty: the default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  float lineSpacing = 1;

  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace eng
