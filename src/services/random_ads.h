#pragma once
// Timed ads: when the remote settings turn them on, an ad is asked for every
// `RemoteValues.RandomTime` seconds instead of at the placements, with the
// `CountDown` object shown for the last seconds before each one.
#include "platform/engine/component.h"

class RandomAds : public eng::Component {
  SORTIE_COMPONENT(RandomAds, eng::Component)
 public:
  eng::Ref<eng::SceneObject> CountDown;
  int levelTimer = 0, minutes = 0, seconds = 0;
  bool failed = false;
  bool running = false;
  int requests = 0;  // timed ad requests made

  // Starts the countdown (what the component does before its first frame once enabled).
  void Begin();
  void TimeManager();
  void Timer();
  void ShowAd();
  bool RequestAds();
};
