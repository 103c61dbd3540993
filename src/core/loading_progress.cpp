#include "core/loading_progress.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The step due `elapsed` real seconds into a count (steps once it is over).
int DueStep(double elapsed, float stepSeconds, int steps) {
  if (steps <= 0 || !(stepSeconds > 0)) return steps;
  // The clock adds up frame times in binary: 0.03 s after three 10 ms frames
  // may read 0.0299999; a millionth of a step keeps such a step on time.
  const double due = std::floor(elapsed / static_cast<double>(stepSeconds) + 1e-6);
  return due >= static_cast<double>(steps) ? steps : static_cast<int>(std::max(0.0, due));
}

}  // namespace

eng::Routine RunProgress(ProgressView view, int steps, float stepSeconds) {
  const double start = eng::World::Current().time().unscaledTime;
  int shown = -1;
  for (;;) {
    const int due = DueStep(eng::World::Current().time().unscaledTime - start, stepSeconds, steps);
    // The last step is on show when the count ends, however late the frame.
    const int show = std::min(due, steps - 1);
    if (show > shown) {
      ShowProgressStep(view, show, steps);
      shown = show;
    }
    if (due >= steps) co_return;
    co_await eng::NextFrame();
  }
}

void ShowRandomTip(eng::Text* text, const std::vector<std::string>& tips) {
  if (!text || tips.empty()) return;
  const int i = eng::World::Current().random().Range(0, static_cast<int>(tips.size()));
  text->SetText(tips[static_cast<std::size_t>(i)]);
}

}  // namespace core
