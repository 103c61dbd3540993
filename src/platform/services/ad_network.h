#pragma once
// A stand-in ad network: the game's adapters load ad units ahead of time and
// show them, and the network answers with the events a real one would send.
// Whether a load fills, how long it takes and whether a show fails are
// settings (AdNetworkSettings), so a test or a person can make a network fail.
//
// Time moves only through Update(dt) (real seconds, the adapter's frame), so
// a load started in one frame is ready at the earliest in the next one, and a
// run is reproducible from its seed. A shown ad stays on screen until it is
// closed (Close) or, for a video, until it has played to its end; with
// `instant` (headless runs) it ends in the same call: a rewarded video is
// watched to the end when `watchRewarded` is set, else closed early.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace eng {

enum class AdUnit { Interstitial = 0, RewardedVideo, RewardedInterstitial, Banner, SquareBanner, Native };
inline constexpr int kAdUnitCount = 6;
const char* ToString(AdUnit u);

enum class AdEventKind { Loaded, FailedToLoad, ShowStart, ShowFailed, Clicked, Closed, Completed, Skipped };

struct AdEvent {
  AdEventKind kind;
  AdUnit unit;
  std::string message;
};

struct AdNetworkSettings {
  double fillRate = 1.0;        // chance a load fills (0: every load fails)
  double latency = 0.2;         // seconds from a load to its answer
  bool failShow = false;        // every show fails
  double interstitialClose = 3;  // seconds before an interstitial can be closed
  double videoLength = 6;        // seconds a rewarded video plays
};

class AdNetwork {
 public:
  AdNetwork(std::string name, AdNetworkSettings settings, std::uint64_t seed);

  const std::string& name() const { return name_; }
  AdNetworkSettings& settings() { return settings_; }
  void SetListener(std::function<void(const AdEvent&)> l) { listener_ = std::move(l); }

  // Starts loading `unit` unless it is loaded or loading already.
  void Load(AdUnit unit);
  bool IsLoaded(AdUnit unit) const { return units_[Index(unit)].state == State::Loaded; }
  bool IsLoading(AdUnit unit) const { return units_[Index(unit)].state == State::Loading; }
  // Shows the loaded ad of `unit` (it is used up); false, with a ShowFailed
  // event when the show itself failed, when none is loaded or one is showing.
  bool Show(AdUnit unit);
  // Banners stay until hidden and are not used up.
  void HideBanner(AdUnit unit);
  bool BannerVisible(AdUnit unit) const { return units_[Index(unit)].visible; }

  // The full-screen ad on screen, if any, and how long it has been there.
  bool showing() const { return showing_ >= 0; }
  AdUnit showingUnit() const { return static_cast<AdUnit>(showing_ < 0 ? 0 : showing_); }
  double shownFor() const { return shownFor_; }
  bool closable() const;
  // The player closes the ad: a video closed before its end pays nothing.
  void Close();

  void Update(double dt);

  bool instant = false;
  bool watchRewarded = true;

 private:
  enum class State { Empty, Loading, Loaded };
  struct Unit {
    State state = State::Empty;
    double wait = 0;
    bool visible = false;
  };
  static int Index(AdUnit u) { return static_cast<int>(u); }
  void Emit(AdEventKind k, AdUnit u, std::string message = {});
  void End(bool watched);

  std::string name_;
  AdNetworkSettings settings_;
  std::mt19937_64 random_;
  Unit units_[kAdUnitCount];
  std::function<void(const AdEvent&)> listener_;
  int showing_ = -1;
  double shownFor_ = 0;
};

}  // namespace eng
