#pragma once
// Scene-file forms of the UI enumerations: the value's name ("MiddleCenter")
// or its number.
#include <iterator>

#include "platform/engine/reflection.h"
#include "platform/ui/ui_enums.h"

namespace eng::reflect {

// Sets `out` to the index of the name `j` holds (or to the number it holds).
void LoadNamedEnum(int& out, const DataValue& j, LoadContext& ctx, const char* const* names, int count);

}  // namespace eng::reflect

// At namespace scope, outside any namespace: SORTIE_NAMED_ENUM(eng::TextAnchor, "UpperLeft", ...).
#define SORTIE_NAMED_ENUM(E, ...)                                                     \
  template <>                                                                         \
  struct eng::reflect::Codec<E> {                                                     \
    static void Load(E& v, const ::eng::DataValue& j, ::eng::LoadContext& ctx) {           \
      static const char* const names[] = {__VA_ARGS__};                               \
      int i = static_cast<int>(v);                                                    \
      ::eng::reflect::LoadNamedEnum(i, j, ctx, names, static_cast<int>(std::size(names))); \
      v = static_cast<E>(i);                                                          \
    }                                                                                 \
    static void Remap(E&, const ::eng::Remapper&) {}                                  \
  };

SORTIE_NAMED_ENUM(eng::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
SORTIE_NAMED_ENUM(eng::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
SORTIE_NAMED_ENUM(eng::ImageType, "Simple", "Filled")
SORTIE_NAMED_ENUM(eng::FillMethod, "Horizontal", "Vertical", "Radial360")
SORTIE_NAMED_ENUM(eng::FillOrigin, "Origin0", "Origin1", "Origin2", "Origin3")
