#pragma once
// The simulated progress that the splash screen and the loading overlay show:
// S steps, one every `stepSeconds` of real time, the short bar i / S, the long
// bar (i - 5) / 100 from step 16 on, and the percentage i + "%". It never
// reaches 100: the last step shown is S - 1.
//
// The steps are due on the real clock (step i at i * stepSeconds after the
// count began), not one per frame: a frame longer than a step shows the newest
// step due and the ones between go unseen, so the count, and what waits for
// it (the main menu at every start), takes the same time at any frame rate.
// Headless runs step on the fixed frame time, so they stay reproducible.
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace core {

struct ProgressView {
  eng::Ref<eng::Text> percent;
  eng::Ref<eng::Image> longBar;
  eng::Ref<eng::Image> shortBar;
};

// Both bars to 0.
void ResetBars(const ProgressView& view);
// Shows step i of `steps`.
void ShowProgressStep(const ProgressView& view, int i, int steps);
// Counts from 0 to steps - 1 and ends steps * stepSeconds of real time after
// it began (on the first frame at or past that; at once, on the last step,
// when stepSeconds <= 0; at once, showing nothing, when steps <= 0).
eng::Routine RunProgress(ProgressView view, int steps, float stepSeconds);
// A random entry of `tips` into `text` (nothing when there are none).
void ShowRandomTip(eng::Text* text, const std::vector<std::string>& tips);

}  // namespace core
