/*
 * Checks that reachability comes from the SORTIE_NETWORK environment variable unless an override
 * is set; the tried names match in upper or mixed case too, and an unset, empty or unknown value
 * counts as the local network.
 */
#include "platform/services/device_network.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "services_test_support.h"

using namespace eng;

namespace {
using R = NetworkReachability;

struct NetworkTest : servicestest::DeviceFixture {
  // The environment belongs to the whole process, so the variable is removed here and does not
  // reach later tests.
  void TearDown() override {
    unsetenv("SORTIE_NETWORK");
    DeviceFixture::TearDown();
  }
};
}  // namespace

TEST_F(NetworkTest, TheDesktopAnswersFromTheEnvironment) {
  struct Case {
    const char* env;  // null: unset
    R expected;
  };
  const Case cases[] = {
      {nullptr, R::ReachableViaLocalAreaNetwork},
      {"", R::ReachableViaLocalAreaNetwork},
      {"none", R::NotReachable},
      {"OFFLINE", R::NotReachable},
      {"carrier", R::ReachableViaCarrierDataNetwork},
      {"Mobile", R::ReachableViaCarrierDataNetwork},
      {"lan", R::ReachableViaLocalAreaNetwork},
      {"maybe", R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    if (c.env) setenv("SORTIE_NETWORK", c.env, 1);
    else unsetenv("SORTIE_NETWORK");
    servicestest::LogCapture log;
    EXPECT_EQ(DeviceNetwork::Reachability(), c.expected);
    EXPECT_EQ(DeviceNetwork::IsReachable(), c.expected != R::NotReachable);
  }
}

TEST_F(NetworkTest, AnOverrideWinsUntilCleared) {
  setenv("SORTIE_NETWORK", "carrier", 1);
  DeviceNetwork::SetReachability(R::NotReachable);
  EXPECT_FALSE(DeviceNetwork::IsReachable());
  // The variable was set all along, so clearing must bring back the carrier answer rather than the
  // local-network default.
  DeviceNetwork::ClearOverride();
  EXPECT_EQ(DeviceNetwork::Reachability(), R::ReachableViaCarrierDataNetwork);
}
