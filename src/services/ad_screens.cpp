/*
 * Copies the ad networks' state onto the ad panels. Update asks Showing() which network has an ad
 * up, picks the interstitial or rewarded panel from its unit and refreshes the countdown; the two
 * banners are asked of AdMob alone. The flags that Show() leaves behind are what showingAd()
 * reports, so that answer is as fresh as the last Update.
 */
#include "services/ad_screens.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/render/screen_recorder.h"
#include "platform/services/game_services.h"

namespace {

// Shows or hides `o`; on record the first time it opens.
void Show(const eng::Ref<eng::SceneObject>& o, bool on, bool& was, const char* record) {
  // An unassigned panel returns before `was` is written, so its flag keeps its old value.
  eng::SceneObject* p = o.get();
  if (!p) return;
  if (p->activeSelf() != on) p->SetActive(on);
  if (on && !was && record) eng::ScreenRecorder::Opened(*p, record, 0.5f);
  was = on;
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (eng::Text* p = t.get(); p && p->text != s) p->SetText(s);
}

// AdMob is asked first and wins if both networks report an ad.
eng::AdNetwork* Showing() {
  eng::GameServices& s = eng::GameServices::Current();
  if (s.admob().showing()) return &s.admob();
  if (s.orvel().showing()) return &s.orvel();
  return nullptr;
}

}  // namespace

void AdScreens::Awake() { Instance.KeepFirst(this); }

void AdScreens::Update() {
  if (Instance.get() != this) return;
  eng::AdNetwork* n = Showing();
  const bool inter = n && n->showingUnit() == eng::AdUnit::Interstitial;
  // Any unit other than Interstitial counts as a video.
  const bool video = n && !inter;
  Show(interstitial, inter, interstitialShown_, "ad-interstitial");
  Show(rewarded, video, rewardedShown_, "ad-rewarded-video");
  if (inter) {
    // Rounded up: 2.3 seconds left reads "Close in 3", and the text empties at zero.
    const double left = n->settings().interstitialClose - n->shownFor();
    SetText(interstitialCountdown, left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "");
    SetText(interstitialNetwork, "interstitial · " + n->name());
    // The button follows closable(), not the countdown text.
    if (eng::SceneObject* c = interstitialClose.get(); c && c->activeSelf() != n->closable()) c->SetActive(n->closable());
  }
  if (video) {
    const double left = n->settings().videoLength - n->shownFor();
    SetText(rewardedCountdown, "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))) + " s");
    SetText(rewardedNetwork, "rewarded video · " + n->name());
  }
  eng::AdNetwork& admob = eng::GameServices::Current().admob();
  // A throwaway flag will do, since a null record needs no memory of the last state.
  bool square = false;
  Show(banner, admob.BannerVisible(eng::AdUnit::Banner), bannerShown_, "ad-banner");
  Show(squareBanner, admob.BannerVisible(eng::AdUnit::SquareBanner), square, nullptr);
}

void AdScreens::CloseAd() {
  if (eng::AdNetwork* n = Showing()) n->Close();
  // Refreshes panels and flags at once instead of on the next frame.
  Update();
}

eng::SceneObject* AdScreens::closeButton() const {
  // A button left active under a hidden panel does not count.
  for (const auto* c : {&interstitialClose, &rewardedClose})
    if (eng::SceneObject* p = c->get(); p && p->activeInHierarchy()) return p;
  return nullptr;
}

SORTIE_REGISTER(AdScreens, SORTIE_FIELD(interstitial), SORTIE_FIELD(interstitialClose), SORTIE_FIELD(rewarded),
                SORTIE_FIELD(rewardedClose), SORTIE_FIELD(banner), SORTIE_FIELD(squareBanner),
                SORTIE_FIELD(interstitialCountdown), SORTIE_FIELD(rewardedCountdown),
                SORTIE_FIELD(interstitialNetwork), SORTIE_FIELD(rewardedNetwork), SORTIE_OP(CloseAd))
