// Frame pacing against simulated drivers on a simulated clock: a driver
// whose present waits for the display needs no help; one that presents at
// once is found out and limited to the display's rate; a lower rate for
// still screens holds with either; uncapped never sleeps; a late frame
// never sets off a burst of hurried ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/frame_pacer.h"

namespace {
using eng::FramePacer;

constexpr double kHz = 60, kPeriod = 1 / kHz;

struct Sim {
  double t = 0;
  int sleeps = 0;
  std::vector<double> presents;
  std::vector<double> inputs;  // times input events arrive, in order
  double pumped = -1;          // input up to this time was taken by a frame
  FramePacer::Clock Clock() {
    return {[this] { return t; },
            [this](double until) {
              ++sleeps;
              t = std::max(t, until);
            },
            [this](double until) {  // an event not yet taken ends it at once, else the next to come
              ++sleeps;
              for (double at : inputs)
                if (at > pumped) {
                  until = std::min(until, std::max(at, t));
                  break;
                }
              t = std::max(t, until);
            }};
  }
  // One frame: `work` seconds of CPU, then the present (waiting for the next
  // refresh when the driver honours the swap interval), then the pacer.
  void Frame(FramePacer& pacer, double work, bool driverWaits) {
    pumped = t;  // the frame takes the events that came so far
    t += work;
    if (driverWaits) t = std::ceil(t / kPeriod - 1e-9) * kPeriod;
    presents.push_back(t);
    pacer.FramePresented();
  }
  // Mean present-to-present interval over the last n frames.
  double MeanInterval(int n) const { return (presents.back() - presents[presents.size() - 1 - n]) / n; }
};

struct Case {
  const char* name;
  bool driverWaits;     // the present waits for the display
  bool intervalSet;     // the driver took the swap interval
  bool uncapped;
  double work;          // seconds per frame
  double rate;          // SetRate (0: the display's)
  double wantInterval;  // steady mean interval
  bool wantLimiting;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FramePacerTest : public testing::TestWithParam<Case> {};

TEST_P(FramePacerTest, HoldsTheRateTheScreenNeeds) {
  const Case& c = GetParam();
  Sim sim;
  FramePacer pacer(kHz, c.intervalSet, c.uncapped, sim.Clock());
  pacer.SetRate(c.rate);
  for (int i = 0; i < 300; ++i) sim.Frame(pacer, c.work, c.driverWaits);
  EXPECT_NEAR(sim.MeanInterval(100), c.wantInterval, 1e-4);
  EXPECT_EQ(pacer.limiting(), c.wantLimiting);
  if (c.uncapped || (c.driverWaits && c.rate == 0)) {
    EXPECT_EQ(sim.sleeps, 0) << "nothing to sleep out";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, FramePacerTest,
    testing::Values(Case{"DisplayWaits", true, true, false, 0.005, 0, kPeriod, false},
                    Case{"DriverPresentsAtOnce", false, true, false, 0.002, 0, kPeriod, true},
                    Case{"NoSwapInterval", false, false, false, 0.002, 0, kPeriod, true},
                    Case{"SlowFramesNeedNoLimit", false, true, false, 0.025, 0, 0.025, false},
                    Case{"StillScreenWithDisplayWaits", true, true, false, 0.002, 30, 2 * kPeriod, false},
                    Case{"StillScreenPresentsAtOnce", false, true, false, 0.002, 30, 1 / 30.0, false},
                    Case{"Uncapped", false, true, true, 0.002, 0, 0.002, false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(FramePacer, FindsAnIgnoredSwapIntervalWithinAFewFrames) {
  Sim sim;
  FramePacer pacer(kHz, true, false, sim.Clock());
  for (int i = 0; i <= FramePacer::kProbeFrames; ++i) sim.Frame(pacer, 0.002, false);
  EXPECT_TRUE(pacer.limiting());
}

// The frame after a stall starts at once; the ones after it keep the period
// (no burst to make up for the lost time).
TEST(FramePacer, ALateFrameDoesNotMakeTheNextOnesHurry) {
  Sim sim;
  FramePacer pacer(kHz, false, false, sim.Clock());
  for (int i = 0; i < 10; ++i) sim.Frame(pacer, 0.002, false);
  sim.Frame(pacer, 0.2, false);  // a stall
  const std::size_t after = sim.presents.size() + 1;
  for (int i = 0; i < 10; ++i) sim.Frame(pacer, 0.002, false);
  for (std::size_t i = after; i < sim.presents.size(); ++i)
    EXPECT_GE(sim.presents[i] - sim.presents[i - 1], kPeriod - 1e-9) << "frame " << i;
}

// A picture at rest (frames that show nothing new) drops to a frame every
// rest period once it has rested kRestAfter, and input ends a wait at once;
// a new picture, or a screen that may not rest (play), goes back to the
// display's rate at the next frame.
TEST(FramePacer, APictureAtRestWaitsForInputBetweenFrames) {
  struct Step {
    const char* what;
    int frames;
    bool shownNew;
    bool mayRest;
    double wantInterval;  // mean over the step's last frames, give or take a display period
  };
  const double rest = FramePacer::kRestPeriod + kPeriod / 2;
  const Step steps[] = {
      {"drawing", 60, true, true, kPeriod},
      {"unchanged, not yet at rest", 20, false, true, kPeriod},
      {"at rest", 40, false, true, rest},
      {"a new picture", 10, true, true, kPeriod},
      {"at rest again", 60, false, true, rest},
      {"unchanged in play", 20, false, false, kPeriod},
  };
  for (bool driverWaits : {true, false}) {
    SCOPED_TRACE(driverWaits ? "the present waits for the display" : "the driver presents at once");
    Sim sim;
    FramePacer pacer(kHz, driverWaits, false, sim.Clock());
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      for (int i = 0; i < s.frames; ++i) {
        pacer.NotePicture(s.shownNew, s.mayRest);
        sim.Frame(pacer, 0.002, driverWaits);
      }
      EXPECT_NEAR(sim.MeanInterval(5), s.wantInterval, s.wantInterval > kPeriod ? kPeriod / 2 + 0.002 : 1e-4);
    }
    // Resting: a tap 30 ms after a present ends the wait; the next present
    // comes within a display period of it, not at the end of the rest.
    for (int i = 0; i < 40; ++i) {
      pacer.NotePicture(false, true);
      sim.Frame(pacer, 0.002, driverWaits);
    }
    ASSERT_TRUE(pacer.resting());
    const double tap = sim.t + 0.03;
    sim.inputs = {tap};
    pacer.NotePicture(false, true);
    sim.Frame(pacer, 0.002, driverWaits);  // woken by the tap while it waits after this present
    EXPECT_NEAR(sim.t, tap, 1e-9);
    pacer.NotePicture(true, true);         // the tap's frame shows something new
    sim.Frame(pacer, 0.002, driverWaits);
    EXPECT_LE(sim.presents.back() - tap, kPeriod + 0.002 + 1e-9);
    EXPECT_FALSE(pacer.resting());
  }
}

// A mouse that keeps moving over a picture at rest (an event every
// millisecond) never drives frames faster than the display's rate.
TEST(FramePacer, InputWhileRestingStaysWithinTheDisplaysRate) {
  Sim sim;
  FramePacer pacer(kHz, false, false, sim.Clock());
  for (int i = 0; i < 60; ++i) {
    pacer.NotePicture(false, true);
    sim.Frame(pacer, 0.002, false);
  }
  ASSERT_TRUE(pacer.resting());
  for (int i = 0; i < 5000; ++i) sim.inputs.push_back(sim.t + i * 0.001);
  for (int i = 0; i < 30; ++i) {
    pacer.NotePicture(false, true);
    sim.Frame(pacer, 0.002, false);
  }
  EXPECT_NEAR(sim.MeanInterval(20), kPeriod, 1e-4);
}

}  // namespace
