#pragma once
// Shared arithmetic of the two look components (playerrotate, camerarotate):
// the angle clamp and the kick recovery of one frame.
#include <algorithm>

namespace look {

// Adds 360 below -360, then subtracts 360 above 360, then clamps to [min, max].
inline float ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

// How much accumulated kick `total` recovers this frame at `resetSpeed` per
// second. A negative total recovers toward zero too when `bothWays`. While
// `resetDelay` runs it counts down and nothing recovers.
inline float Recovery(float total, float resetSpeed, float dt, float& resetDelay, bool bothWays) {
  float r = 0;
  if (total > 0) r = std::clamp(resetSpeed * dt, 0.0f, total);
  else if (bothWays) r = std::clamp(-resetSpeed * dt, total, 0.0f);
  if (resetDelay > 0) {
    resetDelay = std::max(resetDelay - dt, 0.0f);
    r = 0;
  }
  return r;
}

// The slerp factor toward the target rotation: 25 * dt / smoothFactor,
// sped up while kick is accumulated (up to smoothFactor times).
inline float SmoothStep(float totalOffset, float smoothFactor, float dt) {
  if (smoothFactor <= 0) return 1.0f;
  const float s = std::clamp(totalOffset * smoothFactor, 1.0f, std::max(smoothFactor, 1.0f));
  return std::clamp(s * (25.0f * dt / smoothFactor), 0.0f, 1.0f);
}

}  // namespace look
