// Trigger and collision callbacks: who gets them, how often, and what
// happens when a receiver goes away in the middle of them.
#include "physics_test_support.h"

namespace physicstest {
namespace {

using Log = std::vector<std::string>;

// Something that crosses a 2-unit trigger cube at the origin along +z, from
// z = -3 to z = +3, moving by whatever means it has.
struct Mover {
  const char* what;
  std::function<eng::SceneObject*(eng::World&)> make;       // named "Mover", at z = -3
  std::function<void(eng::SceneObject&, float dz)> advance;  // once per fixed step
};

std::vector<Mover> Movers() {
  auto byTransform = [](eng::SceneObject& o, float dz) { o.transform().Translate(Vec3(0, 0, dz), eng::Space::World); };
  return {
      {"dynamic rigid body",
       [](eng::World& w) {
         auto* o = MakeSphere(w, "Mover", Vec3(0, 0, -3), 0.3f);
         auto* rb = o->AddComponent<eng::Rigidbody>();
         rb->useGravity = false;
         rb->SetVelocity(Vec3(0, 0, 5));
         return o;
       },
       [](eng::SceneObject&, float) {}},
      {"kinematic rigid body",
       [](eng::World& w) {
         auto* o = MakeSphere(w, "Mover", Vec3(0, 0, -3), 0.3f);
         o->AddComponent<eng::Rigidbody>()->isKinematic = true;
         return o;
       },
       byTransform},
      {"character controller",
       [](eng::World& w) {
         auto* o = w.CreateObject("Mover");
         o->transform().SetPosition(Vec3(0, 0, -3));
         auto* cc = o->AddComponent<eng::CharacterController>();
         cc->height = 1;
         cc->radius = 0.3f;
         return o;
       },
       [](eng::SceneObject& o, float dz) { o.GetComponent<eng::CharacterController>()->Move(Vec3(0, 0, dz)); }},
      {"collider without a body, moved", [](eng::World& w) { return MakeBox(w, "Mover", Vec3(0, 0, -3), Vec3(0.5f)); },
       byTransform},
      {"trigger riding on a body", [](eng::World& w) {
         auto* o = MakeSphere(w, "Mover", Vec3(0, 0, -3), 0.3f, 0, /*trigger=*/true);
         o->AddComponent<eng::Rigidbody>()->isKinematic = true;
         return o;
       },
       byTransform},
  };
}

class TriggerCrossing : public PhysicsTest {
 protected:
  eng::Ref<eng::SceneObject> trigger;
  eng::Ref<eng::SceneObject> mover;
  ContactLog* triggerLog = nullptr;
  ContactLog* moverLog = nullptr;

