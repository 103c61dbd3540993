#pragma once
// Vector, rotation and colour types of the engine, on GLM.
#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Right() { return {1, 0, 0}; }

// Euler angles in degrees, applied Z, then X, then Y (yaw outermost), as game
// content expects: yaw about up, pitch about right, roll about forward.
Quat EulerDeg(const Vec3& deg);
Quat EulerDeg(float x, float y, float z);
// Inverse of EulerDeg; each angle in [0, 360).
Vec3 ToEulerDeg(const Quat& q);
// Rotation whose forward (+Z) points along dir, with up as close to `up` as possible.
Quat LookRotation(const Vec3& dir, const Vec3& up = Vec3(0, 1, 0));
Quat AngleAxisDeg(float deg, const Vec3& axis);
// Angle in degrees between two directions (0..180).
float AngleDeg(const Vec3& a, const Vec3& b);
// Signed angle in degrees from a to b about axis.
float SignedAngleDeg(const Vec3& a, const Vec3& b, const Vec3& axis);
// Wraps an angle in degrees into (-180, 180].
float WrapAngle(float deg);
Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta);
float MoveTowards(float cur, float target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg);
float Distance(const Vec3& a, const Vec3& b);
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v);
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace eng
