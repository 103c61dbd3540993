/*
 * Puts two ad networks behind scene components that load units ahead, show them on request and
 * turn the networks' events into log entries and rewards. The first component of each class to
 * wake claims the shared instance; for each network that instance registers a listener in Start
 * before its first loads, then passes frame time on from Update. A show call reports only whether
 * an ad was shown, and the reward follows from the Completed event. Native ad events also reach
 * the AdMobAds listener, which hands them to Admob for its next update.
 */
#include "services/ad_adapters.h"

#include "menu/on_rewarded_complete.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/services/game_services.h"
#include "services/remote_values.h"

namespace services {

void LogAdEvent(const std::string& action, const std::string& type, const std::string& network,
                const std::string& placement) {
  eng::GameServices::Current().analytics().Log(
      "ad", action, {{"action", action}, {"type", type}, {"network", network}, {"placement", placement}});
}

}  // namespace services

namespace {

using eng::AdEventKind;
using eng::AdUnit;
using services::LogAdEvent;

constexpr const char* kPlaceholder = "<AD_PLACEMENT_OR_UNIT_ID>";

// Unscaled time keeps the networks' timing going while the game is paused or slowed through its
// time scale.
double FrameSeconds(eng::Component& c) { return c.gameObject().world().time().unscaledDeltaTime; }

// Shared by the Completed events of both networks. Without an OnRewardedComplete in the scene the
// reward is not kept for later; only the warning remains.
void PayReward() {
  if (OnRewardedComplete* r = OnRewardedComplete::instance) r->GiveReward();
  else eng::log::Warn("a rewarded video was watched but nothing pays rewards in this scene");
}

}  // namespace

// A duplicate takes its whole object with it, not just this component.
void AdIds::Awake() {
  if (!instance.KeepFirst(this)) gameObject().world().Destroy(&gameObject());
}

// A second copy stays in the scene, but its Start and Update compare it with the kept instance and
// do nothing.
void AdMobAds::Awake() { instance.KeepFirst(this); }

void AdMobAds::Start() {
  if (instance.get() != this || started_) return;
  started_ = true;
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  // Set before the loads below, so a result reported during a load still reaches OnEvent. The
  // lambda captures this, so it is valid only while this component lives.
  n.SetListener([this](const eng::AdEvent& e) { OnEvent(e); });
  // Banners, the rewarded video, the interstitial, the rewarded interstitial.
  for (AdUnit u : {AdUnit::Banner, AdUnit::SquareBanner, AdUnit::RewardedVideo, AdUnit::Interstitial,
                   AdUnit::RewardedInterstitial})
    n.Load(u);
}

// Only the kept instance advances the network; a second one would count the same frame twice.
void AdMobAds::Update() {
  if (instance.get() == this) eng::GameServices::Current().admob().Update(FrameSeconds(*this));
}

// A unit that is not ready costs this request: its load starts for a later call, and false tells
// the caller that nothing was shown. After a show attempt the next ad is requested whether or not
// it succeeded.
bool AdMobAds::ShowInterstitial() {
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  if (!n.IsLoaded(AdUnit::Interstitial)) {
    n.Load(AdUnit::Interstitial);
    eng::log::Info("Admob interstitial not available yet.");
    return false;
  }
  const bool shown = n.Show(AdUnit::Interstitial);
  n.Load(AdUnit::Interstitial);
  return shown;
}

// Works like ShowInterstitial, but a miss also goes to analytics. True means shown, not paid: the
// reward waits for Completed in OnEvent.
bool AdMobAds::ShowRewardBasedVideo() {
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  if (!n.IsLoaded(AdUnit::RewardedVideo)) {
    n.Load(AdUnit::RewardedVideo);
    LogAdEvent("failed show", "rewarded video", "admob", kPlaceholder);
    return false;
  }
  const bool shown = n.Show(AdUnit::RewardedVideo);
  n.Load(AdUnit::RewardedVideo);
  return shown;
}

// Show is skipped when nothing is loaded, which gives false. The load is requested on every path,
// and a miss is not logged here.
bool AdMobAds::ShowRewardedInterstitialAd() {
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  const bool shown = n.IsLoaded(AdUnit::RewardedInterstitial) && n.Show(AdUnit::RewardedInterstitial);
  n.Load(AdUnit::RewardedInterstitial);
  return shown;
}

// The stored position is what a later ShowBanner() repeats: after ShowBanner_Top it asks for Top,
// no longer the default Bottom. When the show fails, this call only requests a load.
void AdMobAds::ShowBannerAt(BannerPosition p) {
  bannerPosition = p;
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  if (!n.Show(AdUnit::Banner)) n.Load(AdUnit::Banner);
}

void AdMobAds::ShowSquareBanner() {
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  if (!n.Show(AdUnit::SquareBanner)) n.Load(AdUnit::SquareBanner);
}

