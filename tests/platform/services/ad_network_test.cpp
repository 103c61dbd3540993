// The stand-in ad network: a load answers after its latency (never in the
// frame that starts it) and fills as its fill rate says; a shown ad is used
// up; a rewarded video pays only when it plays to its end, and a video closed
// early reports Skipped; failing shows report ShowFailed and return false.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/services/ad_network.h"

namespace {

using eng::AdEventKind;
using eng::AdUnit;

struct Recorder {
  std::vector<AdEventKind> kinds;
  void Attach(eng::AdNetwork& n) {
    // Captures this, so a recorder must stay at the same address for as long as the network can
    // raise events.
    n.SetListener([this](const eng::AdEvent& e) { kinds.push_back(e.kind); });
  }
  bool Saw(AdEventKind k) const { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); }
};

TEST(AdNetworkTest, LoadsAfterLatencyAndAShowUsesTheAdUp) {
  eng::AdNetwork n("admob", {.fillRate = 1, .latency = 0.5}, 1);
  Recorder r;
  r.Attach(n);
  n.Load(AdUnit::Interstitial);
  // A show with nothing loaded is turned down without an event: the exact list at the end of this
  // test has no ShowFailed in it.
  EXPECT_FALSE(n.Show(AdUnit::Interstitial)) << "nothing loaded yet";
  n.Update(0.4);
  EXPECT_FALSE(n.IsLoaded(AdUnit::Interstitial));
  // 0.4 + 0.2 = 0.6 s in all, past the 0.5 s latency.
  n.Update(0.2);
  ASSERT_TRUE(n.IsLoaded(AdUnit::Interstitial));
  EXPECT_TRUE(n.Show(AdUnit::Interstitial));
  EXPECT_FALSE(n.IsLoaded(AdUnit::Interstitial)) << "a shown ad is used up";
  EXPECT_FALSE(n.closable()) << "an interstitial closes only after its countdown";
  n.Update(3.1);
  ASSERT_TRUE(n.closable());
  n.Close();
  EXPECT_FALSE(n.showing());
  EXPECT_EQ(r.kinds, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::ShowStart, AdEventKind::Closed}));
}

TEST(AdNetworkTest, FillRateAndShowFailures) {
  struct Case {
    const char* what;
    eng::AdNetworkSettings settings;
    bool loads, shows;
    AdEventKind event;
  };
  const Case cases[] = {
      {"no fill", {.fillRate = 0, .latency = 0}, false, false, AdEventKind::FailedToLoad},
      {"fills but every show fails", {.fillRate = 1, .latency = 0, .failShow = true}, true, false,
       AdEventKind::ShowFailed},
      {"fills and shows", {.fillRate = 1, .latency = 0}, true, true, AdEventKind::ShowStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::AdNetwork n("orvel", c.settings, 3);
    n.instant = true;
    Recorder r;
    r.Attach(n);
    n.Load(AdUnit::Interstitial);
    // With zero latency a zero-length update is enough to bring the answer.
    n.Update(0);
    EXPECT_EQ(n.IsLoaded(AdUnit::Interstitial), c.loads);
    EXPECT_EQ(n.Show(AdUnit::Interstitial), c.shows);
    // In the no-fill row Show returns false as well, so the event is what tells a missing ad from
    // a failed show.
    EXPECT_TRUE(r.Saw(c.event));
  }
}

TEST(AdNetworkTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* what;
    bool instant, watch;
    double watchedFor;  // seconds before the player closes it (windowed)
    bool paid;
  };
  const Case cases[] = {
      {"closed after 2 of 6 seconds", false, false, 2, false},
      {"played to its end", false, false, 6.5, true},
      {"headless, watched", true, true, 0, true},
      {"headless, not watched", true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::AdNetwork n("admob", {.fillRate = 1, .latency = 0, .videoLength = 6}, 5);
    // An instant network finishes the show inside Show itself, with watchRewarded deciding whether
    // the video counts as seen through, hence no Update or Close for those rows.
    n.instant = c.instant;
    n.watchRewarded = c.watch;
    Recorder r;
    r.Attach(n);
    n.Load(AdUnit::RewardedVideo);
    n.Update(0.016);
    ASSERT_TRUE(n.Show(AdUnit::RewardedVideo));
    if (!c.instant) {
      // Half-second ticks: 2 s takes four of them and stops a third of the way into the 6 s video,
      // while 6.5 s takes up to thirteen and runs past its end. Close after a finished video must
      // not add a Skipped.
      for (double t = 0; t < c.watchedFor && n.showing(); t += 0.5) n.Update(0.5);
      n.Close();
    }
    EXPECT_FALSE(n.showing());
    // Completed and Skipped exclude each other, so a show is either paid or reported as skipped.
    EXPECT_EQ(r.Saw(AdEventKind::Completed), c.paid);
    EXPECT_EQ(r.Saw(AdEventKind::Skipped), !c.paid);
  }
}

TEST(AdNetworkTest, SameSeedSameFills) {
  auto fills = [](std::uint64_t seed) {
    eng::AdNetwork n("admob", {.fillRate = 0.5, .latency = 0}, seed);
    n.instant = true;
    std::vector<bool> out;
    for (int i = 0; i < 32; ++i) {
      n.Load(AdUnit::Interstitial);
      n.Update(0);
      // Show's result tells whether the load filled, and it uses the ad up, so the next load
      // starts from an empty slot.
      out.push_back(n.Show(AdUnit::Interstitial));
    }
    return out;
  };
  const std::vector<bool> a = fills(11);
  EXPECT_EQ(a, fills(11));
  EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
  EXPECT_NE(std::count(a.begin(), a.end(), false), 0) << "a fill rate of one half fills some loads, not all";
}

}  // namespace
