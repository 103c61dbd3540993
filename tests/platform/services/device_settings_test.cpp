// Screen sleep and the reset between runs.
#include <gtest/gtest.h>

#include "platform/services/device_app.h"
#include "platform/services/device_clock.h"
#include "platform/services/device_links.h"
#include "platform/services/device_network.h"
#include "platform/services/device_tilt.h"
#include "services_test_support.h"

using namespace eng;

namespace {
// Inherits the reset before and after each case, so the fake clock or sleep timeout set in one
// case can't leak into the next.
struct SettingsTest : servicestest::DeviceFixture {};
}  // namespace

TEST_F(SettingsTest, SleepTimeoutTakesSecondsNeverOrSystem) {
  servicestest::LogCapture log;
  for (int t : {DeviceApp::kNeverSleep, DeviceApp::kSystemSetting, 0, 30}) {
    DeviceApp::SetSleepTimeout(t);
    EXPECT_EQ(DeviceApp::sleepTimeout(), t);
  }
  // The loop ends on 30, so a refused value shows as 30 still being in force. The log line must
  // carry the refused number.
  DeviceApp::SetSleepTimeout(-7);
  EXPECT_EQ(DeviceApp::sleepTimeout(), 30);
  EXPECT_TRUE(log.Has("sleep timeout -7"));
}

TEST_F(SettingsTest, ResetPutsEveryServiceBack) {
  // Each service is first moved off its default; otherwise the checks after the reset would pass
  // even if the reset did nothing.
  DeviceClock::SetFake({2030, 1, 1, 0, 0, 0});
  DeviceNetwork::SetReachability(NetworkReachability::NotReachable);
  DeviceLinks::Open("https://example.com/");
  DeviceApp::Quit();
  DeviceApp::SetSleepTimeout(DeviceApp::kNeverSleep);
  DeviceTilt::SetAcceleration({1, 0, 0});

  ResetDeviceServices();
  EXPECT_FALSE(DeviceClock::isFake());
  EXPECT_TRUE(DeviceNetwork::IsReachable());
  EXPECT_TRUE(DeviceLinks::Recorded().empty());
  EXPECT_FALSE(DeviceApp::quitRequested());
  EXPECT_EQ(DeviceApp::sleepTimeout(), DeviceApp::kSystemSetting);
  // The tilt goes from (1, 0, 0) back to (0, 0, -1), not to a zero vector.
  EXPECT_EQ(DeviceTilt::acceleration(), Vec3(0, 0, -1));
  EXPECT_EQ(DeviceApp::StoreLink(), "market://details?id=" + DeviceApp::identifier());
}
