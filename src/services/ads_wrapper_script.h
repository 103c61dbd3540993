#pragma once
// The one entry point of the ad layer for the rest of the game: the
// placements behind their gates, the rewarded video (the caller sets the
// pending reward type first), banners and the in-app review prompt.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_static.h"

class RemoteValues;

class AdsWrapperScript : public eng::Component {
  SORTIE_COMPONENT(AdsWrapperScript, eng::Component)
 public:
  static inline eng::SingleInstance<AdsWrapperScript> Instance;
  eng::Ref<RemoteValues> remoteValues;

  void Awake() override;
  void MainMenuAds();
  void PauseMenuAds();
  void MissionOverAds();
  void AdmobOnlyAds();
  void ShowRewardedVideo();
  void SetBannerState(bool toSet);
  void ShowRatingPopUp();

 private:
  RemoteValues* Values();
  eng::Routine ReviewRoutine();
};
