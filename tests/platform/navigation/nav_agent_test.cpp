// Agents walking the wall level in a stepped world.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_test_level.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"

using namespace eng;
using namespace navtest;

namespace {

constexpr float kDt = 1 / 60.0f;

class NavAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    nav.autoBake = false;
    ASSERT_TRUE(nav.Bake(WallLevel()));
  }
  NavMeshAgent* Spawn(const Vec3& at, const std::string& name = "agent") {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  // Steps until `done` or `seconds` run out; false on time out.
  template <typename F>
  bool StepUntil(float seconds, F&& done) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      world.Step(kDt);
      if (done()) return true;
    }
    return false;
  }
  void Steps(float seconds) {
    StepUntil(seconds, [] { return false; });
  }
  static bool Arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance + 0.01f && glm::length(a.velocity()) < 0.05f;
  }
  World world;
  NavigationSystem& nav = world.Sys<NavigationSystem>();
};

}  // namespace

TEST_F(NavAgent, WalksAroundTheWallToTheFarSide) {
  NavMeshAgent* a = Spawn(Vec3(2, 0, -6));
  ASSERT_TRUE(a->SetDestination(Vec3(2, 0, 6)));
  EXPECT_TRUE(a->pathPending() || a->hasPath());
  Vec3 last = a->transform().position();
  bool crossed = false;
  const bool arrived = StepUntil(20.0f, [&] {
    const Vec3 now = a->transform().position();
    crossed = crossed || CrossesWall(last, now);
    last = now;
    return Arrived(*a);
  });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(crossed) << "walked through the wall";
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_NEAR(Distance(a->transform().position(), Vec3(2, 0, 6)), 0.0f, 0.2f);
}

// Stops within its stopping distance, with braking or without (then it runs
// on past the mark by up to v^2 / 2a), and stays stopped.
TEST_F(NavAgent, StopsWithinStoppingDistanceAndStays) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    float minLeft;  // stopped no nearer the destination than this
  };
  const Case cases[] = {{0.0f, true, 0.0f}, {3.0f, true, 2.6f}, {3.0f, false, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stoppingDistance " << c.stoppingDistance << " autoBraking " << c.autoBraking);
    NavMeshAgent* a = Spawn(Vec3(-12, 0, -12));
    a->stoppingDistance = c.stoppingDistance;
    a->autoBraking = c.autoBraking;
    const Vec3 dest(-12, 0, 10);  // straight down the open side, 22 m
    ASSERT_TRUE(a->SetDestination(dest));
    ASSERT_TRUE(StepUntil(15.0f, [&] { return Arrived(*a); }));
    const Vec3 stopped = a->transform().position();
    Steps(1.0f);
    EXPECT_LT(Distance(a->transform().position(), stopped), 0.02f) << "kept moving";
    EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 0.01f);
    EXPECT_GE(a->remainingDistance(), c.minLeft);
    EXPECT_NEAR(a->remainingDistance(), Distance(a->transform().position(), dest), 0.05f);
    world.DestroyImmediate(&a->gameObject());
  }
}

TEST_F(NavAgent, IsStoppedBrakesHoldsAndResumes) {
  NavMeshAgent* a = Spawn(Vec3(-12, 0, -12));
  ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, 10)));
  Steps(1.5f);
  a->isStopped = true;
  Steps(1.5f);
  const Vec3 held = a->transform().position();
  Steps(1.0f);
  EXPECT_LT(Distance(a->transform().position(), held), 0.01f);
  EXPECT_TRUE(a->hasPath()) << "stopping keeps the path";
  a->isStopped = false;
  EXPECT_TRUE(StepUntil(15.0f, [&] { return Arrived(*a); }));
}

