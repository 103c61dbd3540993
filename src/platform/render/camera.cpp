/*
 * Converts between world, viewport and screen points for a camera, and registers it with the
 * world's RenderRegistry while enabled. World points pass through the view and projection matrices
 * to the viewport, then through rect and the screen size to pixels. The way back unprojects a
 * viewport point into a ray and, for a world point, walks along it to the wanted depth.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_registry.h"

namespace eng {

SORTIE_REGISTER(Camera, SORTIE_FIELD(fieldOfView), SORTIE_FIELD(nearClipPlane), SORTIE_FIELD(farClipPlane),
                SORTIE_FIELD(depth), SORTIE_FIELD(clearFlags), SORTIE_FIELD(backgroundColor), SORTIE_FIELD(cullingMask),
                SORTIE_FIELD(orthographic), SORTIE_FIELD(orthographicSize), SORTIE_FIELD(rect),
                SORTIE_FIELD(targetTexture), SORTIE_FIELD(targetWidth), SORTIE_FIELD(targetHeight))

void Camera::OnEnable() { gameObject().world().Sys<RenderRegistry>().Add(*this); }
void Camera::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
}

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  const auto* r = w->FindSys<RenderRegistry>();
  return r ? r->mainCamera() : nullptr;
}

int Camera::pixelWidth() const {
  if (!targetTexture.empty()) return std::max(1, targetWidth);
  const Vec2 s = gameObject().world().Sys<RenderRegistry>().screenSize();
  // At least one pixel, so that aspect() and the screen conversions never divide by zero.
  return std::max(1, static_cast<int>(std::lround(s.x * rect.z)));
}

int Camera::pixelHeight() const {
  if (!targetTexture.empty()) return std::max(1, targetHeight);
  const Vec2 s = gameObject().world().Sys<RenderRegistry>().screenSize();
  return std::max(1, static_cast<int>(std::lround(s.y * rect.w)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
  // Rigid pose only: scale on a camera's parents must not skew the view.
  const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The pose looks along +Z but the projection expects -Z, so Z is mirrored after the inverse. A
  // point 5 in front of the camera gets view z -5, which is why WorldToViewportPoint returns
  // -view.z.
  const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return flipZ * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  // Keeps the near plane above zero and the far plane beyond it, since the projection divides by
  // their difference and perspective also needs a positive near distance.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // In perspective, w is the depth along the view axis, so it reaches zero for points level with
  // the camera.
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  // A target texture has no place on the screen, so a zero size drops the rect offset and leaves
  // pixels of the texture itself.
  const Vec2 s = targetTexture.empty() ? gameObject().world().Sys<RenderRegistry>().screenSize() : Vec2(0);
  return {s.x * rect.x + v.x * static_cast<float>(pixelWidth()), s.y * rect.y + v.y * static_cast<float>(pixelHeight()),
          v.z};
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  const Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  const Vec2 ndc = viewport * 2.0f - Vec2(1);
  // Depths -1 and 1 are the near and far planes in OpenGL clip space. Joining the two unprojected
  // points gives a ray that suits perspective and orthographic cameras alike.
  Vec4 nearP = inv * Vec4(ndc, -1, 1);
  Vec4 farP = inv * Vec4(ndc, 1, 1);
  nearP /= nearP.w;
  farP /= farP.w;
  return {Vec3(nearP), glm::normalize(Vec3(farP) - Vec3(nearP))};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  const Ray r = ViewportPointToRay(Vec2(viewport));
  // The ray starts on the near plane; place the point at `z` along the view axis.
  const Vec3 fwd = transform().forward();
  const float along = glm::dot(r.direction, fwd);
  const Vec3 camPos = transform().position();
  const float startDepth = glm::dot(r.origin - camPos, fwd);
  // Depth is measured along forward, while the ray may be slanted. With z 10, a start depth of 0.3
  // and along 0.8, the step is 9.7 / 0.8 = 12.125 along the ray.
  return r.origin + r.direction * ((viewport.z - startDepth) / (std::abs(along) > 1e-6f ? along : 1e-6f));
}

namespace {
// Inverse of the mapping in WorldToScreenPoint: on a 1920 wide screen with rect x 0.5 and width
// 0.5, pixel 1200 gives (1200 - 960) / 960 = 0.25.
Vec2 ScreenToViewport(const Camera& c, const Vec2& screen) {
  const Vec2 s = c.targetTexture.empty() ? c.gameObject().world().Sys<RenderRegistry>().screenSize() : Vec2(0);
  return {(screen.x - s.x * c.rect.x) / static_cast<float>(c.pixelWidth()),
          (screen.y - s.y * c.rect.y) / static_cast<float>(c.pixelHeight())};
}
}  // namespace

Ray Camera::ScreenPointToRay(const Vec2& screen) const { return ViewportPointToRay(ScreenToViewport(*this, screen)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(Vec3(ScreenToViewport(*this, Vec2(screen)), screen.z));
}

}  // namespace eng
