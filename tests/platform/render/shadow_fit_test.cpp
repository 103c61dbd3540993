// Where the sun's shadow map looks.
#include <gtest/gtest.h>

#include "platform/render/shadow_fit.h"

namespace {
using namespace eng;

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

TEST_P(ShadowFitTest, CoversTheViewUpToTheShadowDistance) {
  const FitCase& c = GetParam();
  ShadowView v;
  v.cameraPosition = c.camPos;
  v.cameraRotation = EulerDeg(c.camEuler);
  v.lightDirection = EulerDeg(c.lightEuler) * Vec3(0, 0, 1);
  v.distance = 40;
  const ShadowFrame f = FitDirectionalShadow(v);
  EXPECT_NEAR(f.texelWorld, 2 * f.radius / static_cast<float>(v.mapSize), 1e-5f);
  // Points in the view within the shadow distance land inside the map.
  for (float d : {1.0f, 10.0f, 39.0f})
    for (Vec2 ndc : {Vec2(0, 0), Vec2(-0.95f, -0.95f), Vec2(0.95f, 0.6f)}) {
      const float tanY = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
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
  EXPECT_GT(ToLightClip(f, mid + v.lightDirection).z, ToLightClip(f, mid).z);
}

INSTANTIATE_TEST_SUITE_P(Views, ShadowFitTest,
                         testing::Values(FitCase{"level_view", {0, 2, 0}, {0, 0, 0}, {50, -30, 0}},
                                         FitCase{"looking_down", {5, 30, -5}, {80, 45, 0}, {60, 120, 0}},
                                         FitCase{"sun_overhead", {0, 1.7f, 0}, {10, 200, 0}, {90, 0, 0}}),
                         [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(ShadowFitTest, SnapsToTexelsSoShadowsHoldStillAsTheCameraMoves) {
  ShadowView v;
  v.lightDirection = glm::normalize(Vec3(0.3f, -1, 0.4f));
  const Vec3 world(3, 0, 12);
  auto texel = [&](Vec3 camPos) {
    v.cameraPosition = camPos;
    const ShadowFrame f = FitDirectionalShadow(v);
    const Vec3 lc = ToLightClip(f, world);
    return (Vec2(lc) * 0.5f + 0.5f) * static_cast<float>(v.mapSize);
  };
  const Vec2 a = texel({0, 2, 0});
  for (float dx : {0.013f, 0.21f, 1.7f}) {
    const Vec2 b = texel({dx, 2, dx * 0.5f});
    const Vec2 shift = b - a;
    // The map moves by whole texels only: a world point keeps its place inside its texel.
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << dx;
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << dx;
  }
}

}  // namespace
