#pragma once
// Turns a placement into a short ordered list of network attempts and stops
// at the first one that shows an ad. The ad sequence is 36 numbers, nine
// groups of four, one group per placement (in the order of Placement); each
// placement's counter rotates which of its four values are tried first.
//
// Values: 0 and 2 are AdMob, 1 is the second network's interstitial (or, for
// a video, AdMob's rewarded interstitial), 3 is the second network with no
// status test; anything else is an attempt that fails.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

namespace services {

enum class AdKind { Interstitial, Video };

enum class Placement {
  MainMenu = 0, PauseMenu, PauseRestart, PauseHome, GameOverHome, GameOverNext, GameOverRestart, Rewarded,
  GameOverStartScreen
};
inline constexpr int kPlacementCount = 9;
const char* PlacementName(Placement p);
AdKind PlacementKind(Placement p);

inline constexpr const char* kBuiltInAdsSequence =
    "0,1,2,3,1,2,0,3,0,1,2,3,2,0,1,3,2,1,0,3,0,1,2,3,2,0,1,3,0,1,2,3,0,2,1,3";

using SequenceGroups = std::array<std::array<int, 4>, kPlacementCount>;
// Reads the comma-separated sequence into its groups: missing values stay 0,
// values past the 36th are ignored. False (groups untouched) when a piece is
// not an integer.
bool ParseAdsSequence(std::string_view text, SequenceGroups& groups, std::vector<int>* values = nullptr);
// Whether `text` is a full sequence: exactly 36 values, each a known network.
bool IsCompleteAdsSequence(std::string_view text);
// The indexes into a placement's four values tried for counter `c`.
std::array<int, 3> AttemptOrder(int c, AdKind kind);
inline int NextCounter(int c) { return c < 3 ? c + 1 : 0; }

}  // namespace services

class AdsLoader : public eng::Component {
  SORTIE_COMPONENT(AdsLoader, eng::Component)
 public:
  static inline eng::SingleInstance<AdsLoader> instance;

  std::string DefaultAdsSequenceTemplete = services::kBuiltInAdsSequence;
  std::string RemoteSettingSequence = services::kBuiltInAdsSequence;
  std::vector<int> intSequence;
  std::vector<std::string> splitstr;
  services::SequenceGroups groups{};  // MainMenuSequence ... GameOverStartSequence
  std::array<int, services::kPlacementCount> counters{};  // MainMenu_Ads_Counter ... GameoverStartScreen_Counter
  bool AdmobStatus = true, OrvelStatus = true, AppLovinStatus = true, Direct_Gameplay = true;
  bool isTestAds = true;
  bool DebugPackage = false;

  // What the last request tried (sequence values) and the one that showed (-1: none).
  std::vector<int> lastAttempts;
  int lastShown = -1;

  void Awake() override;
  void Start() override;
  // Parses RemoteSettingSequence (the built-in one when it is not a list of integers).
  void ParseSequence();

  void RequestAdSequence(services::Placement p);
  void MainMenu_Ads() { RequestAdSequence(services::Placement::MainMenu); }
  void PauseMenuAds() { RequestAdSequence(services::Placement::PauseMenu); }
  void Pause_RestartAds() { RequestAdSequence(services::Placement::PauseRestart); }
  void Pause_HomeAds() { RequestAdSequence(services::Placement::PauseHome); }
  void GameOver_HomeAds() { RequestAdSequence(services::Placement::GameOverHome); }
  void GameOver_NextAds() { RequestAdSequence(services::Placement::GameOverNext); }
  void GameOver_RestartAds() { RequestAdSequence(services::Placement::GameOverRestart); }
  void GameOver_StartScreenAds() { RequestAdSequence(services::Placement::GameOverStartScreen); }
  void FreeCash();
  void ShowRwardedVideoAd() { RequestAdSequence(services::Placement::Rewarded); }
  void DoubleDailyReward();

  void ShowBanner_Top();
  void ShowBanner_TopLeft();
  void ShowBanner_TopRight();
  void ShowBanner_Bottom();
  void ShowBanner_BottomLeft();
  void ShowBanner_BottomRight();
  void ShowBanner_Center();
  void HideBanner();
  void ShowSquareBanner();
  void HideSquareBanner();
  void ShowNative();
  void HideNative();
  bool ShowOrvel_VideoAd();
  bool ShowOrvel_RewardedVideo();
  bool ShowAdmob_Rewarded();
  void ShowAdmob_Onnly();
  void ShowApplovinBannerAd() {}
  void ShowApplovinInterstitialAd() {}
  void ShowApplovinRewarded() {}

  void Log(const std::string& lg);

 private:
  bool Attempt(int value, services::AdKind kind);
  void ShowBannerAt(int position);
  bool parsed_ = false;
};
