/*
 * Plays an ad network as one small state machine per ad unit. Load starts a wait, Update counts it
 * down and draws whether the load fills, and Show either uses up a full-screen ad or makes a
 * banner visible. At most one full-screen ad is up at a time, and End is the single way it leaves.
 * The listener is called inside these methods, so state is changed before an event goes out.
 */
#include "platform/services/ad_network.h"

namespace eng {

const char* ToString(AdUnit u) {
  switch (u) {
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::RewardedVideo: return "rewarded video";
    case AdUnit::RewardedInterstitial: return "rewarded interstitial";
    case AdUnit::Banner: return "banner";
    case AdUnit::SquareBanner: return "square banner";
    case AdUnit::Native: return "native";
  }
  return "?";
}

// Mixing in the name gives networks that share a seed different fill sequences. name_ is declared
// before random_, so it is already set when hashed.
AdNetwork::AdNetwork(std::string name, AdNetworkSettings settings, std::uint64_t seed)
    : name_(std::move(name)), settings_(settings), random_(seed ^ std::hash<std::string>{}(name_)) {}

void AdNetwork::Emit(AdEventKind k, AdUnit u, std::string message) {
  if (listener_) listener_(AdEvent{k, u, std::move(message)});
}

void AdNetwork::Load(AdUnit unit) {
  Unit& u = units_[Index(unit)];
  if (u.state != State::Empty) return;
  u.state = State::Loading;
  u.wait = settings_.latency;
}

bool AdNetwork::Show(AdUnit unit) {
  Unit& u = units_[Index(unit)];
  const bool banner = unit == AdUnit::Banner || unit == AdUnit::SquareBanner || unit == AdUnit::Native;
  // Banners skip the second test and can appear beside a full-screen ad. This refusal sends no
  // event.
  if (u.state != State::Loaded || (!banner && showing())) return false;
  if (settings_.failShow) {
    // A failed full-screen ad is used up and must be loaded again; a banner stays loaded.
    if (!banner) u.state = State::Empty;
    Emit(AdEventKind::ShowFailed, unit, "the ad could not be shown");
    return false;
  }
  if (banner) {
    u.visible = true;
    Emit(AdEventKind::ShowStart, unit);
    return true;
  }
  // Emptied before the event, so a listener can already load the next ad from ShowStart.
  u.state = State::Empty;
  showing_ = Index(unit);
  shownFor_ = 0;
  Emit(AdEventKind::ShowStart, unit);
  if (instant) End(unit == AdUnit::Interstitial || watchRewarded);
  return true;
}

void AdNetwork::HideBanner(AdUnit unit) { units_[Index(unit)].visible = false; }

bool AdNetwork::closable() const {
  if (!showing()) return false;
  return showingUnit() == AdUnit::Interstitial ? shownFor_ >= settings_.interstitialClose : true;
}

void AdNetwork::End(bool watched) {
  // Read first: once showing_ is -1, showingUnit() falls back to Interstitial.
  const AdUnit unit = showingUnit();
  showing_ = -1;
  if (unit != AdUnit::Interstitial) Emit(watched ? AdEventKind::Completed : AdEventKind::Skipped, unit);
  Emit(AdEventKind::Closed, unit);
}

void AdNetwork::Close() {
  if (!closable()) return;
  // With a length of 6, closing a video after 4 seconds sends Skipped and then Closed.
  End(showingUnit() == AdUnit::Interstitial || shownFor_ >= settings_.videoLength);
}

void AdNetwork::Update(double dt) {
  if (showing()) {
    shownFor_ += dt;
    if (showingUnit() != AdUnit::Interstitial && shownFor_ >= settings_.videoLength) End(true);
  }
  for (int i = 0; i < kAdUnitCount; ++i) {
    Unit& u = units_[i];
    if (u.state != State::Loading) continue;
    u.wait -= dt;
    if (u.wait > 0) continue;
    // Draws lie in [0, 1), so with < a rate of 0 never fills and a rate of 1 does.
    const bool filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
    u.state = filled ? State::Loaded : State::Empty;
    if (filled) Emit(AdEventKind::Loaded, static_cast<AdUnit>(i));
    else Emit(AdEventKind::FailedToLoad, static_cast<AdUnit>(i), "no fill");
  }
}

}  // namespace eng
