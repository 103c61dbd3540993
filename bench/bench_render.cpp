// Frame time of a 500-object lit, shadowed scene with a HUD at 1280x720, on
// whatever GL the machine has (Mesa's llvmpipe here: run it with
// SDL_VIDEODRIVER=offscreen, or under Xvfb), at each quality level; and the
// same scene stepped with no renderer, for comparison. Reports the median and
// 99th-percentile frame in milliseconds: a frame over 16.7 ms misses 60 Hz.
// The processor time a frame takes, on the calling thread and over every
// thread of the process (llvmpipe shades on a pool of threads), is reported
// too: on a machine shared with other work the wall-clock figures move with
// the load, the processor time much less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/services/quality_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
using namespace eng;

// Turns its object a little every frame, so transforms change as in play.
class Spinner : public Component {
  SORTIE_COMPONENT(Spinner, eng::Component)
 public:
  float speed = 30;
  void Update() override { transform().Rotate({0, speed * Time::deltaTime(), 0}); }
};
SORTIE_REGISTER(Spinner, SORTIE_FIELD(speed))

SceneObject* Ui(World& w, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  SceneObject* o = w.CreateObject("ui", parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

void Label(World& w, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const char* text, int fontSize, TextAnchor align) {
  auto* t = Ui(w, parent, anchor, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
}

// 500 meshes (ground, walls, crates, barrels, soldiers of primitives, each
// with its material, as in the game's levels), a sun with soft shadows, fog,
// a smoke emitter, and an in-play HUD of bars, labels, a minimap frame, a
// crosshair and weapon slots.
void BuildScene(World& w) {
  SceneObject* cam = w.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 1.7f, -12});
  cam->transform().LookAt({0, 1, 10});
  cam->AddComponent<Camera>()->fieldOfView = 60;
  SceneObject* sun = w.CreateObject("Sun");
  sun->transform().SetRotation(EulerDeg(45, -35, 0));
  sun->AddComponent<Light>()->shadows = LightShadows::Soft;
  auto* env = w.CreateObject("Environment")->AddComponent<RenderSettings>();
  env->fog = true;
  env->fogStartDistance = 30;
  env->fogEndDistance = 120;

  int count = 0;
  auto mesh = [&](PrimitiveMesh m, Vec3 p, Vec3 s, Color c, SceneObject* parent = nullptr, const char* material = "") {
    SceneObject* o = w.CreateObject("m", parent);
    o->transform().SetLocalPosition(p);
    o->transform().SetLocalScale(s);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = m;
    mr->color = c;
    mr->material = material;
    ++count;
    return o;
  };
  // The ground receives shadows; like level floors, it casts none.
  mesh(PrimitiveMesh::Plane, {0, 0, 20}, {8, 1, 8}, Color::White(), nullptr, "sand")
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  for (int i = 0; i < 20; ++i) {
    mesh(PrimitiveMesh::Cube, {-20, 1.5f, static_cast<float>(i) * 3 - 10}, {0.5f, 3, 3}, {0.9f, 0.88f, 0.85f, 1}, nullptr, "concrete");
    mesh(PrimitiveMesh::Cube, {20, 1.5f, static_cast<float>(i) * 3 - 10}, {0.5f, 3, 3}, Color::White(), nullptr, "brick");
  }
  // Soldiers: five primitives each, turning in place.
  for (int i = 0; i < 40; ++i) {
    SceneObject* s = mesh(PrimitiveMesh::Capsule, {static_cast<float>(i % 8) * 4 - 14, 1, static_cast<float>(i / 8) * 6 + 4},
                          {0.6f, 0.7f, 0.6f}, Color::White(), nullptr, "camo_woodland");
    s->AddComponent<Spinner>()->speed = 20.0f + static_cast<float>(i);
    mesh(PrimitiveMesh::Sphere, {0, 1.6f, 0}, {0.55f, 0.55f / 0.7f, 0.55f}, Color::White(), s, "skin");
    mesh(PrimitiveMesh::Cube, {0.3f, 0.6f, 0.5f}, {0.15f, 0.15f, 1.0f}, {0.3f, 0.3f, 0.3f, 1}, s, "metal");
    mesh(PrimitiveMesh::Cylinder, {-0.4f, 0, 0}, {0.25f, 0.5f, 0.25f}, Color::White(), s, "camo_woodland");
    mesh(PrimitiveMesh::Cylinder, {0.4f, 0, 0}, {0.25f, 0.5f, 0.25f}, Color::White(), s, "camo_woodland");
  }
  // Crates and barrels fill the rest.
  for (int i = 0; count < 500; ++i) {
    const float x = static_cast<float>((i * 37) % 34) - 17, z = static_cast<float>((i * 53) % 50) - 8;
    if (i % 3 == 0) mesh(PrimitiveMesh::Cylinder, {x, 0.6f, z}, {0.6f, 0.6f, 0.6f}, {0.2f, 0.35f, 0.6f, 1}, nullptr, "metal_painted");
    else mesh(PrimitiveMesh::Cube, {x, 0.5f, z}, {1, 1, 1}, Color::White(), nullptr, "crate_wood");
  }
  SceneObject* smoke = w.CreateObject("Smoke");
  smoke->transform().SetPosition({3, 0.5f, 6});
  smoke->transform().SetRotation(EulerDeg(-90, 0, 0));
  auto* ps = smoke->AddComponent<ParticleSystem>();
  ps->emissionRate = 60;
  ps->startLifetime = 2;
  ps->startSpeed = 1.5f;
  ps->startSize = 0.5f;
  ps->endSize = 1.5f;
  ps->startColor = {0.6f, 0.6f, 0.6f, 0.5f};

  SceneObject* canvas = w.CreateObject("HUD");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto bar = [&](Vec2 pos, Color c, float fill) {
    Ui(w, canvas, {0, 1}, pos, {300, 28})->AddComponent<eng::Image>()->color = {0, 0, 0, 0.5f};
    auto* f = Ui(w, canvas, {0, 1}, pos, {300, 28})->AddComponent<eng::Image>();
    f->color = c;
    f->type = ImageType::Filled;
    f->fillAmount = fill;
  };
  bar({20, -20}, {0.8f, 0.15f, 0.15f, 1}, 0.7f);
  bar({20, -56}, {0.2f, 0.6f, 0.9f, 1}, 0.4f);
  Label(w, canvas, {0, 1}, {330, -18}, {200, 32}, "HP 70", 26, TextAnchor::MiddleLeft);
  Label(w, canvas, {0.5f, 1}, {0, -16}, {400, 40}, "KILLS 12 / 20", 30, TextAnchor::MiddleCenter);
  Label(w, canvas, {1, 1}, {-20, -16}, {260, 40}, "Coins: 4500", 28, TextAnchor::MiddleRight);
  Label(w, canvas, {1, 0}, {-20, 20}, {220, 48}, "30 / 120", 36, TextAnchor::LowerRight);
  Label(w, canvas, {0.5f, 0}, {0, 120}, {700, 60}, "Defuse the bomb before the timer runs out", 24, TextAnchor::MiddleCenter);
  auto* cross = Ui(w, canvas, {0.5f, 0.5f}, {0, 0}, {64, 64})->AddComponent<eng::Image>();
  cross->sprite = "crosshair";
  auto* frame = Ui(w, canvas, {1, 1}, {-20, -70}, {180, 180})->AddComponent<eng::Image>();
  frame->sprite = "frame";
  for (int i = 0; i < 4; ++i) {
    auto* slot = Ui(w, canvas, {0, 0}, {20 + static_cast<float>(i) * 150, 20}, {140, 64})->AddComponent<eng::Image>();
    slot->sprite = "button";
    slot->color = {0, 0, 0, 0.5f};
    auto* icon = Ui(w, canvas, {0, 0}, {30 + static_cast<float>(i) * 150, 26}, {120, 52})->AddComponent<eng::Image>();
    icon->sprite = i % 2 ? "weapon_pistol" : "weapon_rifle";
    icon->preserveAspect = true;
  }
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
  if (ms.empty()) return;
  state.counters["p50_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void RenderFrame(benchmark::State& state) {
  World world;
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto renderer = Renderer::Create(world, o, &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScene(world);
  world.Sys<QualitySettings>().SetLevel(static_cast<int>(state.range(0)));
  world.Sys<QualitySettings>().SetShadowsEnabled(state.range(1) != 0);
  for (int i = 0; i < 10; ++i) {  // warm up: caches, first uploads
    world.Step(1 / 60.f);
    renderer->RenderFrame();
  }
  renderer->WaitForGpu();
  std::vector<double> ms;
  const double threadStart = CpuMs(CLOCK_THREAD_CPUTIME_ID), processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Step(1 / 60.f);
    renderer->RenderFrame();
    renderer->WaitForGpu();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, ms);
  const double frames = static_cast<double>(std::max<std::size_t>(ms.size(), 1));
  state.counters["cpu_main_ms"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / frames;
  state.counters["cpu_all_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / frames;
  // A picture of what was measured, when asked for.
  if (const char* dir = std::getenv("SORTIE_SCREENSHOT_DIR"); dir && *dir)
    renderer->Screenshot(std::string(dir) + "/bench_render_q" + std::to_string(state.range(0)) + "_s" +
                         std::to_string(state.range(1)) + ".png");
  const FrameReport& r = renderer->lastFrame();
  state.counters["meshes"] = r.meshesDrawn;
  state.counters["casters"] = r.shadowCasters;
  state.counters["draws"] = r.drawCalls;
  state.counters["ui_items"] = r.uiItems;
  state.SetLabel(std::string(QualitySettings::LevelName(static_cast<int>(state.range(0)))) +
                 (state.range(1) ? "" : ", shadows switched off") + ", " + renderer->window().glRenderer());
}
// Arguments: quality level, shadows switch.
BENCHMARK(RenderFrame)
    ->ArgNames({"quality", "shadows"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void HeadlessStep(benchmark::State& state) {
  World world;
  BuildScene(world);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Step(1 / 60.f);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, ms);
}
BENCHMARK(HeadlessStep)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
