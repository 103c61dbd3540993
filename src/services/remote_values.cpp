/*
 * Holds the remotely set switches and frequencies, and stands between the game and two services.
 * Placement calls pass a counting gate and banner calls a switch before they reach AdsLoader;
 * promo screens have a counter of their own. The Log methods build an event name from their
 * arguments and send it to analytics(), and many send it to events() as well. AdsLinker writes the
 * settings, so calls made before it has applied them run on the values the fields already hold.
 */
#include "services/remote_values.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/services/device_links.h"
#include "platform/services/game_services.h"
#include "services/ad_adapters.h"
#include "services/ads_loader.h"

namespace services {

// Opens on every `frequency`-th call. With frequency 3 and count 1, two calls raise the count to 2
// and 3 and return false; the third finds 3, returns true and sets the count back to 1. The count
// restarts at 1, not 0, because the call that opens the gate does not add to it.
bool PassGate(bool timerAds, int frequency, int& count) {
  // Timed ads or a frequency of zero or less close the gate without touching the count, so
  // counting resumes where it stopped.
  if (timerAds || frequency <= 0) return false;
  if (count == frequency) {
    count = 1;
    return true;
  }
  count += 1;
  // A count past its frequency (the frequency was lowered) starts over.
  if (count > frequency) count = 1;
  return false;
}

}  // namespace services

namespace {

std::string I(int v) { return std::to_string(v); }

// Scores go to the analytics service as whole numbers, cut toward zero.
long long Truncated(float score) { return std::isfinite(score) ? static_cast<long long>(std::trunc(score)) : 0; }

// Takes the loader method as a member pointer so that the null test stands in one place. Without a
// loader the call is dropped, though a gate passed on the way here has already reset its count.
void Loader(void (AdsLoader::*op)()) {
  if (AdsLoader* l = AdsLoader::instance) (l->*op)();
}

}  // namespace

void RemoteValues::Awake() { Instance.KeepFirst(this); }

// The analytics service needs no start of its own: it opens its file at the
// first event.
void RemoteValues::Start() {}

// Each use defines one placement method with its own count, so calls at one placement do not bring
// another closer to its ad. The loader is not asked at all while the gate is closed.
#define SORTIE_GATED(op, frequency, count, placement) \
  void RemoteValues::op() {                          \
    if (services::PassGate(RandomAds_, frequency, count)) Loader(&AdsLoader::placement); \
  }
SORTIE_GATED(mainMenuAds, param1, mainMenu, MainMenu_Ads)
SORTIE_GATED(pauseMenuAds, param2, pause_, PauseMenuAds)
SORTIE_GATED(pauseRestartAds, param4, pauseRestart, Pause_RestartAds)
SORTIE_GATED(pauseHomeAds, param3, pauseHome, Pause_HomeAds)
SORTIE_GATED(gameOverHomeAds, param6, gameOverHome, GameOver_HomeAds)
SORTIE_GATED(gameOverNextAds, param7, gameOverNext, GameOver_NextAds)
SORTIE_GATED(gameOverRestartAds, param8, gameOverRestart, GameOver_RestartAds)
SORTIE_GATED(gameOverScreenAds, param5, gameOver, GameOver_StartScreenAds)
#undef SORTIE_GATED

void RemoteValues::ShowRewardedVideo() { Loader(&AdsLoader::FreeCash); }

// The Banner switch guards showing alone. HideBanner has no such test, so a banner already up can
// still be taken down after the switch goes off.
#define SORTIE_BANNER(op, loaderOp) \
  void RemoteValues::op() {        \
    if (Banner) Loader(&AdsLoader::loaderOp); \
  }
SORTIE_BANNER(ShowBannerTop, ShowBanner_Top)
SORTIE_BANNER(ShowBannerTopLeft, ShowBanner_TopLeft)
SORTIE_BANNER(ShowBannerTopRight, ShowBanner_TopRight)
SORTIE_BANNER(ShowBannerBottom, ShowBanner_Bottom)
SORTIE_BANNER(ShowBannerBottomLeft, ShowBanner_BottomLeft)
SORTIE_BANNER(ShowBannerBottomRight, ShowBanner_BottomRight)
SORTIE_BANNER(ShowBannerCenter, ShowBanner_Center)
#undef SORTIE_BANNER

void RemoteValues::HideBanner() { Loader(&AdsLoader::HideBanner); }

void RemoteValues::ShowLoadingAd() {
  // The two kinds exclude each other: with both switches on, or both off, nothing is shown.
  if (SquareBanner && !Native) Loader(&AdsLoader::ShowSquareBanner);
  else if (Native && !SquareBanner) Loader(&AdsLoader::ShowNative);
}

void RemoteValues::HideLoadingAd() {
  // Hides both kinds whatever the switches say, as they may have changed since the ad was shown.
  Loader(&AdsLoader::HideSquareBanner);
  Loader(&AdsLoader::HideNative);
}

