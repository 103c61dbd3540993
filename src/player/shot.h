#pragma once
// One pull of the trigger as the ray firer sees it: what each ray does and
// how many leave. The held weapon builds it from its own fields when it fires
// and hands it over by value, so nothing about a shot is left behind in the
// firer (a headshot's damage and push are decided per ray, never stored).

namespace player {

struct Shot {
  float damage = 50;            // per ray
  float force = 500;            // push per ray on a hit rigid body
  float range = 100;            // ray length, world units
  int rays = 1;                 // rays per shot (a shotgun's pellets)
  float spread = 0.1f;          // random offset of each ray on the view's up and right axes
  float headshotDamage = 1000;  // a ray that scores a headshot does this instead of `damage`
};

}  // namespace player
