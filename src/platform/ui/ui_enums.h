#pragma once
// Enumerations shared by the widgets and the renderer's UI draw list.
#include <cstdint>

namespace eng {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0 left, 1 centre, 2 right.
inline int HorizontalPart(TextAnchor a) { return static_cast<int>(a) % 3; }
// 0 top, 1 middle, 2 bottom.
inline int VerticalPart(TextAnchor a) { return static_cast<int>(a) / 3; }

enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldAndItalic };

enum class ImageType : std::uint8_t { Simple, Filled };

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin : std::uint8_t { Origin0, Origin1, Origin2, Origin3 };

}  // namespace eng
