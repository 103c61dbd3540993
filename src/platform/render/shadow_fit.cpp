#include "platform/render/shadow_fit.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
Vec3 LightDirection(const ShadowView& v) {
  return glm::length(v.lightDirection) > 1e-6f ? glm::normalize(v.lightDirection) : Vec3(0, -1, 0);
}
}  // namespace

ShadowFrame FitDirectionalShadow(const ShadowView& v) {
  // The eight corners of the view between the near plane and the shadow distance.
  const float tanY = std::tan(std::clamp(v.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  const float tanX = tanY * v.aspect;
  const float far = std::max(v.distance, v.nearClip + 0.1f);
  Vec3 corners[8];
  int k = 0;
  for (float d : {v.nearClip, far})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) corners[k++] = v.cameraPosition + v.cameraRotation * Vec3(sx * tanX * d, sy * tanY * d, d);
  Vec3 centre(0);
  for (const Vec3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // A radius that only changes in steps keeps the texel size steady as the view turns.
  radius = std::ceil(radius * 2.0f) / 2.0f;

  const Vec3 dir = LightDirection(v);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const float back = radius + v.casterReach;
  Mat4 view = glm::lookAt(centre - dir * back, centre, up);
  const float size = static_cast<float>(std::max(v.mapSize, 1));
  const float texel = 2 * radius / size;
  // Snap the light-space origin to whole texels.
  const Vec4 origin = view * Vec4(0, 0, 0, 1);
  const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
  view = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0)) * view;
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
  return {proj * view, texel, radius};
}

ShadowCasterCull::ShadowCasterCull(const ShadowView& v) {
  const float tanY = std::tan(std::clamp(v.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  const float tanX = tanY * v.aspect;
  const Vec3 forward = v.cameraRotation * Vec3(0, 0, 1), right = v.cameraRotation * Vec3(1, 0, 0),
             up = v.cameraRotation * Vec3(0, 1, 0);
  const Vec3 normals[6] = {
      forward, -forward, tanX * forward + right, tanX * forward - right, tanY * forward + up, tanY * forward - up};
  const float far = std::max(v.distance, v.nearClip + 0.1f);
  const Vec3 light = LightDirection(v);
  for (int i = 0; i < 6; ++i) {
    const Vec3 n = glm::normalize(normals[i]);
    // The side planes pass through the camera; near and far lie along the view.
    float w = -glm::dot(n, v.cameraPosition);
    if (i == 0) w -= v.nearClip;
    if (i == 1) w += far;
    planes_[i] = Vec4(n, w);
    along_[i] = glm::dot(n, light) > 0;
  }
}

bool ShadowCasterCull::MayShadowView(const Vec3& centre, float radius) const {
  // Plane by plane: the swept sphere lies wholly outside one when the sphere
  // does and the light carries it further out.
  for (int i = 0; i < 6; ++i)
    if (!along_[i] && glm::dot(Vec3(planes_[i]), centre) + planes_[i].w < -radius) return false;
  return true;
}

}  // namespace eng
