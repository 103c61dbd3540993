#pragma once
// The in-game HUD: the overlay screens (0 pause, 1 mission complete, 2
// mission failed) and the pause itself, the victory banner, the in-mission
// coin counter, pop-up messages and the music and sound switches.
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class camerarotate;
class playercontroller;
class playerrotate;
class raycastfire;
class weaponselector;

class GP_UIManagerScript : public eng::Component {
  SORTIE_COMPONENT(GP_UIManagerScript, eng::Component)
 public:
  static inline eng::SingleInstance<GP_UIManagerScript> instance;
  static constexpr float kPausedTimeScale = 0.00001f;

  std::string privacyPolicyURL;
  std::string rateUsURL;
  std::string moreGamesURL;
  std::vector<eng::Ref<eng::SceneObject>> Screens;  // 0 pause, 1 complete, 2 failed
  eng::Ref<eng::SceneObject> soloVictoryTag;
  std::vector<eng::Ref<eng::SceneObject>> TDMPlayerUI;
  std::vector<eng::Ref<eng::SceneObject>> controllerUI;  // element 0: the shooting controls
  std::vector<eng::Ref<eng::SceneObject>> HideScreenThingsForPanels;  // canvas groups faded while a screen is up
  std::vector<eng::Ref<eng::SceneObject>> otherUI;
  bool isGamePause = false;
  eng::Ref<eng::SceneObject> popupDialog;
  eng::Ref<eng::Text> popupText;
  float popupStayTime = 2;
  std::vector<eng::Ref<eng::SceneObject>> soloModeUI;
  std::vector<eng::Ref<eng::SceneObject>> btnSounds;  // 0 the "on" look, 1 the "off" look
  std::vector<eng::Ref<eng::SceneObject>> btnMusics;
  eng::Ref<eng::SceneObject> PlaneUI;
  eng::Ref<eng::Canvas> controlFreakCanvas;  // the touch-input canvas
  eng::Ref<eng::Text> inGameCashCount;
  eng::Ref<eng::SceneObject> cashAnimText;
  eng::Ref<MMDataPersistenceHolderScript> msh;
  // Player controls.
  eng::Ref<eng::SceneObject> CarSitButton;
  std::vector<std::string> btnCrouchSprites;  // 0 crouched, 1 standing
  eng::Ref<eng::Image> btnCrouchImage;        // the crouch button's image
  eng::Ref<playerrotate> rotCameraX;          // horizontal look
  eng::Ref<camerarotate> rotCameraY;          // vertical look
  float defaultSensitivity = 0;               // the saved look sensitivity in force
  // Crosshair.
  eng::Ref<weaponselector> inventoryHandler;  // supplies the held weapon
  std::vector<eng::Ref<eng::Image>> crossHairImages;
  eng::Ref<eng::SceneObject> onEnemyShootCrosshair;
  eng::Color crosshairColorOnCompanion{0.3f, 0.6f, 1.0f, 1};
  // Auto-fire switch.
  eng::Ref<raycastfire> rayCast;  // the player's ray firer (found in the scene when unset)
  std::vector<eng::Ref<eng::SceneObject>> btnAutoFire;    // 0 the "on" look, 1 the "off" look
  std::vector<eng::Ref<eng::SceneObject>> btnAutoFireGP;  // a second on/off pair
  std::vector<eng::Ref<eng::SceneObject>> btnFireObj;     // element 0 is scaled with the state
  eng::Ref<eng::Image> btnAutoFireImage_;
  eng::Color autoFireColor{1.0f, 0.55f, 0.1f, 1};
  // Quality switch: buttons up (0) and down (1) and the level's name.
  std::vector<eng::Ref<eng::Button>> btnQualityHandler;
  int selectedQualityID = 0;
  eng::Ref<eng::Text> qualityNameTM;
  eng::Ref<eng::Slider> controllerSensitivitySlider;  // look sensitivity
  // Sprint: the run button and the two stick knobs it swaps.
  eng::Ref<eng::Image> btnRun;
  eng::Ref<eng::SceneObject> joystickNob;
  eng::Ref<eng::SceneObject> demoJoyStickNob;
  eng::Ref<playercontroller> _playercontroller;  // found in the scene when unset
  bool isTestingRewardedVideo = false;
  // Remembered by the double-reward flow.
  eng::Ref<eng::Text> cashTM;
  eng::Ref<eng::SceneObject> btnReward;

