#pragma once
// The autoplay bot's part in a story mission with the companion: early in
// the mission it presses the HUD's companion call (the rewarded video, which
// a headless run watches at once), and it counts the shots she fires, for
// the result line.
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {
class World;
class SoldierGun;
}  // namespace eng
struct AutoplayResult;

class AutoplayCompanion {
 public:
  static constexpr double kCallAfter = 2.5;  // game seconds into the mission (after the pause visit)

  // One frame of the mission in play: presses the call when it is due (again
  // after she has fallen and the prompt is back) and counts her shots into
  // `result` (companionShots: -1 until she has joined).
  void Step(eng::World& w, double gameTime, AutoplayResult& result);
  void Reset() { *this = AutoplayCompanion{}; }
  // For a moment after she first joins the bot stands and turns to her
  // (where she is, or nothing once the moment is over).
  const eng::Vec3* Greeting(eng::World& w, double gameTime);

 private:
  static constexpr double kGreeting = 1.5;  // game seconds
  double nextPress_ = 0;   // real time
  double greetUntil_ = -1;  // game time; -1 before she has joined
  eng::Vec3 greetAt_{0, 0, 0};
  int shotsOfGone_ = 0;    // fired by companions no longer in play
  std::vector<std::pair<eng::Ref<eng::SoldierGun>, int>> guns_;  // each companion's gun and its count so far
};
