// The drivable car of a car mission, from the real rig template: 100 health,
// smoke at 50 or less, one destruction at 0 that puts a driving player out
// at the exit point, hits arriving as shots send them (the named message
// "Damage" up from the part hit, or a soldier's bullet), and getting in and
// out through the "Vehicle" button and the HUD's car button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/hit_boxx.h"
#include "game_support/mission_scene.h"
#include "platform/engine/log.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/soldier_bullet.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/sphere_collider.h"
#include "player/control_switcher.h"
#include "sequences/car_mission.h"
#include "sequences/car_script_things.h"
#include "sequences/traffic_vehicle_rotator_script.h"

namespace {

class Car : public gametest::MissionTest {
 protected:
  void SetUp() override {
    LoadMission(0, 0, 7);  // the first episode's car mission
    carButton = world.CreateObject("CarSitButton");
    carButton->SetActive(false);
    hud->CarSitButton.Reset(carButton);
    player = gm->player.get();
    player->SetTag("Player");
  }
  // A fresh rig (the previous one removed), its car started.
  void NewRig() {
    if (rig) world.DestroyImmediate(rig);
    rig = world.Instantiate(*world.Template("car"), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    Frame();
    car = CarScriptThings::instance.get();
    switcher = ControlSwitcher::instance.get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(switcher, nullptr);
  }
  eng::SceneObject* Rig(const std::string& path) { return rig->transform().Find(path); }
  void Tap(const char* button) {
    world.Sys<eng::InputSystem>().scripted().Tap(button);
    Frame();
  }

  eng::SceneObject* carButton = nullptr;
  eng::SceneObject* player = nullptr;
  eng::SceneObject* rig = nullptr;
  CarScriptThings* car = nullptr;
  ControlSwitcher* switcher = nullptr;
};

}  // namespace

TEST_F(Car, HitsThroughItsPartsSmokeAtFiftyAndDestroyItOnceAtZero) {
  struct Hit {
    const char* part;
    float amount;
    bool direct = false;  // the part's HitBoxx called (as pellets of one shot reach it), not the message
  };
  struct Case {
    const char* what;
    float health;  // before the hits (-1: as the car comes)
    bool driving;
    std::vector<Hit> hits;
    float after;
    bool smoke;
    bool destroyed;
  };
  // Amounts are what the shot delivers; the car's parts take a tenth (the glass 0.15).
  const std::vector<Case> cases = {
      {"a new car has 100", -1, false, {}, 100, false, false},
      {"60 hit for 15: smoke at 45", 60, true, {{"Car/Chassis", 150}}, 45, true, false},
      {"and 50 more: destroyed, the driver put out", 60, true, {{"Car/Chassis", 150}, {"Car/Hood", 500}}, -5, true, true},
      {"51 left: no smoke yet", -1, false, {{"Car/Roof", 490}}, 51, false, false},
      {"50 left: smoke", -1, false, {{"Car/Roof", 500}}, 50, true, false},
      {"a rifle bullet costs 11 on the body, 16.5 on the glass", -1, false, {{"Car/Chassis", 110}, {"Car/Cabin", 110}},
       72.5f, false, false},
      {"hits on a hidden wreck reach nothing", 10, true, {{"Car/Chassis", 200}, {"Car/Chassis", 200}}, -10, true, true},
      {"hits at once past 0 destroy it once", 10, true,
       {{"Car/Chassis", 200, true}, {"Car/Hood", 200, true}, {"Car/Cabin", 200, true}}, -60, true, true},
  };

  std::string log;
  const eng::LogLevel level = eng::log::Level();
  eng::log::SetLevel(eng::LogLevel::Info);
  eng::log::SetCapture(&log);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewRig();
    log.clear();
    if (c.health >= 0) car->Health = c.health;
    if (c.driving) switcher->TurnCarControllerOn(true);
    const eng::Vec3 exitAt = car->PlayerExitPoint->transform().position();
    // What a shot does: "Damage" sent up from the collider it hit.
    for (const Hit& h : c.hits) {
      if (h.direct) Rig(h.part)->GetComponent<HitBoxx>()->Damage(h.amount);
      else Rig(h.part)->SendMessageUpwards("Damage", h.amount);
    }
    EXPECT_FLOAT_EQ(car->Health, c.after);
    EXPECT_EQ(car->Smoke->activeSelf(), c.smoke);
    EXPECT_EQ(car->Destroyed, c.destroyed);
    EXPECT_EQ(car->gameObject().activeSelf(), !c.destroyed);
    EXPECT_EQ(car->destroyedVehicle->activeInHierarchy(), c.destroyed) << "the wreck stands in the car's place";
    std::size_t reports = 0;
    for (std::size_t at = log.find("car destroyed"); at != std::string::npos; at = log.find("car destroyed", at + 1))
      ++reports;
    EXPECT_EQ(reports, c.destroyed ? 1u : 0u);
    if (c.driving) {
      EXPECT_EQ(switcher->isCarControllerOn, !c.destroyed);
      EXPECT_EQ(player->activeSelf(), c.destroyed);
      if (c.destroyed) {
        EXPECT_LT(glm::length(player->transform().position() - exitAt), 1e-3f);
      } else {
        switcher->OutFromCar();
      }
    }
  }
  eng::log::SetCapture(nullptr);
  eng::log::SetLevel(level);
}

