// Ray, line, sphere-sweep and overlap queries: what they see, in what order,
// and the geometry they report.
#include <algorithm>
#include <functional>

#include "physics_test_support.h"

namespace physicstest {
namespace {

using eng::Collider;
using eng::LayerMask;
using eng::Physics;
using eng::RaycastHit;
using QTI = eng::QueryTriggerInteraction;
using Names = std::vector<std::string>;

constexpr int kEnemy = 14, kCompanion = 24;

std::string NameOf(const RaycastHit& h) { return h.object->name(); }

// ---------------------------------------------------------------- filters

// Along +z from the origin: one box per kind of thing a query may or may not see.
class QueryFilterTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Box("IgnoreRaycast", Vec3(0, 0, 2), Vec3(1), eng::kIgnoreRaycastLayer);
    Box("Trigger", Vec3(0, 0, 4), Vec3(1), 5, /*trigger=*/true);
    Box("Enemy", Vec3(0, 0, 6), Vec3(1), kEnemy);
    Box("Companion", Vec3(0, 0, 8), Vec3(1), kCompanion);
  }
};

struct FilterCase {
  const char* what;
  LayerMask mask;
  QTI q;
  bool globalHitsTriggers;
  Names visible;  // in z order
};

// Each query reports what it sees along the row of boxes: the ordered ones
// all of it (or the nearest), the overlaps the set.
struct QueryCase {
  const char* name;
  bool firstOnly;
  bool unordered;
  std::function<Names(LayerMask, QTI)> run;
};

std::vector<QueryCase> Queries() {
  const Vec3 o(0, 0, -1), fwd(0, 0, 1);
  return {
      {"Raycast", true, false,
       [=](LayerMask m, QTI q) {
         RaycastHit h;
         return Physics::Raycast(o, fwd, h, 100, m, q) ? Names{NameOf(h)} : Names{};
       }},
      {"RaycastWithoutHit", true, false,
       [=](LayerMask m, QTI q) { return Physics::Raycast(o, fwd, 100, m, q) ? Names{"?"} : Names{}; }},
      {"RaycastAll", false, false,
       [=](LayerMask m, QTI q) {
         Names n;
         for (const RaycastHit& h : Physics::RaycastAll(o, fwd, 100, m, q)) n.push_back(NameOf(h));
         return n;
       }},
      {"Linecast", true, false,
       [=](LayerMask m, QTI q) {
         RaycastHit h;
         return Physics::Linecast(o, Vec3(0, 0, 20), h, m, q) ? Names{NameOf(h)} : Names{};
       }},
      {"SphereCast", true, false,
       [=](LayerMask m, QTI q) {
         RaycastHit h;
         return Physics::SphereCast(o, 0.2f, fwd, h, 100, m, q) ? Names{NameOf(h)} : Names{};
       }},
      {"SphereCastAll", false, false,
       [=](LayerMask m, QTI q) {
         Names n;
         for (const RaycastHit& h : Physics::SphereCastAll(o, 0.2f, fwd, 100, m, q)) n.push_back(NameOf(h));
         return n;
       }},
      {"OverlapSphere", false, true,
       [](LayerMask m, QTI q) {
         Names n;
         for (Collider* c : Physics::OverlapSphere(Vec3(0, 0, 5), 3.6f, m, q)) n.push_back(c->gameObject().name());
         return n;
       }},
      {"CheckSphere", true, true,
       [](LayerMask m, QTI q) { return Physics::CheckSphere(Vec3(0, 0, 5), 3.6f, m, q) ? Names{"?"} : Names{}; }},
  };
}

