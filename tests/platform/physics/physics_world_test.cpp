// The physics world across scene loads, scene files, syncing with
// transforms, determinism, and the static geometry other layers read.
#include <map>

#include "physics_test_support.h"
#include "platform/physics/static_geometry.h"

namespace physicstest {
namespace {

using eng::Physics;
using eng::RaycastHit;

// The ground is 1 thick and centred at y = -0.5, so its top lies at y = 0. The zone stands off at
// x = 5, clear of the rays the tests send down at x = 0.
constexpr const char* kArena = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Ball", "position": [0, 3, 0], "layer": 8, "components": [
    {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]},
    {"type": "Rigidbody", "mass": 3, "drag": 0.5}]},
  {"name": "Zone", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}
]})";

// There is no ground here, so a ray down the y axis meets nothing when this scene replaces the
// arena. The pillar stands from y = 0 to 2, in the way of a ray along z at y = 1.
constexpr const char* kOther = R"({"objects": [
  {"name": "Pillar", "position": [0, 1, 8], "components": [
    {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]}
]})";

// A hit on some other object counts as false, just as a miss does, so something standing in front
// of the named object fails the check too. The hit is read after Raycast has returned true.
bool HitsAt(const Vec3& from, const Vec3& dir, const std::string& name) {
  RaycastHit h;
  return Physics::Raycast(from, dir, h) && h.object->name() == name;
}

TEST_F(PhysicsTest, SceneFilesSetColliderAndBodyFields) {
  world.scenes().AddSceneJson("Arena", kArena);
  world.LoadScene("Arena");
  eng::SceneObject* ball = world.Find("Ball");
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  // Exact comparison is fine here: 3 and 0.5 have exact float values.
  EXPECT_EQ(rb->mass, 3);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_TRUE(world.Find("Zone")->GetComponent<eng::Collider>()->isTrigger);
  Steps(200);
  // The sphere's centre is 0.25 above the object's origin: it rests at 0.
  EXPECT_NEAR(ball->transform().position().y, 0, 0.02f);
  // The ground lies under the ball, so this also shows the ball is met first: its top is near y =
  // 0.5, the ground's at 0.
  EXPECT_TRUE(HitsAt(Vec3(0, 5, 0), Vec3(0, -1, 0), "Ball"));
}

TEST_F(PhysicsTest, WholeLoadsStartAFreshWorldAndAdditiveOnesAddToIt) {
  world.scenes().AddSceneJson("Arena", kArena);
  world.scenes().AddSceneJson("Other", kOther);
  auto* keeper = Box("Keeper", Vec3(0, 0, -8), Vec3(1));
  // This must come before the first whole load, which would otherwise take the keeper away. At z =
  // -8 it is clear of both the ball's column and the pillar.
  world.DontDestroyOnLoad(keeper);
  world.LoadScene("Arena");
  Steps(5);
  // After five steps the ball is still falling. Had it not been loaded, the ray would reach the
  // ground or nothing, and the name would not match.
  EXPECT_TRUE(HitsAt(Vec3(0, 5, 0), Vec3(0, -1, 0), "Ball"));
  EXPECT_TRUE(HitsAt(Vec3(0, 0, -20), Vec3(0, 0, 1), "Keeper"));

  world.LoadScene("Other", eng::LoadMode::Additive);
  EXPECT_TRUE(HitsAt(Vec3(0, 1, 20), Vec3(0, 0, -1), "Pillar"));
  EXPECT_TRUE(HitsAt(Vec3(0, 5, 0), Vec3(0, -1, 0), "Ball"));

  // No step runs between this load and the rays below, so the queries must already match the new
  // set of objects. The arena had both a ball and a ground under the first ray, so a miss means
  // both have left.
  world.LoadScene("Other");
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 100));  // the arena is gone
  EXPECT_TRUE(HitsAt(Vec3(0, 1, 20), Vec3(0, 0, -1), "Pillar"));
  EXPECT_TRUE(HitsAt(Vec3(0, 0, -20), Vec3(0, 0, 1), "Keeper"));  // the survivor carries on
  // Stepping again checks that the keeper also survives the syncs that follow the load, not just
  // the load itself.
  Steps(5);
  EXPECT_TRUE(HitsAt(Vec3(0, 0, -20), Vec3(0, 0, 1), "Keeper"));
}

