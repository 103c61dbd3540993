#pragma once
// The menu's companion screen: the player looks over the female companions,
// buys one with coins and selects the one that joins the story missions.
//
// Opening the screen shows which are owned (each button's unlocked or lock
// mark and its status text) and brings up the saved selection. A click on a
// companion shows her model, name, side and four figures (the bars move to
// them by 0.01 a frame; the screen's controls wait until they are there) and
// the one action that fits: buy (with her price), select, or the mark that
// she is the selected one. A purchase takes the price off the saved coins at
// once (the coin label only counts down) and unlocks her; too few coins
// change nothing.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/component.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class TeamHandlerScript : public eng::Component {
  SORTIE_COMPONENT(TeamHandlerScript, eng::Component)
 public:
  // Children of a companion's button.
  static constexpr int kHighlightChild = 0, kUnlockedChild = 3, kLockChild = 4, kStatusChild = 5;
  enum Action { kBuy = 0, kSelect = 1, kSelected = 2 };
  static constexpr float kBarStep = 0.01f;  // per frame

  std::vector<eng::Ref<eng::SceneObject>> females;       // one model per companion
  std::vector<eng::Ref<eng::SceneObject>> femaleButton;  // one button per companion
  std::vector<eng::Ref<eng::SceneObject>> btn;           // the action buttons: buy, select, selected
  std::vector<int> amountToBuy;                          // price in coins per companion
  std::vector<std::string> femaleNames, sideNames;
  std::vector<std::string> femaleCompanionTag;  // the saved key of each one's unlock flag
  eng::Ref<eng::Text> femaleNameTM, femaleSideName, buyTMAmount, cashTM;
  std::vector<eng::Ref<eng::Image>> bars;      // health, damage, fire rate, accuracy
  std::vector<eng::Ref<eng::Text>> percentage;
  std::vector<float> health, damage, fireRate, accuracy;  // 0..1 per companion
  int selectedTeamID = -1;
  eng::Ref<eng::Component> girlsRotator;  // the model turning control
  std::string normalImageofbutton;        // the sprite of an owned companion's button
  eng::Color Unlockcolor = eng::Color::White();
  eng::Ref<eng::CanvasGroup> controls;    // the screen's controls, held while the bars move

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnTeamMemberClick(int id);
  void btnOnBuyClick();
  void btnOnSelectClick();
  void btnOnNextClick();
  void lockunlockstatus();
  void SetButtonState(int state);
  void SteHighlighter(int id);
  // One frame of a bar's move toward `amount`; true once it is there.
  static bool BarFiller(eng::Image* image, float amount);

  bool Owned(int id) const;
  bool barsSettled() const { return barsSettled_; }

 private:
  float Figure(const std::vector<float>& list, int id) const;
  void ShowFigures();
  void SetControls(bool interactable);
  eng::SceneObject* Model(int id) const;

  float targets_[4] = {0, 0, 0, 0};
  bool barsSettled_ = true;
};

// On a companion's model on the screen: it faces the camera when shown.
class TeamScreenFemaleHandler : public eng::Component {
  SORTIE_COMPONENT(TeamScreenFemaleHandler, eng::Component)
 public:
  static constexpr float kFacingYaw = -61.34f;
  eng::Ref<eng::SceneObject> rotateCamera;

  void OnEnable() override;
};
