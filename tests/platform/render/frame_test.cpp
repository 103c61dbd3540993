// Frames rendered through the real GL path (Mesa's llvmpipe with
// SDL_VIDEODRIVER=offscreen in CI), checked by their pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/touch_controls.h"
#include "platform/services/quality_settings.h"
#include "platform/ui/ui_system.h"
#include "render_test_scene.h"

namespace {
using namespace eng;
using rendertest::UiRect;

std::string OutputDir() {
  const char* d = std::getenv("SORTIE_SCREENSHOT_DIR");
  return d && *d ? std::string(d) : testing::TempDir();
}

float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Screen point (origin bottom-left) to a pixel of the top-row-first picture.
Color PixelAt(const Pixmap& img, Vec2 screen) {
  const int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
  const int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);
  return img.ColorAt(x, y);
}

// Mean colour of a small square around a screen point.
Color MeanAround(const Pixmap& img, Vec2 screen, int radius = 3) {
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const Color c = PixelAt(img, screen + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
      ++n;
    }
  return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n), 1};
}

bool IsRed(const Color& c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; }
bool IsGreen(const Color& c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; }

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    OpenRenderer();
    ASSERT_EQ(renderer->screenSize(), Vec2(1280, 720));
    scene = rendertest::BuildTestScene(world);
    world.Step(1 / 60.f);
  }
  // A renderer of its own for the world (the one before it closed first).
  void OpenRenderer() {
    renderer.reset();
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    renderer = Renderer::Create(world, o, &error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  Pixmap Frame() { return renderer->Capture(); }
  Vec2 Project(Vec3 p) const { return Vec2(scene.camera->WorldToScreenPoint(p)); }
  // Where the pillar's axis at height `h` throws its shadow on the ground.
  Vec3 PillarShadow(float h = 2.2f) const {
    const Vec3 top = scene.pillar->transform().position() + Vec3(0, h - 1.5f, 0);
    const Vec3 d = scene.sun->transform().forward();
    return top + d * (-top.y / d.y);
  }

  World world;
  std::unique_ptr<Renderer> renderer;
  rendertest::TestScene scene;
};

TEST_F(FrameTest, LitGeometryShadowTextAndPanelAreDrawn) {
  const Pixmap img = Frame();
  ASSERT_TRUE(WritePng(img, OutputDir() + "/render_scene.png"));
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // The red cube's front face, lit: red, and neither black nor washed out.
  const Color front = MeanAround(img, Project({1.2f, 0.5f, 1.0f}));
  EXPECT_TRUE(IsRed(front)) << front.r << " " << front.g << " " << front.b;

  // The pillar's shadow on the ground is clearly darker than open ground beside it.
  const Vec3 shadowAt = PillarShadow();
  const float shaded = Luma(MeanAround(img, Project(shadowAt)));
  const float open = Luma(MeanAround(img, Project(shadowAt + Vec3(0, 0, -1.6f))));
  EXPECT_LT(shaded, open * 0.75f) << "shadow " << shaded << " vs open ground " << open;
  EXPECT_TRUE(renderer->lastFrame().shadows);

  // The panel (top-left, 420x120 from (24, 24)) shows its colour, and the
  // label's white text is inside it: many white pixels, all within the label.
  const Color panel = PixelAt(img, {24 + 400, 720 - 24 - 100});
  EXPECT_NEAR(panel.b, rendertest::kPanel.b, 0.05f);
  EXPECT_NEAR(panel.r, rendertest::kPanel.r, 0.05f);
  int whiteInLabel = 0, whiteOutside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 600; ++x) {
      const Color c = img.ColorAt(x, y);
      if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) continue;
      const bool inLabel = x >= 44 && x < 44 + 380 && y >= 44 && y < 44 + 80;
      (inLabel ? whiteInLabel : whiteOutside)++;
    }
  EXPECT_GT(whiteInLabel, 1500);
  EXPECT_EQ(whiteOutside, 0);
}

