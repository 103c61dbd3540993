#pragma once
// The autoplay bot's part in a car mission: it walks to the car, gets in
// once the car button shows (the "Vehicle" button, E on a keyboard), drives
// to the rig's point near the fight, gets out there and hands back to the
// rest of the bot. It plays only through the virtual controls a person
// uses: "Vertical" and "Horizontal" to drive, "Jump" to brake, "Vehicle" to
// get in and out.
//
//   if (car_.Driving(world)) return;            // at the wheel: nothing else to do
//   if (auto car = car_.Boarding(world)) ...    // at the door: look at the car, get in
//   if (auto goal = car_.WalkGoal(world, me)) ...  // on foot: where to walk first
#include <optional>

#include "platform/engine/component.h"

class CarMission;
struct AutoplayResult;

class AutoplayCar {
 public:
  // At the wheel: steers this frame and true; false when not in the car.
  bool Driving(eng::World& w);
  // On foot before the drive: the place to walk to; nothing once the drive
  // is over, given up or the mission has no car.
  std::optional<eng::Vec3> WalkGoal(eng::World& w, const eng::Vec3& me);
  // At the door (the car offered): the point to turn to, the car, and a
  // press of "Vehicle" once the bot has looked at it a moment.
  std::optional<eng::Vec3> Boarding(eng::World& w);
  // The car was driven (a real drive, not a few metres).
  bool drove() const { return drove_; }
  // Puts "car" among the result's sequences once the car was driven.
  void Record(AutoplayResult& result) const;

 private:
  enum class Phase { Walk, Drive, Done };
  // Follows the scene's car mission; a new one (a new mission) starts over.
  CarMission* Mission(eng::World& w);
  void Release(eng::World& w);

  eng::Ref<CarMission> mission_;
  Phase phase_ = Phase::Done;
  bool drove_ = false;
  double walkSince_ = -1;
  double offeredSince_ = -1;
  double nextTap_ = 0;
  double driveSince_ = 0;
  double progressAt_ = 0;
  float progressDistance_ = 1e9f;
  double reverseUntil_ = 0;
  bool exitAsked_ = false;
};
