#pragma once
// Two scrolling mission lists with one layout: MissionSelectionScreen shows
// the missions of episode 1 by "Episode_0", MM_LS the single story list by
// "storymode". Missions up to the progress are open (the one at the progress
// is the new one), the rest locked. Each button has a label at child 0, a
// "current" mark at child 1 and a status image at child 2.
#include <string>
#include <vector>

#include "core/story_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

class MissionListBase : public eng::Component {
  SORTIE_COMPONENT(MissionListBase, eng::Component)
 public:
  std::vector<eng::Ref<eng::Button>> LevelContainer;
  eng::Ref<eng::SceneObject> SelectBTN;
  eng::Ref<eng::Text> LevelDescription;
  eng::Ref<eng::ScrollRect> levelscrollRect;
  int currentMission = 0;
  std::string locked, cleared, lvl_locked, lvl_cleared, lvl_new;  // sprites
  float snap_X = 515;
  bool UnlockAllLevel = false;  // kept for the scenes that set it; has no effect

  void OnEnable() override;
  virtual void OnMissionClick(int missionCount);
  eng::Routine ShowTextbyTyping(std::string text);

  // "LV. \n" and the mission number in two digits.
  static std::string Label(int k);

 protected:
  virtual int Progress() const { return 0; }
  virtual bool ShowsSelectOnReset() const { return false; }
  void ResetList();
  void ScrollTo(eng::Button& b);
  void Mark(int i, const std::string& status, const std::string& image, bool current, bool interactable);
};

class MissionSelectionScreen : public MissionListBase {
  SORTIE_COMPONENT(MissionSelectionScreen, MissionListBase)
 public:
  void OnMissionClick(int missionCount) override;
  void SelectButton();

 protected:
  int Progress() const override;
  bool ShowsSelectOnReset() const override { return true; }
};

class MM_LS : public MissionListBase {
  SORTIE_COMPONENT(MM_LS, MissionListBase)
 public:
  std::vector<F_storyMode::Story_Lvldata> Levels;

  void OnEnable() override;
  void OnMissionClick(int missionCount) override;
  void SelectButton();
  void SetLevelsForothers();

 protected:
  int Progress() const override;
  bool ShowsSelectOnReset() const override { return false; }
};