struct QualityCase {
  const char* name;
  int level;
  bool shadowSwitch;
  bool shadows;
  int samples;
  float sceneWidth;
  bool edgeSmoothing;  // in place of multisampling
};
void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class QualityTest : public FrameTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, LevelsTradeShadowsResolutionAndMultisampling) {
  const QualityCase& c = GetParam();
  QualitySettings& q = world.Sys<QualitySettings>();
  q.SetLevel(c.level);
  q.SetShadowsEnabled(c.shadowSwitch);
  const Pixmap img = Frame();
  const FrameReport& r = renderer->lastFrame();
  EXPECT_EQ(r.shadows, c.shadows);
  EXPECT_EQ(r.msaaSamples, c.samples);
  EXPECT_EQ(r.edgeSmoothing, c.edgeSmoothing);
  EXPECT_NEAR(r.sceneSize.x, c.sceneWidth, 1.0f);
  EXPECT_EQ(img.width, 1280) << "the UI and the picture stay at screen size";
  const Vec3 at = PillarShadow();
  const float ratio = Luma(MeanAround(img, Project(at))) / Luma(MeanAround(img, Project(at + Vec3(0, 0, -1.6f))));
  if (c.shadows) {
    EXPECT_LT(ratio, 0.75f);
  }
  else EXPECT_GT(ratio, 0.9f);
  EXPECT_TRUE(IsRed(MeanAround(img, Project({1.2f, 0.5f, 1.0f}))));
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityTest,
                         testing::Values(QualityCase{"low", 0, true, false, 0, 854, false},
                                         QualityCase{"medium", 1, true, true, 0, 1280, false},
                                         QualityCase{"high", 2, true, true, 0, 1280, true},
                                         QualityCase{"high_shadows_switched_off", 2, false, false, 0, 1280, true}),
                         [](const testing::TestParamInfo<QualityCase>& i) { return std::string(i.param.name); });

TEST_F(FrameTest, LightWithoutShadowsAndFog) {
  scene.sun->shadows = LightShadows::None;
  Pixmap img = Frame();
  EXPECT_FALSE(renderer->lastFrame().shadows);
  const Vec3 at = PillarShadow();
  EXPECT_GT(Luma(MeanAround(img, Project(at))) / Luma(MeanAround(img, Project(at + Vec3(0, 0, -1.6f)))), 0.9f);

  // Thick fog turns the far ground into the fog colour and leaves the near cube red.
  auto* env = world.FindObjectOfType<RenderSettings>();
  env->fog = true;
  env->fogMode = FogMode::Linear;
  env->fogStartDistance = 9;
  env->fogEndDistance = 14;
  env->fogColor = {0.9f, 0.2f, 0.9f, 1};
  img = Frame();
  const Color far = MeanAround(img, Project({0, 0, 15}));
  EXPECT_NEAR(far.r, 0.9f, 0.05f);
  EXPECT_NEAR(far.g, 0.2f, 0.05f);
  EXPECT_TRUE(IsRed(MeanAround(img, Project({1.2f, 0.5f, 1.0f}))));
}

// A material textures a surface (detail where the plain colour is flat),
// the colour tints it, and a mesh without one stays its plain colour.
TEST_F(FrameTest, AMaterialTexturesTheSurfaceAndTheColourTintsIt) {
  scene.sun->shadows = LightShadows::None;
  auto* ground = world.Find("Ground")->GetComponent<MeshRenderer>();
  const Vec2 patch = Project({-2.5f, 0, 0});
  const auto stats = [&](const Pixmap& img, Color& mean) {
    double sum = 0, sq = 0;
    Color m{0, 0, 0, 0};
    int n = 0;
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        const Color c = PixelAt(img, patch + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        const double l = Luma(c);
        sum += l;
        sq += l * l;
        m = {m.r + c.r, m.g + c.g, m.b + c.b, 1};
        ++n;
      }
    mean = {m.r / static_cast<float>(n), m.g / static_cast<float>(n), m.b / static_cast<float>(n), 1};
    return std::sqrt(std::max(sq / n - (sum / n) * (sum / n), 0.0));
  };
  Color plain, brick, tinted;
  EXPECT_LT(stats(Frame(), plain), 0.01) << "a plain surface is even";
  ground->material = "brick";
  ground->color = Color::White();
  EXPECT_GT(stats(Frame(), brick), 0.03) << "bricks and mortar";
  EXPECT_GT(brick.r, brick.g + 0.08f) << "brick red";
  ground->color = {0.3f, 0.4f, 1, 1};
  stats(Frame(), tinted);
  EXPECT_GT(tinted.b, tinted.r) << "the colour tints the texture";
  ground->material = "no such material";  // code, not a scene file: shown plain
  EXPECT_LT(stats(Frame(), plain), 0.01);
}

