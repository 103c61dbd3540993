#pragma once
// The applied remote settings, the gates of the ad placements (every N-th
// call of a placement asks the ad layer for an ad; N = 0 never; timed ads
// switch all eight off), the promotion-screen counters, and the game's
// analytics facade. Design, progression, resource and business events go to
// the "analytics" service; the "both" operations also report the same name to
// the "events" service and have it send its buffer at once.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

namespace services {
// One placement gate: whether this call (count n of frequency N) shows an
// ad, advancing n. Timer ads on or N <= 0: never, n unchanged.
bool PassGate(bool timerAds, int frequency, int& count);
}  // namespace services

class RemoteValues : public eng::Component {
  SORTIE_COMPONENT(RemoteValues, eng::Component)
 public:
  static inline eng::SingleInstance<RemoteValues> Instance;

  int param1 = 1, param2 = 1, param3 = 1, param4 = 1, param5 = 1, param6 = 1, param7 = 1, param8 = 1;
  int mainMenu = 1, pause_ = 1, pauseHome = 1, pauseRestart = 1, gameOver = 1, gameOverHome = 1, gameOverNext = 1,
      gameOverRestart = 1;
  bool RandomAds_ = false, Banner = true, SquareBanner = false, Native = true, isCPEnabled = false;
  int RandomTime = 40;
  int PPolicy = 1, DailyReward = 1, currentPp = 1, currentReward = 1;
  eng::Ref<eng::SceneObject> PrivacyScreenPromo, DailyRewardScreenPromo;
  std::string RateusLink, PrivacyPolicyLink;

  void Awake() override;
  void Start() override;

  // Placements behind their gates.
  void mainMenuAds();
  void pauseMenuAds();
  void pauseRestartAds();
  void pauseHomeAds();
  void gameOverHomeAds();
  void gameOverNextAds();
  void gameOverRestartAds();
  void gameOverScreenAds();
  void ShowRewardedVideo();
  void ShowBannerTop();
  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowBannerBottom();
  void ShowBannerBottomLeft();
  void ShowBannerBottomRight();
  void ShowBannerCenter();
  void HideBanner();
  void ShowLoadingAd();
  void HideLoadingAd();

  void PrivacyPolicyPromoDisplay();
  void DailyRewardPromoDisplay();
  void PrivacyPolicy();
  void RateUS();

  // Analytics.
  void LogCustomEvent(const std::string& eventName);
  void LogCustomFTUXEvent(const std::string& eventString) { Both(eventString); }
  void LogOpenFirst_FTUX() { Both("Open_First_FTUX"); }
  void LogOpenFirst() { Both("Open_First"); }
  void LogGameStart() { Both("Game_Start"); }
  void LogPlayerProfile() { Both("Player_Profile"); }
  void LogPlayButton() { Both("Play_Button"); }
  void LogCharacterSelected() { Both("Character_Selected"); }
  void LogVehicle_Selected() { Both("Vehicle_Selected"); }
  void LogWeapon_Selected() { Both("Weapon_Selected"); }
  void LogGameCompleteHome() { Both("Game_Complete_Home"); }
  void LogGameCompleteRestart() { Both("Game_Complete_Restart"); }
  void LogGameCompleteNext() { Both("Game_Complete_Next"); }
  void LogGameFailedHome() { Both("Game_Failed_Home"); }
  void LogGameFailedRestart() { Both("Game_Failed_Restart"); }
  void LogGamePauseHome() { Both("Game_Pause_Home"); }
  void LogGamePauseRestart() { Both("Game_Pause_Restart"); }
  void LogGamePauseResume() { Both("Game_Pause_Resume"); }
  void LogSelectedLevel(int selectedLevelNumber);
  void LogSelectedMode(int selectedModeNumber);
  void LogModeNSelectedLevel(int selectedModeNumber, int selectedLevelNumber);
  void LogSelectedEnviornment(int selectedEnvNumber);
  void LogSelectedEnviornmentMode(int selectedEnvNumber, int selectedModeNumber);
  void LogSelectedEnviornmentModeLevel(int selectedModeNumber, int selectedEnvNumber, int selectedLevelNumber);
  void LogLevelStart(int levelNumber);
  void LogLevelStart(int modeNumber, int levelNumber);
  void LogLevelStart(int modeNumber, int envNumber, int levelNumber);
  void LogLevelCompleteFailed(int levelNumber, float levelScore);
  void LogLevelCompleteFailed(int modeNumber, int levelNumber, float levelScore);
  void LogLevelCompleteFailed(int modeNumber, int envNumber, int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful(int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful(int modeNumber, int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful(int modeNumber, int envNumber, int levelNumber, float levelScore);
  void LogLevelStart_FTUX(const std::string& levelName, int levelNumber);
  void LogLevelCompleteFailed_FTUX(const std::string& levelName, int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful_FTUX(const std::string& levelName, int levelNumber, float levelScore);
  void LogTaskStart(const std::string& taskName);
  void LogTaskFailed(const std::string& taskName, float taskScore);
  void LogTaskSuccessful(const std::string& taskName, float taskScore);
  void LogResourceEvent(bool isAdd, float Ammount, const std::string& ItemType);
  void LogRewardEvent(float rewardAmount, const std::string& rewardType);
  void LogShopPurchaseEvent(int price, const std::string& itemID, const std::string& itemName);

 private:
  void Both(const std::string& name);
  void Progression(const char* status, const std::string& name, const float* score, bool both = true);
  void Report(const std::string& name);
};
