/*
 * Takes the bot through the phases Walk, Drive and Done. Driving, Boarding and WalkGoal all go
 * through Mission first, which resets the phase when the scene's mission object changes. WalkGoal
 * gives up into Done on a timeout or an unusable car, while Driving enters Drive whenever the
 * player is found in the car, whatever the phase was. Driving must also be called once the bot is
 * out again, because that call releases the held controls, moves to Done and settles drove_, which
 * Record depends on.
 */
#include "player/autoplay_car.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/vehicle_controller.h"
#include "player/autoplay_result.h"
#include "player/control_switcher.h"
#include "sequences/car_mission.h"
#include "sequences/car_script_things.h"

namespace {
constexpr double kWalkTimeout = 45;   // game seconds to reach the car before giving it up
constexpr double kDriveTimeout = 40;  // game seconds at the wheel at most
constexpr float kArrived = 5;         // metres from the drive's end
constexpr float kCruise = 9;          // metres per second the bot drives at
constexpr float kMinDrive = 5;        // metres that count as a drive

eng::ScriptedInput& In(eng::World& w) { return w.Sys<eng::InputSystem>().scripted(); }

bool CarUsable(const CarScriptThings* car) { return car && !car->Destroyed && car->gameObject().activeInHierarchy(); }
}  // namespace

CarMission* AutoplayCar::Mission(eng::World& w) {
  CarMission* m = w.FindObjectOfType<CarMission>();
  if (m != mission_.get()) {
    // Only a change of mission object lands here, so progress survives from frame to frame. With
    // no mission at the very start nothing changes, since the phase already starts as Done.
    mission_.Reset(m);
    phase_ = m ? Phase::Walk : Phase::Done;
    drove_ = false;
    walkSince_ = offeredSince_ = -1;
    exitAsked_ = false;
  }
  return m;
}

void AutoplayCar::Release(eng::World& w) {
  eng::ScriptedInput& in = In(w);
  in.SetAxis("Vertical", 0);
  in.SetAxis("Horizontal", 0);
  in.Release("Jump");
}

std::optional<eng::Vec3> AutoplayCar::WalkGoal(eng::World& w, const eng::Vec3& me) {
  CarMission* m = Mission(w);
  if (!m || phase_ != Phase::Walk) return std::nullopt;
  CarScriptThings* car = m->car.get();
  const double now = w.time().time;
  // The timeout runs from the first request for a goal in the Walk phase, not from the moment the
  // mission appeared; -1 means not started.
  if (walkSince_ < 0) walkSince_ = now;
  if (!CarUsable(car) || now - walkSince_ > kWalkTimeout) {
    phase_ = Phase::Done;
    return std::nullopt;
  }
  // To the driver's side, where the door is.
  const eng::Vec3 door = car->PlayerExitPoint ? car->PlayerExitPoint->transform().position() : car->transform().position();
  // Within 0.8 m of the door the goal moves on to the car itself, so the bot is not sent to a spot
  // it already occupies.
  return glm::length(door - me) < 0.8f ? car->transform().position() : door;
}

std::optional<eng::Vec3> AutoplayCar::Boarding(eng::World& w) {
  CarMission* m = Mission(w);
  CarScriptThings* car = m ? m->car.get() : nullptr;
  if (phase_ != Phase::Walk || !CarUsable(car) || !ControlSwitcher::CarOffered()) {
    // Losing the offer restarts the look delay, so stepping away and back means waiting again.
    offeredSince_ = -1;
    return std::nullopt;
  }
  const double now = w.time().time;
  if (offeredSince_ < 0) offeredSince_ = now;
  // An offer first seen at 10.0 s gets its first tap just after 10.6 s, then another every 0.5 s
  // for as long as the bot is still outside.
  if (now - offeredSince_ > 0.6 && now >= nextTap_) {
    nextTap_ = now + 0.5;
    In(w).Tap("Vehicle");
  }
  return car->transform().position() + eng::Vec3(0, 0.8f, 0);
}

