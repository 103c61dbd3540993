/*
 * Angle, direction and colour arithmetic on GLM. Angles enter and leave in degrees and become
 * radians only for the GLM and trigonometric calls. EulerDeg and ToEulerDeg depend on the same
 * axis order, so a change to one must be matched in the other.
 */
#include "platform/engine/math.h"

namespace eng {

Quat EulerDeg(float x, float y, float z) {
  const Quat qy = glm::angleAxis(y * kDeg2Rad, Vec3(0, 1, 0));
  const Quat qx = glm::angleAxis(x * kDeg2Rad, Vec3(1, 0, 0));
  const Quat qz = glm::angleAxis(z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Quat EulerDeg(const Vec3& deg) { return EulerDeg(deg.x, deg.y, deg.z); }

static float Wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 ToEulerDeg(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Matrix of Ry * Rx * Rz; read pitch from the (1,2) entry.
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so the other branch
  // sets roll to 0 and puts the whole turn in yaw: (90, 50, 20) comes back as about (90, 30, 0).
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& dirIn, const Vec3& upIn) {
  const float len = glm::length(dirIn);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = dirIn / len;
  Vec3 up = upIn;
  // An up parallel to the direction would give a zero cross product, so another axis stands in: Y,
  // or Z when the direction itself is close to Y.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxisDeg(float deg, const Vec3& axis) {
  return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}

float AngleDeg(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-8f || lb < 1e-8f) return 0;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngleDeg(const Vec3& a, const Vec3& b, const Vec3& axis) {
  const float ang = AngleDeg(a, b);
  return glm::dot(axis, glm::cross(a, b)) < 0 ? -ang : ang;
}

// 270 becomes -90, and -180 becomes 180, as the lower bound is excluded.
float WrapAngle(float deg) {
  deg = std::fmod(deg, 360.0f);
  if (deg > 180.0f) deg -= 360.0f;
  if (deg <= -180.0f) deg += 360.0f;
  return deg;
}

Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta) {
  const Vec3 d = target - cur;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-8f) return target;
  return cur + d / len * maxDelta;
}

float MoveTowards(float cur, float target, float maxDelta) {
  if (std::abs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = std::abs(glm::dot(glm::normalize(from), glm::normalize(to)));
  const float angle = 2.0f * std::acos(std::min(1.0f, d)) * kRad2Deg;
  if (angle <= maxDeg || angle < 1e-4f) return to;
  // The fraction of the turn allowed: 30 of 90 degrees gives a third.
  return glm::slerp(from, to, maxDeg / angle);
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float InverseLerp(float a, float b, float v) {
  if (std::abs(b - a) < 1e-12f) return 0;
  return Clamp01((v - a) / (b - a));
}

Color LerpColor(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace eng
