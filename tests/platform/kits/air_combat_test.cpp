// The air-combat kit on the real physics: a seeking weapon locks only onto
// a target inside its cone and range for its lock time, its missile homes
// onto the target and brings it down with one report naming the shooter; a
// round never hits its own aircraft; patrol routes are joined where they
// pass closest, followed point by point, and looped or finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/waypoint_follower.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// Counts the destruction reports its aircraft gets.
class DownProbe : public eng::Component {
  SORTIE_COMPONENT(DownProbe, eng::Component)
 public:
  static inline int reports = 0;
  static inline eng::SceneObject* killer = nullptr;
  void OnAircraftDestroyed(eng::SceneObject* by) {
    ++reports;
    killer = by;
  }
};
SORTIE_REGISTER(DownProbe, ::eng::reflect::Op("OnAircraftDestroyed", &DownProbe::OnAircraftDestroyed))

class AirKit : public ::testing::Test {
 protected:
  AirKit() {
    DownProbe::reports = 0;
    DownProbe::killer = nullptr;
    world.scenes().AddSceneJson("Sky", R"({ "objects": [] })");
    world.LoadScene("Sky");
    world.scenes().AddTemplateJson("TestMissile", R"({ "name": "TestMissile",
        "components": [ { "type": "AirProjectile", "Damage": 60, "Speed": 150, "Lifetime": 5, "TurnRate": 120, "Fuse": 4 } ] })");
    world.scenes().AddTemplateJson("TestRound", R"({ "name": "TestRound",
        "components": [ { "type": "AirProjectile", "Damage": 10, "Speed": 400, "Lifetime": 1 } ] })");
  }
  void RunFor(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Step(1 / 60.f);
  }
  // An aircraft: a box collider on a body without gravity, hit points, a probe.
  eng::SceneObject* Aircraft(const char* name, eng::Vec3 at, int hp = 100) {
    eng::SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    o->AddComponent<eng::BoxCollider>()->size = {6, 2, 6};
    o->AddComponent<eng::DamageManager>()->HP = hp;
    o->AddComponent<DownProbe>();
    return o;
  }
  // A launcher with one weapon at the shooter's nose.
  eng::AirWeapon* Armed(eng::SceneObject* shooter, const char* projectile, bool seeker) {
    shooter->AddComponent<eng::WeaponLauncher>();
    eng::SceneObject* muzzle = world.CreateObject("Muzzle", shooter);
    muzzle->transform().SetLocalPosition({0, 0, 0});
    auto* w = muzzle->AddComponent<eng::AirWeapon>();
    w->Missile.Reset(world.Template(projectile));
    w->Seeker = seeker;
    w->FireRate = 0.5f;
    shooter->GetComponent<eng::WeaponLauncher>()->WeaponLists = {eng::Ref<eng::AirWeapon>(w)};
    return w;
  }
  eng::World world{3};
};

}  // namespace

