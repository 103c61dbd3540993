// Flight pieces on the real physics: collision damage by the tag of what the
// aircraft flies into (an airport's ground takes none), the jet's damage
// counter, the enemy aircraft spawner's limits, the flight controls through
// the input path, and the flight overlay's markers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_support/game_fixture.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/render/camera.h"
#include "sequences/air_indicator.h"
#include "sequences/flight_controls.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "sequences/air_strike_spawner.h"
#include "sequences/flight_damage.h"
#include "sequences/flight_system.h"

namespace {

class Flight : public gametest::GameTest {};

}  // namespace

// An aircraft on its flight system flies level into a block tagged as the
// row says; FlightOnHit keeps its default tags ("Scene", not "Airport").
TEST_F(Flight, CollisionDamageGoesByWhatWasHit) {
  struct Case {
    const char* tag;
    int hpAfter;
  };
  const std::vector<Case> cases = {{"Airport", 1000}, {"Scene", 900}, {"Enemy", 1000}, {"Untagged", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    LoadJson(std::string("Air_") + c.tag, "");
    eng::SceneObject* block = world.CreateObject("Block");
    block->SetTag(c.tag);
    block->transform().SetPosition({0, 50, 40});
    block->transform().SetLocalScale({40, 40, 4});
    block->AddComponent<eng::BoxCollider>();
    eng::SceneObject* jet = world.CreateObject("Jet");
    jet->transform().SetPosition({0, 50, 0});
    auto* body = jet->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    jet->AddComponent<eng::BoxCollider>()->size = {6, 2, 6};
    auto* hp = jet->AddComponent<eng::DamageManager>();
    hp->HP = 1000;
    jet->AddComponent<FlightOnHit>();
    auto* flight = jet->AddComponent<FlightSystem>();
    flight->Speed = 10;
    flight->MoveSpeed = 10;
    RunFor(3);  // 20 m/s: into the block after about 1.6 s, and pressed against it after
    EXPECT_GT(jet->transform().position().z, 25) << "it reached the block";
    EXPECT_EQ(hp->HP, c.hpAfter);
    EXPECT_EQ(hp->LatestHit.get(), c.hpAfter < 1000 ? block : nullptr);
  }
}

// DoDamage counts down; isOnce is set the first time the count reaches 0,
// and never again after (cleared by hand, further hits leave it clear).
TEST_F(Flight, TheJetCounterSetsIsOnceTheFirstTimeOnly) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    std::vector<bool> onceAfter;
  };
  const std::vector<Case> cases = {
      {"eight rifle hits of 50", {50, 50, 50, 50, 50, 50, 50, 50}, {false, false, false, false, false, false, false, true}},
      {"one hit of the whole 400", {400}, {true}},
      {"just short", {399.5f}, {false}},
      {"past zero and on", {300, 200, 50}, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* jet = world.CreateObject("Jet")->AddComponent<FlyingJetControllerScript>();
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      jet->DoDamage(c.hits[i]);
      EXPECT_EQ(jet->isOnce, c.onceAfter[i]) << "after hit " << i;
    }
  }
  auto* jet = world.CreateObject("Jet")->AddComponent<FlyingJetControllerScript>();
  jet->DoDamage(400);
  ASSERT_TRUE(jet->isOnce);
  jet->isOnce = false;
  jet->DoDamage(50);
  EXPECT_FALSE(jet->isOnce) << "only the first time";
  EXPECT_FLOAT_EQ(jet->Damage, -50);
}

