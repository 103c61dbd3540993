#pragma once
// Whether the device can reach the network, and how. The desktop reports a
// local-area connection unless told otherwise by the environment variable
// SORTIE_NETWORK ("none", "carrier" or "lan") or by SetReachability, which
// tests use to play offline.
#include <optional>
#include <string_view>

namespace eng {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

const char* ToString(NetworkReachability r);
// "none"/"offline", "carrier"/"mobile", "lan"/"wifi" (any case); nullopt otherwise.
std::optional<NetworkReachability> ParseReachability(std::string_view text);

class DeviceNetwork {
 public:
  DeviceNetwork() = delete;

  static NetworkReachability Reachability();
  static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
  // Holds the answer at `r` until ClearOverride.
  static void SetReachability(NetworkReachability r);
  static void ClearOverride();
};

}  // namespace eng