TEST_F(AirKit, ASeekerLocksOnlyInsideItsConeAndRangeForItsLockTime) {
  struct Case {
    const char* what;
    eng::Vec3 at;
    const char* tag;
    float after;
    bool locked;
  };
  const std::vector<Case> cases = {
      {"ahead, in range, long enough", {0, 0, 300}, "Enemy", 1.0f, true},
      {"ahead, not yet", {0, 0, 300}, "Enemy", 0.3f, false},
      {"beyond the lock range", {0, 0, 700}, "Enemy", 1.0f, false},
      {"off the cone (30 degrees)", {173, 0, 300}, "Enemy", 1.0f, false},
      {"another tag", {0, 0, 300}, "Friend", 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* me = Aircraft("Me", {0, 0, 0});
    eng::AirWeapon* w = Armed(me, "TestMissile", true);
    w->DistanceLock = 600;
    w->AimDirection = 0.9f;
    w->LockTime = 0.6f;
    eng::SceneObject* t = Aircraft("Target", c.at);
    t->SetTag(c.tag);
    RunFor(c.after);
    EXPECT_EQ(w->Locked(), c.locked);
    world.DestroyImmediate(me);
    world.DestroyImmediate(t);
  }
}

TEST_F(AirKit, ALockedMissileHomesOntoAnEvadingTargetAndDownsItOnce) {
  eng::SceneObject* me = Aircraft("Me", {0, 0, 0});
  eng::AirWeapon* w = Armed(me, "TestMissile", true);
  eng::SceneObject* t = Aircraft("Target", {20, 10, 250}, 100);
  t->SetTag("Enemy");
  RunFor(1.0f);
  ASSERT_TRUE(w->Locked());
  ASSERT_TRUE(me->GetComponent<eng::WeaponLauncher>()->LaunchCurrent());
  // It turns away across the missile's path.
  t->GetComponent<eng::Rigidbody>()->SetVelocity({40, 0, 0});
  RunFor(3.0f);
  eng::Ref<eng::SceneObject> target(t);
  ASSERT_TRUE(target) << "one missile of 60 leaves 40";
  EXPECT_EQ(t->GetComponent<eng::DamageManager>()->HP, 40);
  EXPECT_EQ(t->GetComponent<eng::DamageManager>()->LatestHit.get(), me);
  // Gone off the cone by now: the lock is lost, and taken again once it
  // flies back in front.
  EXPECT_FALSE(w->Locked());
  t->GetComponent<eng::Rigidbody>()->SetVelocity({0, 0, 0});
  t->transform().SetPosition({-15, 0, 200});
  RunFor(1.0f);
  ASSERT_TRUE(w->Locked());
  ASSERT_TRUE(me->GetComponent<eng::WeaponLauncher>()->LaunchCurrent());
  RunFor(3.0f);
  EXPECT_FALSE(target);
  EXPECT_EQ(DownProbe::reports, 1);
  EXPECT_EQ(DownProbe::killer, me);
}

TEST_F(AirKit, ARoundFlyingOutOfItsOwnAircraftHitsWhatIsAhead) {
  eng::SceneObject* me = Aircraft("Me", {0, 0, 0}, 100);
  eng::AirWeapon* w = Armed(me, "TestRound", false);
  eng::SceneObject* t = Aircraft("Target", {0, 0, 100}, 100);
  ASSERT_TRUE(w->Shoot());
  EXPECT_FALSE(w->Shoot()) << "the fire rate holds the next one back";
  RunFor(0.5f);
  EXPECT_EQ(me->GetComponent<eng::DamageManager>()->HP, 100);
  EXPECT_EQ(t->GetComponent<eng::DamageManager>()->HP, 90);
  EXPECT_EQ(t->GetComponent<eng::DamageManager>()->LatestHit.get(), me);
}

TEST_F(AirKit, APatrolRouteIsJoinedNearestAndFollowed) {
  struct Case {
    bool loop;
    int startIndex;
    std::vector<int> indices;  // after each arrival
    bool finished;
  };
  for (const Case& c : std::vector<Case>{{true, 2, {3, 0, 1, 2, 3}, false}, {false, 2, {3, 3}, true}}) {
    SCOPED_TRACE(c.loop);
    eng::SceneObject* r = world.CreateObject("Route");
    auto* route = r->AddComponent<eng::WaypointRoute>();
    route->Loop = c.loop;
    const std::vector<eng::Vec3> points = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    for (const eng::Vec3& p : points) world.CreateObject("P", r)->transform().SetPosition(p);
    eng::SceneObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition({90, 0, 120});
    auto* f = walker->AddComponent<eng::WaypointFollower>();
    f->ReachDistance = 2;
    world.Step(1 / 60.f);
    ASSERT_EQ(f->Route.get(), route) << "the nearest route of the scene";
    EXPECT_EQ(f->Index, c.startIndex);
    for (int expect : c.indices) {
      eng::Vec3 p;
      ASSERT_TRUE(f->Current(p));
      f->Advance(p + eng::Vec3(1, 0, 0));
      EXPECT_EQ(f->Index, expect);
    }
    EXPECT_EQ(f->finished(), c.finished);
    // Moving by itself it gets there at its speed.
    f->MoveSpeed = 50;
    walker->transform().SetPosition({0, 0, 50});
    RunFor(0.5f);
    EXPECT_NEAR(glm::length(walker->transform().position() - eng::Vec3(0, 0, 50)), 25, 1.0);
    world.DestroyImmediate(r);
    world.DestroyImmediate(walker);
  }
}