TEST(PhysicsDeterminism, SameSceneSameSteps) {
  // The world is local to the run and is gone before the second run starts, so the two share no
  // objects or simulation state.
  auto run = [] {
    eng::World w;
    w.scenes().AddSceneJson("Arena", kArena);
    w.LoadScene("Arena");
    for (int i = 0; i < 6; ++i) {
      // Crate i starts 1.1 higher than the one before, shifted 0.3 in x and turned further: the
      // last, i = 5, is at (1.5, 7.5, 0.5). They land askew, so small differences in how contacts
      // are solved can show in the end positions.
      auto* o = MakeBox(w, "Crate", Vec3(0.3f * i, 2 + 1.1f * i, 0.1f * i), Vec3(1));
      o->transform().SetEulerAngles(Vec3(10.0f * i, 20.0f * i, 0));
      o->AddComponent<eng::Rigidbody>();
    }
    Steps(w, 120);
    std::vector<Vec3> out;
    w.ForEachObject([&](eng::SceneObject& o) { out.push_back(o.transform().position()); });
    return out;
  };
  // The comparison has no tolerance, so a difference in the last bit of one coordinate fails it.
  // It also needs both worlds to visit their objects in the same order.
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, QueriesSeeMovedCollidersFromTheNextSync) {
  auto* box = Box("Box", Vec3(0, 0, 5), Vec3(1));
  EXPECT_TRUE(HitsAt(Vec3(0, 0, -5), Vec3(0, 0, 1), "Box"));
  // The box now spans x = 9.5 to 10.5, well off the ray's line at x = 0, so a hit after the sync
  // would mean the old place is still in use.
  box->transform().SetPosition(Vec3(10, 0, 5));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 100));
  box->transform().SetPosition(Vec3(0, 0, 5));
  world.Step(0.001f);  // a frame without a fixed step still syncs
  EXPECT_TRUE(HitsAt(Vec3(0, 0, -5), Vec3(0, 0, 1), "Box"));

  // Changed fields and layers count too.
  box->GetComponent<eng::BoxCollider>()->size = Vec3(1, 1, 5);
  Physics::SyncTransforms();
  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), h));
  // The box is centred at z = 5 and now 5 deep, so its near face is at 2.5, which is 7.5 from the
  // ray's start at z = -5. With the old depth of 1 it would be 9.5.
  EXPECT_NEAR(h.distance, 7.5f, 1e-3f);
  box->SetLayer(14);  // a layer change is seen at once
  // The mask holds every layer but 14, and no sync is called after the layer change.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 100, ~eng::LayerBit(14)));
}

// The sync compares only the fields each collider class builds its shape
// from; a change to any one of them, with the transform left alone, must
// still reach the queries. A ray from 10 m away along `dir` towards the
// collider's object meets it at `distance` after the change (-1: misses it).
TEST_F(PhysicsTest, EveryShapeFieldReachesTheQueriesWithoutAMove) {
  struct Case {
    const char* what;
    std::function<eng::Collider*(eng::SceneObject&)> make;
    std::function<void(eng::Collider&)> change;
    Vec3 dir;
    float distance;
  };
  auto box = [](eng::SceneObject& o) { return o.AddComponent<eng::BoxCollider>(); };
  auto sphere = [](eng::SceneObject& o) { return o.AddComponent<eng::SphereCollider>(); };
  auto capsule = [](eng::SceneObject& o) { return o.AddComponent<eng::CapsuleCollider>(); };
  auto controller = [](eng::SceneObject& o) { return o.AddComponent<eng::CharacterController>(); };
  const Vec3 down(0, -1, 0), across(-1, 0, 0);
  // The expected distances are 10 minus how far the changed shape reaches towards the ray. A box 4
  // tall reaches 2 up, giving 8; moved up by 3 it reaches 3.5, giving 6.5. A capsule's height
  // includes its caps, so 6 reaches 3, giving 7. Laid along x it shows the downward ray its side,
  // a radius of 0.5 away, giving 9.5.
  const Case cases[] = {
      {"box size", box, [](eng::Collider& c) { static_cast<eng::BoxCollider&>(c).size = Vec3(1, 4, 1); }, down, 8},
      {"box centre", box, [](eng::Collider& c) { c.center = Vec3(0, 3, 0); }, down, 6.5f},
      {"box made a trigger", box, [](eng::Collider& c) { c.isTrigger = true; }, down, -1},
      {"sphere radius", sphere, [](eng::Collider& c) { static_cast<eng::SphereCollider&>(c).radius = 2; }, down, 8},
      {"capsule height", capsule, [](eng::Collider& c) { static_cast<eng::CapsuleCollider&>(c).height = 6; }, down,
       7},
      {"capsule radius", capsule, [](eng::Collider& c) { static_cast<eng::CapsuleCollider&>(c).radius = 1; },
       across, 9},
      {"capsule axis", capsule, [](eng::Collider& c) { static_cast<eng::CapsuleCollider&>(c).direction = 0; }, down,
       9.5f},
      {"controller height", controller,
       [](eng::Collider& c) { static_cast<eng::CharacterController&>(c).height = 4; }, down, 8},
      {"controller radius", controller,
       [](eng::Collider& c) { static_cast<eng::CharacterController&>(c).radius = 1.5f; }, across, 8.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* o = world.CreateObject(c.what);
    eng::Collider* collider = c.make(*o);
    // The step makes the queries know the original shape first. Without it, the change would be
    // part of the first build and not an update to an existing shape.
    world.Step(1 / 60.0f);
    // For the downward direction this is (0, 10, 0): the ray starts on the side it comes from and
    // passes through the object's origin.
    const Vec3 from = -10.0f * c.dir;
    EXPECT_TRUE(Physics::Raycast(from, c.dir, 20));
    c.change(*collider);
    Physics::SyncTransforms();
    RaycastHit h;
    // Triggers are ignored so that turning the box into one shows up as a miss; the other cases
    // stay solid.
    const bool hit = Physics::Raycast(from, c.dir, h, 20, eng::kDefaultRaycastLayers, eng::QueryTriggerInteraction::Ignore);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_NEAR(h.distance, c.distance, 1e-3f);
    }
    world.Destroy(o);
    // The cases share one world and the same origin, so the old object has to be gone before the
    // next is built, or it could stop the next ray.
    world.Step(1 / 60.0f);
  }
}

