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
  FramePacer::Clock Clock() {
    return {[this] { return t; }, [this](double until) {
              ++sleeps;
              t = std::max(t, until);
            }};
  }
  // One frame: `work` seconds of CPU, then the present (waiting for the next
  // refresh when the driver honours the swap interval), then the pacer.
  void Frame(FramePacer& pacer, double work, bool driverWaits) {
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

}  // namespace
