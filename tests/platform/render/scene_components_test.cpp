// The render components as scene data: loading from scene files, the
// registry the renderer reads, the main camera, camera projections and the
// quality levels. No GL.
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/services/quality_settings.h"

namespace {
using namespace eng;

// Six objects carry one render component apiece, so after the load each registry list checked
// below holds exactly one entry and a component filed in the wrong list would show up as a wrong
// size. Enum fields are given by name in the scene text and compared with the enum value they must
// become.
TEST(RenderComponentsTest, LoadFromSceneFilesWithNamedEnums) {
  World w;
  w.scenes().AddSceneJson("s", R"({"objects": [
    {"name": "Crate", "layer": 3, "components": [
      {"type": "MeshRenderer", "mesh": "Capsule", "color": "#ff8000", "castShadows": false, "unlit": true}]},
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 45, "clearFlags": "Depth", "cullingMask": 5, "targetTexture": "minimap",
       "rect": [0, 0, 0.5, 1]}]},
    {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "range": 7, "shadows": "Soft"}]},
    {"name": "Env", "components": [{"type": "RenderSettings", "fog": true, "fogMode": "ExponentialSquared", "fogDensity": 0.05}]},
    {"name": "Tracer", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 10]], "width": 0.1}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 4}]}
  ]})");
  w.LoadScene("s");
  const auto* mr = w.Find("Crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(mr->mesh, PrimitiveMesh::Capsule);
  // The colour byte 80 hex is 128, and 128 / 255 is about 0.502, so green can't be exactly 0.5 and
  // needs the tolerance.
  EXPECT_NEAR(mr->color.g, 0.5f, 0.01f);
  EXPECT_FALSE(mr->castShadows);
  EXPECT_TRUE(mr->unlit);
  const auto* cam = w.Find("Cam")->GetComponent<Camera>();
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(cam->cullingMask, 5u);
  // Mask 5 is binary 101: bits 0 and 2 are set, so layer 2 is seen and layer 1 is not.
  EXPECT_TRUE(cam->SeesLayer(2));
  EXPECT_FALSE(cam->SeesLayer(1));
  EXPECT_EQ(cam->targetTexture, "minimap");
  EXPECT_EQ(w.Find("Env")->GetComponent<RenderSettings>()->fogMode, FogMode::ExponentialSquared);
  EXPECT_EQ(w.Find("Tracer")->GetComponent<LineRenderer>()->positionCount(), 2);
  EXPECT_EQ(w.Find("Smoke")->GetComponent<ParticleSystem>()->burstCount, 4);

  // The world is not stepped between the load and these reads, so components have to be in the
  // registry as soon as LoadScene returns.
  const RenderRegistry& reg = w.Sys<RenderRegistry>();
  EXPECT_EQ(reg.meshes().size(), 1u);
  EXPECT_EQ(reg.cameras().size(), 1u);
  EXPECT_EQ(reg.lights().size(), 1u);
  EXPECT_EQ(reg.lines().size(), 1u);
  EXPECT_EQ(reg.particles().size(), 1u);
  EXPECT_TRUE(reg.settings().fog);
  EXPECT_EQ(reg.sun(), nullptr) << "a point light is not the sun";

  w.scenes().AddSceneJson("bad", R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Torus"}]}]})");
  // A plain EXPECT_THROW would prove only the type. The message matters too: it has to name the
  // field at fault and list the accepted values, so a scene author can mend the file from the
  // error alone.
  try {
    w.LoadScene("bad");
    FAIL() << "an unknown mesh name must fail the load";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("mesh"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Cube"), std::string::npos) << "lists the names it takes: " << e.what();
  }
}

// Removal fills the gap with the last entry, so the list is traced as m0 m1 m2 m3, then m3 m1 m2
// after the disable, m3 m2 after the destroy and m2 after the deactivation. The second and third
// removals work only if an entry that was moved is still found at its new place.
TEST(RenderComponentsTest, RegistryFollowsEnableDisableAndDestroy) {
  World w;
  std::vector<MeshRenderer*> m;
  for (int i = 0; i < 4; ++i) m.push_back(w.CreateObject("m" + std::to_string(i))->AddComponent<MeshRenderer>());
  const RenderRegistry& reg = w.Sys<RenderRegistry>();
  // Membership is tested instead of position wherever several renderers remain, because filling
  // gaps from the end means the list keeps no particular order.
  auto has = [&](MeshRenderer* p) { return std::find(reg.meshes().begin(), reg.meshes().end(), p) != reg.meshes().end(); };
  m[0]->SetEnabled(false);           // the last one moves into its place
  // The registry has to let go without a world step in between. The pointer m[1] is not used again
  // after this call.
  w.Destroy(&m[1]->gameObject());    // and again
  m[3]->gameObject().SetActive(false);
  // Comparing the whole vector catches a stale or doubled entry as well as a missing one.
  EXPECT_EQ(reg.meshes(), std::vector<MeshRenderer*>{m[2]});
  m[0]->SetEnabled(true);
  m[3]->gameObject().SetActive(true);
  EXPECT_EQ(reg.meshes().size(), 3u);
  EXPECT_TRUE(has(m[0]) && has(m[2]) && has(m[3]));
  // Two more removals after the re-adding check that returning entries got fresh places: a
  // position left over from before would take out the wrong renderer here, and m[3] would not be
  // the one left.
  m[2]->SetEnabled(false);
  m[0]->SetEnabled(false);
  EXPECT_EQ(reg.meshes(), std::vector<MeshRenderer*>{m[3]});

  // Templates (kept out of play) never register; their copies do.
  w.scenes().AddTemplateJson("crate", R"({"name": "Crate", "components": [{"type": "MeshRenderer"}]})");
  // Only m[3] was registered before this, so a size of two means that the copy was added and the
  // template was not.
  SceneObject* copy = w.Instantiate(*w.Template("crate"));
  EXPECT_EQ(reg.meshes().size(), 2u);
  EXPECT_TRUE(has(copy->GetComponent<MeshRenderer>()));
}

struct MainCameraCase {
  const char* name;
  struct Cam {
    const char* tag;
    float depth;
    bool enabled;
  };
  std::vector<Cam> cams;
  int expected;  // index, -1 none
};
void PrintTo(const MainCameraCase& c, std::ostream* os) { *os << c.name; }

class MainCameraTest : public testing::TestWithParam<MainCameraCase> {};

// Cameras are created in the order of the case's list, and expected is an index into that same
// list. That order is also what settles a tie in depth.
TEST_P(MainCameraTest, IsTheHighestDepthEnabledCameraTaggedMainCamera) {
  World w;
  std::vector<Camera*> cams;
  for (const auto& c : GetParam().cams) {
    SceneObject* o = w.CreateObject("cam");
    o->SetTag(c.tag);
    Camera* cam = o->AddComponent<Camera>();
    // Depth is set once the component is already on its object, so the choice has to follow the
    // present value and not the one the camera had when it was added.
    cam->depth = c.depth;
    cam->SetEnabled(c.enabled);
    cams.push_back(cam);
  }
  Camera* want = GetParam().expected < 0 ? nullptr : cams[static_cast<std::size_t>(GetParam().expected)];
  // main() takes no world, so it has to find the cameras of the world made in this test by itself.
  EXPECT_EQ(Camera::main(), want);
}

// With depths 0, 2, 1 the winner is index 1, so neither the first nor the last camera wins by
// position. A disabled camera at depth 5 loses to an enabled one at 0, and an untagged one at
// depth 9 loses to a tagged one at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCameraTest,
    testing::Values(MainCameraCase{"none_tagged", {{"Untagged", 0, true}}, -1},
                    MainCameraCase{"highest_depth", {{"MainCamera", 0, true}, {"MainCamera", 2, true}, {"MainCamera", 1, true}}, 1},
                    MainCameraCase{"first_among_equals", {{"MainCamera", 1, true}, {"MainCamera", 1, true}}, 0},
                    MainCameraCase{"disabled_skipped", {{"MainCamera", 0, true}, {"MainCamera", 5, false}}, 0},
                    MainCameraCase{"untagged_deeper_ignored", {{"Untagged", 9, true}, {"MainCamera", 0, true}}, 1}),
    [](const testing::TestParamInfo<MainCameraCase>& i) { return std::string(i.param.name); });