namespace {

// Counts like PassGate but tests with >=, so a lowered frequency shows the screen on the next
// call: count 5 with frequency 2 shows at once, where PassGate would start over. A call that falls
// between two showings leaves the screen as it is and does not hide it.
void Promo(int frequency, int& count, const eng::Ref<eng::SceneObject>& screen) {
  eng::SceneObject* s = screen.get();
  // A frequency of zero or less hides the screen and keeps the count.
  if (frequency <= 0) {
    if (s) s->SetActive(false);
    return;
  }
  if (count >= frequency) {
    // The count restarts even when no screen is assigned.
    if (s) s->SetActive(true);
    count = 1;
  } else {
    count += 1;
  }
}

}  // namespace

void RemoteValues::PrivacyPolicyPromoDisplay() { Promo(PPolicy, currentPp, PrivacyScreenPromo); }
void RemoteValues::DailyRewardPromoDisplay() { Promo(DailyReward, currentReward, DailyRewardScreenPromo); }
void RemoteValues::PrivacyPolicy() { eng::DeviceLinks::Open(PrivacyPolicyLink); }
void RemoteValues::RateUS() { eng::DeviceLinks::Open(RateusLink); }

// --- analytics ---

void RemoteValues::LogCustomEvent(const std::string& eventName) {
  eng::GameServices::Current().analytics().Log("design", eventName);
}

// Writes to events(), a different service object from the analytics() used by LogCustomEvent, and
// calls Send() after each event instead of gathering several.
void RemoteValues::Report(const std::string& name) {
  eng::AnalyticsService& events = eng::GameServices::Current().events();
  events.Log("event", name);
  events.Send();
}

void RemoteValues::Both(const std::string& name) {
  LogCustomEvent(name);
  Report(name);
}

// `score` is a pointer so that a start event can leave the field out altogether; a null pointer is
// not the same as a score of 0. `both` decides whether the bare name, without status or score,
// also goes to events().
void RemoteValues::Progression(const char* status, const std::string& name, const float* score, bool both) {
  eng::Json p = {{"status", status}, {"levels", {name}}};
  // Cut toward zero: 12.9 becomes 12 and -12.9 becomes -12. An infinite or NaN score is sent as 0.
  if (score) p["score"] = Truncated(*score);
  eng::GameServices::Current().analytics().Log("progression", name, std::move(p));
  if (both) Report(name);
}

// The numbers go into the name as given; callers who want levels counted from 1 must add the 1
// themselves.
void RemoteValues::LogSelectedLevel(int level) { Both("Selected_Level_" + I(level)); }
void RemoteValues::LogSelectedMode(int mode) { Both("Selected_Mode_" + I(mode)); }
void RemoteValues::LogModeNSelectedLevel(int mode, int level) { Both("Mode" + I(mode) + "_Selected_Level_" + I(level)); }
void RemoteValues::LogSelectedEnviornment(int env) { Both("Selected_Env_" + I(env)); }
void RemoteValues::LogSelectedEnviornmentMode(int env, int mode) { Both("Selected_Env" + I(env) + "_Mode" + I(mode)); }
void RemoteValues::LogSelectedEnviornmentModeLevel(int mode, int env, int level) {
  Both("Mode" + I(mode) + "_Env" + I(env) + "_Selected_Level_" + I(level));
}

// The overloads differ by how many leading numbers they take, from level alone to mode,
// environment and level. Arguments 0, 1, 1 give "Mode0_Env1_Start_Level_1".
void RemoteValues::LogLevelStart(int level) { Progression("start", "Start_Level_" + I(level), nullptr); }
void RemoteValues::LogLevelStart(int mode, int level) {
  Progression("start", "Mode" + I(mode) + "_Start_Level_" + I(level), nullptr);
}
void RemoteValues::LogLevelStart(int mode, int env, int level) {
  Progression("start", "Mode" + I(mode) + "_Env" + I(env) + "_Start_Level_" + I(level), nullptr);
}
// The last argument is the score in each overload. An int converts to float silently, so (2, 5)
// means level 2 with score 5, not mode 2 and level 5.
void RemoteValues::LogLevelCompleteFailed(int level, float score) {
  Progression("fail", "Failed_Level_" + I(level), &score);
}
void RemoteValues::LogLevelCompleteFailed(int mode, int level, float score) {
  Progression("fail", "Mode" + I(mode) + "_Failed_Level_" + I(level), &score);
}
void RemoteValues::LogLevelCompleteFailed(int mode, int env, int level, float score) {
  Progression("fail", "Mode" + I(mode) + "_Env" + I(env) + "_Failed_Level_" + I(level), &score);
}
void RemoteValues::LogLevelCompleteSuccessful(int level, float score) {
  Progression("complete", "Complete_Level_" + I(level), &score);
}
void RemoteValues::LogLevelCompleteSuccessful(int mode, int level, float score) {
  Progression("complete", "Mode" + I(mode) + "_Complete_Level_" + I(level), &score);
}
void RemoteValues::LogLevelCompleteSuccessful(int mode, int env, int level, float score) {
  Progression("complete", "Mode" + I(mode) + "_Env" + I(env) + "_Complete_Level_" + I(level), &score);
}
// Name and level are joined without a separator: "Intro" and 1 give "FTUX_Intro1".
void RemoteValues::LogLevelStart_FTUX(const std::string& name, int level) {
  Progression("start", "FTUX_" + name + I(level), nullptr);
}
void RemoteValues::LogLevelCompleteFailed_FTUX(const std::string& name, int level, float score) {
  Progression("fail", "FTUX_" + name + I(level), &score);
}
void RemoteValues::LogLevelCompleteSuccessful_FTUX(const std::string& name, int level, float score) {
  Progression("complete", "FTUX_" + name + I(level), &score);
}

