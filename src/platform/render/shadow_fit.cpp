#include "platform/render/shadow_fit.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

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

  const Vec3 dir = glm::length(v.lightDirection) > 1e-6f ? glm::normalize(v.lightDirection) : Vec3(0, -1, 0);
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

}  // namespace eng
