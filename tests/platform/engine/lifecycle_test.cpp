#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_components.h"

using namespace eng;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Recorder* Make(const std::string& label, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(label, parent);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;  // set after Awake: Awake/OnEnable journal "r"
    return r;
  }
  World world;
};

// A spawner that creates and destroys objects from inside its own Update.
class Spawner : public Component {
  SORTIE_COMPONENT(Spawner, eng::Component)
 public:
  Ref<SceneObject> spawned;
  void Update() override {
    if (!spawned) {
      SceneObject* o = gameObject().world().CreateObject("child");
      auto* r = o->AddComponent<Recorder>();
      r->label = "child";
      spawned = o;
      Journal().push_back("spawned");
    } else {
      Destroy(spawned.get());
      Journal().push_back("destroy-requested");
    }
  }
};
SORTIE_REGISTER(Spawner)

// For GetComponent: a subclass, and a component that is also something else.
class LoudQuiet : public enginetest::Quiet {
  SORTIE_COMPONENT(LoudQuiet, enginetest::Quiet)
};
SORTIE_REGISTER(LoudQuiet)

struct Countable {
  virtual ~Countable() = default;
  int count = 3;
};
class CountingRecorder : public Component, public Countable {
  SORTIE_COMPONENT(CountingRecorder, eng::Component)
};
SORTIE_REGISTER(CountingRecorder)

// Tells, when its object goes, whether the object it watches is gone already.
class Watcher : public Component {
  SORTIE_COMPONENT(Watcher, eng::Component)
 public:
  Ref<SceneObject> watched;
  void OnDestroy() override { Journal().push_back(std::string("watched ") + (watched ? "alive" : "gone")); }
};
SORTIE_REGISTER(Watcher)

// A system that only exists to be looked up.
struct Probe : WorldSystem {
  explicit Probe(World&) {}
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInDocumentedOrderAcrossFrames) {
  Recorder* r = Make("a");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  Journal().clear();
  world.Step(1 / 60.f);
  world.Step(1 / 60.f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Start", "a:Update", "a:Update"}));
  Journal().clear();
  r->gameObject().SetActive(false);
  world.Step(1 / 60.f);
  r->gameObject().SetActive(true);
  world.Step(1 / 60.f);
  // Start is not repeated on re-activation.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndParentGatesChildren) {
  SceneObject* parent = world.CreateObject("p");
  parent->SetActive(false);
  SceneObject* child = world.CreateObject("c", parent);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedMidFrame) {
  SceneObject* s = world.CreateObject("spawner");
  s->AddComponent<Spawner>();
  world.Step(1 / 60.f);  // spawns: child wakes at once, starts next frame
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Awake", "r:OnEnable", "spawned"}))
      << "child Awake runs inside AddComponent, before the label is set";
  Journal().clear();
  world.Step(1 / 60.f);  // child's first frame; spawner requests destruction in its Update
  // The spawner updates before the child (older first); an object marked for
  // destruction gets no more Updates, and goes at the end of the frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"child:Start", "destroy-requested", "child:OnDisable", "child:OnDestroy"}));
  EXPECT_EQ(world.Find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTimeAndRefsGoNull) {
  Recorder* r = Make("a");
  Ref<Recorder> ref(r);
  Destroy(&r->gameObject(), 0.5f);
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_TRUE(ref) << "0.4 s in: still alive";
  for (int i = 0; i < 6; ++i) world.Step(0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildren) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->gameObject());
  Ref<Recorder> cref(c);
  Journal().clear();
  world.Destroy(&p->gameObject());  // outside a frame: at once
  EXPECT_FALSE(cref);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObjectActive) {
  Recorder* r = Make("a");
  world.Step(0.02f);
  r->SetEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(r->updates, 1);
  EXPECT_TRUE(r->gameObject().activeInHierarchy());
}

TEST(TransformTest, WorldPoseFollowsParentAndReparentKeepsWorldPose) {
  World world;
  SceneObject* p = world.CreateObject("p");
  SceneObject* c = world.CreateObject("c", p);
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(EulerDeg(0, 90, 0));
  c->transform().SetLocalPosition({0, 0, 1});
  const Vec3 wp = c->transform().position();
  EXPECT_NEAR(wp.x, 11, 1e-4);
  EXPECT_NEAR(wp.z, 0, 1e-4);
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().x, 11, 1e-4);
  EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
  Vec3 e = ToEulerDeg(EulerDeg(30, 200, 10));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
  c->transform().LookAt({11, 0, 5});
  EXPECT_NEAR(glm::dot(c->transform().forward(), Vec3(0, 0, 1)), 1, 1e-4);
}