// Over 20 s with aircraft shot down now and then: never more than
// enemyCount live tagged aircraft, and never two spawns closer than
// timeSpawn apart (nor the first one before it).
TEST_F(Flight, TheSpawnerKeepsToItsCountAndItsPace) {
  struct Case {
    int enemyCount;
    float timeSpawn;
    int expectSpawns;  // at least
  };
  for (const Case& c : std::vector<Case>{{3, 3, 4}, {1, 0.5f, 5}, {0, 1, 0}}) {
    SCOPED_TRACE(c.enemyCount);
    LoadJson("Spawn" + std::to_string(c.enemyCount), "");
    world.scenes().AddTemplateJson("TestAircraft", R"({ "name": "TestAircraft", "tag": "Untagged" })");
    eng::SceneObject* s = world.CreateObject("Spawner");
    s->transform().SetPosition({100, 200, 0});
    auto* spawner = s->AddComponent<AirStrike::EnemySpawner>();
    spawner->Objectman.emplace_back(world.Template("TestAircraft"));
    spawner->enemyCount = c.enemyCount;
    spawner->timeSpawn = c.timeSpawn;
    spawner->Tag = "Enemy";
    std::vector<double> spawnTimes;
    std::size_t seen = 0;
    const double start = world.time().time;
    for (int frame = 0; frame < 20 * 60; ++frame) {
      Frame();
      std::vector<eng::SceneObject*> live = world.FindObjectsWithTag("Enemy");
      ASSERT_LE(static_cast<int>(live.size()), c.enemyCount);
      for (eng::SceneObject* o : live) {
        const eng::Vec3 off = o->transform().position() - eng::Vec3(100, 200, 0);
        EXPECT_TRUE(std::abs(off.x) <= 10 && std::abs(off.z) <= 10 && off.y == 0) << "within radius 10";
      }
      if (live.size() > seen) spawnTimes.push_back(world.time().time);
      seen = live.size();
      // Every 4 s one goes down.
      if (frame % 240 == 239 && !live.empty()) {
        world.DestroyImmediate(live.front());
        seen -= 1;
      }
    }
    EXPECT_GE(static_cast<int>(spawnTimes.size()), c.expectSpawns);
    for (std::size_t i = 0; i < spawnTimes.size(); ++i) {
      const double since = i == 0 ? spawnTimes[0] - start : spawnTimes[i] - spawnTimes[i - 1];
      EXPECT_GT(since, c.timeSpawn) << "spawn " << i;
    }
  }
}

namespace {

// A jet for the controls and the overlay: flight system on a body without
// gravity, a launcher with one cannon, the flight controls.
class JetControls : public gametest::GameTest {
 protected:
  void SetUp() override {
    LoadJson("Sky", "");
    world.scenes().AddTemplateJson("TestRound", R"({ "name": "TestRound",
        "components": [ { "type": "AirProjectile", "Damage": 1, "Speed": 400, "Lifetime": 0.2 } ] })");
    jet = world.CreateObject("Jet");
    jet->transform().SetPosition({0, 300, 0});
    auto* body = jet->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    jet->AddComponent<eng::WeaponLauncher>();
    gun = world.CreateObject("Gun", jet)->AddComponent<eng::AirWeapon>();
    gun->Missile.Reset(world.Template("TestRound"));
    gun->Ammo = 100;
    flight = jet->AddComponent<FlightSystem>();
    flight->Speed = 20;
    flight->MoveSpeed = 20;
    flight->SpeedMax = 40;
    jet->AddComponent<PlayerController>();
    Frame();
  }
  eng::ScriptedInput& In() { return world.Sys<eng::InputSystem>().scripted(); }
  eng::SceneObject* jet = nullptr;
  eng::AirWeapon* gun = nullptr;
  FlightSystem* flight = nullptr;
};

}  // namespace