// A body's parts ride on it in Bullet, so the sync passes over a part that
// only its body moved; whatever else moves or resizes a part must still reach
// the queries: a ray through where the head should be hits it, at the
// distance its radius gives.
TEST_F(PhysicsTest, BodyPartsFollowWhatMovesOrResizesThem) {
  auto* rig = world.CreateObject("Rig");
  auto* body = world.CreateObject("Body", rig);
  body->AddComponent<eng::Rigidbody>()->isKinematic = true;
  body->AddComponent<eng::BoxCollider>()->size = Vec3(0.2f);
  // The neck has no collider of its own. Moving it shifts the head's sphere while the head's local
  // transform and the body both stay as they were.
  auto* neck = world.CreateObject("Neck", body);
  neck->transform().SetLocalPosition(Vec3(0, 1, 0));
  auto* head = world.CreateObject("Head", neck);
  auto* sphere = head->AddComponent<eng::SphereCollider>();
  sphere->radius = 0.2f;
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up on one rig. With the body at (3, 0, 0) and turned 90 degrees about z, the
  // neck's offset of 1 points along -x, so the head is at (2, 0, 0). Moving the neck out to 2 puts
  // it at (1, 0, 0), and doubling the rig's scale brings it to (2, 0, 0).
  const Case cases[] = {
      {"as built", [] {}},
      {"the body moved", [&] { body->transform().SetLocalPosition(Vec3(3, 0, 0)); }},
      {"the body turned", [&] { body->transform().SetLocalRotation(eng::EulerDeg(Vec3(0, 0, 90))); }},
      {"the part moved on the body", [&] { neck->transform().SetLocalPosition(Vec3(0, 2, 0)); }},
      {"the body's parent scaled", [&] { rig->transform().SetLocalScale(Vec3(2)); }},
      {"the part resized", [&] { sphere->radius = 0.3f; }},
      {"the body moved again", [&] { body->transform().SetLocalPosition(Vec3(-2, 1, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    world.Step(1 / 60.0f);
    // The aim comes from the transforms, not from the physics side, so a sphere left behind at its
    // old place is missed or met at the wrong distance.
    const Vec3 centre = head->transform().position();
    // The rig is the one object here that gets a scale, and a uniform one, so its x scale holds
    // for the head too. After the resize the radius is 0.3 * 2 = 0.6 and the hit is at 9.4.
    const float radius = sphere->radius * rig->transform().lossyScale().x;
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(centre - Vec3(0, 0, 10), Vec3(0, 0, 1), h));
    EXPECT_EQ(h.object, head);
    EXPECT_NEAR(h.distance, 10 - radius, 1e-3f);
  }
}

struct StaticCase {
  const char* what;
  std::function<void(eng::World&)> build;
  int count;  // static colliders reported
};

TEST(StaticGeometry, ListsOnlyStaticSolidColliders) {
  const std::vector<StaticCase> cases = {
      {"a box", [](eng::World& w) { MakeBox(w, "B", Vec3(0), Vec3(1)); }, 1},
      {"a trigger", [](eng::World& w) { MakeBox(w, "T", Vec3(0), Vec3(1), 0, true); }, 0},
      {"a rigid body's collider and its child's",
       [](eng::World& w) {
         auto* o = MakeBox(w, "R", Vec3(0), Vec3(1));
         o->AddComponent<eng::Rigidbody>()->isKinematic = true;
         // The sphere's object has no Rigidbody itself; being under a parent that has one is what
         // keeps it out of the count.
         MakeSphere(w, "C", Vec3(0), 1)->transform().SetParent(o);
       },
       0},
      {"a character controller", [](eng::World& w) { w.CreateObject("P")->AddComponent<eng::CharacterController>(); }, 0},
      {"an inactive object", [](eng::World& w) { MakeBox(w, "I", Vec3(0), Vec3(1))->SetActive(false); }, 0},
      {"a disabled collider",
       [](eng::World& w) { MakeBox(w, "D", Vec3(0), Vec3(1))->GetComponent<eng::Collider>()->SetEnabled(false); }, 0},
      {"two on one object",
       [](eng::World& w) { MakeBox(w, "Two", Vec3(0), Vec3(1))->AddComponent<eng::SphereCollider>(); }, 2},
  };
  for (const StaticCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World w;
    c.build(w);
    int n = 0;
    // Nothing has stepped since the build, so the listing has to reflect the scene as it stands,
    // including objects just switched off.
    eng::ForEachStaticCollider(w, [&](const eng::ColliderShape&) { ++n; });
    EXPECT_EQ(n, c.count);
  }
}

TEST(StaticGeometry, ReportsWorldSpaceShapes) {
  eng::World w;
  auto* parent = w.CreateObject("Parent");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  parent->transform().SetEulerAngles(Vec3(0, 90, 0));
  parent->transform().SetLocalScale(Vec3(2));
  auto* wall = MakeBox(w, "Wall", Vec3(0), Vec3(1, 2, 3), 7);
  // Passing false keeps the local values, so the wall takes on the parent's place, turn and scale;
  // its local position stays at zero.
  wall->transform().SetParent(parent, false);
  wall->GetComponent<eng::BoxCollider>()->center = Vec3(0, 0.5f, 0);
  auto* pipe = w.CreateObject("Pipe");
  auto* cap = pipe->AddComponent<eng::CapsuleCollider>();
  cap->direction = 0;
  cap->height = 6;
  std::map<std::string, eng::ColliderShape> got;
  // Shapes are copied out under their object's name. The parent has no collider, so two entries
  // are expected.
  eng::ForEachStaticCollider(w, [&](const eng::ColliderShape& s) { got[s.object->name()] = s; });

  ASSERT_EQ(got.size(), 2u);
  const eng::ColliderShape& b = got["Wall"];
  EXPECT_EQ(b.type, eng::ColliderShapeType::Box);
  EXPECT_EQ(b.layer, 7);
  // Half of (1, 2, 3), doubled by the parent's scale, is (1, 2, 3) again.
  EXPECT_NEAR(glm::distance(b.halfExtents, Vec3(1, 2, 3)), 0, 1e-5f);
  // The collider's centre offset of 0.5 is scaled to 1, and the turn about y leaves it pointing
  // up.
  EXPECT_NEAR(glm::distance(b.position(), Vec3(10, 1, 0)), 0, 1e-5f);
  // The result has length 1 and not 2: the scale is in the half extents, and the matrix carries
  // the turn and position without it.
  EXPECT_NEAR(glm::distance(Vec3(b.world * eng::Vec4(0, 0, 1, 0)), Vec3(1, 0, 0)), 0, 1e-5f);  // local z turned to x
  const eng::ColliderShape& c = got["Pipe"];
  EXPECT_EQ(c.type, eng::ColliderShapeType::Capsule);
  EXPECT_EQ(c.height, 6);
  // A capsule shape runs along its local y whatever the collider's direction; the choice of axis
  // ends up as a rotation in the matrix.
  EXPECT_NEAR(glm::distance(Vec3(c.world * eng::Vec4(0, 1, 0, 0)), Vec3(1, 0, 0)), 0, 1e-5f);  // its axis is x
}

}  // namespace
}  // namespace physicstest
