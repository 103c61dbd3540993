// Sampling, paths and rays on a baked level (the wall level, plus a tall
// crate whose top is an island).
#include <gtest/gtest.h>

#include <cmath>

#include "nav_test_level.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_system.h"

using namespace eng;
using namespace navtest;

namespace {

// Each test gets a fresh world and its own bake, so no test sees changes another made. If the bake
// fails, the fatal assertion in SetUp keeps the test body from running.
class NavQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    nav.autoBake = false;
    NavBuildInput in = WallLevel();
    // The vector holds half sizes: 2.5 gives a block 5 high, and 10 plus or minus 2 gives the
    // 8..12 footprint.
    AddBlock(in, 10, 10, Vec3(2, 2.5f, 2));  // top at y = 5, x 8..12, z 8..12
    ASSERT_TRUE(nav.Bake(in));
  }
  World world;
  // Bound from world, so it must stay declared after it: members are initialised in declaration
  // order.
  NavigationSystem& nav = world.Sys<NavigationSystem>();
};

}  // namespace

TEST_F(NavQuery, SamplePositionFindsTheNearestPointWithinTheDistance) {
  struct Case {
    const char* name;
    Vec3 pos;
    float maxDistance;
    bool hit;
    Vec3 expect;  // when hit
  };
  // Reach is tested on both sides of a limit. From x = 17 the mesh edge at 14.4 is 2.6 away, so 3
  // finds it and 2 does not. The wall's middle is about 1.1 from the mesh on either side, just
  // beyond a reach of 1.
  const Case cases[] = {
      {"on the floor", {5, 0, 5}, 0.5f, true, {5, 0, 5}},
      {"above the floor", {5, 1.5f, 5}, 2.0f, true, {5, 0, 5}},
      {"too far above", {5, 3, 5}, 2.0f, false, {}},
      // The floor ends 0.6 m (the agent's radius, in cells) inside its edge at 15.
      {"off the edge, within reach", {17, 0, 5}, 3.0f, true, {14.4f, 0, 5}},
      {"off the edge, out of reach", {17, 0, 5}, 2.0f, false, {}},
      {"inside the wall", {0, 0, 0}, 1.0f, false, {}},
      {"on the crate top", {10, 5.2f, 10}, 0.5f, true, {10, 5, 10}},
      {"negative distance", {5, 0, 5}, -1.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    EXPECT_EQ(nav.SamplePosition(c.pos, c.maxDistance, hit), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.position.x, c.expect.x, 0.35f);
    EXPECT_NEAR(hit.position.y, c.expect.y, 0.3f);
    EXPECT_NEAR(hit.position.z, c.expect.z, 0.35f);
    // The distance is measured in 3D from the asked point, height included: from 1.5 above the
    // floor it is about 1.5.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.pos), 1e-3f);
    EXPECT_LE(hit.distance, c.maxDistance);
  }
}

TEST_F(NavQuery, CalculatePathGoesAroundTheWallAndReportsUnreachableEnds) {
  struct Case {
    const char* name;
    Vec3 from, to;
    bool found;
    NavMeshPathStatus status;
  };
  // Partial still counts as found: the crate top is mesh, but no route climbs to it. An end with
  // no mesh near it gives no path at all.
  const Case cases[] = {
      {"across the wall", {0, 0, -6}, {0, 0, 6}, true, NavMeshPathStatus::Complete},
      {"open floor", {-12, 0, -6}, {-12, 0, 6}, true, NavMeshPathStatus::Complete},
      {"up onto the crate top", {0, 0, 6}, {10, 5, 10}, true, NavMeshPathStatus::Partial},
      {"from far off the mesh", {0, 0, 60}, {0, 0, 6}, false, NavMeshPathStatus::Invalid},
      {"to far off the mesh", {0, 0, 6}, {0, 0, 60}, false, NavMeshPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshPath path;
    ASSERT_EQ(nav.CalculatePath(c.from, c.to, path), c.found);
    EXPECT_EQ(path.status, c.status);
    if (!c.found) {
      EXPECT_TRUE(path.corners.empty());
      continue;
    }
    // Guards the front and back reads below; even a straight path has its start and end as
    // corners.
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(Distance(path.corners.front(), c.from), 0.0f, 0.3f);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
      EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    // A partial path stops short of the target, so its last corner is not compared.
    if (c.status == NavMeshPathStatus::Complete) {
      EXPECT_NEAR(Distance(path.corners.back(), c.to), 0.0f, 0.3f);
    }
  }
  // Around the end of the wall and back: longer than straight through.
  NavMeshPath around;
  ASSERT_TRUE(nav.CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), around));
  EXPECT_GT(around.corners.size(), 2u);
  // The shortest detour is two straight legs from z = -6 and z = 6 to the wall's end, each the
  // hypotenuse of half the wall's length and 6. The 0.5 is slack.
  EXPECT_GT(around.Length(), 2 * std::hypot(Wall::kHalfLength, 6.0f) - 0.5f);
}

