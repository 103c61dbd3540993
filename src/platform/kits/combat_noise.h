#pragma once
// Sounds soldiers hear: shots, explosions, a hurt comrade's shout. Whoever
// makes one reports it; every living soldier within its reach (the smaller
// of the noise's radius and the soldier's hearing range) hears it at once.
//
//   eng::CombatNoise::Report(world, muzzle, 40, eng::kPlayerTeam, player);
#include "platform/engine/world.h"

namespace eng {

struct CombatNoise {
  // `team` is the side of whoever made the noise (-1: nobody's); soldiers of
  // that team take it as a comrade's and only look around, others search for
  // its source.
  static void Report(World& world, const Vec3& position, float radius, int team, SceneObject* source = nullptr);
};

}  // namespace eng
