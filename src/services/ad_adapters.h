#pragma once
// The adapters over the two ad networks (platform/services/ad_network.h):
// AdMobAds (interstitial, rewarded video, rewarded interstitial, banners),
// Admob (the native ad of the loading overlay) and OrvelAds (interstitial and
// rewarded video of the second network). Each loads its units ahead of time,
// reports whether a show succeeded, logs ad events to the analytics service
// and pays a watched rewarded video through OnRewardedComplete.
//
// The unit identifiers in AdIds are settings of the scene; they are handed to
// nobody here and never logged.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/services/ad_network.h"

namespace services {
// One ad event on the analytics service: action, type, network, placement.
void LogAdEvent(const std::string& action, const std::string& type, const std::string& network,
                const std::string& placement);
}  // namespace services

enum class BannerPosition { Top = 0, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };

class AdIds : public eng::Component {
  SORTIE_COMPONENT(AdIds, eng::Component)
 public:
  static inline eng::SingleInstance<AdIds> instance;
  std::string AdmobAppId, AdmobBannerId, AdmobInterstitialId, AdmobRewardedInterstitialId, AdmobRewardedVideoId,
      AdmobNativeId, AdmobSquareBanner, OrvelGameID, OrvelInterstitialID, OrvelRewardedID;
  void Awake() override;
};

class AdMobAds : public eng::Component {
  SORTIE_COMPONENT(AdMobAds, eng::Component)
 public:
  static inline eng::SingleInstance<AdMobAds> instance;
  BannerPosition bannerPosition = BannerPosition::Bottom;

  void Awake() override;
  void Start() override;
  void Update() override;

  bool ShowInterstitial();
  bool ShowRewardBasedVideo();
  bool ShowRewardedInterstitialAd();
  void ShowBannerAt(BannerPosition p);
  void ShowBanner_Top() { ShowBannerAt(BannerPosition::Top); }
  void ShowBanner_Bottom() { ShowBannerAt(BannerPosition::Bottom); }
  void ShowSquareBanner();
  void HideBanner();
  void HideSquareBanner();
  void ShowBanner() { ShowBannerAt(bannerPosition); }
  void DestroyBanner() { HideBanner(); }

 private:
  void OnEvent(const eng::AdEvent& e);
  bool started_ = false;
};

class Admob : public eng::Component {
  SORTIE_COMPONENT(Admob, eng::Component)
 public:
  static inline eng::SingleInstance<Admob> Instance;
  eng::Ref<eng::SceneObject> adNativePanel;
  bool nativeLoaded = false;

  void Awake() override;
  void Update() override;
  void RequestNativeAd();
  void HidePanel();
  // From the network (through AdMobAds).
  void OnNativeLoaded() { nativeLoaded = true; }
  void OnNativeFailed(const std::string& message);

 private:
  bool wanted_ = false;
};

class OrvelAds : public eng::Component {
  SORTIE_COMPONENT(OrvelAds, eng::Component)
 public:
  static inline eng::SingleInstance<OrvelAds> instance;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Whether an ad was shown (the network's own answer; it reports a show it
  // could not make, so the ad sequence goes on to its next network).
  bool ShowInterstitial();
  bool ShowRewarded();
  void LoadInterstitial();
  void LoadRewardedAd();

 private:
  void OnEvent(const eng::AdEvent& e);
};

// Shows the top banner when it becomes active.
class BannerHandlerScript : public eng::Component {
  SORTIE_COMPONENT(BannerHandlerScript, eng::Component)
 public:
  void OnEnable() override;
};
