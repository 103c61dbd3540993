#pragma once
// One finger on the screen as the game sees it in a frame.
#include <cstdint>

#include "platform/engine/math.h"

namespace eng {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