TEST_F(QueryFilterTest, EveryQueryHonoursLayerMasksAndTriggerOptions) {
  const LayerMask all = eng::kAllLayers;
  const std::vector<FilterCase> filters = {
      {"all layers see everything", all, QTI::UseGlobal, true, {"IgnoreRaycast", "Trigger", "Enemy", "Companion"}},
      {"default mask skips ignore-raycast", eng::kDefaultRaycastLayers, QTI::UseGlobal, true,
       {"Trigger", "Enemy", "Companion"}},
      {"Ignore skips triggers", all, QTI::Ignore, true, {"IgnoreRaycast", "Enemy", "Companion"}},
      {"UseGlobal follows the global switch", all, QTI::UseGlobal, false, {"IgnoreRaycast", "Enemy", "Companion"}},
      {"Collide beats the global switch", all, QTI::Collide, false, {"IgnoreRaycast", "Trigger", "Enemy", "Companion"}},
      {"companions masked out", all & ~eng::LayerBit(kCompanion), QTI::Ignore, true, {"IgnoreRaycast", "Enemy"}},
      {"one layer", eng::LayerBit(kCompanion), QTI::Collide, true, {"Companion"}},
      {"layers 14 and 24", eng::LayerBits({kEnemy, kCompanion}), QTI::Collide, true, {"Enemy", "Companion"}},
      {"empty mask", 0, QTI::Collide, true, {}},
  };
  for (const QueryCase& query : Queries()) {
    for (const FilterCase& f : filters) {
      SCOPED_TRACE(std::string(query.name) + ": " + f.what);
      Physics::SetQueriesHitTriggers(f.globalHitsTriggers);
      Names got = query.run(f.mask, f.q);
      Names want = f.visible;
      if (query.firstOnly && !want.empty()) want.resize(1);
      if (std::string(query.name) == "RaycastWithoutHit" || std::string(query.name) == "CheckSphere")
        want = want.empty() ? Names{} : Names{"?"};
      if (query.unordered) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
      }
      EXPECT_EQ(got, want);
    }
  }
  Physics::SetQueriesHitTriggers(true);
}

// ---------------------------------------------------------------- sphere sweeps

TEST_F(PhysicsTest, SphereCastAllReportsHitsNearestFirst) {
  // Made in an order unrelated to the distances along the sweep.
  Box("Far", Vec3(0, 0, 10), Vec3(1));
  Sphere("Big", Vec3(0, 0, 12), 3);   // front at z = 9
  Box("Behind", Vec3(0, 0, -4), Vec3(1));
  Box("Grazed", Vec3(1.2f, 0, 5), Vec3(1));  // the sweep's edge catches its corner
  Box("Start", Vec3(0, 0, 0.5f), Vec3(1));   // overlaps the sphere where it starts
  Box("Aside", Vec3(3, 0, 6), Vec3(1));      // out of reach

  const auto hits = Physics::SphereCastAll(Vec3(0), 1, Vec3(0, 0, 1), 30);
  Names order;
  for (const RaycastHit& h : hits) order.push_back(NameOf(h));
  ASSERT_EQ(order, (Names{"Start", "Grazed", "Big", "Far"}));
  // Overlapping at the start: distance 0, no point, the normal against the sweep.
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, Vec3(0));
  EXPECT_EQ(hits[0].normal, Vec3(0, 0, -1));
  EXPECT_NEAR(hits[2].distance, 8, 1e-3);  // sphere fronts meet at z = 9
  EXPECT_NEAR(hits[3].distance, 8.5, 1e-3);
  EXPECT_NEAR(hits[3].point.z, 9.5, 1e-3);
  EXPECT_NEAR(hits[3].normal.z, -1, 1e-3);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

  // The single sweep leaves out what it starts in.
  RaycastHit first;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 1, Vec3(0, 0, 1), first, 30));
  EXPECT_EQ(NameOf(first), "Grazed");
}

