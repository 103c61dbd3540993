// Per-frame UI cost on a HUD-sized tree: building the renderer's draw list,
// hit-testing a pointer, and a whole frame with input and UI systems running.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

namespace {

eng::SceneObject* Rect(eng::World& w, eng::SceneObject* parent, const std::string& name, eng::Vec2 amin, eng::Vec2 amax,
                       eng::Vec2 pos, eng::Vec2 size) {
  eng::SceneObject* o = w.CreateObject(name, parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = amin;
  rt->anchorMax = amax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

// `panels` panels (each: a group, a masked list of 8 buttons with labels, a
// slider, a title): about 25 drawn items per panel.
void BuildHud(eng::World& w, int panels) {
  eng::SceneObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  for (int p = 0; p < panels; ++p) {
    const float x = static_cast<float>((p % 4) * 300 - 450), y = static_cast<float>((p / 4) % 3 * 220 - 220);
    eng::SceneObject* panel = Rect(w, canvas, "Panel" + std::to_string(p), {.5f, .5f}, {.5f, .5f}, {x, y}, {280, 200});
    panel->AddComponent<eng::Image>()->color = {0, 0, 0, 0.6f};
    panel->AddComponent<eng::CanvasGroup>()->alpha = 0.9f;
    eng::SceneObject* title = Rect(w, panel, "Title", {0, 1}, {1, 1}, {0, -15}, {0, 30});
    title->AddComponent<eng::Text>()->text = "Panel " + std::to_string(p);
    eng::SceneObject* list = Rect(w, panel, "List", {0, 0}, {1, 1}, {0, -10}, {-20, -60});
    list->AddComponent<eng::RectMask>();
    for (int i = 0; i < 8; ++i) {
      eng::SceneObject* b = Rect(w, list, "Item" + std::to_string(i), {0, 1}, {1, 1}, {0, -12.0f - 24.0f * i}, {0, 22});
      b->AddComponent<eng::Image>()->sprite = "button";
      b->AddComponent<eng::Button>();
      eng::SceneObject* label = Rect(w, b, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
      label->AddComponent<eng::Text>()->text = "Item " + std::to_string(i);
    }
    eng::SceneObject* s = Rect(w, panel, "Slider", {0, 0}, {1, 0}, {0, 12}, {-20, 16});
    s->AddComponent<eng::Image>();
    eng::SceneObject* fill = Rect(w, s, "Fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    fill->AddComponent<eng::Image>();
    auto* slider = s->AddComponent<eng::Slider>();
    slider->fillRect = fill->GetComponent<eng::RectTransform>();
    slider->SetValue(0.3f);
  }
}

void BM_BuildUIDrawList(benchmark::State& state) {
  eng::World w;
  BuildHud(w, static_cast<int>(state.range(0)));
  eng::UIDrawList list;
  for (auto _ : state) {
    eng::BuildUIDrawList(w, list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildUIDrawList)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  eng::World w;
  BuildHud(w, static_cast<int>(state.range(0)));
  auto& ui = w.Sys<eng::UISystem>();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui.Raycast({x, 360}));
    x = x > 1280 ? 0 : x + 37;
  }
}
BENCHMARK(BM_Raycast)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

// A frame with the input and UI systems, a finger held on the screen and one
// tap every frame (two hit tests), plus the draw list the renderer would take.
void BM_FrameWithUI(benchmark::State& state) {
  eng::World w;
  BuildHud(w, static_cast<int>(state.range(0)));
  auto& in = w.Sys<eng::InputSystem>();
  in.scripted().TouchDown(1, {1000, 100});
  w.Step(1 / 60.f);
  eng::UIDrawList list;
  for (auto _ : state) {
    in.scripted().TapAt({500, 400});
    in.scripted().TouchMove(1, {1000, 100 + static_cast<float>(w.time().frameCount % 50)});
    w.Step(1 / 60.f);
    eng::BuildUIDrawList(w, list);
    benchmark::DoNotOptimize(list.items.data());
  }
}
BENCHMARK(BM_FrameWithUI)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