TEST_F(Car, ASoldiersBulletReachesTheCarThroughAPart) {
  NewRig();
  Frame();
  eng::SceneObject* shot = world.CreateObject("Bullet");
  const eng::Vec3 part = Rig("Car/Chassis")->transform().position();
  shot->transform().SetPositionAndRotation(part + eng::Vec3(10, 0, 0), eng::LookRotation({-1, 0, 0}));
  auto* bullet = shot->AddComponent<eng::SoldierBullet>();
  bullet->damage = 300;
  bullet->team = 1;
  ASSERT_TRUE(bullet->Step(20));
  EXPECT_FLOAT_EQ(car->Health, 70) << "a tenth of the bullet's 300";
}

TEST_F(Car, GetsInWhereTheButtonShowsAndOutAtTheExitPoint) {
  NewRig();
  auto* vehicle = car->GetComponent<eng::VehicleController>();
  eng::SceneObject* camera = Rig("DriveCamera");
  eng::SceneObject* panel = Rig("DriveHud");
  // Away from the car the button does not show and "Vehicle" does nothing.
  player->transform().SetPosition({0, 0, -20});
  player->AddComponent<eng::SphereCollider>()->radius = 0.4f;
  Frame();
  Tap("Vehicle");
  EXPECT_FALSE(switcher->isCarControllerOn);
  // Walking into the car's zone offers it.
  player->transform().SetPosition(car->PlayerExitPoint->transform().position() + eng::Vec3(0, 1, 0));
  Frame();
  Frame();
  ASSERT_TRUE(carButton->activeSelf());

  Tap("Vehicle");
  EXPECT_TRUE(switcher->isCarControllerOn);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_TRUE(camera->activeSelf() && panel->activeSelf());
  EXPECT_TRUE(vehicle->engineRunning && vehicle->controlled);
  EXPECT_TRUE(car->CharacterCar->activeSelf() && car->CharacterPCar->activeSelf());
  EXPECT_TRUE(car->gameObject().CompareTag("Player")) << "the enemies fight the car";
  // The key and a button in the same frame switch once.
  Frame();
  switcher->GetInOrOut();
  switcher->GetInOrOut();
  EXPECT_FALSE(switcher->isCarControllerOn);
  Frame();

  switcher->TurnCarControllerOn(true);
  car->transform().SetPosition({6, 0.3f, 4});  // driven somewhere
  Frame();
  Tap("Vehicle");
  EXPECT_FALSE(switcher->isCarControllerOn);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_LT(glm::length(player->transform().position() - car->PlayerExitPoint->transform().position()), 1e-3f);
  EXPECT_FALSE(camera->activeSelf() || panel->activeSelf());
  EXPECT_FALSE(vehicle->engineRunning || vehicle->controlled);
  EXPECT_FALSE(car->CharacterCar->activeSelf());
  EXPECT_FALSE(car->gameObject().CompareTag("Player"));
  EXPECT_FALSE(carButton->activeSelf());
}