TEST(TransformTest, CachedWorldPoseAndVersionFollowEveryChangeAboveAndNothingElse) {
  World world;
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b", a);
  SceneObject* c = world.CreateObject("c", b);
  SceneObject* other = world.CreateObject("other", a);
  b->transform().SetLocalPosition({0, 0, 1});
  c->transform().SetLocalPosition({1, 0, 0});
  c->transform().SetLocalScale(Vec3(2));
  EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(1, 0, 1)), 0, 1e-5);  // cached now
  const std::uint64_t v = c->transform().version();

  // Nothing that leaves its pose alone moves the version: a sibling branch,
  // or a transform set to the value it has.
  other->transform().SetLocalPosition({5, 5, 5});
  b->transform().SetLocalPosition({0, 0, 1});
  c->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  EXPECT_EQ(c->transform().version(), v);

  // Changes two levels up, with no read between them.
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetRotation(EulerDeg(0, 90, 0));
  a->transform().SetLocalScale(Vec3(3));
  EXPECT_NE(c->transform().version(), v);
  // c sits at local (1, 0, 1) of a, scaled 3 and turned 90 degrees about y: (3, 0, -3) from a.
  EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(13, 0, -3)), 0, 1e-4);
  EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(glm::distance(c->transform().lossyScale(), Vec3(6)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(c->transform().TransformPoint({0.5f, 0, 0}), Vec3(13, 0, -6)), 0, 1e-4);

  // Moving it under another parent changes its version even where the new
  // parent itself has not moved for longer.
  const std::uint64_t before = c->transform().version();
  c->transform().SetParent(other, /*worldPositionStays=*/false);
  EXPECT_NE(c->transform().version(), before);
  EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(25, 15, -18)), 0, 1e-3);
}

