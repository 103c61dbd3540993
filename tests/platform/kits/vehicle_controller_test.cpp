// The vehicle on ray-cast wheels, on the yard's floor: it rests on its
// springs, drives off under throttle, turns the way it is steered, brakes to
// a stop, backs up once stopped, keeps to its top speed, and the hand brake
// holds it. Each case starts a fresh car at the origin facing +z.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit_arena.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

using namespace eng;

namespace kittest {
namespace {

// Builds a car from a rigid body, a box and four wheel positions, and drives it through a table of
// short scripts. A case is a list of phases, each a command and the seconds to run it, followed by
// a check of speed and pose. MakeCar removes the previous car first, so cases share no motion or
// settings. Commands write fields that stay set until a later phase changes them, so a phase must
// clear what it no longer wants.
class Vehicle : public Yard {
 protected:
  VehicleController* MakeCar() {
    if (car_) world.DestroyImmediate(car_);
    car_ = world.CreateObject("Car");
    car_->transform().SetPosition({0, 0.3f, 0});
    auto* rb = car_->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->angularDrag = 1.5f;
    SceneObject* body = world.CreateObject("Body", car_);
    body->transform().SetLocalPosition({0, 0.68f, 0});
    // Centred at 0.68 and 0.62 high, the box has its underside 0.37 above the car's origin.
    body->AddComponent<BoxCollider>()->size = {1.9f, 0.62f, 4.3f};
    auto* v = car_->AddComponent<VehicleController>();
    v->wheelPositions = {{-0.85f, 0.3f, 1.35f}, {0.85f, 0.3f, 1.35f}, {-0.85f, 0.3f, -1.35f}, {0.85f, 0.3f, -1.35f}};
    v->wheelRadius = 0.38f;
    v->suspensionTravel = 0.25f;
    return v;
  }
  SceneObject* car_ = nullptr;
};

// Degrees from +z towards +x: a forward of (1, 0, 0) gives 90 and of (0, 0, 1) gives 0. The result
// wraps at 180.
float Heading(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * kRad2Deg; }

TEST_F(Vehicle, DrivesSteersAndStopsAsCommanded) {
  Load();
  struct Phase {
    float seconds;
    std::function<void(VehicleController&)> command;
  };
  struct Case {
    const char* what;
    std::vector<Phase> phases;
    std::function<void(const VehicleController&, const Transform&)> check;
  };
  // Used in phases of zero seconds, so the engine is running before the first timed command.
  const auto engineOn = [](VehicleController& v) { v.SetEngineRunning(true); };
  const auto full = [](VehicleController& v) { v.throttle = 1, v.brake = 0, v.steer = 0; };
  const std::vector<Case> cases = {
      {"parked without its engine: rests on its springs and stays",
       {{2, [](VehicleController& v) { v.throttle = 1; }}},
       [](const VehicleController& v, const Transform& t) {
         EXPECT_EQ(v.wheelsOnGround(), 4);
         EXPECT_NEAR(t.position().z, 0, 0.05f);
         // Lying on its belly the car would have its origin about 0.37 below the floor, so a
         // height above 0.1 means the springs carry it.
         EXPECT_GT(t.position().y, 0.1f) << "on its wheels, not its belly";
       }},
      {"full throttle: off and away, straight and upright",
       {{0, engineOn}, {3, full}},
       [](const VehicleController& v, const Transform& t) {
         EXPECT_GT(v.forwardSpeed(), 5);
         EXPECT_GT(t.position().z, 6);
         EXPECT_NEAR(t.position().x, 0, 0.3f);
         // An up.y of 0.97 allows a tilt of about 14 degrees. The steered case allows about 26
         // with 0.9.
         EXPECT_GT(t.up().y, 0.97f);
       }},
      {"steered right: it turns right",
       {{0, engineOn}, {3, [](VehicleController& v) { v.throttle = 1, v.steer = 1; }}},
       [](const VehicleController&, const Transform& t) {
         EXPECT_GT(Heading(t), 30);
         EXPECT_GT(t.position().x, 1);
         EXPECT_GT(t.up().y, 0.9f) << "leans, never rolls";
       }},
      {"braked from speed: stops",
       {{0, engineOn}, {3, full}, {3, [](VehicleController& v) { v.throttle = 0, v.brake = 1; }}},
       [](const VehicleController& v, const Transform&) { EXPECT_LT(v.forwardSpeed(), 0.6f); }},
      {"brake held at a standstill: backs up",
       {{0, engineOn}, {2, [](VehicleController& v) { v.brake = 1; }}},
       [](const VehicleController& v, const Transform& t) {
         // Forward speed is signed, so driving backwards reads as negative.
         EXPECT_LT(v.forwardSpeed(), -1);
         EXPECT_LT(t.position().z, -0.5f);
       }},
      {"a long run: no faster than its top speed",
       {{0, [](VehicleController& v) { v.SetEngineRunning(true), v.maxSpeed = 6; }}, {5, full}},
       [](const VehicleController& v, const Transform&) { EXPECT_LT(v.forwardSpeed(), v.maxSpeed + 0.5f);
         // The lower bound matters as much as the upper: with maxSpeed 6 the car must end between
         // 5 and 6.5, so one that barely moves fails too.
         EXPECT_GT(v.forwardSpeed(), v.maxSpeed - 1);
       }},
      {"hand brake at speed: it comes to rest",
       {{0, engineOn}, {3, full}, {4, [](VehicleController& v) { v.throttle = 0, v.handBrake = true; }}},
       [](const VehicleController& v, const Transform&) { EXPECT_LT(std::abs(v.forwardSpeed()), 0.3f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleController* v = MakeCar();
    Run(0.5f);  // settles onto its wheels
    for (const Phase& p : c.phases) {
      // The command is applied once and not per frame, and the values it wrote hold while the
      // world runs.
      p.command(*v);
      Run(p.seconds);
    }
    c.check(*v, v->transform());
  }
}

}  // namespace
}  // namespace kittest
