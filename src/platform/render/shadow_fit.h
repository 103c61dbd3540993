#pragma once
// Where the sun's shadow map looks: an orthographic light view that covers
// the camera's view out to the shadow distance, snapped to whole shadow-map
// texels so shadows do not shimmer while the camera moves.
#include "platform/engine/math.h"

namespace eng {

struct ShadowView {
  Vec3 cameraPosition{0, 0, 0};
  Quat cameraRotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f;
  float distance = 50;   // how far shadows reach from the camera
  Vec3 lightDirection{0, -1, 0};  // the way the light travels
  int mapSize = 2048;
  float casterReach = 100;  // how far towards the light casters are still caught
};

struct ShadowFrame {
  Mat4 viewProj{1.0f};  // world to light clip space (-1..1)
  float texelWorld = 0;  // world size of one shadow-map texel
  float radius = 0;      // of the covered sphere
};

ShadowFrame FitDirectionalShadow(const ShadowView& v);

// Which casters can matter: those whose shadow (the caster's bounding sphere
// swept along the light's travel) reaches into the view between the near
// plane and the shadow distance. Casters behind the camera with the light
// behind them, or beyond the shadow distance with the light travelling on,
// are skipped; never one whose shadow could show.
class ShadowCasterCull {
 public:
  explicit ShadowCasterCull(const ShadowView& v);
  bool MayShadowView(const Vec3& centre, float radius) const;

 private:
  Vec4 planes_[6];      // inward normals (xyz) and offsets (w)
  bool along_[6] = {};  // whether the light travels into the view across this plane
};

}  // namespace eng