bool AutoplayCar::Driving(eng::World& w) {
  CarMission* m = Mission(w);
  const ControlSwitcher* s = ControlSwitcher::instance;
  const bool inCar = m && s && s->isCarControllerOn;
  if (!inCar) {
    if (phase_ == Phase::Drive) {
      // Out again: at the end of the drive, or put out of a wrecked car.
      Release(w);
      phase_ = Phase::Done;
      drove_ = m && m->drivenDistance >= kMinDrive;
    }
    return false;
  }
  const double now = w.time().time;
  if (phase_ != Phase::Drive) {
    phase_ = Phase::Drive;
    driveSince_ = progressAt_ = now;
    // The huge start value makes the first measured distance count as headway.
    progressDistance_ = 1e9f;
    exitAsked_ = false;
  }
  const CarScriptThings* car = m->car.get();
  const auto* vehicle = car ? car->GetComponent<eng::VehicleController>() : nullptr;
  const eng::SceneObject* target = m->driveTarget.get();
  eng::ScriptedInput& in = In(w);
  // With nothing to drive or nowhere to go, the bot asks to get out on every frame.
  if (!vehicle || !target) {
    in.Tap("Vehicle");
    return true;
  }
  const eng::Transform& t = car->transform();
  const eng::Vec3 to = target->transform().position() - t.position();
  const float distance = std::hypot(to.x, to.z);
  const float speed = vehicle->forwardSpeed();
  // Running out of time is handled like arriving: brake, then leave.
  const bool arrived = distance < kArrived || now - driveSince_ > kDriveTimeout;
  if (arrived) {
    // Stop, then get out.
    in.SetAxis("Vertical", 0);
    in.SetAxis("Horizontal", 0);
    in.Press("Jump");
    // The first tap waits until the car has almost stopped; the repeats go by time alone.
    if (std::abs(speed) < 0.6f && !exitAsked_) {
      exitAsked_ = true;
      nextTap_ = now + 0.5;
      in.Tap("Vehicle");
    } else if (exitAsked_ && now >= nextTap_) {
      nextTap_ = now + 0.5;
      in.Tap("Vehicle");
    }
    return true;
  }
  // Headway: stuck against something for a while, back off and try again.
  if (distance < progressDistance_ - 1) {
    progressDistance_ = distance;
    progressAt_ = now;
  } else if (now - progressAt_ > 3 && now >= reverseUntil_) {
    reverseUntil_ = now + 1.5;
    progressAt_ = now + 1.5;
  }
  // In the car's own frame a bearing of 0 is straight ahead; 25 degrees or more gives full
  // steering, 10 degrees gives 0.4.
  const eng::Vec3 local = glm::inverse(t.rotation()) * to;
  const float bearing = std::atan2(local.x, local.z) * eng::kRad2Deg;
  if (now < reverseUntil_) {
    in.SetAxis("Vertical", -1);
    // Steering is mirrored because a car rolling backwards swings its nose the other way.
    in.SetAxis("Horizontal", std::clamp(-bearing / 25.0f, -1.0f, 1.0f));
    in.Release("Jump");
    return true;
  }
  // Slows down near the end: 7.5 m/s at 10 m, with the full 9 m/s from 12.5 m out.
  const float cruise = std::min(kCruise, 1.5f + distance * 0.6f);
  in.SetAxis("Horizontal", std::clamp(bearing / 25.0f, -1.0f, 1.0f));
  in.SetAxis("Vertical", speed < cruise ? 1.0f : 0.0f);
  // The 2 m/s margin keeps the bot from switching between throttle and brake around the cruise
  // speed.
  if (speed > cruise + 2) in.Press("Jump");
  else in.Release("Jump");
  return true;
}

void AutoplayCar::Record(AutoplayResult& result) const {
  if (!drove_) return;
  std::string& seq = result.sequences;
  // Looks for "car" as a whole word, so repeated calls add it once and a longer word containing it
  // does not count.
  for (std::size_t at = seq.find("car"); at != std::string::npos; at = seq.find("car", at + 1)) {
    const bool starts = at == 0 || seq[at - 1] == ' ';
    const bool ends = at + 3 == seq.size() || seq[at + 3] == ' ';
    if (starts && ends) return;
  }
  seq += seq.empty() ? "car" : " car";
}