  void Awake() override;
  void OnEnable() override;
  // The keyboard's and gamepad's pause: opens the pause screen, or closes it.
  void Update() override;

  // Opens screen `screenID` after `time` seconds of real time (nothing while
  // the mission-failed screen is up).
  void TriggerScreen(int screenID, float time);
  // For the pause screen (0) the banner ad is hidden first.
  void TriggerScreenWithoutDelay(int screenID);
  // The pause interstitial placement.
  void TriggerOnPauseAd();
  // Closes the pause screen and shows the top banner again.
  void BtnOnResumeClick();
  // true resumes (scale 1), false pauses (scale 0.00001).
  void ToSetTimeScle(bool toSet);
  void IsGameStatus(bool toSet) { isGamePause = toSet; }
  void EnableSoloTag();
  void EnableSoloTagWithDelay();
  // +500 kill coins on the in-mission counter (display only).
  void AddInGameCashCounter();
  void TriggerPopUpMessage(std::string message);
  void DisablePopUp();
  void ToSetOtherUI(bool toSet);
  void DisableUIOnDance() { ToSetOtherUI(false); }
  void ToSetShootingUI(bool toSet);
  void ToSetPlayerUI(bool toSet);
  // The team deathmatch HUD, and the touch-input canvas with it.
  void ToSetTDMPlayerUI(bool toSet);
  void DisableSoloModeOtherUI();
  void SetPlaneUIOff();
  // The crouch button's sprite: element 0 when crouched, 1 when standing.
  void SetBtnCrouchState(bool toSet);
  // With isOnClick the saved switch flips first; then it is applied.
  void OnMusic(bool isOnClick);
  void OnSoundClick(bool isOnClick);
  void TriggerBtnSFX(int sfxID);
  void OnPrivacyPolicyClick();
  void OnRateUsClick();
  void OnMoreGamesClick();
  void ResetTrailData() {}
  // Reads keys::ControllerSensitivity into defaultSensitivity and both look
  // components' normalSens (1.5 s after the HUD is created); an unset value
  // leaves them as they are.
  void SetDefaultSensitivity();
  // Red over an enemy (and a slower yaw unless the knife is held), green
  // otherwise; the companion colour over a companion.
  void SetCrossHairOnEnemy(bool onEnemy);
  void SetCrossHairOnCompanion(bool onCompanion);
  void OnEnemyShootCrossHair();
  // Flips the saved keys::isAutoFire (1 on, 0 off) and applies it.
  void OnAutoFireClick();
  // Applies the saved keys::isAutoFire to the ray firer and the fire buttons' looks.
  void SetFireState();
  // Only the ray firer's flag (1 s after creation, once the player is placed).
  void ToSetState();

  // Quality: button 0 one level up, button 1 one down; SetQuatlity applies
  // levels 0..2 ("LOW", "MEDIUM", "HIGH") and saves any value as keys::GameQuality.
  void ChangeGameQuality(int btnID);
  void SetQuatlity(int QualityID);
  // The sensitivity slider by +0.3 / -0.3, saved as keys::ControllerSensitivity.
  void IncreaseSensitivity();
  void DecreaseSensitivity();
  void ToSetSensitivity(eng::Slider* slider);
  void ToSetTouchSensitivity(float toSet);
  // The run toggle of the player controller, with the run button's look.
  void StartSprint();

  // Result-screen buttons (the pause screen uses restart and home too). Each
  // goes through the loading overlay.
  void OnBtnNextLevelCkick();
  void btnOnRestartClick();
  void btnOnMMClick();
  void btnOnWeaponStoreClick();
  // The double-reward video (with a network), and its payout: three times
  // the mission's reward on top of the reward already paid.
  void WatchVideo_2xReward();
  void CounterAfterDoubleEarn();
  void DoubleCashAd();
  void ClaimReward();
  void WatchadToGiveTrail();
  // The mission index that follows `mission` (49 goes on to 1).
  static int NextMission(int mission);

 private:
  eng::Routine ScreenRoutine(int screenID, float time);
  void SetFaded(bool faded);
  bool ScreenShowing(int screenID) const;
  void SetSensitivity(float value);
};
