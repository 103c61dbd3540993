#pragma once
// What a shown ad looks like over the game: the interstitial (its close
// button appears after a short countdown), the rewarded video (a countdown to
// the reward; closing it early forfeits the reward), the banner strip and
// the square banner. The panels follow the ad networks' state each frame, so
// whatever shows an ad shows its screen.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/text.h"

class AdScreens : public eng::Component {
  SORTIE_COMPONENT(AdScreens, eng::Component)
 public:
  static inline eng::SingleInstance<AdScreens> Instance;
  eng::Ref<eng::SceneObject> interstitial, interstitialClose, rewarded, rewardedClose, banner, squareBanner;
  eng::Ref<eng::Text> interstitialCountdown, rewardedCountdown, interstitialNetwork, rewardedNetwork;

  void Awake() override;
  void Update() override;
  // The close button of whichever ad is on screen.
  void CloseAd();
  // The close button a player could press now (null: none).
  eng::SceneObject* closeButton() const;
  // Whether a full-screen ad covers the game.
  bool showingAd() const { return interstitialShown_ || rewardedShown_; }

 private:
  bool interstitialShown_ = false, rewardedShown_ = false, bannerShown_ = false;
};
