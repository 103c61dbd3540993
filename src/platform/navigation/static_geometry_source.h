#pragma once
// The level's static colliders as bake input.
#include "platform/navigation/nav_build_input.h"

namespace eng {

class World;

// Appends every static collider of `world` (boxes, spheres, capsules) to `out`.
void CollectStaticGeometry(World& world, NavBuildInput& out);

}  // namespace eng
