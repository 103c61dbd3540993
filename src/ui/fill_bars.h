#pragma once
// Progress bars: the timed task bar of the story objectives, the level
// progress bar and the mode-selection progress bar.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace F_storyMode {

// Fills the image of the current task (child 0 of the task's first child)
// from 0 to 1 at fillspeed per second.
class UI_fillbar : public eng::Component {
  SORTIE_COMPONENT(UI_fillbar, eng::Component)
 public:
  static inline eng::SingleInstance<UI_fillbar> instance;

  std::vector<eng::Ref<eng::SceneObject>> tasks;
  eng::Ref<eng::SceneObject> CurrentThing;
  float fillamount = 0.4f;
  float fillspeed = 0.5f;
  bool starttimer = false;

  void Awake() override;
  // Task `type` shown or hidden by `state`, then its bar fills from 0 (`time` is not used).
  void SetUI(int type, float time, bool state);
  void ShowUI();

 private:
  eng::Routine Progress();
};

}  // namespace F_storyMode

class fillbar : public eng::Component {
  SORTIE_COMPONENT(fillbar, eng::Component)
 public:
  eng::Ref<eng::Image> fillImg;
  eng::Ref<eng::Text> PercentageText;

  // levels / totalLevels on the bar, and its whole percent followed by "%".
  void SetFillBars(float levels, float totalLevels);
};

class progressbarMode : public eng::Component {
  SORTIE_COMPONENT(progressbarMode, eng::Component)
 public:
  eng::Ref<eng::Image> fillbar;
  eng::Ref<eng::Text> txt_percent;
  eng::Ref<eng::Image> Upside_bar;
  eng::Ref<eng::Text> Upside_Tex;

  void FillImage(float val);
  // Values below 3 show as 0.
  void FillPercent(int val);
};
