#include "platform/render/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/log.h"

namespace eng {

FramePacer::Clock FramePacer::SystemClock() {
  using C = std::chrono::steady_clock;
  return {[] { return std::chrono::duration<double>(C::now().time_since_epoch()).count(); },
          [](double t) {
            std::this_thread::sleep_until(C::time_point(std::chrono::duration_cast<C::duration>(std::chrono::duration<double>(t))));
          },
          {}};
}

FramePacer::FramePacer(double refreshHz, bool swapIntervalSet, bool uncapped, Clock clock)
    : clock_(std::move(clock)),
      displayPeriod_(1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefreshHz)),
      period_(displayPeriod_),
      uncapped_(uncapped),
      limiting_(!swapIntervalSet && !uncapped) {}

void FramePacer::SetRate(double hz) { period_ = hz > 0 ? std::max(1.0 / hz, displayPeriod_) : displayPeriod_; }

void FramePacer::NotePicture(bool shownNew, bool mayRest) {
  if (shownNew || !mayRest || uncapped_) {
    unchangedSince_ = -1;
    resting_ = false;
    return;
  }
  const double now = clock_.now();
  if (unchangedSince_ < 0) unchangedSince_ = now;
  resting_ = now - unchangedSince_ >= kRestAfter;
}

void FramePacer::FramePresented() {
  if (uncapped_) return;
  const double now = clock_.now();
  if (!started_) {
    started_ = true;
    lastPresent_ = deadline_ = now;
    return;
  }
  if (!limiting_) {
    double& slot = intervals_[nextInterval_];
    nextInterval_ = (nextInterval_ + 1) % kProbeFrames;
    intervalsSeen_ = std::min(intervalsSeen_ + 1, kProbeFrames);
    intervalSum_ += (now - lastPresent_) - slot;
    slot = now - lastPresent_;
    if (intervalsSeen_ == kProbeFrames && intervalSum_ < 0.85 * displayPeriod_ * kProbeFrames) {
      limiting_ = true;
      log::Info("frames: the driver presents without waiting for the display; limited to ",
                static_cast<int>(1.0 / displayPeriod_ + 0.5), " per second");
    }
  }
  if (resting_) {
    // No sooner than the rate allows (input keeps coming while a mouse
    // moves), then up to the rest period from this present unless input
    // ends the wait; the frame after starts the count afresh.
    deadline_ = std::max(deadline_ + period_, now);
    if (deadline_ > now) clock_.sleepUntil(deadline_);
    const double until = now + kRestPeriod;
    if (until > deadline_) {
      if (clock_.waitEvent) clock_.waitEvent(until);
      else clock_.sleepUntil(until);
    }
    deadline_ = clock_.now();
    lastPresent_ = now;
    return;
  }
  // With a working swap interval the display paces play; a lower rate still
  // needs the sleep, ending a little early so the present that follows
  // catches the display's next refresh rather than the one after.
  const bool lowerRate = period_ > displayPeriod_ * 1.01;
  if (limiting_ || lowerRate) {
    deadline_ += period_;
    // A frame that came late starts the count again rather than hurrying
    // the next ones to catch up.
    if (deadline_ < now) deadline_ = now;
    const double wake = limiting_ ? deadline_ : deadline_ - 0.25 * displayPeriod_;
    if (wake > now) clock_.sleepUntil(wake);
  } else {
    deadline_ = now;
  }
  lastPresent_ = now;
}

}  // namespace eng
