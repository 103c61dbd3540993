/*
 * Parses the ad sequence and spends it, one placement request at a time. The Placement value
 * indexes both `groups` and `counters`; AttemptOrder turns the counter into three indexes, the
 * group turns those into network values, and Attempt turns each value into a call on an adapter.
 * ParseSequence has to fill `groups` before a request, since an unfilled group is all zeros and
 * would try the same AdMob call three times. The banner, native and single-network methods bypass
 * the sequence and its counters.
 */
#include "services/ads_loader.h"

#include <charconv>
#include <exception>

#include "core/saved_keys.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs.h"
#include "services/ad_adapters.h"

namespace services {

// The names stand in the order of Placement, so a new placement needs its name at the same index.
const char* PlacementName(Placement p) {
  static const char* const names[kPlacementCount] = {
      "MainMenu_Ads",        "PauseMenuAds",        "Pause_RestartAds", "Pause_HomeAds",          "GameOver_HomeAds",
      "GameOver_NextAds",    "GameOver_RestartAds", "Rewarded",         "GameOver_StartScreenAds"};
  return names[static_cast<int>(p)];
}

// The two restart placements ask for a video, like Rewarded. The kind decides which call a value
// stands for in Attempt and the order used for counter 3.
AdKind PlacementKind(Placement p) {
  return p == Placement::PauseRestart || p == Placement::GameOverRestart || p == Placement::Rewarded ? AdKind::Video
                                                                                                     : AdKind::Interstitial;
}

namespace {

// Spaces around a number are dropped, so "1, 2" is read, but an empty piece fails: "", "1,,2" and
// "1,2," are all refused. On failure `out` may hold the numbers read so far.
bool ParsePieces(std::string_view text, std::vector<int>& out) {
  out.clear();
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(',', at);
    std::string_view piece = text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars stops at the first character it cannot use, so "2x" would pass as 2 without the
    // test on `end`. A number too large for int is caught by `ec`.
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    at = comma + 1;
  }
}

}  // namespace

bool ParseAdsSequence(std::string_view text, SequenceGroups& groups, std::vector<int>* values) {
  std::vector<int> v;
  // Parsing into a local list first keeps `groups` and `values` unchanged when the text is bad.
  if (!ParsePieces(text, v)) return false;
  groups = SequenceGroups{};
  // Value k goes to group k / 4, slot k % 4: the sixth value, k = 5, lands in groups[1][1].
  // `values` still receives the whole list, including numbers past the 36th.
  for (std::size_t k = 0; k < v.size() && k < 4 * kPlacementCount; ++k) groups[k / 4][k % 4] = v[k];
  if (values) *values = std::move(v);
  return true;
}

bool IsCompleteAdsSequence(std::string_view text) {
  std::vector<int> v;
  if (!ParsePieces(text, v) || v.size() != 4 * kPlacementCount) return false;
  for (int x : v)
    if (x < 0 || x > 3) return false;
  return true;
}

// Three of the four slots are tried, starting at the counter and wrapping round: 2 gives 2, 3, 0.
// A video at counter 3 walks backwards instead, 3, 2, 1.
std::array<int, 3> AttemptOrder(int c, AdKind kind) {
  switch (c) {
    case 0: return {0, 1, 2};
    case 1: return {1, 2, 3};
    case 2: return {2, 3, 0};
    default: return kind == AdKind::Interstitial ? std::array<int, 3>{3, 0, 1} : std::array<int, 3>{3, 2, 1};
  }
}

}  // namespace services

using services::AdKind;
using services::Placement;

void AdsLoader::Awake() { instance.KeepFirst(this); }

void AdsLoader::Start() {
  // If settings were applied before the first frame, the sequence is already parsed and is not
  // parsed again.
  if (!parsed_) ParseSequence();
}

void AdsLoader::ParseSequence() {
  parsed_ = true;
  // A failed parse changes nothing, so the second call fills both outputs from the built-in text.
  if (!services::ParseAdsSequence(RemoteSettingSequence, groups, &intSequence)) {
    eng::log::Warn("ad sequence \"", RemoteSettingSequence, "\" is not a list of integers; the built-in one is used");
    services::ParseAdsSequence(services::kBuiltInAdsSequence, groups, &intSequence);
  }
  splitstr.clear();
  for (int v : intSequence) splitstr.push_back(std::to_string(v));
}

void AdsLoader::Log(const std::string& lg) { eng::log::Info(lg); }

// True means the adapter reported an ad shown. A missing adapter, a status switched off or an
// unknown value is a plain false, which lets the caller go on to the next value.
bool AdsLoader::Attempt(int value, AdKind kind) {
  AdMobAds* admob = AdMobAds::instance;
  OrvelAds* orvel = OrvelAds::instance;
  // Noted before the outcome is known, so lastAttempts also lists the values that failed.
  lastAttempts.push_back(value);
  if (kind == AdKind::Interstitial) {
    switch (value) {
      case 0:
      case 2: return AdmobStatus && admob && admob->ShowInterstitial();
      case 1: return OrvelStatus && orvel && orvel->ShowInterstitial();
      case 3: return orvel && orvel->ShowInterstitial();
      default: return false;
    }
  }
  switch (value) {
    case 0:
    case 2: return AdmobStatus && admob && admob->ShowRewardBasedVideo();
    case 1: return AdmobStatus && admob && admob->ShowRewardedInterstitialAd();
    case 3: return orvel && orvel->ShowRewarded();
    default: return false;
  }
}