// Off the mesh (none baked, or far from it): reports so, refuses to move,
// leaves its object where it is, and recovers when warped onto the mesh.
TEST_F(NavAgent, OffTheMeshAgentReportsAndDoesNothing) {
  struct Case {
    const char* name;
    bool baked;
    Vec3 at;
  };
  const Case cases[] = {{"no mesh baked", false, Vec3(2, 0, -6)}, {"far from the mesh", true, Vec3(80, 0, 80)},
                        {"high above it", true, Vec3(2, 10, -6)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto& n = w.Sys<NavigationSystem>();
    n.autoBake = false;
    if (c.baked) {
      ASSERT_TRUE(n.Bake(WallLevel()));
    }
    SceneObject* o = w.CreateObject("lost");
    o->transform().SetPosition(c.at);
    auto* a = o->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(a->SetDestination(Vec3(2, 0, 6)));
    for (int i = 0; i < 30; ++i) w.Step(kDt);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(a->velocity(), Vec3(0));
    EXPECT_EQ(o->transform().position(), c.at);
    a->ResetPath();
    a->Move(Vec3(1, 0, 0));
    EXPECT_EQ(o->transform().position(), c.at);
    EXPECT_EQ(n.crowdAgentCount(), 0u);

    EXPECT_EQ(a->Warp(Vec3(2, 0, -6)), c.baked);
    EXPECT_EQ(a->isOnNavMesh(), c.baked);
    if (!c.baked) continue;
    ASSERT_TRUE(a->SetDestination(Vec3(2, 0, 6)));
    for (int i = 0; i < 60; ++i) w.Step(kDt);
    EXPECT_GT(glm::length(a->velocity()), 0.5f);
  }
}

TEST_F(NavAgent, CrossingAgentsKeepApart) {
  NavMeshAgent* a = Spawn(Vec3(-12, 0, -13), "a");
  NavMeshAgent* b = Spawn(Vec3(-12, 0, -3), "b");
  ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, -3)));
  ASSERT_TRUE(b->SetDestination(Vec3(-12, 0, -13)));
  float closest = std::numeric_limits<float>::infinity();
  const bool both = StepUntil(15.0f, [&] {
    const Vec3 pa = a->transform().position(), pb = b->transform().position();
    closest = std::min(closest, std::hypot(pa.x - pb.x, pa.z - pb.z));
    return Arrived(*a) && Arrived(*b);
  });
  EXPECT_TRUE(both);
  // Head on, along one line: they must step aside to pass.
  EXPECT_GT(closest, 0.8f * (a->radius + b->radius));
}

// A follower asks every frame for a target that walks: the path's end moves
// with the target, a new search only every half second or so (a search each
// frame was most of a mission's crowd time), and it walks round the wall to
// where the target stops. A destination that jumps is searched for at once.
TEST_F(NavAgent, FollowingAWalkingTargetMovesThePathEnd) {
  NavMeshAgent* a = Spawn(Vec3(-12, 0, -6));
  Vec3 target(-10, 0, -6);
  ASSERT_TRUE(a->SetDestination(target));
  int searches = 0, frames = 0;
  bool crossed = false;
  Vec3 last = a->transform().position();
  // The target walks east and round the wall's end to the far side at 3 m/s.
  const auto step = [&](const Vec3& towards) {
    const Vec3 d = towards - target;
    target += glm::length(d) > 0.05f ? d * (0.05f / glm::length(d)) : d;
    const bool had = !a->pathPending();
    ASSERT_TRUE(a->SetDestination(target));
    searches += had && a->pathPending();
    ++frames;
    world.Step(kDt);
    crossed = crossed || CrossesWall(last, a->transform().position());
    last = a->transform().position();
  };
  for (const Vec3& leg : {Vec3(9.5f, 0, -6), Vec3(9.5f, 0, 6), Vec3(4, 0, 6)})
    while (Distance(target, leg) > 0.01f) step(leg);
  EXPECT_GT(frames, 400);
  EXPECT_LE(searches, frames / 25) << "a search at most every few frames";
  EXPECT_GE(searches, frames / 60) << "still a search now and then";
  EXPECT_TRUE(StepUntil(10.0f, [&] { return Arrived(*a); }));
  EXPECT_FALSE(crossed) << "walked through the wall";
  EXPECT_NEAR(Distance(a->transform().position(), target), 0.0f, 0.2f);

  // A jump of several metres is a new search straight away.
  ASSERT_TRUE(a->SetDestination(target + Vec3(-6, 0, 0)));
  EXPECT_TRUE(a->pathPending());
}

// updatePosition moves the object; updateRotation turns it to face the way
// it walks. With either off the object keeps that part of its pose.
TEST_F(NavAgent, UpdateSwitchesDecideWhatTheObjectFollows) {
  struct Case {
    bool updatePosition, updateRotation;
  };
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.updatePosition << " rotation " << c.updateRotation);
    NavMeshAgent* a = Spawn(Vec3(-12, 0, -12));
    a->transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x; the walk is along +z
    a->updatePosition = c.updatePosition;
    a->updateRotation = c.updateRotation;
    const Vec3 start = a->transform().position();
    ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, 10)));
    Steps(2.0f);
    const Vec3 pos = a->transform().position();
    EXPECT_GT(a->nextPosition().z, -8.0f) << "the agent itself always walks";
    const Vec3 kept = c.updatePosition ? a->nextPosition() : start;
    EXPECT_NEAR(Distance(pos, kept), 0.0f, 1e-4f);
    const Vec3 fwd = a->transform().forward();
    EXPECT_GT(c.updateRotation ? fwd.z : fwd.x, 0.95f);
    world.DestroyImmediate(&a->gameObject());
  }
}

