#pragma once
// The autoplay bot's piloting of an air-strike mission, through the same
// virtual controls a person flies with: "Horizontal" rolls toward the
// target, "Vertical" pulls the nose onto the point the cannon must lead it
// by, "Run1" opens the throttle to close in, "Inventory" changes to the
// missiles once they have locked, and "Fire1" fires when the cannon is on
// the lead point or a missile is locked. It keeps clear of the ground and
// of the mountains by climbing and turning back toward the battle, and
// breaks across the path of a missile homing on it.
#include <string>

#include "platform/engine/component.h"
#include "player/autoplay_result.h"

class AutoplayAirStrike {
 public:
  // One frame while the mission is an air strike: true when it flew (the
  // on-foot bot then sits the frame out); false, with its controls let go,
  // when there is no air strike to fly or the mission has ended. A passive
  // bot holds its fire and noses down until the jet is lost.
  bool Fly(eng::World& w, AutoplayResult& result, bool passive);

 private:
  void Hold(eng::World& w, const char* button, bool on, bool& held);
  void Release(eng::World& w);
  eng::Ref<eng::SceneObject> target_;
  double nextPick_ = 0;
  double nextSwitch_ = 0;
  bool fire_ = false, throttle_ = false;
};
