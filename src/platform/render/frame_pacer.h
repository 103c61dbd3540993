#pragma once
// Keeps a window's frames at the display's rate. The window asks for a swap
// interval of 1 (adaptive where the driver has it), so normally presenting a
// frame waits for the display and there is nothing to do here. Some drivers
// accept the interval and ignore it (Mesa's software renderer on a virtual
// display presents at once): a game loop there spins as fast as the CPU
// allows, every core busy to draw frames nobody sees. The pacer notices
// presents that keep coming back sooner than the display could show them and
// from then on sleeps out the rest of each frame's period itself.
//
// Screens that need few frames (a paused game, a result screen, a minimised
// window) run at a lower rate; `uncapped` turns all of it off, for
// measurements.
//
// A picture at rest (a menu nobody touches: frame after frame shows nothing
// new) needs even fewer: after kRestAfter seconds of those the pacer waits
// up to kRestPeriod between frames, ended at once by the next input event
// (the clock's waitEvent), so a tap is answered at the display's rate and
// whatever changes by itself (a timer, a popup) shows at most that late.
//
//   FramePacer pacer(window.refreshRate(), window.swapIntervalSet(), uncapped, clock);
//   loop { step; render and swap; pacer.SetRate(...); pacer.NotePicture(shown, mayRest);
//          pacer.FramePresented(); }
#include <functional>

namespace eng {

class FramePacer {
 public:
  // The clock: seconds on a steady clock, and a sleep until such a time.
  struct Clock {
    std::function<double()> now;
    std::function<void(double)> sleepUntil;
    // Sleeps until the time or the next input event, whichever is first
    // (empty: sleepUntil).
    std::function<void(double)> waitEvent;
  };
  static Clock SystemClock();

  static constexpr double kDefaultRefreshHz = 60;  // when the display does not say
  // Presents this many frames apart on average sooner than 0.85 periods
  // mean the driver does not wait for the display (a display never shows
  // frames faster than its rate; a working swap interval may let a few
  // through early, but not on average).
  static constexpr int kProbeFrames = 30;
  // A picture unchanged this long is at rest; resting, frames come this far
  // apart unless input arrives.
  static constexpr double kRestAfter = 0.5;
  static constexpr double kRestPeriod = 0.1;

  // `refreshHz` <= 0: kDefaultRefreshHz. `swapIntervalSet`: the driver took
  // the swap interval (false: limit from the first frame).
  FramePacer(double refreshHz, bool swapIntervalSet, bool uncapped, Clock clock = SystemClock());

  // Frames per second wanted now: the display's rate for play and menus, a
  // lower one for still screens. Values above the display's rate or <= 0
  // mean the display's rate.
  void SetRate(double hz);
  // Before each FramePresented: whether the frame showed a new picture, and
  // whether the screen may rest at all (not while a player is in play).
  void NotePicture(bool shownNew, bool mayRest);
  // After each present: sleeps until the frame's period is over when the
  // pacer limits (or the rate is below the display's).
  void FramePresented();

  double displayPeriod() const { return displayPeriod_; }
  // Whether the pacer found the driver ignoring the swap interval.
  bool limiting() const { return limiting_; }
  // Whether the picture is at rest (frames kRestPeriod apart).
  bool resting() const { return resting_; }

 private:
  Clock clock_;
  double displayPeriod_;
  double period_;  // of the current rate
  bool uncapped_;
  bool limiting_;
  bool started_ = false;
  double lastPresent_ = 0;
  double deadline_ = 0;
  double unchangedSince_ = -1;  // clock time of the first frame of the unchanged run; < 0: none
  bool resting_ = false;
  double intervals_[kProbeFrames] = {};
  double intervalSum_ = 0;
  int nextInterval_ = 0, intervalsSeen_ = 0;
};

}  // namespace eng
