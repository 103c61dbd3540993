// Rigid bodies: gravity, resting contact, forces in every mode, explosions,
// kinematic bodies.
#include "physics_test_support.h"

namespace physicstest {
namespace {

using eng::ForceMode;
using eng::Rigidbody;

class RigidbodyTest : public PhysicsTest {
 protected:
  Rigidbody* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f, float mass = 1) {
    eng::SceneObject* o = Sphere(name, pos, radius);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }
};

TEST_F(RigidbodyTest, FallsUnderGravityOntoTheFloorAndRests) {
  Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 5, 0));
  Rigidbody* box = Box("Crate", Vec3(3, 5, 0), Vec3(1))->AddComponent<Rigidbody>();

  Steps(25);  // 0.5 s of free fall: 5 - g t^2 / 2, give or take one step of the integrator
  EXPECT_NEAR(ball->transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 0.05f);
  EXPECT_EQ(ball->transform().position(), ball->position());

  Steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball->velocity()), 0, 0.05f);
  EXPECT_NEAR(std::abs(glm::dot(box->transform().up(), Vec3(0, 1, 0))), 1, 1e-3f);  // flat on a face
  // Resting bodies stay put.
  const Vec3 rest = box->transform().position();
  Steps(50);
  EXPECT_NEAR(glm::distance(box->transform().position(), rest), 0, 1e-3f);
}

TEST_F(RigidbodyTest, TeleportsKeepTheVelocity) {
  Rigidbody* ball = Ball("Ball", Vec3(0, 5, 0));
  ball->useGravity = false;
  ball->SetVelocity(Vec3(1, 0, 0));
  Steps(1);
  ball->SetPosition(Vec3(0, 0, 20));  // the body and the queries follow at once
  EXPECT_EQ(ball->position(), Vec3(0, 0, 20));
  eng::RaycastHit h;
  ASSERT_TRUE(eng::Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, 1), h));
  EXPECT_EQ(h.rigidbody, ball);
  ball->transform().SetPosition(Vec3(0, 0, 40));  // through the transform: at the next step
  Steps(1);
  EXPECT_NEAR(ball->transform().position().z, 40, 1e-5f);
  EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(ball->velocity().x, 1, 1e-5f);
}

struct ForceCase {
  ForceMode mode;
  Vec3 velocityAfterStep;  // of a 2 kg body pushed with (4, 0, 0)
};

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTimeAsNamed) {
  const float dt = 0.02f;
  const std::vector<ForceCase> cases = {
      {ForceMode::Force, Vec3(4 / 2.0f * dt, 0, 0)},
      {ForceMode::Acceleration, Vec3(4 * dt, 0, 0)},
      {ForceMode::Impulse, Vec3(4 / 2.0f, 0, 0)},
      {ForceMode::VelocityChange, Vec3(4, 0, 0)},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    eng::World w;
    auto* o = w.CreateObject("Body");
    o->AddComponent<eng::SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce(Vec3(4, 0, 0), c.mode);
    w.Step(dt);
    EXPECT_NEAR(glm::distance(rb->velocity(), c.velocityAfterStep), 0, 1e-4f);
    w.Step(dt);  // forces last one step; impulses are not repeated
    EXPECT_NEAR(glm::distance(rb->velocity(), c.velocityAfterStep), 0, 1e-4f);
  }
}

struct ExplosionCase {
  const char* what;
  Vec3 body;
  float radius;
  float upwards;
  ForceMode mode;
  Vec3 velocity;  // right after a blast of 10 at the origin on a 2 kg body
};

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFallsOffLinearly) {
  const std::vector<ExplosionCase> cases = {
      {"near", Vec3(2, 0, 0), 8, 0, ForceMode::VelocityChange, Vec3(7.5f, 0, 0)},
      {"halfway", Vec3(0, 0, -4), 8, 0, ForceMode::VelocityChange, Vec3(0, 0, -5)},
      {"at the edge", Vec3(0, 8, 0), 8, 0, ForceMode::VelocityChange, Vec3(0)},
      {"outside", Vec3(9, 0, 0), 8, 0, ForceMode::VelocityChange, Vec3(0)},
      {"radius 0 reaches anywhere", Vec3(50, 0, 0), 0, 0, ForceMode::VelocityChange, Vec3(10, 0, 0)},
      {"lifted", Vec3(2, 0, 0), 8, 2, ForceMode::VelocityChange, 7.5f * glm::normalize(Vec3(2, 2, 0))},
      {"impulse divides by mass", Vec3(4, 0, 0), 8, 0, ForceMode::Impulse, Vec3(2.5f, 0, 0)},
  };
  for (const ExplosionCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World w;
    auto* o = w.CreateObject("Body");
    o->transform().SetPosition(c.body);
    o->AddComponent<eng::SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddExplosionForce(10, Vec3(0), c.radius, c.upwards, c.mode);
    EXPECT_NEAR(glm::distance(rb->velocity(), c.velocity), 0, 1e-4f);
  }
}

TEST_F(RigidbodyTest, ForceOffCentreSpinsTheBody) {
  Rigidbody* rb = Ball("Body", Vec3(0), 0.5f);
  rb->useGravity = false;
  rb->AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);  // push +z on the +x side
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -0.1f);  // turns from +x toward +z: negative about y
  rb->freezeRotation = true;
  rb->SetAngularVelocity(Vec3(0));
  rb->AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  Floor();
  auto* pusher = Box("Pusher", Vec3(-2, 0.6f, 0), Vec3(1));
  Rigidbody* kin = pusher->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  Rigidbody* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1))->AddComponent<Rigidbody>();
  Steps(10);
  kin->AddForce(Vec3(1000, 0, 0), ForceMode::Impulse);  // ignored
  EXPECT_EQ(kin->velocity(), Vec3(0));
  for (int i = 0; i < 50; ++i) {
    kin->MovePosition(pusher->transform().position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 0.9f);  // shoved ahead of it
  EXPECT_NEAR(pusher->transform().position().y, 0.6f, 1e-5f);

  // Made dynamic, it falls onto the floor.
  kin->isKinematic = false;
  Steps(100);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, BodyShapeIsItsCollidersAndTheirChildren) {
  Floor();
  auto* root = world.CreateObject("Dumbbell");
  root->transform().SetPosition(Vec3(0, 3, 0));
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    auto* end = world.CreateObject("End", root);
    end->transform().SetLocalPosition(Vec3(x, 0, 0));
    end->AddComponent<eng::SphereCollider>()->radius = 0.5f;
  }
  Steps(150);
  // Rests on both spheres, level: the children moved with the body.
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f);
  for (eng::SceneObject* end : root->transform().children()) EXPECT_NEAR(end->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 0.05f);
  // Removing the body leaves its colliders where they were, as static ones.
  world.Destroy(rb);
  Steps(1);
  eng::RaycastHit h;
  ASSERT_TRUE(eng::Physics::Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), h));
  EXPECT_EQ(h.object->name(), "End");
  EXPECT_EQ(h.rigidbody, nullptr);
}

}  // namespace
}  // namespace physicstest
