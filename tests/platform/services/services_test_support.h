/*
 * Lets a test read what the engine logs and run each case on freshly reset device services.
 */
#pragma once
// Log capture and a clean slate of device services for each case.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/services/device_services.h"

namespace servicestest {

class LogCapture {
 public:
  LogCapture() { eng::log::SetCapture(&text_); }
  // Captures don't nest: this clears the target instead of restoring an earlier one.
  ~LogCapture() { eng::log::SetCapture(nullptr); }
  // The log holds the address of text_, so a copy would not be captured.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& text() const { return text_; }
  bool Has(const std::string& s) const { return text_.find(s) != std::string::npos; }

 private:
  std::string text_;
};

struct DeviceFixture : ::testing::Test {
  void SetUp() override { eng::ResetDeviceServices(); }
  void TearDown() override { eng::ResetDeviceServices(); }
};

}  // namespace servicestest