void AdMobAds::HideBanner() { eng::GameServices::Current().admob().HideBanner(AdUnit::Banner); }
void AdMobAds::HideSquareBanner() { eng::GameServices::Current().admob().HideBanner(AdUnit::SquareBanner); }

// Sorts by unit first and by kind second. A kind without a branch is dropped silently; a Loaded
// banner, for example, logs nothing.
void AdMobAds::OnEvent(const eng::AdEvent& e) {
  const std::string& m = e.message;
  switch (e.unit) {
    case AdUnit::Banner:
    case AdUnit::SquareBanner:
      if (e.kind == AdEventKind::FailedToLoad || e.kind == AdEventKind::ShowFailed)
        LogAdEvent("failed show", "banner", "admob", m);
      else if (e.kind == AdEventKind::Clicked) LogAdEvent("clicked", "banner", "admob", "");
      return;
    case AdUnit::Interstitial:
      // Failed loads and failed shows are logged under the same action, with the network's message
      // in the placement slot.
      if (e.kind == AdEventKind::FailedToLoad || e.kind == AdEventKind::ShowFailed)
        LogAdEvent("failed show", "interstitial", "admob", m);
      else if (e.kind == AdEventKind::ShowStart) LogAdEvent("show", "interstitial", "admob", "interstitial");
      else if (e.kind == AdEventKind::Clicked) LogAdEvent("clicked", "interstitial", "admob", m);
      return;
    case AdUnit::RewardedVideo:
      if (e.kind == AdEventKind::FailedToLoad || e.kind == AdEventKind::ShowFailed)
        LogAdEvent("failed show", "rewarded video", "admob", m);
      else if (e.kind == AdEventKind::ShowStart) LogAdEvent("loaded", "rewarded video", "admob", "rewarded video");
      else if (e.kind == AdEventKind::Closed) LogAdEvent("clicked", "rewarded video", "admob", "rewarded video");
      else if (e.kind == AdEventKind::Completed) {
        // Payment hangs on Completed alone; a Closed event by itself pays nothing.
        PayReward();
        LogAdEvent("reward received", "rewarded video", "admob", "");
      }
      return;
    case AdUnit::RewardedInterstitial:
      if (e.kind == AdEventKind::ShowFailed) {
        LogAdEvent("failed show", "rewarded video", "admob interstitial rewarded", kPlaceholder);
        // Requests a replacement at once, so a later ShowRewardedInterstitialAd may find one
        // ready.
        eng::GameServices::Current().admob().Load(AdUnit::RewardedInterstitial);
      } else if (e.kind == AdEventKind::ShowStart) {
        LogAdEvent("show", "rewarded video", "admob interstitial rewarded", kPlaceholder);
      } else if (e.kind == AdEventKind::Completed) {
        // A rewarded ad watched to its end pays like the rewarded video: the
        // sequence serves rewarded requests with it.
        PayReward();
        LogAdEvent("reward received", "rewarded video", "admob interstitial rewarded", kPlaceholder);
      }
      return;
    case AdUnit::Native:
      // Admob has no listener of its own, so its events are passed on from here. Without an
      // instance they are dropped.
      if (Admob* a = Admob::Instance) {
        if (e.kind == AdEventKind::Loaded) a->OnNativeLoaded();
        else if (e.kind == AdEventKind::FailedToLoad) a->OnNativeFailed(m);
      }
      return;
  }
}

void Admob::Awake() {
  if (!Instance.KeepFirst(this)) return;
  if (eng::SceneObject* p = adNativePanel.get()) p->SetActive(false);
}

// AdMobAds::Start does not load the native unit, so its first load is asked for here. An ad
// already loaded starts no new load, so the flag is set by hand and the next Update shows it.
void Admob::RequestNativeAd() {
  wanted_ = true;
  eng::AdNetwork& n = eng::GameServices::Current().admob();
  if (n.IsLoaded(AdUnit::Native)) nativeLoaded = true;
  else n.Load(AdUnit::Native);
}

// The request stays open after a failure: wanted_ is untouched, so a later successful load still
// brings up the panel.
void Admob::OnNativeFailed(const std::string& message) { eng::log::Info("Native ad failed to load: ", message); }

// Withdraws the request as well as the panel. A load still under way may finish afterwards, and
// Update then ignores it because wanted_ is false.
void Admob::HidePanel() {
  wanted_ = false;
  if (eng::SceneObject* p = adNativePanel.get()) p->SetActive(false);
  eng::GameServices::Current().admob().HideBanner(AdUnit::Native);
}

// The flag is used up even when the ad is no longer wanted, so one arrival raises the panel at
// most once. Request, hide, then Loaded: the flag is cleared and nothing shows. A new
// RequestNativeAd sets it again if the network still holds the ad.
void Admob::Update() {
  if (!nativeLoaded) return;
  nativeLoaded = false;
  if (!wanted_) return;
  eng::GameServices::Current().admob().Show(AdUnit::Native);
  if (eng::SceneObject* p = adNativePanel.get()) p->SetActive(true);
}

