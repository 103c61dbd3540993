#pragma once
// The device's tilt as its accelerometer reads it, in units of gravity on the
// device's axes (x right, y up the screen, z out of the screen): (0, 0, -1)
// lying flat, face up. The desktop has no sensor; input layers and tests set
// the value, and the input layer shows it as the axes "TiltX" and "TiltY".
#include "platform/engine/math.h"

namespace eng {

class DeviceTilt {
 public:
  DeviceTilt() = delete;

  static Vec3 acceleration();
  static void SetAcceleration(const Vec3& a);
  static void Reset();  // back to lying flat
};

}  // namespace eng
