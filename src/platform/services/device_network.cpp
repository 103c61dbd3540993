/*
 * Decides how the network is reached without probing anything. Reachability takes the first source
 * that answers: the value held by SetReachability, then the text of SORTIE_NETWORK read through
 * ParseReachability, then local-area. The variable is read again on each call that finds no
 * override.
 */
#include "platform/services/device_network.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"

namespace eng {
namespace {

std::optional<NetworkReachability>& Override() {
  static std::optional<NetworkReachability> o;
  return o;
}

}  // namespace

const char* ToString(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "?";
}

std::optional<NetworkReachability> ParseReachability(std::string_view text) {
  std::string t;
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "none" || t == "offline") return NetworkReachability::NotReachable;
  if (t == "carrier" || t == "mobile") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (t == "lan" || t == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

NetworkReachability DeviceNetwork::Reachability() {
  if (Override()) return *Override();
  // A variable that is set but empty counts as unset, so it gives the local-area answer without a
  // warning.
  if (const char* env = std::getenv("SORTIE_NETWORK"); env && *env) {
    if (auto r = ParseReachability(env)) return *r;
    // One warning per process: callers may ask often, and a second bad value, even a different
    // one, is taken as lan silently.
    static bool warned = false;
    if (!warned) log::Warn("network: SORTIE_NETWORK='", env, "' is not none, carrier or lan; taken as lan");
    warned = true;
  }
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void DeviceNetwork::SetReachability(NetworkReachability r) { Override() = r; }
void DeviceNetwork::ClearOverride() { Override().reset(); }

}  // namespace eng
