// Where the sun's shadow map looks, and which casters it needs.
#include <gtest/gtest.h>

#include "platform/render/shadow_fit.h"

namespace {
using namespace eng;

// Takes a world point into the light's clip space, where -1 to 1 on an axis is inside the map; z
// is the depth from the light.
Vec3 ToLightClip(const ShadowFrame& f, Vec3 p) {
  const Vec4 c = f.viewProj * Vec4(p, 1);
  return Vec3(c) / c.w;
}

struct FitCase {
  const char* name;
  Vec3 camPos;
  Vec3 camEuler;
  Vec3 lightEuler;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ShadowFitTest : public testing::TestWithParam<FitCase> {};

// Rebuilds points of the camera's view by hand, from its field of view and aspect, and asks that
// the fitted light frame contains them. The fit is thus checked against the view itself and not
// against its own bounding sphere.
TEST_P(ShadowFitTest, CoversTheViewUpToTheShadowDistance) {
  const FitCase& c = GetParam();
  ShadowView v;
  v.cameraPosition = c.camPos;
  v.cameraRotation = EulerDeg(c.camEuler);
  // Turning +Z by the light's angles gives the way the light travels, not the way back to the sun.
  // Going towards the sun is therefore a subtraction further down.
  v.lightDirection = EulerDeg(c.lightEuler) * Vec3(0, 0, 1);
  v.distance = 40;
  const ShadowFrame f = FitDirectionalShadow(v);
  // The map is a square 2 * radius wide in world units, shared out over mapSize texels.
  EXPECT_NEAR(f.texelWorld, 2 * f.radius / static_cast<float>(v.mapSize), 1e-5f);
  // Points in the view within the shadow distance land inside the map.
  for (float d : {1.0f, 10.0f, 39.0f})
    for (Vec2 ndc : {Vec2(0, 0), Vec2(-0.95f, -0.95f), Vec2(0.95f, 0.6f)}) {
      // Half the view's height at depth 1. At depth d it grows to tanY * d, and the half width is
      // that times the aspect.
      const float tanY = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
      // d is depth along the view axis, so points near the corners lie farther from the camera
      // than d itself.
      const Vec3 p = v.cameraPosition + v.cameraRotation * Vec3(ndc.x * tanY * v.aspect * d, ndc.y * tanY * d, d);
      const Vec3 lc = ToLightClip(f, p);
      for (int k = 0; k < 3; ++k) {
        EXPECT_GT(lc[k], -1.0f) << c.name << " d=" << d;
        EXPECT_LT(lc[k], 1.0f) << c.name << " d=" << d;
      }
      // Casters up to casterReach towards the light still fit in depth.
      EXPECT_GT(ToLightClip(f, p - v.lightDirection * (v.casterReach * 0.9f)).z, -1.0f);
    }
  // Depth grows along the light's travel.
  const Vec3 mid = v.cameraPosition + v.cameraRotation * Vec3(0, 0, 10);
  // Shadow tests compare depths, so a point farther along the light must have the larger one.
  EXPECT_GT(ToLightClip(f, mid + v.lightDirection).z, ToLightClip(f, mid).z);
}

// In the last case the light is vertical, so a fixed world up axis would be parallel to it and
// could not orient the map. The fit has to cope with that too.
INSTANTIATE_TEST_SUITE_P(Views, ShadowFitTest,
                         testing::Values(FitCase{"level_view", {0, 2, 0}, {0, 0, 0}, {50, -30, 0}},
                                         FitCase{"looking_down", {5, 30, -5}, {80, 45, 0}, {60, 120, 0}},
                                         FitCase{"sun_overhead", {0, 1.7f, 0}, {10, 200, 0}, {90, 0, 0}}),
                         [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(ShadowFitTest, SnapsToTexelsSoShadowsHoldStillAsTheCameraMoves) {
  ShadowView v;
  v.lightDirection = glm::normalize(Vec3(0.3f, -1, 0.4f));
  const Vec3 world(3, 0, 12);
  // Gives a fixed world point's place in the map, in texels: clip -1 to 1 becomes 0 to 1, then 0
  // to mapSize. Only the camera position changes between calls, so a difference in the result
  // comes from the map having moved.
  auto texel = [&](Vec3 camPos) {
    v.cameraPosition = camPos;
    const ShadowFrame f = FitDirectionalShadow(v);
    const Vec3 lc = ToLightClip(f, world);
    return (Vec2(lc) * 0.5f + 0.5f) * static_cast<float>(v.mapSize);
  };
  const Vec2 a = texel({0, 2, 0});
  for (float dx : {0.013f, 0.21f, 1.7f}) {
    const Vec2 b = texel({dx, 2, dx * 0.5f});
    // The size of the shift doesn't matter, only its fraction: 12.003 texels would pass, 12.4
    // would mean that shadow edges crawl as the camera moves.
    const Vec2 shift = b - a;
    // The map moves by whole texels only: a world point keeps its place inside its texel.
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << dx;
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << dx;
  }
}

// Camera at the origin looking along +Z, shadows out to 40 m.
ShadowView ForwardView(Vec3 light) {
  ShadowView v;
  v.distance = 40;
  // Unit length lets callers step along the light in metres.
  v.lightDirection = glm::normalize(light);
  return v;
}

struct CullCase {
  const char* name;
  Vec3 centre;
  Vec3 light;  // the way it travels
  bool kept;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class ShadowCasterCullTest : public testing::TestWithParam<CullCase> {};

TEST_P(ShadowCasterCullTest, KeepsCastersWhoseShadowCanReachTheView) {
  const CullCase& c = GetParam();
  // Every caster is a sphere of radius 0.5, which is why one centred 0.1 ahead of the camera
  // straddles the near plane.
  EXPECT_EQ(ShadowCasterCull(ForwardView(c.light)).MayShadowView(c.centre, 0.5f), c.kept);
}

// Cases come in pairs where only the light or the side differs. From (0, 10, 60) a light of (0,
// -0.3, -1) reaches (0, 1, 30) after 30 steps, inside the 40 m, so the caster counts; with (0, -1,
// 1) its shadow only moves farther off.
INSTANTIATE_TEST_SUITE_P(
    Casters, ShadowCasterCullTest,
    testing::Values(CullCase{"in_view", {0, 0, 10}, {0, -1, 0}, true},
                    CullCase{"straddling_the_near_plane", {0, 0, 0.1f}, {0, -1, 0}, true},
                    CullCase{"behind_the_camera", {0, 0, -10}, {0, -1, 0}, false},
                    CullCase{"behind_the_camera_light_travelling_forward", {0, 5, -10}, {0, -0.5f, 1}, true},
                    CullCase{"beyond_the_shadow_distance", {0, 0, 60}, {0, -1, 1}, false},
                    CullCase{"beyond_the_shadow_distance_light_coming_back", {0, 10, 60}, {0, -0.3f, -1}, true},
                    CullCase{"high_above_the_view", {0, 50, 10}, {0, -1, 0}, true},
                    CullCase{"below_the_view_light_going_down", {0, -50, 10}, {0, -1, 0}, false},
                    CullCase{"off_to_the_side", {100, 0, 10}, {0, -1, 0}, false},
                    CullCase{"off_to_the_side_light_towards_the_view", {100, 0, 10}, {-1, -0.2f, 0}, true}),
    [](const testing::TestParamInfo<CullCase>& i) { return std::string(i.param.name); });

// Dropping a needed caster makes a visible shadow vanish, while keeping a spare one merely costs
// time, so this sweep looks for the first kind of mistake alone.
TEST(ShadowCasterCullTest, NeverDropsACasterOverAPointInView) {
  // Casters anywhere up the light from a visible point, for several views
  // and suns: each shadows that point, so each must be kept.
  const Vec3 lights[] = {{0, -1, 0}, {0.3f, -1, 0.4f}, {-1, -0.15f, 0.2f}, {0.1f, -0.4f, -1}};
  const Vec3 cameras[] = {{0, 0, 0}, {10, 60, 0}, {45, -120, 0}};
  for (const Vec3& euler : cameras)
    for (const Vec3& light : lights) {
      ShadowView v = ForwardView(light);
      v.cameraPosition = {3, 1.7f, -2};
      v.cameraRotation = EulerDeg(euler);
      const ShadowCasterCull cull(v);
      const float tanY = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
      // Depths from just ahead of the camera to just inside the 40 m limit, and near the edges of
      // the view, where a plane slightly out of place would show first.
      for (float d : {0.5f, 12.0f, 39.5f})
        for (Vec2 ndc : {Vec2(0, 0), Vec2(-0.98f, -0.98f), Vec2(0.98f, 0.5f), Vec2(0.3f, 0.98f)}) {
          const Vec3 p = v.cameraPosition + v.cameraRotation * Vec3(ndc.x * tanY * v.aspect * d, ndc.y * tanY * d, d);
          // Stepping against the light from a visible point gives a caster whose shadow falls on
          // it. At 0 the caster is the point itself. The tiny radius keeps the sphere's own size
          // from hiding an error in the planes.
          for (float up : {0.0f, 3.0f, 25.0f, 90.0f})
            EXPECT_TRUE(cull.MayShadowView(p - v.lightDirection * up, 0.01f))
                << "camera " << euler.x << "," << euler.y << " light " << light.x << "," << light.y << "," << light.z
                << " d=" << d << " up=" << up;
        }
    }
}

}  // namespace