// Versions and world poses are remembered between changes (siblings share
// their ancestors' work); every kind of change that bears on them, a pose
// above, an object made under one or a copy of a branch, shows at once.
TEST(TransformTest, RememberedVersionsAndPosesFollowMovesCopiesAndNewChildren) {
  World world;
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b", a);
  SceneObject* c1 = world.CreateObject("c1", b);
  SceneObject* c2 = world.CreateObject("c2", b);
  c1->transform().SetLocalPosition({1, 0, 0});
  c2->transform().SetLocalPosition({0, 0, 1});
  const std::uint64_t v1 = c1->transform().version(), v2 = c2->transform().version();
  EXPECT_NEAR(glm::distance(c2->transform().position(), Vec3(0, 0, 1)), 0, 1e-5);

  a->transform().SetPosition({0, 5, 0});
  EXPECT_GT(c1->transform().version(), v1);
  EXPECT_GT(c2->transform().version(), v2);
  EXPECT_NEAR(glm::distance(c1->transform().position(), Vec3(1, 5, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(c2->transform().position(), Vec3(0, 5, 1)), 0, 1e-5);

  // A child made under a pose already read stands where its parent is.
  SceneObject* d = world.CreateObject("d", c1);
  EXPECT_NEAR(glm::distance(d->transform().position(), Vec3(1, 5, 0)), 0, 1e-5);

  // A copy of the branch, taken out of its parent, keeps the world pose; moving
  // it leaves the original alone.
  const std::uint64_t vOriginal = c2->transform().version();
  SceneObject* copy = world.Instantiate(*b);
  SceneObject* copyC2 = copy->transform().Find("c2");
  ASSERT_NE(copyC2, nullptr);
  EXPECT_NEAR(glm::distance(copyC2->transform().position(), Vec3(0, 5, 1)), 0, 1e-5);
  copy->transform().SetPosition({10, 0, 0});
  EXPECT_NEAR(glm::distance(copyC2->transform().position(), Vec3(10, 0, 1)), 0, 1e-5);
  EXPECT_EQ(c2->transform().version(), vOriginal);
  EXPECT_NEAR(glm::distance(c2->transform().position(), Vec3(0, 5, 1)), 0, 1e-5);
}

TEST(ComponentLookupTest, GetComponentFindsSubclassesAndOtherBasesButNotTheOtherWay) {
  World world;
  SceneObject* root = world.CreateObject("root");
  root->AddComponent<Recorder>();
  auto* loud = root->AddComponent<LoudQuiet>();
  SceneObject* child = world.CreateObject("child", root);
  auto* plain = child->AddComponent<enginetest::Quiet>();
  auto* counting = child->AddComponent<CountingRecorder>();

  EXPECT_EQ(root->GetComponent<enginetest::Quiet>(), loud) << "a subclass is a Quiet";
  EXPECT_EQ(child->GetComponent<LoudQuiet>(), nullptr) << "a plain Quiet is no LoudQuiet";
  EXPECT_EQ(child->GetComponent<Countable>(), static_cast<Countable*>(counting)) << "a second base, not reflected";
  EXPECT_EQ(child->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponents<Component>().size(), 2u);
  // Depth first, an object's own components before its children's.
  EXPECT_EQ(root->GetComponentsInChildren<enginetest::Quiet>(),
            (std::vector<enginetest::Quiet*>{loud, plain}));
  EXPECT_EQ(root->GetComponentInChildren<CountingRecorder>(), counting);
}

// FindObjectOfType / FindObjectsOfType answer from the world's lists of
// components by class; they must agree with a walk over every object in slot
// order after any mix of what changes those lists: objects made, copied
// (templates, which stay out of play, and their instances), moved under
// others, switched off, destroyed and their slots reused, components added to
// and removed from objects already in play.
template <typename T>
std::vector<T*> WalkAll(World& world, bool includeInactive) {
  std::vector<T*> out;
  world.ForEachObject([&](SceneObject& o) {
    if (includeInactive || o.activeInHierarchy())
      for (T* t : o.GetComponents<T>()) out.push_back(t);
  });
  return out;
}

template <typename T>
void ExpectFindsAsAWalk(World& world, int step) {
  for (bool inactive : {false, true}) {
    const std::vector<T*> all = WalkAll<T>(world, inactive);
    EXPECT_EQ(world.FindObjectsOfType<T>(inactive), all) << "step " << step << ", inactive " << inactive;
    EXPECT_EQ(world.FindObjectOfType<T>(inactive), all.empty() ? nullptr : all.front()) << "step " << step;
  }
}

TEST(ComponentLookupTest, FindObjectsOfTypeAgreesWithAWalkOverEveryObjectThroughChanges) {
  World world;
  world.scenes().AddTemplateJson(
      "crate", R"({"name": "Crate", "components": [{"type": "Quiet"}], "children": [{"name": "Lid", "components": [{"type": "LoudQuiet"}]}]})");
  SceneObject* crate = world.Template("crate");
  std::mt19937 rng(7);
  std::vector<Ref<SceneObject>> made;
  auto pick = [&]() -> SceneObject* {
    std::vector<SceneObject*> live;
    for (const auto& r : made)
      if (r) live.push_back(r.get());
    if (live.empty()) return nullptr;
    return live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)];
  };
  for (int step = 0; step < 400; ++step) {
    SceneObject* o = pick();
    switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
      case 0: made.emplace_back(world.CreateObject("o" + std::to_string(step), step % 3 ? o : nullptr)); break;
      case 1:
        if (o) o->AddComponent<enginetest::Quiet>();
        break;
      case 2:
        if (o) o->AddComponent<LoudQuiet>();
        break;
      case 3:
        if (o) o->AddComponent<CountingRecorder>();
        break;
      case 4:
        if (o) o->SetActive(!o->activeSelf());
        break;
      case 5:
        if (o) world.Destroy(o);
        break;
      case 6:
        if (o && !o->components().empty()) world.Destroy(o->components().front().get());
        break;
      case 7: made.emplace_back(world.Instantiate(o && step % 2 ? *o : *crate)); break;
    }
    world.Step(1.0f / 60);
    ExpectFindsAsAWalk<enginetest::Quiet>(world, step);
    ExpectFindsAsAWalk<LoudQuiet>(world, step);
    ExpectFindsAsAWalk<Countable>(world, step);  // not reflected: the walk itself
    ExpectFindsAsAWalk<Component>(world, step);
    if (HasFailure()) break;
  }
  const std::vector<enginetest::Quiet*> found = world.FindObjectsOfType<enginetest::Quiet>(true);
  EXPECT_EQ(std::count(found.begin(), found.end(), crate->GetComponent<enginetest::Quiet>()), 0)
      << "a template stays out of play";
  EXPECT_GT(found.size(), 10u) << "the changes left copies of the template and more to find";
}

