#pragma once
// Facade over the current world's input system, for game code:
//   if (eng::Input::GetButtonDown("Fire1")) Fire();
//   float x = eng::Input::GetAxis("Horizontal");
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/touch.h"

namespace eng {

struct Input {
  static bool GetButton(std::string_view name);      // held
  static bool GetButtonDown(std::string_view name);  // pressed this frame
  static bool GetButtonUp(std::string_view name);    // released this frame
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static Vec2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
};

}  // namespace eng
