/*
 * Runs a repeating one-second countdown that asks for an ad when it runs out and then reloads
 * itself from levelTimer. Begin reads the interval once, so a later change of RandomTime takes
 * effect at the next Begin.
 */
#include "services/random_ads.h"

#include "platform/engine/scene_object.h"
#include "services/ad_adapters.h"
#include "services/remote_values.h"

void RandomAds::Begin() {
  running = true;
  failed = false;
  const RemoteValues* r = RemoteValues::Instance;
  levelTimer = r ? r->RandomTime : 40;
  TimeManager();
  Timer();
}

void RandomAds::TimeManager() {
  minutes = levelTimer / 60;
  seconds = levelTimer % 60;
  // Cancelling first keeps a restart from leaving two timers running.
  CancelInvoke("Timer");
  InvokeRepeating("Timer", 0, 1);
}

void RandomAds::Timer() {
  if (minutes == 0 && seconds == 4)
    if (eng::SceneObject* c = CountDown.get()) c->SetActive(true);
  if (minutes >= 0 && seconds >= 0) {
    seconds -= 1;
    // Borrows a minute: 1:00 becomes 0:59. At 0:00 the minutes drop to -1, which is the sign that
    // time is up.
    if (seconds < 0) {
      minutes -= 1;
      seconds = 59;
    }
  }
  if (minutes < 0 || seconds < 0) {
    CancelInvoke("Timer");
    ShowAd();
  }
}

void RandomAds::ShowAd() {
  // Set while a request runs, so a nested call returns at once.
  if (failed) return;
  failed = true;
  requests += 1;
  RequestAds();
  failed = false;
  TimeManager();
  if (eng::SceneObject* c = CountDown.get()) c->SetActive(false);
}

bool RandomAds::RequestAds() {
  AdMobAds* admob = AdMobAds::instance;
  OrvelAds* orvel = OrvelAds::instance;
  if (admob && admob->ShowInterstitial()) return admob->ShowInterstitial();
  if (orvel && orvel->ShowInterstitial()) return orvel->ShowInterstitial();
  if (admob && admob->ShowRewardBasedVideo()) return admob->ShowInterstitial();
  return orvel && orvel->ShowInterstitial();
}

SORTIE_REGISTER(RandomAds, SORTIE_FIELD(CountDown), SORTIE_FIELD(levelTimer), SORTIE_OP(Begin), SORTIE_OP(TimeManager),
                SORTIE_OP(Timer), SORTIE_OP(ShowAd))