  void Build(eng::World& w, const Mover& m, bool solidVolume = false) {
    trigger = MakeBox(w, "Trigger", Vec3(0), Vec3(2), 0, /*trigger=*/!solidVolume);
    triggerLog = trigger->AddComponent<ContactLog>();
    mover = m.make(w);
    moverLog = mover->AddComponent<ContactLog>();
  }
  // 0.1 per step for 60 steps: from z = -3 to z = +3.
  void Cross(eng::World& w, const Mover& m, int steps = 60) {
    for (int i = 0; i < steps; ++i) {
      if (mover && !mover->destroyed()) m.advance(*mover.get(), 0.1f);
      w.Step(0.02f);
    }
  }
};

TEST_F(TriggerCrossing, EntersAndExitsExactlyOnceWhateverMovesThrough) {
  for (const Mover& m : Movers()) {
    SCOPED_TRACE(m.what);
    eng::World w;
    // The riding trigger crosses a solid box; the others a trigger volume.
    Build(w, m, /*solidVolume=*/std::string(m.what) == "trigger riding on a body");
    Cross(w, m);
    EXPECT_NEAR(mover->transform().position().z, 3, 0.05f);
    EXPECT_EQ(triggerLog->events, (Log{"enter Mover", "exit Mover"}));
    EXPECT_EQ(moverLog->events, (Log{"enter Trigger", "exit Trigger"}));
    // Inside for about (2 + size) / 0.1 steps.
    EXPECT_GT(triggerLog->stays, 15);
    EXPECT_LT(triggerLog->stays, 35);
    EXPECT_EQ(moverLog->stays, triggerLog->stays);
  }
}

TEST_F(TriggerCrossing, LayersThatIgnoreEachOtherMeetNothing) {
  const Mover m = Movers()[0];
  Build(world, m);
  trigger->SetLayer(3);
  mover->SetLayer(9);
  eng::Physics::IgnoreLayerCollision(9, 3);
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(3, 9));
  EXPECT_FALSE(eng::InMask(eng::Physics::GetLayerCollisionMask(3), 9));
  Cross(world, m);
  EXPECT_TRUE(triggerLog->events.empty());
  EXPECT_EQ(triggerLog->stays, 0);
}

TEST_F(PhysicsTest, CollidersThatNeverMoveReportNothing) {
  auto* log = Box("Zone", Vec3(0), Vec3(2), 0, /*trigger=*/true)->AddComponent<ContactLog>();
  Box("Crate", Vec3(0.5f, 0, 0), Vec3(1));
  Sphere("Zone2", Vec3(0, 0.5f, 0), 1, 0, /*trigger=*/true);
  Steps(10);
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(log->stays, 0);
}

struct Interruption {
  const char* what;
  std::function<void(eng::World&, eng::SceneObject& trigger, eng::SceneObject& mover)> act;  // in the trigger's enter
  Log triggerLog;  // everything the trigger hears, first step included
  Log moverLog;
};

TEST_F(TriggerCrossing, ReceiversThatGoAwayMidContactHearNoMore) {
  // The trigger was made first, so it hears of each contact first.
  const std::vector<Interruption> cases = {
      {"mover destroyed", [](eng::World& w, eng::SceneObject&, eng::SceneObject& m) { w.Destroy(&m); },
       {"enter Mover"}, {}},
      {"mover destroyed at once", [](eng::World& w, eng::SceneObject&, eng::SceneObject& m) { w.DestroyImmediate(&m); },
       {"enter Mover"}, {}},
      {"mover deactivated", [](eng::World&, eng::SceneObject&, eng::SceneObject& m) { m.SetActive(false); },
       {"enter Mover"}, {}},
      {"mover's collider disabled",
       [](eng::World&, eng::SceneObject&, eng::SceneObject& m) { m.GetComponent<eng::Collider>()->SetEnabled(false); },
       {"enter Mover"}, {}},
      {"trigger destroyed", [](eng::World& w, eng::SceneObject& t, eng::SceneObject&) { w.Destroy(&t); },
       {"enter Mover"}, {}},
      {"trigger deactivated", [](eng::World&, eng::SceneObject& t, eng::SceneObject&) { t.SetActive(false); },
       {"enter Mover"}, {}},
      {"nothing", [](eng::World&, eng::SceneObject&, eng::SceneObject&) {}, {"enter Mover", "exit Mover"},
       {"enter Trigger", "exit Trigger"}},
  };
  for (const Interruption& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World w;
    const Mover m = Movers()[1];  // kinematic body
    Build(w, m);
    eng::Ref<ContactLog> moverRef(moverLog);
    eng::Ref<ContactLog> triggerRef(triggerLog);
    eng::SceneObject* t = trigger.get();
    eng::SceneObject* mv = mover.get();
    triggerLog->onEnter = [&](eng::Collider&) { c.act(w, *t, *mv); };
    Cross(w, m);
    if (triggerRef) {
      EXPECT_EQ(triggerRef->events, c.triggerLog);
      if (c.triggerLog.size() == 1) {
        EXPECT_EQ(triggerRef->stays, 0);
      }
    }
    if (moverRef) {
      EXPECT_EQ(moverRef->events, c.moverLog);
      if (c.moverLog.empty()) {
        EXPECT_EQ(moverRef->stays, 0);
      }
    }
  }
}

TEST_F(TriggerCrossing, AColliderEnabledAgainEntersAgain) {
  const Mover m = Movers()[1];
  Build(world, m);
  auto* col = mover->GetComponent<eng::Collider>();
  triggerLog->onEnter = [&](eng::Collider& other) {
    if (triggerLog->events.size() == 1) other.SetEnabled(false);
  };
  Cross(world, m, 30);  // in the middle now
  col->SetEnabled(true);
  Cross(world, m, 30);
  EXPECT_EQ(triggerLog->events, (Log{"enter Mover", "enter Mover", "exit Mover"}));
}

// Services: one that runs after physics, and one a contact handler starts on
// first use (as an effect's sound would).
template <int kOrder>
struct CountingSystem : eng::WorldSystem {
  explicit CountingSystem(eng::World&) {}
  int order() const override { return kOrder; }
  void OnFixedStep(float) override { ++steps; }
  int steps = 0;
};
using AfterPhysics = CountingSystem<500>;
using LateSystem = CountingSystem<-5>;

TEST_F(TriggerCrossing, HandlersMayStartWorldSystems) {
  const Mover m = Movers()[0];
  Build(world, m);
  world.Sys<AfterPhysics>();
  triggerLog->onEnter = [&](eng::Collider&) { world.Sys<LateSystem>(); };
  Cross(world, m);
  EXPECT_EQ(triggerLog->events, (Log{"enter Mover", "exit Mover"}));
  ASSERT_NE(world.FindSys<LateSystem>(), nullptr);
  EXPECT_GT(world.FindSys<LateSystem>()->steps, 10);
  EXPECT_EQ(world.FindSys<AfterPhysics>()->steps, 60);
}

// A body whose collider sits on a child: both objects hear its contacts.
TEST_F(PhysicsTest, ContactsReachTheColliderAndItsRigidBody) {
  auto* floorLog = Floor()->AddComponent<ContactLog>();
  auto* zoneLog = Box("Zone", Vec3(0, 2, 0), Vec3(2, 1, 2), 0, /*trigger=*/true)->AddComponent<ContactLog>();
  auto* root = world.CreateObject("Root");
  root->transform().SetPosition(Vec3(0, 4, 0));
  auto* rb = root->AddComponent<eng::Rigidbody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  auto* child = world.CreateObject("Ball", root);
  auto* ball = child->AddComponent<eng::SphereCollider>();
  auto* childLog = child->AddComponent<ContactLog>();

  Steps(150);
  const Log expected = {"enter Zone", "exit Zone", "hit Floor"};
  EXPECT_EQ(rootLog->events, expected);
  EXPECT_EQ(childLog->events, expected);
  EXPECT_EQ(zoneLog->events, (Log{"enter Ball", "exit Ball"}));
  EXPECT_EQ(floorLog->events, (Log{"hit Ball"}));  // once, though it rests there since

  // What each side learns of the other.
  const eng::Collision& c = childLog->last;
  EXPECT_EQ(c.collider, world.Find("Floor")->GetComponent<eng::Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.thisCollider, ball);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f);
  EXPECT_NEAR(c.point.y, 0, 0.05f);  // it sinks in a little on impact
  EXPECT_LT(c.relativeVelocity.y, -8);  // dropped 3.5 units: about 8.3 units/s down
  const eng::Collision& f = floorLog->last;
  EXPECT_EQ(f.collider, ball);
  EXPECT_EQ(f.rigidbody, rb);
  EXPECT_EQ(f.transform(), &root->transform());
  EXPECT_NEAR(f.normal.y, -1, 1e-3f);
  EXPECT_GT(f.relativeVelocity.y, 8);
}

}  // namespace
}  // namespace physicstest