TEST_F(PhysicsTest, SphereCastAllBreaksDistanceTiesByCreationOrder) {
  Box("A", Vec3(0, 0, 1), Vec3(1));
  Box("B", Vec3(0, 0, -1), Vec3(1));
  Box("C", Vec3(0.5f, 0, 0), Vec3(1));
  Names order;
  for (const RaycastHit& h : Physics::SphereCastAll(Vec3(0), 1, Vec3(0, 0, 1), 5)) order.push_back(NameOf(h));
  EXPECT_EQ(order, (Names{"A", "B", "C"}));
}

// ---------------------------------------------------------------- geometry

struct ShapeCase {
  const char* what;
  std::function<void(eng::World&)> build;  // one object named "Target"
  Vec3 origin, dir;
  float distance;
  Vec3 normal;
};

TEST_F(PhysicsTest, RaysMeetShapesWhereTheirTransformsPutThem) {
  const std::vector<ShapeCase> cases = {
      {"box turned 45 degrees",
       [](eng::World& w) {
         auto* o = w.CreateObject("Target");
         o->transform().SetEulerAngles(Vec3(0, 45, 0));
         o->AddComponent<eng::BoxCollider>();
       },
       // Its +x face now faces (1, 0, -1): the ray at x = 0.3 meets it at z = 0.3 - 0.5 * sqrt(2).
       Vec3(0.3f, 0, -5), Vec3(0, 0, 1), 5 + 0.3f - 0.5f * std::sqrt(2.0f), glm::normalize(Vec3(1, 0, -1))},
      {"box scaled and offset by its centre",
       [](eng::World& w) {
         auto* o = w.CreateObject("Target");
         o->transform().SetLocalScale(Vec3(2, 2, 4));
         o->AddComponent<eng::BoxCollider>()->center = Vec3(0, 0, 1);  // 4 units in world; 4 deep
       },
       Vec3(0, 0, -10), Vec3(0, 0, 1), 12, Vec3(0, 0, -1)},
      {"sphere under a scaled parent",
       [](eng::World& w) {
         auto* parent = w.CreateObject("Parent");
         parent->transform().SetLocalScale(Vec3(3));
         auto* o = w.CreateObject("Target", parent);
         o->transform().SetLocalPosition(Vec3(1, 0, 0));  // 3 units in world
         o->AddComponent<eng::SphereCollider>()->radius = 0.5f;  // 1.5 in world
       },
       Vec3(10, 0, 0), Vec3(-1, 0, 0), 5.5f, Vec3(1, 0, 0)},
      {"capsule lying along x",
       [](eng::World& w) {
         auto* o = w.CreateObject("Target");
         auto* c = o->AddComponent<eng::CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 4;
         c->direction = 0;
       },
       Vec3(-10, 0, 0), Vec3(1, 0, 0), 8, Vec3(-1, 0, 0)},
      {"capsule side from above",
       [](eng::World& w) {
         auto* o = w.CreateObject("Target");
         auto* c = o->AddComponent<eng::CapsuleCollider>();
         c->height = 4;
         c->direction = 2;
       },
       Vec3(0, 10, 1.4f), Vec3(0, -1, 0), 9.5f, Vec3(0, 1, 0)},
      {"far away with no length limit",
       [](eng::World& w) {
         auto* o = w.CreateObject("Target");
         o->transform().SetPosition(Vec3(0, 0, 3000));
         o->AddComponent<eng::BoxCollider>();
       },
       Vec3(0), Vec3(0, 0, 2), 2999.5f, Vec3(0, 0, -1)},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World w;
    c.build(w);
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, h));
    EXPECT_EQ(NameOf(h), "Target");
    EXPECT_NEAR(h.distance, c.distance, 2e-3);
    EXPECT_NEAR(glm::distance(h.normal, c.normal), 0, 2e-3);
    EXPECT_NEAR(glm::distance(h.point, c.origin + glm::normalize(c.dir) * c.distance), 0, 2e-3);
  }
}

