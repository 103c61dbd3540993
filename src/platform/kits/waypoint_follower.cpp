/*
 * Picks a route and a starting point once in Start, then lets Index step along the route's
 * children. Current turns Index into a position, and Advance moves Index on when a given position
 * is near enough. Update joins the two for objects that move themselves; other owners call Current
 * and Advance on their own.
 */
#include "platform/kits/waypoint_follower.h"

#include <limits>

#include "platform/engine/world.h"

namespace eng {

Vec3 WaypointRoute::Point(int i) const { return transform().GetChild(i)->transform().position(); }

void WaypointFollower::Start() {
  const Vec3 me = transform().position();
  if (!Route) {
    float best = std::numeric_limits<float>::max();
    for (WaypointRoute* r : gameObject().world().FindObjectsOfType<WaypointRoute>()) {
      for (int i = 0; i < r->PointCount(); ++i) {
        const float d = Distance(me, r->Point(i));
        if (d < best) {
          best = d;
          Route.Reset(r);
        }
      }
    }
  }
  // Join the route where it passes closest.
  if (WaypointRoute* r = Route.get(); r && r->PointCount() > 0) {
    // Replaces any Index set beforehand, also when the route was assigned by hand. On a tie the
    // lower index wins, because only a strictly smaller distance counts.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < r->PointCount(); ++i)
      if (const float d = Distance(me, r->Point(i)); d < best) {
        best = d;
        Index = i;
      }
  }
}

bool WaypointFollower::Current(Vec3& out) const {
  const WaypointRoute* r = Route.get();
  if (!r || r->PointCount() == 0) return false;
  out = r->Point(std::clamp(Index, 0, r->PointCount() - 1));
  return true;
}

void WaypointFollower::Advance(const Vec3& at) {
  WaypointRoute* r = Route.get();
  Vec3 p;
  // At most one point is passed per call. With three points and Index 2, a looping route goes back
  // to 0; otherwise Index stays 2, so Current still returns the last point after the finish.
  if (!r || finished_ || !Current(p) || Distance(at, p) > ReachDistance) return;
  if (Index + 1 < r->PointCount()) ++Index;
  else if (r->Loop) Index = 0;
  else finished_ = true;
}

void WaypointFollower::Update() {
  if (MoveSpeed <= 0) return;
  Vec3 p;
  if (!Current(p)) return;
  const float dt = gameObject().world().time().deltaTime;
  transform().SetPosition(MoveTowards(transform().position(), p, MoveSpeed * dt));
  Advance(transform().position());
}

SORTIE_REGISTER(WaypointRoute, SORTIE_FIELD(Loop))
SORTIE_REGISTER(WaypointFollower, SORTIE_FIELD(Route), SORTIE_FIELD(ReachDistance), SORTIE_FIELD(MoveSpeed),
                SORTIE_FIELD(Index))

}  // namespace eng
