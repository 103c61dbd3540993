/*
 * Reaches both services by class name, so no service header is needed here. A skipped ad call
 * leaves a debug line, while a skipped remote-settings call just returns false.
 */
#include "mission/optional_services.h"

#include "platform/engine/log.h"
#include "player/weapon_support.h"

namespace mission {

bool HaveRemoteValues(eng::World& world) { return player::FindFirstOfClass(world, "RemoteValues") != nullptr; }

bool CallAds(eng::World& world, std::string_view op) {
  if (player::CallOnFirst(world, "AdsWrapperScript", op)) return true;
  eng::log::Debug("no ad layer: ", op, " skipped");
  return false;
}

bool CallRemoteValues(eng::World& world, std::string_view op) {
  return player::CallOnFirst(world, "RemoteValues", op);
}

}  // namespace mission