// The nearest-hit ray leaves out whatever lies beyond the nearest hit it has
// found; it must still name what the every-hit ray names first (nearest,
// equal distances in creation order). A field of boxes, spheres and
// capsules, some of them twins in the same place, crossed by rays from
// every side, from outside the field and from inside it.
TEST_F(PhysicsTest, NearestHitIsTheFirstOfAllHits) {
  std::uint32_t seed = 7;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<Vec3> twins;
  for (int i = 0; i < 120; ++i) {
    const Vec3 at(next(-30, 30), next(-3, 3), next(-30, 30));
    const std::string name = "Thing" + std::to_string(i);
    switch (i % 3) {
      case 0: Box(name, at, Vec3(next(0.2f, 4), next(0.2f, 4), next(0.2f, 4))); break;
      case 1: Sphere(name, at, next(0.2f, 2)); break;
      case 2: {
        auto* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles(Vec3(next(0, 90), next(0, 90), 0));
        o->AddComponent<eng::CapsuleCollider>();
        break;
      }
    }
    if (i % 10 == 0) {
      Box(name + "Twin", at + Vec3(0, 4, 0), Vec3(1));
      Box(name + "Twin2", at + Vec3(0, 4, 0), Vec3(1));
      twins.push_back(at + Vec3(0, 4, 0));
    }
  }
  world.Step(1 / 60.0f);
  int hits = 0;
  for (int i = 0; i < 400 + 4 * static_cast<int>(twins.size()); ++i) {
    Vec3 from = i % 2 ? Vec3(next(-40, 40), next(-5, 5), next(-40, 40)) : Vec3(next(-30, 30), next(-3, 3), next(-30, 30));
    Vec3 dir(next(-1, 1), next(-0.3f, 0.3f), next(-1, 1));
    const float range = next(5, 80);
    if (i >= 400) {  // down onto a pair of twins, from above the field
      const Vec3 at = twins[static_cast<std::size_t>(i - 400) / 4];
      from = at + Vec3(next(-0.4f, 0.4f), 10, next(-0.4f, 0.4f));
      dir = Vec3(0, -1, 0);
    }
    SCOPED_TRACE(i);
    RaycastHit nearest;
    const bool any = Physics::Raycast(from, dir, nearest, range);
    const std::vector<RaycastHit> all = Physics::RaycastAll(from, dir, range);
    ASSERT_EQ(any, !all.empty());
    if (!any) continue;
    ++hits;
    EXPECT_EQ(nearest.collider, all[0].collider);
    EXPECT_EQ(nearest.distance, all[0].distance);
  }
  EXPECT_GT(hits, 50);
}

// The sphere queries first look through the objects in the world; what
// leaves it (switched off, made part of a body, destroyed) must leave that
// list too, and what comes back must be found again.
TEST_F(PhysicsTest, SphereQueriesFollowWhatJoinsAndLeavesTheWorld) {
  auto* a = Box("A", Vec3(0, 0, 0), Vec3(1));
  auto* b = Sphere("B", Vec3(0.5f, 0, 0), 0.5f);
  auto seen = [&] {
    Names names;
    for (Collider* c : Physics::OverlapSphere(Vec3(0), 2)) names.push_back(c->gameObject().name());
    std::sort(names.begin(), names.end());
    return names;
  };
  world.Step(1 / 60.0f);
  EXPECT_EQ(seen(), (Names{"A", "B"}));
  a->SetActive(false);
  world.Step(1 / 60.0f);
  EXPECT_EQ(seen(), (Names{"B"}));
  a->SetActive(true);
  b->AddComponent<eng::Rigidbody>()->isKinematic = true;  // B's sphere becomes a body's part
  world.Step(1 / 60.0f);
  EXPECT_EQ(seen(), (Names{"A", "B"}));
  EXPECT_TRUE(Physics::CheckSphere(Vec3(0.5f, 0, 0), 0.1f));
  world.Destroy(a);
  world.Destroy(b);
  world.Step(1 / 60.0f);
  EXPECT_TRUE(seen().empty());
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0), 2));
}

