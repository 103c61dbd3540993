#pragma once
// Conversions between the engine's GLM types and Bullet's (physics layer only).
#include <btBulletDynamicsCommon.h>

#include "platform/engine/math.h"

namespace eng::phys {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
// A rigid pose (rotation and translation) from a matrix without scale.
inline btTransform ToBt(const Mat4& m) {
  const Quat q = glm::normalize(glm::quat_cast(glm::mat3(m)));
  return ToBt(Vec3(m[3]), q);
}

}  // namespace eng::phys
