#pragma once
// The ad layer and the remote-settings facade are optional collaborators of
// the mission screens: each call looks the component up by class name and is
// skipped when the game has none (a desktop build without ads, a test scene).
#include <string_view>

#include "platform/engine/world.h"

namespace mission {

// Whether the remote-settings facade ("RemoteValues") exists.
bool HaveRemoteValues(eng::World& world);
// `AdsWrapperScript.<op>()` when the ad layer exists; false when it does not.
bool CallAds(eng::World& world, std::string_view op);
// `RemoteValues.<op>()` when the facade exists.
bool CallRemoteValues(eng::World& world, std::string_view op);

}  // namespace mission