TEST_F(PhysicsTest, RaysLeaveTheColliderTheyStartIn) {
  auto* player = world.CreateObject("Player");
  player->SetTag("Player");
  player->transform().SetPosition(Vec3(0, 1, 0));
  player->AddComponent<eng::CharacterController>();
  Box("Wall", Vec3(0, 1.6f, 5), Vec3(4, 4, 1));
  const Vec3 eye(0, 1.6f, 0);  // inside the capsule

  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast(eye, Vec3(0, 0, 1), h));
  EXPECT_EQ(NameOf(h), "Wall");
  EXPECT_NEAR(h.distance, 4.5f, 1e-3);
  EXPECT_EQ(Physics::RaycastAll(eye, Vec3(0, 0, 1)).size(), 1u);
  // From outside the player is hit like anything else.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), h));
  EXPECT_TRUE(h.object->CompareTag("Player"));
  EXPECT_NEAR(h.distance, 4.5f, 1e-3);
}

TEST_F(PhysicsTest, DegenerateQueriesHitNothing) {
  Box("Box", Vec3(0), Vec3(1));
  RaycastHit h;
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0), h, 100));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), h, 0));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), h, 4.4f));  // stops short
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, -1), h));      // points away
  EXPECT_FALSE(Physics::SphereCast(Vec3(0, 0, -5), 0, Vec3(0, 0, 1), h, 100));
  EXPECT_TRUE(Physics::SphereCastAll(Vec3(0, 0, -5), 1, Vec3(0), 100).empty());
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0, -5), 1).empty());
}

// ---------------------------------------------------------------- rigid bodies

// A soldier: one rigid body, the body box on the root, the head sphere on a child.
TEST_F(PhysicsTest, HitsOnABodyNameThePartThatWasHit) {
  auto* soldier = world.CreateObject("Soldier");
  soldier->SetLayer(kEnemy);
  auto* rb = soldier->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  soldier->AddComponent<eng::BoxCollider>()->size = Vec3(0.6f, 1.4f, 0.4f);
  soldier->SetTag("HitBox");
  auto* head = world.CreateObject("Head", soldier);
  head->SetTag("Headshot");
  head->SetLayer(kEnemy);
  head->transform().SetLocalPosition(Vec3(0, 1, 0));
  head->AddComponent<eng::SphereCollider>()->radius = 0.2f;

  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), h));
  EXPECT_EQ(NameOf(h), "Head");
  EXPECT_TRUE(h.collider->CompareTag("Headshot"));
  EXPECT_EQ(h.rigidbody, rb);
  EXPECT_EQ(h.transform(), &soldier->transform());
  EXPECT_NEAR(h.distance, 4.8f, 1e-3);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), h));
  EXPECT_EQ(NameOf(h), "Soldier");

  // Parts are filtered by their own layer.
  head->SetLayer(0);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), h, 100, eng::LayerBit(kEnemy)));
  std::vector<Collider*> near = Physics::OverlapSphere(Vec3(0, 1, 0), 0.1f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject().name(), "Head");
  // Sweeps as well: a sphere at head height grazes the top of the body box.
  auto swept = [](LayerMask mask) {
    Names n;
    for (const RaycastHit& s : Physics::SphereCastAll(Vec3(0, 1, -5), 0.4f, Vec3(0, 0, 1), 10, mask)) n.push_back(NameOf(s));
    return n;
  };
  EXPECT_EQ(swept(eng::kAllLayers), (Names{"Head", "Soldier"}));
  EXPECT_EQ(swept(eng::LayerBit(kEnemy)), Names{"Soldier"});
  EXPECT_EQ(swept(eng::LayerBit(0)), Names{"Head"});
  EXPECT_EQ(swept(eng::LayerBit(kCompanion)), Names{}) << "a body none of whose parts the mask takes";
}

}  // namespace
}  // namespace physicstest
