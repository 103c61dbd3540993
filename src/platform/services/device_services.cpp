/*
 * Returns the process-wide device state to its starting values through each service's own calls.
 */
#include "platform/services/device_services.h"

#include "platform/services/device_app.h"
#include "platform/services/device_clock.h"
#include "platform/services/device_links.h"
#include "platform/services/device_network.h"
#include "platform/services/device_review.h"
#include "platform/services/device_tilt.h"

namespace eng {

void ResetDeviceServices() {
  DeviceClock::UseSystem();
  DeviceNetwork::ClearOverride();
  DeviceLinks::Use(nullptr);
  DeviceLinks::ClearRecorded();
  DeviceApp::ClearQuit();
  DeviceApp::SetSleepTimeout(DeviceApp::kSystemSetting);
  DeviceTilt::Reset();
  DeviceReview::Use(nullptr);
  // Assigning a new object zeroes both counters and restarts flow ids at 1, while references from
  // Desktop() stay valid.
  DeviceReview::Desktop() = DesktopReviewPrompt{};
}

}  // namespace eng
