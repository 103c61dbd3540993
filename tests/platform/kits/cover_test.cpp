// Cover: spots found behind the scenery, the one that hides from a threat,
// and one soldier per spot.
#include <gtest/gtest.h>

#include "kit_arena.h"
#include "platform/kits/cover_point.h"

using namespace eng;

namespace kittest {
namespace {

class Cover : public Yard {
 protected:
  CoverSystem& covers() { return world.Sys<CoverSystem>(); }
  // Distance is measured on the ground plane, so a spot's height plays no part, and a spot exactly
  // at r is left out. Each true comparison adds 1 to n.
  int SpotsNear(Vec3 p, float r) {
    int n = 0;
    for (const CoverSpot& s : covers().spots()) n += glm::length(Vec3(s.position.x - p.x, 0, s.position.z - p.z)) < r;
    return n;
  }
};

TEST_F(Cover, SpotsLieAroundObstaclesAManCanHideBehind) {
  // The boxes stand at least 15 m apart, so the 2.5 m circle around one centre cannot pick up
  // another's spots. Heights run from the kerb's 0.4 through the crate's 1.2 to 4 for wall and
  // tower; the wall is refused for its 40 m length, not its height.
  Load(Box("Crate", Vec3(0, 0.6f, 0), Vec3(2, 1.2f, 2)) + "," + Box("Kerb", Vec3(15, 0.2f, 0), Vec3(2, 0.4f, 2)) + "," +
       Box("Wall", Vec3(0, 2, 30), Vec3(40, 4, 1)) + "," + Box("Tower", Vec3(-15, 2, 0), Vec3(2, 4, 2)));
  struct Case {
    const char* what;
    Vec3 at;
    bool some;
  } cases[] = {{"crate", Vec3(0, 0, 0), true},
               {"tower", Vec3(-15, 0, 0), true},
               {"knee-high kerb", Vec3(15, 0, 0), false},
               {"level-long wall", Vec3(0, 0, 30), false}};
  for (const Case& c : cases) EXPECT_EQ(SpotsNear(c.at, 2.5f) > 0, c.some) << c.what;
  for (const CoverSpot& s : covers().spots()) {
    // Skips the tower's spots, which lie far more than 3 m from the origin and need not be low.
    if (glm::length(s.position) > 3) continue;
    EXPECT_TRUE(s.low()) << "the crate is crouching cover";
    EXPECT_NEAR(s.position.y, 0, 0.3f) << "on the ground";
  }
}

TEST_F(Cover, TheChosenSpotPutsTheObstacleBetweenItAndTheThreat) {
  // The crate is thin along z, and the search starts at z 0, equally far from both faces, so the
  // threat's side alone decides which sign of z wins.
  Load(Box("Crate", Vec3(0, 0.6f, 0), Vec3(3, 1.2f, 1)));
  struct Case {
    Vec3 threat;
    float side;  // the spot's z sign
  } cases[] = {{Vec3(0, 1.5f, 15), -1}, {Vec3(0, 1.5f, -15), 1}};
  for (const Case& c : cases) {
    auto spot = covers().Find(Vec3(4, 0, 0), c.threat, 10, 3, 30, kDefaultRaycastLayers, this);
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->position.z > 0 ? 1.0f : -1.0f, c.side);
    EXPECT_TRUE(covers().Shelters(*spot, c.threat, kDefaultRaycastLayers));
    EXPECT_FALSE(covers().Shelters(*spot, Vec3(0, 1.5f, -c.threat.z), kDefaultRaycastLayers))
        << "not from the other side";
  }
  // With the threat 15 m from the crate, raising the minimum distance from 3 to 20 rules out the
  // spots that served above.
  EXPECT_FALSE(covers().Find(Vec3(4, 0, 0), Vec3(0, 1.5f, 15), 10, 20, 30, kDefaultRaycastLayers, this))
      << "every spot nearer the threat than allowed";
}

TEST_F(Cover, OneSoldierPerSpot) {
  Load(Box("Crate", Vec3(0, 0.6f, 0), Vec3(1, 1.2f, 1)));
  const Vec3 threat(0, 1.5f, 15);
  // The two ints are never read; their addresses tell one claimant from the other.
  int a = 0, b = 0;
  auto first = covers().Find(Vec3(2, 0, 0), threat, 10, 3, 30, kDefaultRaycastLayers, &a);
  ASSERT_TRUE(first);
  ASSERT_TRUE(covers().Claim(first->index, &a));
  EXPECT_FALSE(covers().Claim(first->index, &b));
  auto second = covers().Find(Vec3(2, 0, 0), threat, 10, 3, 30, kDefaultRaycastLayers, &b);
  EXPECT_TRUE(!second || second->index != first->index);
  EXPECT_EQ(covers().Find(Vec3(2, 0, 0), threat, 10, 3, 30, kDefaultRaycastLayers, &a)->index, first->index)
      << "the holder keeps its own";
  // The claim refused to b above must succeed once the holder lets go.
  covers().Release(first->index, &a);
  EXPECT_TRUE(covers().Claim(first->index, &b));
}

TEST_F(Cover, AMarkedPointIsCoverToo) {
  // A yaw of 90 degrees turns forward from +z to +x, hence the toObstacle.x of 1 below.
  Load(R"({"name": "Sandbags", "position": [5, 0, 5], "rotation": [0, 90, 0],
           "components": [{"type": "CoverPoint", "height": 1.1}]})");
  ASSERT_EQ(covers().spots().size(), 1u);
  const CoverSpot& s = covers().spots()[0];
  EXPECT_NEAR(s.position.x, 5, 0.2f);
  EXPECT_NEAR(s.toObstacle.x, 1, 1e-3f) << "its forward points at the obstacle";
  EXPECT_FLOAT_EQ(s.height, 1.1f);
}

}  // namespace
}  // namespace kittest