TEST(CameraTest, ProjectsWorldPointsToScreenAndBack) {
  World w;
  SceneObject* o = w.CreateObject("cam");
  // An off-origin position and a turn about two axes keep a swapped sign or a wrong order of
  // rotation and translation from cancelling out, as they could with a camera at the origin.
  o->transform().SetPosition({1, 2, 3});
  o->transform().SetRotation(EulerDeg(20, 35, 0));
  Camera* cam = o->AddComponent<Camera>();
  cam->fieldOfView = 70;
  const Vec3 fwd = o->transform().forward();

  // A point straight ahead is at the screen's centre, its depth the distance along the view.
  const Vec3 ahead = cam->WorldToScreenPoint(o->transform().position() + fwd * 10.0f);
  // Half of a 1280 by 720 screen. The pixel cases below use the same size, with (1279, 719) as the
  // far corner.
  EXPECT_NEAR(ahead.x, 640, 0.01f);
  EXPECT_NEAR(ahead.y, 360, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-3f);
  // Right and up in the view are right and up on the screen (origin bottom-left).
  const Vec3 right = cam->WorldToScreenPoint(o->transform().position() + fwd * 10.0f + o->transform().right());
  const Vec3 up = cam->WorldToScreenPoint(o->transform().position() + fwd * 10.0f + o->transform().up());
  EXPECT_GT(right.x, 640);
  EXPECT_GT(up.y, 360);
  EXPECT_LT(cam->WorldToScreenPoint(o->transform().position() - fwd).z, 0) << "behind the camera";

  for (const bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (const Vec2 px : {Vec2(0, 0), Vec2(1279, 719), Vec2(200, 600)}) {
      const Ray ray = cam->ScreenPointToRay(px);
      // The 25 units run along the ray and not along the view axis, so away from the centre the
      // depth differs in perspective. That is why only x and y are compared on the way back.
      const Vec3 p = ray.GetPoint(25);
      const Vec3 back = cam->WorldToScreenPoint(p);
      EXPECT_NEAR(back.x, px.x, 0.05f) << "ortho " << ortho;
      EXPECT_NEAR(back.y, px.y, 0.05f) << "ortho " << ortho;
      // Here z is the depth in front of the camera, the same measure WorldToScreenPoint returns,
      // so it must come back as 7 in both projections.
      const Vec3 placed = cam->ScreenToWorldPoint({px.x, px.y, 7});
      EXPECT_NEAR(cam->WorldToScreenPoint(placed).z, 7, 1e-3f);
    }
  }

  // A camera on the right half of the screen maps its own centre there.
  cam->orthographic = false;
  // The rect is x, y, width, height as fractions of the screen: it starts at pixel 640 and is 640
  // wide, so its centre is 640 + 320 = 960. Screen points count from the whole screen's corner,
  // not from the rect's.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_NEAR(cam->WorldToScreenPoint(o->transform().position() + fwd * 4.0f).x, 960, 0.01f);
  // A texture camera measures by its texture.
  cam->targetTexture = "map";
  cam->targetWidth = 200;
  cam->targetHeight = 100;
  // 200 / 100 is 2 even though the half-width rect is still set; counting the rect in would have
  // given 100 / 100.
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

// The static calls and the instance q work on the same state: a level set through one is read back
// through the other.
TEST(QualitySettingsTest, LevelsNamesAndTheShadowsSwitch) {
  World w;
  QualitySettings& q = w.Sys<QualitySettings>();
  const char* names[] = {"LOW", "MEDIUM", "HIGH"};
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    EXPECT_STREQ(QualitySettings::LevelName(level), names[level]);
    EXPECT_STREQ(q.current().name, names[level]);
  }
  // Each level costs more than the one below.
  for (int level = 1; level < QualitySettings::kLevelCount; ++level) {
    const QualityProfile lo = QualitySettings::Profile(level - 1), hi = QualitySettings::Profile(level);
    // Neighbouring levels may share a value, so the checks ask only that nothing drops from one
    // level to the next.
    EXPECT_GE(hi.renderScale, lo.renderScale);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
    EXPECT_GE(hi.msaaSamples, lo.msaaSamples);
  }
  EXPECT_FALSE(QualitySettings::Profile(0).shadows);

  q.SetLevel(2);
  // Level 2 is the highest, so 3 is the first value past the end. A bad level is ignored, not
  // clamped: clamping would turn -1 into 0 and fail here.
  for (int bad : {-1, 3, 99}) {
    q.SetLevel(bad);
    EXPECT_EQ(q.level(), 2) << bad;
  }
  // An unknown level gives an empty string and not null, so callers can print the result without a
  // check.
  EXPECT_STREQ(QualitySettings::LevelName(3), "");
  EXPECT_TRUE(q.current().shadows);
  // The switch is laid over the level's own profile: current() loses its shadows, while the level
  // and its other values stay as they were.
  QualitySettings::SetShadows(false);
  EXPECT_FALSE(q.current().shadows) << "the switch takes shadows away";
  EXPECT_TRUE(q.current().edgeSmoothing) << "and nothing else";
  EXPECT_EQ(q.current().shadowMapSize, 2048);
}

}  // namespace
