/*
 * Declares menu components that keep their state in public fields. MMTutorial is reached through
 * its static Instance, and MMWeaponSelectionTutorialHandler reads and advances its sceneID; the
 * other types do not touch each other.
 */
#pragma once
// Small companions of the main menu: the soldier model that turns under the
// finger (MenuPlayerMove), an explosion timed by an animation
// (MainMenuAnimatorEvents), the first-run tutorial marker (MMTutorial,
// MMWeaponSelectionTutorialHandler) and the icon advertising the maker's
// other games (LocalCrossPromoIcon).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/world_static.h"
#include "platform/ui/image.h"

class MenuPlayerMove : public eng::Component {
  SORTIE_COMPONENT(MenuPlayerMove, eng::Component)
 public:
  float cameraRotateSpeed = 5;
  float simplerotate = 5;
  eng::Ref<eng::SceneObject> TagetRotate;
  // Idle spin, used while no single finger is allowed to turn the model; with this off as well,
  // the turn dies away.
  bool IsRotate = true;
  bool canRotate = false;
  // Current turn per Update, kept between frames so that it can be eased.
  float x = 0;
  eng::Vec3 OrgPosition{0, 0, 0};
  eng::Vec3 Orgrotation{0, 0, 0};

  void Awake() override;
  void Update() override;
  void ToSetCanRotate(bool toSet) { canRotate = toSet; }
  void SetDefaultPos();
};

class MainMenuAnimatorEvents : public eng::Component {
  SORTIE_COMPONENT(MainMenuAnimatorEvents, eng::Component)
 public:
  eng::Ref<eng::SceneObject> explosion;
  void enable_explosion();
  void off_explosion();
};

class MMTutorial : public eng::Component {
  SORTIE_COMPONENT(MMTutorial, eng::Component)
 public:
  // Not filled by a marker that wakes with the saved tutorial key already set.
  static inline eng::SingleInstance<MMTutorial> Instance;
  int sceneID = 0;
  void Awake() override;
  void ToSetSceneID(int toSet) { sceneID = toSet; }
};

class MMWeaponSelectionTutorialHandler : public eng::Component {
  SORTIE_COMPONENT(MMWeaponSelectionTutorialHandler, eng::Component)
 public:
  eng::Ref<eng::SceneObject> btnNext;
  eng::Ref<eng::SceneObject> btnBack;
  void OnEnable() override;
  void ChangeSceneIDFOrTutorial();
};

class LocalCrossPromoIcon : public eng::Component {
  SORTIE_COMPONENT(LocalCrossPromoIcon, eng::Component)
 public:
  eng::Ref<eng::Image> gamesIconImg;
  std::vector<std::string> iconSprites;
  // Same order as iconSprites, since randGameID indexes both.
  std::vector<std::string> gameLinks;
  int randGameID = 0;
  // Runs from 0 to 6, counting calls since the last change of icon.
  int tempCount = 0;
  void RandomAssigningGame();
  void SetRandomGameIcon();
  void OnCrossPromoIconClick();
};
