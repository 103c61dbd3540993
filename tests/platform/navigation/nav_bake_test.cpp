// Baking: what the geometry turns into, what fails, tiles and the cache.
#include <gtest/gtest.h>

#include "nav_test_level.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/navigation_system.h"

using namespace eng;
using namespace navtest;

namespace {

NavigationSystem& Nav(World& w) {
  auto& nav = w.Sys<NavigationSystem>();
  nav.autoBake = false;
  return nav;
}

bool OnMesh(const NavigationSystem& nav, const Vec3& p, float within, NavMeshHit* out = nullptr) {
  NavMeshHit hit;
  const bool ok = nav.SamplePosition(p, within, hit);
  if (out) *out = hit;
  return ok;
}

}  // namespace

TEST(NavBake, FailsWithoutWalkableGround) {
  struct Case {
    const char* name;
    NavBuildInput input;
  };
  NavBuildInput wallOnly;
  wallOnly.AddTriangle(Vec3(0, 0, 0), Vec3(0, 3, 0), Vec3(4, 0, 0));
  wallOnly.AddTriangle(Vec3(4, 0, 0), Vec3(0, 3, 0), Vec3(4, 3, 0));
  NavBuildInput steep;  // a 60 degree ramp: steeper than the 45 the agent walks
  steep.AddBox(glm::rotate(At(Vec3(0, 2, 0)), glm::radians(60.0f), Vec3(1, 0, 0)), Vec3(5, 0.1f, 5));
  NavBuildInput tiny = Floor(1.0f);  // smaller than the agent once kept off the edges
  const Case cases[] = {{"empty", {}}, {"only a wall", wallOnly}, {"too steep", steep}, {"too small", tiny}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto& nav = Nav(w);
    ASSERT_TRUE(nav.Bake(Floor(20)));
    std::string error;
    EXPECT_FALSE(nav.Bake(c.input, &error));
    EXPECT_FALSE(error.empty());
    // A failed bake leaves no mesh behind (not the previous one).
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(OnMesh(nav, Vec3(0, 0, 5), 1.0f));
  }
}

// Each shape stands on a floor at the origin: the floor under it is gone, its
// top is walkable where it is flat enough, and the floor beside it is kept.
TEST(NavBake, ShapesCutTheFloorAndTheirTopsAreWalkable) {
  struct Case {
    const char* name;
    void (*add)(NavBuildInput&);
    float top;       // height of the walkable top
    Vec3 beside;     // a floor point just outside the footprint
  };
  const Case cases[] = {
      {"box", [](NavBuildInput& in) { AddBlock(in, 0, 0, Vec3(3, 1, 3)); }, 2.0f, Vec3(4.5f, 0, 0)},
      // Turned 45 degrees: the corner of its axis-aligned bounds is open floor.
      {"turned box",
       [](NavBuildInput& in) { in.AddBox(glm::rotate(At(Vec3(0, 1, 0)), glm::radians(45.0f), Vec3(0, 1, 0)), Vec3(3, 1, 3)); },
       2.0f, Vec3(3, 0, 3)},
      // A platform 1 m above the floor: too low to walk under, its top open.
      {"raised slab", [](NavBuildInput& in) { in.AddBox(At(Vec3(0, 1.75f, 0)), Vec3(3, 0.75f, 3)); }, 2.5f,
       Vec3(4.5f, 0, 0)},
      {"sphere", [](NavBuildInput& in) { in.AddSphere(At(Vec3(0, 6, 0)), 6.0f); }, 12.0f, Vec3(7.5f, 0, 0)},
      {"capsule", [](NavBuildInput& in) { in.AddCapsule(At(Vec3(0, 7, 0)), 6.0f, 14.0f); }, 14.0f, Vec3(7.5f, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto& nav = Nav(w);
    NavBuildInput in = Floor(30);
    c.add(in);
    ASSERT_TRUE(nav.Bake(in));
    EXPECT_FALSE(OnMesh(nav, Vec3(0, 0, 0), 1.0f)) << "floor under the shape";
    NavMeshHit top;
    EXPECT_TRUE(OnMesh(nav, Vec3(0, c.top + 0.5f, 0), 1.0f, &top)) << "top of the shape";
    EXPECT_NEAR(top.position.y, c.top, 0.35f);
    EXPECT_TRUE(OnMesh(nav, c.beside, 0.3f)) << "floor beside the shape";
  }
}

// A level larger than one tile: a path corner to corner crosses tile seams
// in a straight line.
TEST(NavBake, TiledLevelPathsCrossTileSeams) {
  World w;
  auto& nav = Nav(w);
  ASSERT_TRUE(nav.Bake(Floor(120)));
  ASSERT_GE(nav.mesh()->stats().tiles, 9);
  NavMeshPath path;
  const Vec3 from(-55, 0, -55), to(55, 0, 50);
  ASSERT_TRUE(nav.CalculatePath(from, to, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  EXPECT_LT(path.Length(), glm::length(to - from) * 1.01f);
}

TEST(NavBake, CacheReusesTheSameGeometryOnly) {
  ScopedCacheFolder cache;
  World w;
  auto& nav = Nav(w);
  const std::size_t before = NavMeshCache::bakes();
  ASSERT_TRUE(nav.Bake(Floor(20)));
  const BakedNavMesh* first = nav.mesh().get();
  ASSERT_TRUE(nav.Bake(Floor(20)));
  EXPECT_EQ(nav.mesh().get(), first);
  EXPECT_EQ(NavMeshCache::bakes(), before + 1);

  // A crate more is a different level.
  NavBuildInput crate = Floor(20);
  AddBlock(crate, 0, 0, Vec3(2, 1, 2));
  ASSERT_TRUE(nav.Bake(crate));
  EXPECT_NE(nav.mesh().get(), first);
  EXPECT_FALSE(OnMesh(nav, Vec3(0, 0, 0), 0.5f));

  // So are other agent settings on the same geometry.
  nav.settings.agentRadius = 1.5f;
  ASSERT_TRUE(nav.Bake(crate));
  EXPECT_FALSE(OnMesh(nav, Vec3(9, 0, 0), 0.3f)) << "a wider agent keeps farther from the edge";
  EXPECT_EQ(NavMeshCache::bakes(), before + 3);
}