// Keys, stick and touch zones reach the flight the same way: what each
// control does to the jet over a second (1280 x 720 screen).
TEST_F(JetControls, EachControlSteersFiresOrSpeedsUpTheJet) {
  struct Case {
    const char* what;
    std::function<void(eng::ScriptedInput&)> press;
    float noseUp;    // sign of the nose's height change (0: level; kAny: not checked)
    float rollRight; // sign of the right wing's drop (kAny: not checked)
    bool fires;
    bool faster;
  };
  constexpr float kAny = 9;
  const std::vector<Case> cases = {
      {"W (stick forward): nose down", [](eng::ScriptedInput& in) { in.SetAxis("Vertical", 1); }, -1, 0, false, false},
      {"S: nose up", [](eng::ScriptedInput& in) { in.SetAxis("Vertical", -1); }, 1, 0, false, false},
      {"D: rolls right (the turn it makes drops the nose)", [](eng::ScriptedInput& in) { in.SetAxis("Horizontal", 1); }, kAny, 1, false, false},
      {"Fire1 held: fires", [](eng::ScriptedInput& in) { in.Press("Fire1"); }, 0, 0, true, false},
      {"Run1 held: speeds up", [](eng::ScriptedInput& in) { in.Press("Run1"); }, 0, 0, false, true},
      {"a drag up on the left half: nose up",
       [](eng::ScriptedInput& in) {
         in.TouchDown(1, {300, 300});
         in.TouchMove(1, {300, 420});
       },
       1, 0, false, false},
      {"a finger held on the right half: fires and steers nowhere", [](eng::ScriptedInput& in) { in.TouchDown(1, {1000, 300}); },
       0, 0, true, false},
      // The throttle strip lies inside the steering zone: the slide steers too.
      {"a slide right along the bottom edge: faster",
       [](eng::ScriptedInput& in) {
         in.TouchDown(1, {100, 20});
         in.TouchMove(1, {340, 20});
       },
       kAny, kAny, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jet->transform().SetPositionAndRotation({0, 300, 0}, eng::Quat(1, 0, 0, 0));
    flight->mainRot = eng::Quat(1, 0, 0, 0);
    flight->roll = flight->pitch = flight->yaw = 0;
    flight->MoveSpeed = flight->Speed;
    const int ammo = gun->Ammo;
    c.press(In());
    RunFor(1);
    const eng::Vec3 f = jet->transform().forward(), r = jet->transform().right();
    auto sign = [](float v) { return std::abs(v) < 0.02f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
    if (c.noseUp != kAny) {
      EXPECT_EQ(sign(f.y), c.noseUp);
    }
    if (c.rollRight != kAny) {
      EXPECT_EQ(sign(-r.y), c.rollRight);
    }
    EXPECT_EQ(gun->Ammo < ammo, c.fires);
    EXPECT_EQ(flight->MoveSpeed > flight->Speed + 0.5f, c.faster);
    In().Clear();
    In().SetAxis("Vertical", 0);
    In().SetAxis("Horizontal", 0);
    In().Release("Fire1");
    In().Release("Run1");
    In().TouchUp(1, {0, 0});
    RunFor(0.1f);
  }
}

// The overlay marks a tagged target ahead of the jet within sight range, and
// nothing behind, off to the side or too far; the lock ring goes on the
// target the current weapon has locked.
TEST_F(JetControls, TheOverlayMarksTargetsAheadAndRingsTheLock) {
  eng::SceneObject* cam = world.CreateObject("Chase");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 300, -20});
  cam->AddComponent<eng::Camera>();
  auto* overlay = jet->AddComponent<AirStrike::Indicator>();
  overlay->flight.Reset(flight);
  gun->Seeker = true;
  gun->TargetTag = {"Enemy"};
  gun->DistanceLock = 600;
  gun->AimDirection = 0.95f;
  struct Case {
    const char* what;
    eng::Vec3 at;
    int markers;
    bool lock;
  };
  const std::vector<Case> cases = {
      {"ahead, near: marked and locked", {0, 300, 300}, 1, true},
      {"ahead, past the lock range: marked only", {0, 300, 700}, 1, false},
      {"ahead, past sight range", {0, 300, 850}, 0, false},
      {"50 degrees off the nose", {0, 300 + 358, 300}, 0, false},
      {"behind", {0, 300, -300}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flight->Speed = flight->MoveSpeed = 0;
    jet->transform().SetPositionAndRotation({0, 300, 0}, eng::Quat(1, 0, 0, 0));
    flight->mainRot = eng::Quat(1, 0, 0, 0);
    eng::SceneObject* t = world.CreateObject("Target");
    t->SetTag("Enemy");
    t->transform().SetPosition(c.at);
    RunFor(1);
    EXPECT_EQ(overlay->markersDrawn(), c.markers);
    EXPECT_EQ(overlay->lockShown(), c.lock);
    world.DestroyImmediate(t);
  }
}