TEST(WorldSystemTest, EachWorldHasItsOwnSystemsAndFindsOnlyThose) {
  Probe* first = nullptr;
  {
    World a;
    EXPECT_EQ(a.FindSys<Probe>(), nullptr);
    first = &a.Sys<Probe>();
    EXPECT_EQ(a.FindSys<Probe>(), first);
    EXPECT_EQ(&a.Sys<Probe>(), first);
    World b;
    EXPECT_EQ(b.FindSys<Probe>(), nullptr) << "another world's system is not this one's";
    EXPECT_NE(&b.Sys<Probe>(), first);
  }
  World c;
  EXPECT_EQ(c.FindSys<Probe>(), nullptr);
}

// A world whose objects are left to the process's exit (the game's last
// world) tears down as any other: the same hooks in the same order, and
// references to its objects, a template's too, read null during and after it.
TEST(WorldTeardownTest, ObjectsLeftToTheProcessExitGoAsAnyOthers) {
  std::vector<std::string> journals[2];
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left to the exit" : "taken apart");
    Journal().clear();
    auto world = std::make_unique<World>();
    world->scenes().AddTemplateJson("spark", R"({"name": "Spark", "components": [{"type": "Quiet"}]})");
    SceneObject* first = world->CreateObject("First");
    first->AddComponent<Recorder>()->label = "first";
    SceneObject* child = world->CreateObject("Child", first);
    child->AddComponent<Recorder>()->label = "child";
    SceneObject* second = world->CreateObject("Second");
    second->AddComponent<Watcher>()->watched = first;
    SceneObject* spark = world->Template("spark");
    const Ref<SceneObject> refs[] = {first, child, second, spark};
    const Ref<Recorder> component(child->GetComponent<Recorder>());
    Journal().clear();
    if (left) world->LeaveObjectsToProcessExit();
    world.reset();
    for (const Ref<SceneObject>& r : refs) EXPECT_FALSE(r);
    EXPECT_FALSE(component);
    journals[left] = Journal();
  }
  EXPECT_EQ(journals[0], (std::vector<std::string>{"first:OnDisable", "child:OnDisable", "first:OnDestroy", "child:OnDestroy",
                                                  "watched gone"}));
  EXPECT_EQ(journals[1], journals[0]);
}