void AdsLoader::RequestAdSequence(Placement p) {
  const int g = static_cast<int>(p);
  int& c = counters[static_cast<std::size_t>(g)];
  lastAttempts.clear();
  // Stays -1 unless an attempt succeeds, including when an exception ends the request.
  lastShown = -1;
  try {
    Log(std::string(p == Placement::Rewarded ? "Free Cash" : services::PlacementName(p)) + " counter: " +
        std::to_string(c));
    const int used = c;
    // The counter moves on before the attempts, so it advances even when no ad shows. With the
    // built-in group 1,2,0,3 of PauseMenu, counter 0 tries the values 1, 2, 0 and the next
    // request, at counter 1, tries 2, 0, 3.
    c = services::NextCounter(c);
    const AdKind kind = services::PlacementKind(p);
    for (int i : services::AttemptOrder(used, kind)) {
      const int value = groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)];
      if (Attempt(value, kind)) {
        lastShown = value;
        return;
      }
    }
    Log("No Ad");
  } catch (const std::exception& e) {
    Log(std::string(services::PlacementName(p)) + ": " + e.what());
  }
}

void AdsLoader::FreeCash() {
  // Both marks are saved before the request, so they are in place when the ad is asked for.
  eng::Prefs::SetString(keys::IsFreeCash, "Yes");
  eng::Prefs::SetInt(keys::FreeCash, 1);
  RequestAdSequence(Placement::Rewarded);
}

void AdsLoader::DoubleDailyReward() {
  RequestAdSequence(Placement::Rewarded);
  eng::Prefs::SetInt(keys::DoubleDailyReward, 1);
}

// The cast to BannerPosition is unchecked, so callers must pass one of its values, as the wrappers
// below do.
void AdsLoader::ShowBannerAt(int position) {
  if (AdMobAds* a = AdMobAds::instance; a && AdmobStatus) a->ShowBannerAt(static_cast<BannerPosition>(position));
}
void AdsLoader::ShowBanner_Top() { ShowBannerAt(static_cast<int>(BannerPosition::Top)); }
void AdsLoader::ShowBanner_TopLeft() { ShowBannerAt(static_cast<int>(BannerPosition::TopLeft)); }
void AdsLoader::ShowBanner_TopRight() { ShowBannerAt(static_cast<int>(BannerPosition::TopRight)); }
void AdsLoader::ShowBanner_Bottom() { ShowBannerAt(static_cast<int>(BannerPosition::Bottom)); }
void AdsLoader::ShowBanner_BottomLeft() { ShowBannerAt(static_cast<int>(BannerPosition::BottomLeft)); }
void AdsLoader::ShowBanner_BottomRight() { ShowBannerAt(static_cast<int>(BannerPosition::BottomRight)); }
void AdsLoader::ShowBanner_Center() { ShowBannerAt(static_cast<int>(BannerPosition::Center)); }
void AdsLoader::HideBanner() {
  if (AdMobAds* a = AdMobAds::instance; a && AdmobStatus) a->HideBanner();
}
void AdsLoader::ShowSquareBanner() {
  if (AdMobAds* a = AdMobAds::instance; a && AdmobStatus) a->ShowSquareBanner();
}
void AdsLoader::HideSquareBanner() {
  if (AdMobAds* a = AdMobAds::instance; a && AdmobStatus) a->HideSquareBanner();
}
void AdsLoader::ShowNative() {
  // Native ads go through the Admob adapter, not the AdMobAds one that serves the banners.
  if (Admob* n = Admob::Instance; n && AdmobStatus) n->RequestNativeAd();
}
void AdsLoader::HideNative() {
  if (Admob* n = Admob::Instance; n && AdmobStatus) n->HidePanel();
}
// Returns whether an ad was shown; the counters and lastAttempts are not touched.
bool AdsLoader::ShowOrvel_VideoAd() {
  OrvelAds* o = OrvelAds::instance;
  return o && o->ShowInterstitial();
}
bool AdsLoader::ShowOrvel_RewardedVideo() {
  OrvelAds* o = OrvelAds::instance;
  return o && o->ShowRewarded();
}
bool AdsLoader::ShowAdmob_Rewarded() {
  AdMobAds* a = AdMobAds::instance;
  return AdmobStatus && a && a->ShowRewardBasedVideo();
}
void AdsLoader::ShowAdmob_Onnly() {
  // A status switched off returns without a log line, while a missing adapter or a refused ad is
  // logged.
  if (!AdmobStatus) return;
  AdMobAds* a = AdMobAds::instance;
  if (!a || !a->ShowInterstitial()) Log("Ad not available");
}

SORTIE_REGISTER(AdsLoader, SORTIE_FIELD(DefaultAdsSequenceTemplete), SORTIE_FIELD(RemoteSettingSequence),
                SORTIE_FIELD(AdmobStatus), SORTIE_FIELD(OrvelStatus), SORTIE_FIELD(AppLovinStatus),
                SORTIE_FIELD(Direct_Gameplay), SORTIE_FIELD(isTestAds), SORTIE_FIELD(DebugPackage),
                SORTIE_OP(MainMenu_Ads), SORTIE_OP(PauseMenuAds), SORTIE_OP(Pause_RestartAds), SORTIE_OP(Pause_HomeAds),
                SORTIE_OP(GameOver_HomeAds), SORTIE_OP(GameOver_NextAds), SORTIE_OP(GameOver_RestartAds),
                SORTIE_OP(GameOver_StartScreenAds), SORTIE_OP(FreeCash), SORTIE_OP(ShowRwardedVideoAd),
                SORTIE_OP(DoubleDailyReward), SORTIE_OP(ShowBanner_Top), SORTIE_OP(ShowBanner_Bottom),
                SORTIE_OP(HideBanner), SORTIE_OP(ShowSquareBanner), SORTIE_OP(HideSquareBanner), SORTIE_OP(ShowNative),
                SORTIE_OP(HideNative), SORTIE_OP(ShowAdmob_Onnly))