TEST_F(Car, StaysOnlyInTheMissionsThatHaveACar) {
  struct Case {
    int mode, episode, mission;
    bool car;
  };
  const Case cases[] = {{0, 0, 7, true}, {0, 0, 0, false}, {0, 2, 7, false}, {1, 0, 7, false}, {2, 0, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.episode << " " << c.mission);
    holder->selectedMode = c.mode;
    holder->selectedEpisode = c.episode;
    holder->selectedMission = c.mission;
    eng::SceneObject* r = world.Instantiate(*world.Template("car"), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(r->activeSelf(), c.car);
    world.DestroyImmediate(r);
  }
}

TEST(TrafficVehicleRotator, TurnsItsDegreesEveryFrameWhileOn) {
  struct Case {
    bool on;
    eng::Vec3 perFrame;
    int frames;
    float yaw;
  };
  const Case cases[] = {{true, {0, 3, 0}, 10, 30}, {false, {0, 3, 0}, 10, 0}, {true, {0, -45, 0}, 2, -90}};
  for (const Case& c : cases) {
    eng::World w{1};
    eng::SceneObject* prop = w.CreateObject("Beacon");
    auto* r = prop->AddComponent<TrafficVehicleRotatorScript>();
    r->rotations = c.perFrame;
    r->isRotate = c.on;
    // Frames of different lengths: the turn is per frame, not per second.
    for (int i = 0; i < c.frames; ++i) w.Step(i % 2 ? 1 / 30.f : 1 / 90.f);
    EXPECT_NEAR(eng::WrapAngle(eng::ToEulerDeg(prop->transform().rotation()).y - c.yaw), 0, 1e-3f);
  }
}

// A soldier of the tactical kind picks the driven car as its target (it
// carries the player's tag) and its bullets wear it down through the parts;
// the parked car, once left, is no target.
TEST_F(Car, ASoldierFightsTheDrivenCarAndLeavesTheParkedOneAlone) {
  world.scenes().AddSceneJson("Ground", R"({ "objects": [ { "name": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [120, 1, 120] } ] } ] })");
  world.LoadScene("Ground", eng::LoadMode::Additive);
  NewRig();
  switcher->TurnCarControllerOn(true);
  eng::SceneObject* soldier =
      world.Instantiate(*world.Template("enemy_tactical_rifle"), {0, 0, 20}, eng::EulerDeg(0, 180, 0));
  ASSERT_NE(soldier, nullptr);
  for (int i = 0; i < 8 * 60 && car->Health >= 100; ++i) Frame();
  EXPECT_LT(car->Health, 100) << "the driven car was shot";
  ASSERT_FALSE(car->Destroyed);
  switcher->OutFromCar();
  player->SetActive(false);  // nobody else to fight
  const float left = car->Health;
  RunFor(6);
  EXPECT_FLOAT_EQ(car->Health, left) << "the parked car is no target";
}

// Parked against a wall on the driver's side, the player gets out on the
// other side; with both sides blocked, at the exit point as it is.
TEST_F(Car, GetsOutOnTheFreeSideWhenAWallBlocksTheDoor) {
  struct Case {
    const char* what;
    std::vector<float> walls;  // x of each wall beside the car
    float exitX;
  };
  const std::vector<Case> cases = {{"nothing in the way", {}, -2.4f},
                                   {"a wall on the driver's side", {-2.6f}, 2.4f},
                                   {"walls on both sides", {-2.6f, 2.6f}, -2.4f}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string walls;
    for (float x : c.walls)
      walls += std::string(walls.empty() ? "" : ",") + R"({ "name": "Wall", "tag": "TestWall", "position": [)" + std::to_string(x) +
               R"(, 1.5, 0], "components": [ { "type": "BoxCollider", "size": [0.5, 3, 8] } ] })";
    const std::string scene = "Walls" + std::to_string(n++);
    world.scenes().AddSceneJson(scene, "{ \"objects\": [" + walls + "] }");
    world.LoadScene(scene, eng::LoadMode::Additive);
    NewRig();
    switcher->TurnCarControllerOn(true);
    Frame();
    switcher->OutFromCar();
    EXPECT_NEAR(player->transform().position().x, c.exitX, 0.05f);
    for (eng::SceneObject* w : world.FindObjectsWithTag("TestWall")) world.DestroyImmediate(w);
  }
}