// Other code moving the object: a small step slides along the mesh (root
// motion), a jump teleports the agent, which then carries on to its
// destination from there instead of snapping back.
TEST_F(NavAgent, FollowsItsObjectWhenOtherCodeMovesIt) {
  NavMeshAgent* a = Spawn(Vec3(4, 0, -1.6f));
  Steps(kDt);

  // Shoved toward the wall: it slides to the mesh's edge, short of the wall.
  const Vec3 p = a->transform().position();
  a->transform().SetPosition(p + Vec3(0, 0, 0.9f));
  Steps(kDt);
  EXPECT_NEAR(a->transform().position().z, -Wall::kHalfThickness - a->radius - 0.1f, 0.15f);
  EXPECT_NEAR(a->transform().position().x, p.x, 0.05f);

  // Teleported across the level while walking.
  ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, -12)));
  Steps(0.5f);
  a->transform().SetPosition(Vec3(-12, 0, 8));
  Steps(kDt);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_GT(a->transform().position().z, 7.0f) << "snapped back";
  EXPECT_TRUE(StepUntil(15.0f, [&] { return Arrived(*a); })) << "lost its destination";
  EXPECT_NEAR(Distance(a->transform().position(), Vec3(-12, 0, -12)), 0.0f, 0.2f);
}

TEST_F(NavAgent, WarpTeleportsAndDropsThePath) {
  NavMeshAgent* a = Spawn(Vec3(-12, 0, -12));
  ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, 10)));
  Steps(0.5f);
  ASSERT_TRUE(a->Warp(Vec3(12, 0.3f, 12)));
  EXPECT_NEAR(Distance(a->transform().position(), Vec3(12, 0, 12)), 0.0f, 0.25f);
  EXPECT_FALSE(a->hasPath());
  Steps(1.0f);
  EXPECT_NEAR(Distance(a->transform().position(), Vec3(12, 0, 12)), 0.0f, 0.25f);
  EXPECT_FALSE(a->Warp(Vec3(100, 0, 0)));
  EXPECT_FALSE(a->isOnNavMesh());
}

// The crowd holds exactly the enabled agents; a new mesh rebuilds it and the
// agents carry on to their destinations.
TEST_F(NavAgent, CrowdFollowsAgentLifetimesAndRebakes) {
  NavMeshAgent* a = Spawn(Vec3(-12, 0, -12), "a");
  NavMeshAgent* b = Spawn(Vec3(-10, 0, -12), "b");
  NavMeshAgent* c = Spawn(Vec3(-8, 0, -12), "c");
  Steps(kDt);
  EXPECT_EQ(nav.crowdAgentCount(), 3u);
  world.Destroy(&b->gameObject());
  Steps(kDt);
  EXPECT_EQ(nav.agentCount(), 2u);
  EXPECT_EQ(nav.crowdAgentCount(), 2u);
  c->SetEnabled(false);
  EXPECT_EQ(nav.crowdAgentCount(), 1u);
  c->SetEnabled(true);
  EXPECT_EQ(nav.crowdAgentCount(), 2u);

  ASSERT_TRUE(a->SetDestination(Vec3(-12, 0, 10)));
  Steps(1.0f);
  NavBuildInput moved = WallLevel();
  AddBlock(moved, 10, 10, Vec3(2, 1, 2));
  ASSERT_TRUE(nav.Bake(moved));
  EXPECT_EQ(nav.crowdAgentCount(), 2u);
  EXPECT_TRUE(a->pathPending() || a->hasPath());
  EXPECT_TRUE(StepUntil(15.0f, [&] { return Arrived(*a); }));

  // More agents than the first crowd holds.
  for (int i = 0; i < 40; ++i) Spawn(Vec3(-14.0f + static_cast<float>(i % 10) * 1.2f, 0, 4.0f + static_cast<float>(i / 10) * 1.2f));
  Steps(kDt);
  EXPECT_EQ(nav.crowdAgentCount(), 42u);
}