void OrvelAds::Awake() { instance.KeepFirst(this); }

void OrvelAds::Start() {
  if (instance.get() != this) return;
  eng::GameServices::Current().orvel().SetListener([this](const eng::AdEvent& e) { OnEvent(e); });
  LoadRewardedAd();
  LoadInterstitial();
}

void OrvelAds::Update() {
  if (instance.get() == this) eng::GameServices::Current().orvel().Update(FrameSeconds(*this));
}

void OrvelAds::LoadInterstitial() {
  eng::log::Info("Loading Ad: interstitial");
  eng::GameServices::Current().orvel().Load(AdUnit::Interstitial);
  LogAdEvent("request", "interstitial", "Orvel", "interstitial");
}

// Unlike the interstitial's, this request is written only to the local log, not to analytics.
void OrvelAds::LoadRewardedAd() {
  eng::log::Info("Loading Ad: rewarded video");
  eng::GameServices::Current().orvel().Load(AdUnit::RewardedVideo);
}

// Relies on the answer of Show instead of asking IsLoaded first, and requests the next ad whatever
// that answer was.
bool OrvelAds::ShowInterstitial() {
  eng::log::Info("Showing Ad: interstitial");
  const bool shown = eng::GameServices::Current().orvel().Show(AdUnit::Interstitial);
  LoadInterstitial();
  return shown;
}

// Loads here only after a failed show. After a successful one, the Completed or Skipped event
// requests the next video.
bool OrvelAds::ShowRewarded() {
  const bool shown = eng::GameServices::Current().orvel().Show(AdUnit::RewardedVideo);
  if (!shown) LoadRewardedAd();
  return shown;
}

void OrvelAds::OnEvent(const eng::AdEvent& e) {
  // Any unit other than the interstitial counts as the rewarded video, which fits the two units
  // this class loads.
  const bool inter = e.unit == AdUnit::Interstitial;
  const std::string unit = inter ? "interstitial" : "rewarded video";
  switch (e.kind) {
    case AdEventKind::Loaded:
      if (inter) LogAdEvent("loaded", "interstitial", "Orvel", unit);
      else eng::log::Info("Ad Loaded: ", unit);
      break;
    // A failed load is not repeated here; the next ShowInterstitial, or a ShowRewarded that fails,
    // asks again.
    case AdEventKind::FailedToLoad: eng::log::Info("Error loading Ad Unit: ", unit, " - ", e.message); break;
    case AdEventKind::ShowFailed:
      eng::log::Info("Error showing Ad Unit ", unit, ": ", e.message);
      LogAdEvent("failed show", unit, "Orvel", unit);
      break;
    case AdEventKind::ShowStart: LogAdEvent("show", unit, "Orvel", unit); break;
    case AdEventKind::Completed:
      // An interstitial watched to its end must not reach the payment below.
      if (inter) break;
      eng::log::Info("Orvel Ads Rewarded Ad Completed");
      PayReward();
      LoadRewardedAd();
      LogAdEvent("reward received", "rewarded video", "Orvel", unit);
      break;
    case AdEventKind::Skipped:
      if (!inter) LoadRewardedAd();  // a skipped video pays nothing; the next one loads
      break;
    default: break;
  }
}

// Runs at every activation, not just the first, and goes through RemoteValues rather than straight
// to AdMobAds. Without a RemoteValues instance no banner is requested.
void BannerHandlerScript::OnEnable() {
  if (RemoteValues* r = RemoteValues::Instance) r->ShowBannerTop();
}

SORTIE_REGISTER(AdIds, SORTIE_FIELD(AdmobAppId), SORTIE_FIELD(AdmobBannerId), SORTIE_FIELD(AdmobInterstitialId),
                SORTIE_FIELD(AdmobRewardedInterstitialId), SORTIE_FIELD(AdmobRewardedVideoId),
                SORTIE_FIELD(AdmobNativeId), SORTIE_FIELD(AdmobSquareBanner), SORTIE_FIELD(OrvelGameID),
                SORTIE_FIELD(OrvelInterstitialID), SORTIE_FIELD(OrvelRewardedID))
SORTIE_REGISTER(AdMobAds, SORTIE_OP(ShowBanner_Top), SORTIE_OP(ShowBanner_Bottom), SORTIE_OP(ShowSquareBanner),
                SORTIE_OP(HideBanner), SORTIE_OP(HideSquareBanner), SORTIE_OP(ShowBanner), SORTIE_OP(DestroyBanner))
SORTIE_REGISTER(Admob, SORTIE_FIELD(adNativePanel), SORTIE_OP(RequestNativeAd), SORTIE_OP(HidePanel))
SORTIE_REGISTER(OrvelAds, SORTIE_OP(LoadInterstitial), SORTIE_OP(LoadRewardedAd))
SORTIE_REGISTER(BannerHandlerScript)
