#pragma once
// The free-trial weapon offer on the mission-complete screen. Each time the
// screen shows it offers a weapon the player does not own (a random draw, up
// to 30 tries); a rewarded video lets the player take it into the next
// mission ("LET'S TRY"), and a weapon tried before asks for 11 videos to be
// unlocked for good. While a trial runs, the screen offers that weapon again.
// The trial itself lives in the persistent data holder (isTrailWeapon,
// trailWeaponID, ...), which the weapon selector reads when a mission starts
// and the main menu clears.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

class WeaponTrailHandlerScript : public eng::Component {
  SORTIE_COMPONENT(WeaponTrailHandlerScript, eng::Component)
 public:
  static constexpr int kVideosToUnlock = 11;
  static constexpr int kDraws = 30;

  std::vector<eng::Ref<eng::SceneObject>> trailWeapons;  // one display object per offered weapon
  std::vector<int> trailWeaponIDs;                       // their weapon IDs
  std::vector<std::string> weaponTags;                   // their ownership keys
  int trailWeaponID = 0;                                 // the weapon on offer
  eng::Ref<eng::SceneObject> btnLetsTry;
  eng::Ref<eng::SceneObject> btnWatchVideo;
  eng::Ref<eng::Text> headerTag_1;
  eng::Ref<eng::Text> watchVideoCount;
  eng::Ref<eng::SceneObject> unlockWeaponTag;
  bool isTrail = false;  // the offer is a first trial (not the 11-video unlock)
  int r = 0;             // the offer's index

  void OnEnable() override;

  void FindRandomLockWeapon();
  void UpdateTextVideoCount(int count);
  // After a video: the weapon may be tried.
  void EnableLetsTryButton();
  // Takes the weapon into the next mission, which starts at once.
  void LetsTry();
  void WeaponOnTrialContinue();
  // After the required videos: the weapon is the player's.
  void UnlockSelectedWeaponAfterVideos();
  // The watch-video button: a rewarded video through the ad layer, whose
  // completion calls RewardedVideoWatched; a desktop build without an ad
  // layer grants at once what the video would.
  void WatchVideo();
  // One video watched: a first trial may start; toward an unlock, one fewer to go.
  void RewardedVideoWatched();

 private:
  void ShowOffer(int index);
  void AskForVideos();
  std::string Tag(int index) const;
};