struct FogCase {
  const char* name;
  FogMode mode;
  float density;  // exponential modes; linear fog runs from 5 to 25 m
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class FogTest : public FrameTest, public testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, BlendsTowardsTheFogColourByTheModesCurve) {
  const FogCase& c = GetParam();
  scene.sun->shadows = LightShadows::None;
  const Vec3 camPos = scene.camera->transform().position();
  const Vec3 ground[] = {{-2.5f, 0, -1}, {2.5f, 0, 12}};  // open ground, near and far
  Color clear[2];
  const Pixmap before = Frame();
  for (int i = 0; i < 2; ++i) clear[i] = MeanAround(before, Project(ground[i]), 1);

  auto* env = world.FindObjectOfType<RenderSettings>();
  env->fog = true;
  env->fogMode = c.mode;
  env->fogDensity = c.density;
  env->fogStartDistance = 5;
  env->fogEndDistance = 25;
  env->fogColor = {0.9f, 0.2f, 0.9f, 1};
  const Pixmap img = Frame();
  for (int i = 0; i < 2; ++i) {
    const float d = glm::length(ground[i] - camPos);
    const float f = c.mode == FogMode::Linear        ? Clamp01((d - 5) / 20)
                    : c.mode == FogMode::Exponential ? 1 - std::exp(-c.density * d)
                                                     : 1 - std::exp(-(c.density * d) * (c.density * d));
    const Color got = MeanAround(img, Project(ground[i]), 1);
    EXPECT_NEAR(got.r, clear[i].r * (1 - f) + 0.9f * f, 0.03f) << "at " << d << " m";
    EXPECT_NEAR(got.g, clear[i].g * (1 - f) + 0.2f * f, 0.03f) << "at " << d << " m";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FogTest,
                         testing::Values(FogCase{"linear", FogMode::Linear, 0},
                                         FogCase{"exponential", FogMode::Exponential, 0.08f},
                                         FogCase{"exponential_squared", FogMode::ExponentialSquared, 0.06f}),
                         [](const testing::TestParamInfo<FogCase>& i) { return std::string(i.param.name); });

TEST_F(FrameTest, PointLightBrightensTheGroundWithinItsRange) {
  const Vec3 under(-3, 0, 0), beyond(3, 0, 0);
  // A dull day, so the lamp's light is not lost in the display curve's shoulder.
  scene.sun->intensity = 0.4f;
  const Pixmap before = Frame();
  SceneObject* lamp = world.CreateObject("Lamp");
  lamp->transform().SetPosition(under + Vec3(0, 0.5f, 0));
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  light->range = 3;
  light->intensity = 2;
  const Pixmap img = Frame();
  EXPECT_GT(Luma(MeanAround(img, Project(under))), Luma(MeanAround(before, Project(under))) + 0.2f);
  EXPECT_NEAR(Luma(MeanAround(img, Project(beyond))), Luma(MeanAround(before, Project(beyond))), 0.01f)
      << "out of range";
}

TEST_F(FrameTest, WeaponCameraDrawsOverTheMainViewWithItsOwnMask) {
  constexpr int kWeaponLayer = 9;
  scene.camera->cullingMask = ~(1u << kWeaponLayer);
  SceneObject* weaponCam = world.CreateObject("WeaponCamera", &scene.camera->gameObject());
  auto* wc = weaponCam->AddComponent<Camera>();
  wc->depth = 1;
  wc->clearFlags = CameraClearFlags::Depth;
  wc->cullingMask = 1u << kWeaponLayer;
  wc->fieldOfView = 40;
  wc->nearClipPlane = 0.01f;
  // The "gun": a green box just in front of the view, inside the main camera's near plane.
  MeshRenderer* gun = rendertest::AddMesh(world, "Gun", PrimitiveMesh::Cube, {0, 0, 0.2f}, {0.05f, 0.05f, 0.05f},
                                          {0.1f, 0.8f, 0.1f, 1}, weaponCam);
  gun->gameObject().SetLayer(kWeaponLayer);
  gun->unlit = true;
  const Vec2 centre(640, 360);
  EXPECT_TRUE(IsGreen(MeanAround(Frame(), centre)));
  EXPECT_EQ(Camera::main(), scene.camera) << "the weapon camera is untagged";

  wc->SetEnabled(false);
  EXPECT_FALSE(IsGreen(MeanAround(Frame(), centre))) << "the main camera culls the weapon layer";
}

TEST_F(FrameTest, CameraTextureShowsInAUiImageByName) {
  SceneObject* mini = world.CreateObject("MinimapCamera");
  mini->transform().SetPosition({1.2f, 8, 1.5f});
  mini->transform().LookAt({1.2f, 0, 1.5f}, {0, 0, 1});
  auto* mc = mini->AddComponent<Camera>();
  mc->orthographic = true;
  mc->orthographicSize = 0.4f;  // the red cube's top fills the view
  mc->targetTexture = "minimap";
  mc->targetWidth = mc->targetHeight = 128;
  SceneObject* canvas = world.Find("Canvas");
  SceneObject* map = UiRect(world, canvas, "Minimap", {1, 0}, {-20, 20}, {200, 200});
  auto* img = map->AddComponent<eng::Image>();
  img->sprite = "minimap";
  const Pixmap frame = Frame();
  // The image sits at the bottom-right corner, pivot there too.
  EXPECT_TRUE(IsRed(MeanAround(frame, {1280 - 20 - 100, 20 + 100}, 10)));
}

// The atlas goes to the GPU with the first frame and keeps no pixels of its
// own after; a sprite added later must still show, and the ones before it
// must stay as they were.
TEST_F(FrameTest, ASpriteAddedAfterTheFirstFrameShowsBesideTheOldOnes) {
  scene.camera->clearFlags = CameraClearFlags::SolidColor;
  scene.camera->backgroundColor = Color::Black();
  scene.camera->cullingMask = 0;
  SceneObject* canvas = world.Find("Canvas");
  auto* early = UiRect(world, canvas, "Early", {0, 0}, {100, 300}, {120, 120})->AddComponent<eng::Image>();
  early->sprite = "white";
  early->color = {0, 1, 0, 1};
  EXPECT_TRUE(IsGreen(MeanAround(Frame(), {160, 360}, 10)));
  EXPECT_TRUE(renderer->sprites().image().empty()) << "the texture holds the atlas now";

  Pixmap red(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      std::uint8_t* p = red.At(x, y);
      p[0] = p[3] = 255;
    }
  ASSERT_TRUE(renderer->sprites().Add("late_red", red));
  auto* late = UiRect(world, canvas, "Late", {0, 0}, {400, 300}, {120, 120})->AddComponent<eng::Image>();
  late->sprite = "late_red";
  const Pixmap frame = Frame();
  EXPECT_TRUE(IsRed(MeanAround(frame, {460, 360}, 10)));
  EXPECT_TRUE(IsGreen(MeanAround(frame, {160, 360}, 10)));
}

struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  float amount;
  bool clockwise;
  Vec2 filled;  // sample points in the image's 0..1 square
  Vec2 empty;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public FrameTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImagesCoverTheirAmountFromTheirOrigin) {
  const FillCase& c = GetParam();
  scene.camera->clearFlags = CameraClearFlags::SolidColor;
  scene.camera->backgroundColor = Color::Black();
  scene.camera->cullingMask = 0;
  SceneObject* o = UiRect(world, world.Find("Canvas"), "Fill", {0, 0}, {400, 200}, {200, 200});
  auto* img = o->AddComponent<eng::Image>();
  img->color = {0, 1, 0, 1};
  img->type = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->fillAmount = c.amount;
  img->fillClockwise = c.clockwise;
  const Pixmap frame = Frame();
  EXPECT_TRUE(IsGreen(PixelAt(frame, Vec2(400, 200) + c.filled * 200.0f))) << c.name;
  EXPECT_FALSE(IsGreen(PixelAt(frame, Vec2(400, 200) + c.empty * 200.0f))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    testing::Values(FillCase{"left half", FillMethod::Horizontal, FillOrigin::Origin0, 0.5f, true, {0.3f, 0.5f}, {0.7f, 0.5f}},
                    FillCase{"right quarter", FillMethod::Horizontal, FillOrigin::Origin1, 0.25f, true, {0.9f, 0.5f}, {0.6f, 0.5f}},
                    FillCase{"top third", FillMethod::Vertical, FillOrigin::Origin1, 0.33f, true, {0.5f, 0.9f}, {0.5f, 0.5f}},
                    FillCase{"clockwise from top", FillMethod::Radial360, FillOrigin::Origin2, 0.5f, true, {0.8f, 0.5f}, {0.2f, 0.5f}},
                    FillCase{"anticlockwise from top", FillMethod::Radial360, FillOrigin::Origin2, 0.5f, false, {0.2f, 0.5f}, {0.8f, 0.5f}},
                    FillCase{"clockwise quarter from bottom", FillMethod::Radial360, FillOrigin::Origin0, 0.25f, true, {0.2f, 0.3f}, {0.8f, 0.3f}}),
    [](const testing::TestParamInfo<FillCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(FrameTest, LinesParticlesAndTouchControlsAreDrawn) {
  scene.camera->clearFlags = CameraClearFlags::SolidColor;
  scene.camera->backgroundColor = Color::Black();
  SceneObject* tracer = world.CreateObject("Tracer");
  auto* line = tracer->AddComponent<LineRenderer>();
  line->positions = {{-3, 1.5f, 1}, {3, 1.5f, 1}};
  line->width = 0.08f;
  line->color = {1, 1, 0, 1};
  SceneObject* fx = world.CreateObject("Sparks");
  fx->transform().SetPosition({-1.5f, 0.5f, -2});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 0.6f;
  ps->emissionRate = 0;
  ps->burstCount = 20;
  ps->startLifetime = 5;
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  ps->additive = true;
  world.Step(1 / 60.f);
  ASSERT_EQ(ps->particleCount(), 20);
  world.Sys<TouchControls>().visible = true;
  world.Step(1 / 60.f);
  const Pixmap img = Frame();
  const Color onLine = PixelAt(img, Project({0, 1.5f, 1}));
  EXPECT_GT(onLine.r, 0.8f);
  EXPECT_GT(onLine.g, 0.8f);
  EXPECT_LT(onLine.b, 0.3f);
  EXPECT_GT(Luma(PixelAt(img, Project({-1.5f, 0.5f, -2}))), 0.9f) << "stacked additive particles";
  // The fire button's icon is drawn at the bottom-right.
  EXPECT_GT(Luma(MeanAround(img, {1280 - 200, 200}, 4)), 0.5f);
  renderer->Screenshot(OutputDir() + "/render_touch.png");
}

// A UI image painting the whole screen opaquely (a menu's background) hides
// the 3D scene: the scene is not drawn at all. Anything less than that (see
// through, short of an edge, a sprite with transparent corners) leaves it.
struct CoverCase {
  const char* name;
  Vec2 size;
  float alpha;
  const char* sprite;
  bool hidesScene;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoverTest : public FrameTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, AnOpaqueFullScreenImageHidesTheScene) {
  const CoverCase& c = GetParam();
  SceneObject* canvas = world.CreateObject("Cover canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->sortingOrder = 10;
  auto* img = UiRect(world, canvas, "Cover", {0.5f, 0.5f}, {0, 0}, c.size)->AddComponent<Image>();
  img->sprite = c.sprite;
  img->color = {0.1f, 0.7f, 0.2f, c.alpha};
  world.Step(1 / 60.f);
  const Pixmap frame = Frame();
  EXPECT_EQ(renderer->lastFrame().meshesDrawn == 0, c.hidesScene) << renderer->lastFrame().meshesDrawn << " meshes";
  if (c.hidesScene) {
    EXPECT_TRUE(IsGreen(MeanAround(frame, {640, 360})));
    EXPECT_TRUE(IsGreen(MeanAround(frame, {30, 700}))) << "the panel under the cover is covered too";
  }
}

INSTANTIATE_TEST_SUITE_P(Covers, CoverTest,
                         testing::Values(CoverCase{"OpaqueFullScreen", {1280, 720}, 1, "", true},
                                         CoverCase{"OpaqueWhiteSprite", {1400, 800}, 1, "white", true},
                                         CoverCase{"SeeThrough", {1280, 720}, 0.9f, "", false},
                                         CoverCase{"ShortOfAnEdge", {1280, 700}, 1, "", false},
                                         CoverCase{"TransparentCorners", {1280, 720}, 1, "panel", false}),
                         [](const testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

// A frame that would show what the window already shows (UI only, nothing
// changed) is not drawn; any change, or a 3D scene in view, draws it.
TEST_F(FrameTest, AnUnchangedMenuIsNotDrawnAgain) {
  SceneObject* canvas = world.CreateObject("Menu canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->sortingOrder = 10;
  auto* img = UiRect(world, canvas, "Background", {0.5f, 0.5f}, {0, 0}, {1280, 720})->AddComponent<Image>();
  img->color = {0.1f, 0.7f, 0.2f, 1};
  auto frame = [&] {
    world.Step(1 / 60.f);
    renderer->RenderFrame();
    return renderer->framesShown();
  };
  const std::uint64_t first = frame();
  EXPECT_EQ(frame(), first) << "nothing changed";
  EXPECT_EQ(frame(), first);
  img->color = {0.7f, 0.1f, 0.2f, 1};
  EXPECT_EQ(frame(), first + 1) << "the colour changed";
  EXPECT_EQ(frame(), first + 1);
  img->color.a = 0.5f;  // the scene shows through: every frame is drawn
  EXPECT_EQ(frame(), first + 2);
  EXPECT_EQ(frame(), first + 3);
}

// A 3D scene that holds still (a menu's backdrop) is drawn once and its
// picture shown again under the UI: the same pixels as drawing it afresh.
// Whatever the scene pass reads, changed, draws the scene again; a scene
// with lines or particles is never taken for still.
struct StillChange {
  const char* name;
  std::function<void(rendertest::TestScene&, World&)> apply;
};
void PrintTo(const StillChange& c, std::ostream* os) { *os << c.name; }

class StillSceneTest : public FrameTest, public testing::WithParamInterface<StillChange> {
 protected:
  // Steps and draws frames until one shows nothing new (a still scene under
  // a still UI is then not drawn at all); false if none in `n` frames.
  bool Settle(int n = 40) {
    for (int i = 0; i < n; ++i) {
      const std::uint64_t shown = renderer->framesShown();
      world.Step(1 / 60.f);
      renderer->RenderFrame();
      if (renderer->framesShown() == shown) return true;
    }
    return false;
  }
};

bool SamePixels(const Pixmap& a, const Pixmap& b, int* differing) {
  *differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}) > 1) {
        ++*differing;
        break;
      }
  return *differing == 0;
}

// Only the materials in sight go to the GPU. One that comes into sight later
// is read again from the cache file, or drawn again when the file is gone,
// and the picture is exactly the one of a renderer that had every material
// from its first frame.
TEST_F(FrameTest, MaterialsThatComeIntoSightLaterShowAsIfThereFromTheStart) {
  const std::string cache = testing::TempDir() + "sortie-material-cache-" + std::to_string(::getpid());
  std::filesystem::remove_all(cache);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  scene.sun->shadows = LightShadows::None;
  auto* ground = world.Find("Ground")->GetComponent<MeshRenderer>();
  auto* cube = scene.cube->GetComponent<MeshRenderer>();
  auto* pillar = scene.pillar->GetComponent<MeshRenderer>();
  const auto dress = [&](const char* g, const char* c, const char* p) {
    ground->material = g;
    cube->material = c;
    pillar->material = p;
  };
  const auto exact = [](const Pixmap& a, const Pixmap& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
      n += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
    return n;
  };

  // The reference also holds a material out of sight (behind the camera),
  // so its layers lie otherwise than in the runs below.
  MeshRenderer* behind = rendertest::AddMesh(world, "Behind", PrimitiveMesh::Cube,
                                             scene.camera->transform().position() - scene.camera->transform().forward() * 3.0f,
                                             Vec3(0.5f), Color::White());
  behind->material = "wood";
  OpenRenderer();
  dress("sand", "brick", "metal");
  const Pixmap reference = Frame();
  behind->gameObject().SetActive(false);

  OpenRenderer();
  dress("sand", "", "");
  Frame();
  dress("sand", "brick", "");
  Frame();
  dress("sand", "brick", "metal");
  EXPECT_EQ(exact(Frame(), reference), 0) << "materials added from the file";

  OpenRenderer();
  dress("sand", "", "");
  Frame();
  std::filesystem::remove_all(cache);
  dress("sand", "brick", "metal");
  EXPECT_EQ(exact(Frame(), reference), 0) << "materials drawn again, the file gone";

  dress("", "", "");
  Frame();
  dress("sand", "brick", "metal");
  EXPECT_EQ(exact(Frame(), reference), 0) << "back in sight: the layers were kept";
  std::filesystem::remove_all(cache);
}

TEST_P(StillSceneTest, KeptPictureMatchesAFreshOneAndAnyChangeDrawsAgain) {
  const Pixmap fresh = Frame();  // drawn: the scene is new
  EXPECT_FALSE(renderer->lastFrame().sceneReused);
  ASSERT_TRUE(Settle());
  const Pixmap kept = Frame();
  EXPECT_TRUE(renderer->lastFrame().sceneReused);
  EXPECT_EQ(renderer->lastFrame().meshesDrawn, 0);
  ASSERT_EQ(kept.pixels.size(), fresh.pixels.size());
  int differing = 0;
  EXPECT_TRUE(SamePixels(kept, fresh, &differing)) << differing << " pixels differ";
  // The UI changes over the still scene: drawn, over the kept picture.
  scene.label->GetComponent<Text>()->SetText("SORTIE 43");
  const std::uint64_t shown = renderer->framesShown();
  world.Step(1 / 60.f);
  renderer->RenderFrame();
  EXPECT_EQ(renderer->framesShown(), shown + 1);
  EXPECT_TRUE(renderer->lastFrame().sceneReused);

  GetParam().apply(scene, world);
  world.Step(1 / 60.f);
  renderer->RenderFrame();
  EXPECT_EQ(renderer->framesShown(), shown + 2) << "the change is drawn";
  EXPECT_FALSE(renderer->lastFrame().sceneReused);
  EXPECT_GT(renderer->lastFrame().meshesDrawn, 0);
  const std::string name = GetParam().name;
  if (name == "Particles") {
    EXPECT_FALSE(Settle()) << "never still while they fly";
  } else {
    ASSERT_TRUE(Settle()) << "still again once it rests";
    const Pixmap changed = Frame();
    EXPECT_TRUE(renderer->lastFrame().sceneReused);
    int after = 0;
    EXPECT_FALSE(SamePixels(changed, kept, &after)) << "the kept picture is the changed scene's";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillSceneTest,
    testing::Values(
        StillChange{"MeshMoved", [](rendertest::TestScene& s, World&) { s.cube->transform().Translate({0.3f, 0, 0}); }},
        StillChange{"MeshColour",
                    [](rendertest::TestScene& s, World&) { s.cube->GetComponent<MeshRenderer>()->color = {0.1f, 0.8f, 0.1f, 1}; }},
        StillChange{"MeshMaterial",
                    [](rendertest::TestScene& s, World&) { s.cube->GetComponent<MeshRenderer>()->material = "brick"; }},
        StillChange{"MeshDisabled", [](rendertest::TestScene& s, World&) { s.pillar->SetActive(false); }},
        StillChange{"MeshAdded",
                    [](rendertest::TestScene&, World& w) {
                      rendertest::AddMesh(w, "Extra", PrimitiveMesh::Sphere, {-0.5f, 0.5f, 1.5f}, {0.8f, 0.8f, 0.8f},
                                          {0.9f, 0.9f, 0.1f, 1});
                    }},
        StillChange{"CameraTurned", [](rendertest::TestScene& s, World&) { s.camera->transform().Rotate({0, 4, 0}); }},
        StillChange{"CameraFieldOfView", [](rendertest::TestScene& s, World&) { s.camera->fieldOfView = 45; }},
        StillChange{"SunIntensity", [](rendertest::TestScene& s, World&) { s.sun->intensity = 0.4f; }},
        StillChange{"SunTurned", [](rendertest::TestScene& s, World&) { s.sun->transform().Rotate({10, 0, 0}); }},
        StillChange{"Fog",
                    [](rendertest::TestScene&, World& w) {
                      auto* env = w.FindObjectOfType<RenderSettings>();
                      env->fog = true;
                      env->fogStartDistance = 2;
                      env->fogEndDistance = 9;
                    }},
        StillChange{"Quality", [](rendertest::TestScene&, World& w) { w.Sys<QualitySettings>().SetLevel(0); }},
        StillChange{"Particles",
                    [](rendertest::TestScene&, World& w) {
                      SceneObject* o = w.CreateObject("Sparks");
                      o->transform().SetPosition({0, 1, 3});
                      o->AddComponent<ParticleSystem>()->burstCount = 20;
                    }},
        StillChange{"TextureCameraAdded",
                    [](rendertest::TestScene&, World& w) {
                      SceneObject* mini = w.CreateObject("MinimapCamera");
                      mini->transform().SetPosition({1.2f, 8, 1.5f});
                      mini->transform().LookAt({1.2f, 0, 1.5f}, {0, 0, 1});
                      auto* mc = mini->AddComponent<Camera>();
                      mc->orthographic = true;
                      mc->targetTexture = "minimap";
                      SceneObject* map = UiRect(w, w.Find("Canvas"), "Minimap", {1, 0}, {-20, 20}, {200, 200});
                      map->AddComponent<Image>()->sprite = "minimap";
                    }},
        StillChange{"Lines",
                    [](rendertest::TestScene&, World& w) {
                      auto* l = w.CreateObject("Trail")->AddComponent<LineRenderer>();
                      l->SetPositions({{-1, 0.5f, 2}, {1, 1.5f, 3}});
                    }}),
    [](const testing::TestParamInfo<StillChange>& i) { return std::string(i.param.name); });

// While the game stands still (a paused game's time scale of 1e-5) what
// moves moves by millionths a frame: that drift keeps the kept picture until
// it adds up to a millimetre. In play any movement draws again.
TEST_F(FrameTest, APausedGameKeepsItsPictureThroughInvisibleDrift) {
  struct Case {
    const char* name;
    float timeScale;
    float stepMetres;
    int frames;
    bool drawn;
  } cases[] = {{"paused, a micrometre a frame for 200 frames", 1e-5f, 1e-6f, 200, false},
               {"paused, two millimetres at once", 1e-5f, 2e-3f, 1, true},
               {"paused, the drift adding up past a millimetre", 1e-5f, 1e-5f, 150, true},
               {"in play, a micrometre", 1, 1e-6f, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.time().timeScale = c.timeScale;
    std::uint64_t shown = 0;
    for (int i = 0; i < 40; ++i) {  // settled: a frame that shows nothing new
      shown = renderer->framesShown();
      world.Step(1 / 60.f);
      renderer->RenderFrame();
      if (renderer->framesShown() == shown) break;
    }
    ASSERT_EQ(renderer->framesShown(), shown);
    for (int i = 0; i < c.frames; ++i) {
      scene.cube->transform().Translate({c.stepMetres, 0, 0}, Space::World);
      world.Step(1 / 60.f);
      renderer->RenderFrame();
    }
    EXPECT_EQ(renderer->framesShown() > shown, c.drawn);
  }
}

// Sky alone (no meshes, lines or particles) has no edges to smooth: even at
// HIGH it goes straight into the window at full size; one mesh brings the
// multisampled scene target back.
TEST(SkyOnlyFrameTest, DrawsStraightIntoTheWindow) {
  World world;
  WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto renderer = Renderer::Create(world, o, &error);
  ASSERT_NE(renderer, nullptr) << error;
  world.Sys<QualitySettings>().SetLevel(2);
  world.CreateObject("Camera")->AddComponent<Camera>();
  world.Step(1 / 60.f);
  renderer->Capture();
  EXPECT_EQ(renderer->lastFrame().msaaSamples, 0);
  EXPECT_FALSE(renderer->lastFrame().edgeSmoothing);
  EXPECT_EQ(renderer->lastFrame().sceneSize, renderer->screenSize());
  rendertest::AddMesh(world, "Cube", PrimitiveMesh::Cube, {0, 0, 4}, {1, 1, 1}, rendertest::kCubeRed);
  world.Step(1 / 60.f);
  renderer->Capture();
  EXPECT_EQ(renderer->lastFrame().msaaSamples, QualitySettings::Profile(2).msaaSamples);
  EXPECT_EQ(renderer->lastFrame().edgeSmoothing, QualitySettings::Profile(2).edgeSmoothing);
}

}  // namespace

namespace {

TEST(RendererCreateTest, FailsCleanlyWithoutAGlCapableDisplay) {
  // SDL's dummy driver has no OpenGL: Create must say so, not crash, and
  // leave SDL able to open a real window afterwards.
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  eng::World world;
  std::string error;
  auto r = eng::Renderer::Create(world, {}, &error);
  if (saved.empty()) unsetenv("SDL_VIDEODRIVER");
  else setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(r, nullptr);
  EXPECT_FALSE(error.empty());
  eng::WindowOptions o;
  o.hidden = true;
  eng::World again;
  EXPECT_NE(eng::Renderer::Create(again, o, &error), nullptr) << error;
}

}  // namespace
