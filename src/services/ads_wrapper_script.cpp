/*
 * Forwards ad requests from the game to RemoteValues, whose gates and settings decide whether they
 * reach AdsLoader, and runs the review prompt as a coroutine. A call does nothing when its target
 * does not exist.
 */
#include "services/ads_wrapper_script.h"

#include "platform/services/device_review.h"
#include "services/ads_loader.h"
#include "services/remote_values.h"

void AdsWrapperScript::Awake() { Instance.KeepFirst(this); }

// The assigned reference wins over the shared instance. The result can be null, so callers test
// it.
RemoteValues* AdsWrapperScript::Values() {
  if (RemoteValues* r = remoteValues.get()) return r;
  return RemoteValues::Instance;
}

void AdsWrapperScript::MainMenuAds() {
  if (RemoteValues* r = Values()) r->mainMenuAds();
}
void AdsWrapperScript::PauseMenuAds() {
  if (RemoteValues* r = Values()) r->pauseMenuAds();
}
void AdsWrapperScript::MissionOverAds() {
  if (RemoteValues* r = Values()) r->gameOverHomeAds();
}
void AdsWrapperScript::AdmobOnlyAds() {
  // Goes straight to the loader, past the frequency gates.
  if (AdsLoader* l = AdsLoader::instance) l->ShowAdmob_Onnly();
}
void AdsWrapperScript::ShowRewardedVideo() {
  if (RemoteValues* r = Values()) r->ShowRewardedVideo();
}
void AdsWrapperScript::SetBannerState(bool toSet) {
  RemoteValues* r = Values();
  if (!r) return;
  // Showing still depends on the Banner setting; hiding does not.
  if (toSet) r->ShowBannerTop();
  else r->HideBanner();
}

void AdsWrapperScript::ShowRatingPopUp() { StartCoroutine(ReviewRoutine()); }

eng::Routine AdsWrapperScript::ReviewRoutine() {
  auto request = eng::DeviceReview::Current().RequestReviewFlow();
  co_await eng::Until([&request] { return request->isDone; });  // by reference: see Until
  // A failed request ends the routine quietly, since `request` is needed for the launch.
  if (!request->error.empty()) co_return;
  auto launch = eng::DeviceReview::Current().LaunchReviewFlow(*request);
  co_await eng::Until([&launch] { return launch->isDone; });
}

SORTIE_REGISTER(AdsWrapperScript, SORTIE_FIELD(remoteValues), SORTIE_OP(MainMenuAds), SORTIE_OP(PauseMenuAds),
                SORTIE_OP(MissionOverAds), SORTIE_OP(AdmobOnlyAds), SORTIE_OP(ShowRewardedVideo),
                SORTIE_OP(SetBannerState), SORTIE_OP(ShowRatingPopUp))
