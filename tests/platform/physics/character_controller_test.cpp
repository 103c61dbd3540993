// The capsule mover: steps, walls, slopes, landing and the ground report.
#include <cmath>
#include <functional>

#include "physics_test_support.h"

namespace physicstest {
namespace {

using eng::CharacterController;
using eng::CollisionFlags;

constexpr float kDt = 1 / 50.0f;
constexpr float kStand = 1.0f;  // centre height of a 2-unit capsule on the floor

// A floor, a player standing on it at the origin, and a walk loop.
struct Course {
  eng::World world;
  CharacterController* cc = nullptr;

  Course() {
    MakeFloor(world);
    auto* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(Vec3(0, kStand, 0));
    cc = player->AddComponent<CharacterController>();
  }
  Vec3 pos() const { return cc->transform().position(); }

  // Walks with `velocity` (and gravity) for `seconds`, one Move per fixed step,
  // as a player script does. Returns the last move's flags.
  CollisionFlags Walk(const Vec3& velocity, float seconds) {
    CollisionFlags flags = CollisionFlags::None;
    float fall = 0;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
      world.Step(kDt);
      fall = cc->isGrounded() ? -1.0f : fall - 20 * kDt;
      flags = cc->Move((velocity + Vec3(0, fall, 0)) * kDt);
    }
    return flags;
  }
  // A ramp rising toward +z from z = 2, `degrees` steep.
  void Ramp(float degrees) {
    auto* o = MakeBox(world, "Ramp", Vec3(0), Vec3(4, 0.2f, 20));
    const float a = degrees * eng::kDeg2Rad;
    o->transform().SetEulerAngles(Vec3(-degrees, 0, 0));
    // The top face's near edge at (0, 0, 2).
    o->transform().SetPosition(Vec3(0, 10 * std::sin(a) - 0.1f * std::cos(a), 2 + 10 * std::cos(a) + 0.1f * std::sin(a)));
  }
};

struct StepCase {
  float height;
  float speed;
  bool climbs;
};

TEST(ControllerTest, ClimbsStepsBelowItsStepOffsetOnly) {
  // The step offset is 0.3. Creeping exercises riding up a step's edge.
  const std::vector<StepCase> cases = {
      {0.1f, 3, true},  {0.28f, 3, true},   {0.28f, 0.3f, true}, {0.28f, 8, true},
      {0.32f, 3, false}, {0.32f, 0.3f, false}, {0.32f, 8, false}, {0.8f, 3, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " high at " << c.speed);
    Course k;
    MakeBox(k.world, "Step", Vec3(0, c.height / 2, 13), Vec3(4, c.height, 20));  // near face at z = 3
    k.Walk(Vec3(0, 0, 2), 1.2f);  // to just short of the step
    k.Walk(Vec3(0, 0, c.speed), 2.4f / c.speed);
    if (c.climbs) {
      EXPECT_GT(k.pos().z, 4);
      EXPECT_NEAR(k.pos().y, c.height + kStand + k.cc->skinWidth, 0.03f);
    } else {
      EXPECT_LT(k.pos().z, 2.6f);  // held at the edge by the lower cap
      EXPECT_NEAR(k.pos().y, kStand + k.cc->skinWidth, 0.03f);
    }
    EXPECT_TRUE(k.cc->isGrounded());
  }
}

TEST(ControllerTest, StaysGroundedGoingDownSmallSteps) {
  Course k;
  for (int i = 0; i < 3; ++i)  // three 0.2 steps down toward +z, 1 deep each
    MakeBox(k.world, "Stair", Vec3(0, 0.3f - 0.1f * i, 1.5f + i), Vec3(4, 0.6f - 0.2f * i, 1));
  k.cc->transform().SetPosition(Vec3(0, 0.6f + kStand + k.cc->skinWidth, 0));
  MakeBox(k.world, "Landing", Vec3(0, 0.3f, 0), Vec3(4, 0.6f, 2));
  k.Walk(Vec3(0), 0.2f);
  int airborne = 0;
  for (int i = 0; i < 80; ++i) {
    k.Walk(Vec3(0, 0, 3), kDt);
    airborne += k.cc->isGrounded() ? 0 : 1;
  }
  EXPECT_GT(k.pos().z, 4);
  EXPECT_NEAR(k.pos().y, kStand + k.cc->skinWidth, 0.03f);
  EXPECT_EQ(airborne, 0);
}

TEST(ControllerTest, StopsAtAWallAndSlidesAlongIt) {
  Course k;
  MakeBox(k.world, "Wall", Vec3(0, 1, 3), Vec3(20, 2, 1));  // face at z = 2.5
  const CollisionFlags head = k.Walk(Vec3(0, 0, 4), 1.5f);
  EXPECT_TRUE(eng::HasFlag(head, CollisionFlags::Sides));
  EXPECT_NEAR(k.pos().z, 2.5f - k.cc->radius - k.cc->skinWidth, 0.02f);
  EXPECT_NEAR(k.pos().x, 0, 1e-4f);

  // Pressing into it at 45 degrees keeps the along-wall part of the motion.
  const float x0 = k.pos().x;
  k.Walk(Vec3(3, 0, 3), 1);
  EXPECT_NEAR(k.pos().x - x0, 3, 0.1f);
  EXPECT_NEAR(k.pos().z, 2.5f - k.cc->radius - k.cc->skinWidth, 0.02f);
  EXPECT_NEAR(k.cc->velocity().x, 3, 0.1f);
  EXPECT_NEAR(k.cc->velocity().z, 0, 0.1f);
}

TEST(ControllerTest, StaysPutInACorner) {
  Course k;
  MakeBox(k.world, "WallZ", Vec3(0, 1, 2), Vec3(20, 2, 1));
  MakeBox(k.world, "WallX", Vec3(2, 1, 0), Vec3(1, 2, 20));
  k.Walk(Vec3(3, 0, 3), 1);
  const Vec3 settled = k.pos();
  k.Walk(Vec3(3, 0, 3), 1);
  EXPECT_NEAR(glm::distance(k.pos(), settled), 0, 1e-3f);
  EXPECT_NEAR(settled.x, 1.5f - k.cc->radius - k.cc->skinWidth, 0.02f);
  EXPECT_NEAR(settled.z, 1.5f - k.cc->radius - k.cc->skinWidth, 0.02f);
}

TEST(ControllerTest, IsGroundedOnlyAfterLanding) {
  Course k;
  k.cc->transform().SetPosition(Vec3(0, 4, 0));
  EXPECT_FALSE(eng::HasFlag(k.cc->Move(Vec3(0, -0.01f, 0)), CollisionFlags::Below));
  EXPECT_FALSE(k.cc->isGrounded());
  k.Walk(Vec3(0), 0.3f);
  EXPECT_FALSE(k.cc->isGrounded());  // still in the air
  EXPECT_LT(k.pos().y, 4);
  const CollisionFlags landed = k.Walk(Vec3(0), 1.5f);
  EXPECT_TRUE(k.cc->isGrounded());
  EXPECT_TRUE(eng::HasFlag(landed, CollisionFlags::Below));
  EXPECT_NEAR(k.pos().y, kStand + k.cc->skinWidth, 0.02f);
  // Standing still, with no fall at all, it still stands on the ground.
  k.cc->Move(Vec3(0));
  EXPECT_TRUE(k.cc->isGrounded());
  // A jump leaves the ground at once.
  k.cc->Move(Vec3(0, 0.1f, 0));
  EXPECT_FALSE(k.cc->isGrounded());
}

// Standing still, a controller sweeps for the same ground every frame and
// the answer may come from memory; whatever takes the ground away from under
// it must still be seen, also when the ground's bounds still meet the sweep.
// The ground is the top of a kinematic body that has a second part far off;
// the controller's layer ignores layer 9.
TEST(ControllerTest, StandingStillSeesTheGroundGoAway) {
  struct Case {
    const char* what;
    std::function<void(eng::SceneObject& pad, eng::SceneObject& top)> change;
    bool grounded;
  };
  const Case cases[] = {
      {"nothing changed", [](eng::SceneObject&, eng::SceneObject&) {}, true},
      {"the pad sank a little",
       [](eng::SceneObject& pad, eng::SceneObject&) { pad.transform().SetPosition(Vec3(0, -0.1f, 0)); }, false},
      {"the top tipped over on the pad",
       [](eng::SceneObject&, eng::SceneObject& top) { top.transform().SetLocalEulerAngles(Vec3(0, 0, 80)); }, false},
      {"the top went to an ignored layer", [](eng::SceneObject&, eng::SceneObject& top) { top.SetLayer(9); }, false},
      {"the top's box moved aside",
       [](eng::SceneObject&, eng::SceneObject& top) { top.GetComponent<eng::BoxCollider>()->center = Vec3(3, 0, 0); },
       false},
      {"the top switched off", [](eng::SceneObject&, eng::SceneObject& top) { top.SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World world;
    world.Sys<eng::PhysicsSystem>().IgnoreLayerCollision(0, 9, true);
    auto* pad = world.CreateObject("Pad");
    pad->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* top = world.CreateObject("Top", pad);
    top->transform().SetLocalPosition(Vec3(0, -0.5f, 0));
    top->AddComponent<eng::BoxCollider>()->size = Vec3(4, 1, 4);
    auto* far = world.CreateObject("Far", pad);
    far->transform().SetLocalPosition(Vec3(20, -0.5f, 0));
    far->AddComponent<eng::BoxCollider>();
    auto* player = world.CreateObject("Player");
    auto* cc = player->AddComponent<CharacterController>();
    player->transform().SetPosition(Vec3(0, kStand + cc->skinWidth, 0));
    for (int i = 0; i < 3; ++i) {
      world.Step(kDt);
      cc->Move(Vec3(0));
      ASSERT_TRUE(cc->isGrounded());
    }
    c.change(*pad, *top);
    world.Step(kDt);
    cc->Move(Vec3(0));
    EXPECT_EQ(cc->isGrounded(), c.grounded);
  }
}

TEST(ControllerTest, BumpsItsHeadOnACeiling) {
  Course k;
  MakeBox(k.world, "Ceiling", Vec3(0, 2.6f, 0), Vec3(4, 0.2f, 4));  // underside at 2.5
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < 10 && !eng::HasFlag(flags, CollisionFlags::Above); ++i) flags = k.cc->Move(Vec3(0, 0.2f, 0));
  EXPECT_TRUE(eng::HasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(k.pos().y + 1, 2.5f - k.cc->skinWidth, 0.02f);
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST(ControllerTest, WalksUpSlopesUpToItsSlopeLimit) {
  for (const SlopeCase& c : std::vector<SlopeCase>{{20, true}, {40, true}, {55, false}, {70, false}}) {
    SCOPED_TRACE(c.degrees);
    Course k;
    k.Ramp(c.degrees);
    k.Walk(Vec3(0, 0, 3), 3);
    if (c.climbs) {
      EXPECT_GT(k.pos().z, 5);
      // Resting on the surface: the lower cap's centre a radius (plus the skin)
      // off the plane along its normal, the capsule's centre half a unit above that.
      const float cosA = std::cos(c.degrees * eng::kDeg2Rad);
      const float surface = (k.pos().z - 2) * std::tan(c.degrees * eng::kDeg2Rad);
      EXPECT_NEAR(k.pos().y - surface, (k.cc->radius + k.cc->skinWidth) / cosA + 0.5f, 0.03f);
      EXPECT_TRUE(k.cc->isGrounded());
    } else {
      EXPECT_LT(k.pos().z, 2);
      EXPECT_LT(k.pos().y, kStand + 0.3f);
    }
  }}

TEST(ControllerTest, GetsOutOfWhatItStartsIn) {
  Course k;
  MakeBox(k.world, "Crate", Vec3(0.9f, 1, 0), Vec3(1, 2, 1));  // overlaps the capsule by 0.1
  k.cc->Move(Vec3(0));
  EXPECT_NEAR(k.pos().x, 0.4f - k.cc->radius, 0.02f);
}

TEST(ControllerTest, OthersSeeItAsACollider) {
  Course k;
  eng::RaycastHit h;
  ASSERT_TRUE(eng::Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), h));
  EXPECT_EQ(h.collider, k.cc);
  EXPECT_TRUE(h.collider->CompareTag("Player"));
  k.Walk(Vec3(0, 0, 5), 1);
  // The ray sees it where it has walked to, in the same frame.
  ASSERT_TRUE(eng::Physics::Raycast(Vec3(0, 1, 10), Vec3(0, 0, -1), h));
  EXPECT_NEAR(h.point.z, k.pos().z + k.cc->radius, 1e-3f);
  // A falling crate lands on it.
  auto* crate = MakeBox(k.world, "Crate", k.pos() + Vec3(0, 3, 0), Vec3(0.5f));
  crate->AddComponent<eng::Rigidbody>();
  Steps(k.world, 100);
  EXPECT_NEAR(crate->transform().position().y, k.pos().y + 1.25f, 0.03f);
}

TEST(ControllerTest, SimpleMoveAddsGravity) {
  Course k;
  k.cc->transform().SetPosition(Vec3(0, 3, 0));
  for (int i = 0; i < 100; ++i) {
    k.world.Step(kDt);
    k.cc->SimpleMove(Vec3(1, 5, 0));  // y is ignored
  }
  EXPECT_TRUE(k.cc->isGrounded());
  EXPECT_NEAR(k.pos().y, kStand + k.cc->skinWidth, 0.02f);
  EXPECT_NEAR(k.pos().x, 2, 0.05f);
}

}  // namespace
}  // namespace physicstest