// The false keeps task events out of events(); Task() below likewise logs to analytics() alone.
void RemoteValues::LogTaskStart(const std::string& task) { Progression("start", task, nullptr, false); }

namespace {
// The score travels as text in the second entry of "levels", not in a "score" field as in
// Progression: 12.9 is sent as "12".
void Task(const char* status, const std::string& task, float score) {
  const std::string second = std::to_string(Truncated(score));
  eng::GameServices::Current().analytics().Log("progression", task,
                                               {{"status", status}, {"levels", {task, second}}});
}
}  // namespace

void RemoteValues::LogTaskFailed(const std::string& task, float score) { Task("fail", task, score); }
void RemoteValues::LogTaskSuccessful(const std::string& task, float score) { Task("complete", task, score); }

// `isAdd` picks the flow, "source" for coins gained and "sink" for coins spent. The amount is sent
// as given, with its fraction, unlike the scores.
void RemoteValues::LogResourceEvent(bool isAdd, float amount, const std::string& itemType) {
  eng::GameServices::Current().analytics().Log(
      "resource", itemType,
      {{"flow", isAdd ? "source" : "sink"}, {"currency", "Coins"}, {"amount", amount}, {"itemType", itemType},
       {"itemId", ""}});
}

void RemoteValues::LogRewardEvent(float amount, const std::string& rewardType) {
  eng::GameServices::Current().analytics().Log(
      "resource", rewardType,
      {{"flow", "sink"}, {"currency", "VirtualCurrency"}, {"amount", amount}, {"itemType", rewardType},
       {"itemId", ""}});
}

// The item ID serves both as the event's name and as its itemId, while the item name travels in
// the cartType field.
void RemoteValues::LogShopPurchaseEvent(int price, const std::string& itemID, const std::string& itemName) {
  eng::GameServices::Current().analytics().Log(
      "business", itemID,
      {{"currency", "Virtual Currency"}, {"amount", price}, {"itemType", "Shop Purchase"}, {"itemId", itemID},
       {"cartType", itemName}});
}

SORTIE_REGISTER(RemoteValues, SORTIE_FIELD(param1), SORTIE_FIELD(param2), SORTIE_FIELD(param3), SORTIE_FIELD(param4),
                SORTIE_FIELD(param5), SORTIE_FIELD(param6), SORTIE_FIELD(param7), SORTIE_FIELD(param8),
                SORTIE_FIELD(RandomAds_), SORTIE_FIELD(Banner), SORTIE_FIELD(SquareBanner), SORTIE_FIELD(Native),
                SORTIE_FIELD(isCPEnabled), SORTIE_FIELD(RandomTime), SORTIE_FIELD(PPolicy), SORTIE_FIELD(DailyReward),
                SORTIE_FIELD(PrivacyScreenPromo), SORTIE_FIELD(DailyRewardScreenPromo), SORTIE_FIELD(RateusLink),
                SORTIE_FIELD(PrivacyPolicyLink), SORTIE_OP(mainMenuAds), SORTIE_OP(pauseMenuAds),
                SORTIE_OP(pauseRestartAds), SORTIE_OP(pauseHomeAds), SORTIE_OP(gameOverHomeAds),
                SORTIE_OP(gameOverNextAds), SORTIE_OP(gameOverRestartAds), SORTIE_OP(gameOverScreenAds),
                SORTIE_OP(ShowRewardedVideo), SORTIE_OP(ShowBannerTop), SORTIE_OP(ShowBannerBottom),
                SORTIE_OP(HideBanner), SORTIE_OP(ShowLoadingAd), SORTIE_OP(HideLoadingAd),
                SORTIE_OP(PrivacyPolicyPromoDisplay), SORTIE_OP(DailyRewardPromoDisplay), SORTIE_OP(PrivacyPolicy),
                SORTIE_OP(RateUS), SORTIE_OP(LogCustomEvent), SORTIE_OP(LogCustomFTUXEvent), SORTIE_OP(LogOpenFirst),
                SORTIE_OP(LogGameStart), SORTIE_OP(LogPlayButton), SORTIE_OP(LogGameCompleteHome),
                SORTIE_OP(LogGameCompleteRestart), SORTIE_OP(LogGameCompleteNext), SORTIE_OP(LogGameFailedHome),
                SORTIE_OP(LogGameFailedRestart), SORTIE_OP(LogGamePauseHome), SORTIE_OP(LogGamePauseRestart),
                SORTIE_OP(LogGamePauseResume), SORTIE_OP(LogSelectedLevel), SORTIE_OP(LogSelectedMode),
                SORTIE_OP(LogSelectedEnviornment))
