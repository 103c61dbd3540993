#pragma once
// The main menu's controller: an ordered list of full-screen panels (the
// screen list) switched by the menu's buttons, the player's coins, name, flag,
// avatar and lifetime totals, the menu's music, sound, auto-fire and
// sensitivity switches, free coins by rewarded video, the outbound links, and
// the load of the gameplay scene once a mission is chosen. The selection,
// store, reward and profile screens call into it to move between screens.
//
// Screen indices the menu uses: 0 home, 1 mission map, 2 environment
// missions, 4 weapon store and loadout, 5 profile (over the current screen),
// 6 free coins, 7 team battleground choice, 8 team screen, 9 rank board,
// 10 leave-the-game question, 11 pre-mission, 13 settings, 15 next match,
// 16 play (mode choice), 17 episode choice.
#include <memory>
#include <string>
#include <vector>

#include "core/saved_keys.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/world_static.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class MMDataPersistenceHolderScript;

class MainMenuHandler : public eng::Component {
  SORTIE_COMPONENT(MainMenuHandler, eng::Component)
 public:
  static inline eng::SingleInstance<MainMenuHandler> instance;

  eng::Ref<eng::Image> Background;
  std::string rateUsLink;
  std::string privacyPolicyLink;
  std::string moreGamesLink;
  eng::Ref<eng::Text> coinsCounter;
  std::vector<eng::Ref<eng::SceneObject>> screen;
  std::vector<std::string> BGforScreens;  // sprite per screen index
  std::vector<std::string> flagsSprites;  // by saved flag number
  eng::Ref<eng::Image> selectedPlayerFlag;
  eng::Ref<eng::Image> profileFlag;
  eng::Ref<eng::Text> playerNameTag;
  std::vector<std::string> playerIcons;  // by saved icon number
  eng::Ref<eng::Image> playerMIcon;
  eng::Ref<eng::Image> playerProfileIcon;
  eng::Ref<MMDataPersistenceHolderScript> mmDataContainer;
  eng::Ref<eng::Text> playerKills;
  eng::Ref<eng::Text> playerHeadshots;
  eng::Ref<eng::Text> coinText;
  eng::Ref<eng::Slider> controllerSensitivitySlider;
  std::shared_ptr<eng::AsyncLoad> asyncLoadLevel;
  eng::Ref<eng::SceneObject> videoUnavailable;  // shown when no rewarded video can be had

  // The application identifier the rate-us link names.
  static constexpr const char* kAppId = "org.sortie.game";

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void OnBtnPlayClick();
  void BtnOnBackClickGeneric();
  void TriggerScreenByID(int screenID);
  void BtnOnMapClick();
  void BtnOnRankClick();
  void BtnOnSettingClick();
  void BtnOnMMSettingScreen();
  void BtnOnWeaponStoreClick();
  void BtnHomeClick();
  void BtnOnFreeCoinsClick();
  void BtnOnPlayerProfileIconClick();
  void BtnOnStoreClick();
  void BtnOnDemoEnvSelection();
  void TriggerSoloGP(bool forStoryMode);
  void OnEnvClick(int env_ID);
  void DirectToGameplay();
  void BtnOnRewardedVideoButtonClick() { WatchVideoGetReward(); }
  void WatchVideoGetReward();
  void HideVideoUnavailable();
  void AddCoinCount(int amount);
  void AddCoin(int amount);
  void AddRewardAmount(int amount);
  void ToSetSensitivity(float value);
  void IncreaseSensitivity();
  void DecreaseSensitivity();
  void OnAutoFireClick();
  void OnMusic(bool isOnClick);
  void OnSoundClick(bool isOnClick);
  void SetPlayerMIcon();
  void UpdatedMMPlayerFlag();
  void TriggerNormalBtnSFX();
  void BtnOnRateUSClick();
  void BtnOnPrivacyPolicyLink();
  void BtnOnMoreGameClick();
  void BtnOnQuit();
  eng::Routine LoadLevel(std::string sceneName);
  eng::Routine AddTotalCoins(int amount);
  void SetFireState() {}
  void TriggerGameplay() {}
  void ChangeGameQuality(int) {}
  void SetQuatlity(int) {}
  void TriggerGameLog(const std::string&) {}

  // Whether screen `i` exists and is shown.
  bool Shown(int i) const;

 private:
  eng::SceneObject* Screen(int i) const;
  void Show(int i, bool on);
  void HideAll();
  void StepSensitivity(float by);
  void ApplySwitch(keys::Key key, bool isOnClick, bool music);
};
