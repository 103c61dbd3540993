#pragma once
// Patrol routes. A WaypointRoute's children, in order, are its points; a
// WaypointFollower walks one: its current point is the one to head for, and
// once within ReachDistance of it (measured in 3D) the next one takes over,
// wrapping to the first on a looping route and staying on the last
// otherwise. With MoveSpeed above 0 the follower also moves its object
// toward the point; else it only tells its owner where to go (an aircraft
// steers there itself). A follower without a route takes the nearest active
// route of the scene when it starts, and starts at that route's nearest
// point.
#include "platform/engine/component.h"

namespace eng {

class WaypointRoute : public Component {
  SORTIE_COMPONENT(WaypointRoute, eng::Component)
 public:
  bool Loop = true;
  int PointCount() const { return transform().childCount(); }
  Vec3 Point(int i) const;
};

class WaypointFollower : public Component {
  SORTIE_COMPONENT(WaypointFollower, eng::Component)
 public:
  Ref<WaypointRoute> Route;
  float ReachDistance = 5;
  float MoveSpeed = 0;  // metres per second; 0: does not move its object
  int Index = 0;

  void Start() override;
  void Update() override;
  // The point to head for; false without a route or points.
  bool Current(Vec3& out) const;
  // Checks the distance from `at` and moves on when the point is reached.
  void Advance(const Vec3& at);
  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
};

}  // namespace eng
