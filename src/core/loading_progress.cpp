#include "core/loading_progress.h"

#include "platform/engine/world.h"

namespace core {

void ResetBars(const ProgressView& view) {
  for (eng::Image* b : {view.longBar.get(), view.shortBar.get()}) {
    if (!b) continue;
    b->type = eng::ImageType::Filled;  // the bars show their fill, whatever the scene set
    b->SetFillAmount(0);
  }
}

void ShowProgressStep(const ProgressView& view, int i, int steps) {
  if (eng::Image* b = view.shortBar.get()) b->SetFillAmount(static_cast<float>(i) / static_cast<float>(steps));
  if (i > 15)
    if (eng::Image* b = view.longBar.get()) b->SetFillAmount(static_cast<float>(i - 5) / 100.0f);
  if (eng::Text* t = view.percent.get()) t->SetText(std::to_string(i) + "%");
}

eng::Routine RunProgress(ProgressView view, int steps, float stepSeconds) {
  for (int i = 0; i < steps; ++i) {
    ShowProgressStep(view, i, steps);
    co_await eng::WaitRealtime(stepSeconds);
  }
}

void ShowRandomTip(eng::Text* text, const std::vector<std::string>& tips) {
  if (!text || tips.empty()) return;
  const int i = eng::World::Current().random().Range(0, static_cast<int>(tips.size()));
  text->SetText(tips[static_cast<std::size_t>(i)]);
}

}  // namespace core