TEST_F(NavQuery, RaycastStopsAtMeshEdges) {
  struct Case {
    const char* name;
    Vec3 from, to;
    bool blocked;
    Vec3 stop;    // where it stops when blocked
    Vec3 normal;  // the edge's normal there, facing the ray
  };
  const Case cases[] = {
      {"open floor", {-12, 0, -6}, {-12, 0, 6}, false, {}, {}},
      // The mesh ends 0.6 m before the wall's face at z = -0.5.
      {"into the wall", {0, 0, -6}, {0, 0, 6}, true, {0, 0, -1.1f}, {0, 0, -1}},
      {"off the floor's edge", {5, 0, 5}, {25, 0, 5}, true, {14.4f, 0, 5}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    // True means the ray was blocked, not that it arrived.
    EXPECT_EQ(nav.Raycast(c.from, c.to, hit), c.blocked);
    EXPECT_EQ(hit.hit, c.blocked);
    if (!c.blocked) {
      EXPECT_NEAR(Distance(hit.position, c.to), 0.0f, 0.3f);
      continue;
    }
    EXPECT_NEAR(hit.position.x, c.stop.x, 0.35f);
    EXPECT_NEAR(hit.position.z, c.stop.z, 0.35f);
    // For unit normals 0.9 allows about 25 degrees of error, while one facing away would give -1.
    EXPECT_GT(glm::dot(hit.normal, c.normal), 0.9f);
    // Unlike sampling, the ray's distance ignores height: stopping at z = -1.1 from z = -6 gives
    // about 4.9.
    EXPECT_NEAR(hit.distance, Distance(Vec3(c.from.x, 0, c.from.z), Vec3(hit.position.x, 0, hit.position.z)), 0.05f);
  }
}

// The game reaches the current world's mesh through the facade; a world with
// no mesh answers every query with "no".
TEST(NavQueryFacade, UsesTheCurrentWorldAndFailsWithoutAMesh) {
  World baked;
  baked.Sys<NavigationSystem>().autoBake = false;
  ASSERT_TRUE(NavMesh::Bake(baked, Floor(20)));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(1, 0.5f, 1), 1.0f, hit));

  World empty;  // now the current world
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(1, 0.5f, 1), 1.0f, hit));
  // The same hit was filled by the successful query above, so this also shows that a failed query
  // clears it.
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(NavMesh::CalculatePath(Vec3(1, 0, 1), Vec3(-1, 0, -1), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(NavMesh::Raycast(Vec3(1, 0, 1), Vec3(-1, 0, -1), hit)) << "a ray that starts off the mesh stops at once";
  EXPECT_NEAR(hit.distance, 0.0f, 1e-6f);

  // The baked world kept its mesh while the other was current, so switching back needs no new
  // bake.
  baked.MakeCurrent();
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(1, 0.5f, 1), 1.0f, hit));
  // Locals are destroyed in reverse order, so the world that goes first is the current one again.
  empty.MakeCurrent();
}
