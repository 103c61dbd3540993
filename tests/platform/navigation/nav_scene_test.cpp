// Scene loads: the mesh is baked from the scene's static colliders, and the
// crowd is rebuilt around the agents that are left.
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/box_collider.h"

using namespace eng;

namespace {

// A 30 m floor with a 4 m crate in the middle (or without it), and a soldier.
const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"name": "Crate", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
  {"name": "Ball", "position": [8, 1, 8], "components": [{"type": "SphereCollider", "radius": 1}]},
  {"name": "Soldier", "position": [-10, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 5}]}
]})";
const char* kField = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"name": "Scout", "position": [10, 0, -10], "components": [{"type": "NavMeshAgent"}]}
]})";
const char* kMenu = R"({"objects": [{"name": "Title"}]})";

bool OnMesh(World& w, const Vec3& p) {
  NavMeshHit hit;
  return w.Sys<NavigationSystem>().SamplePosition(p, 0.5f, hit);
}

}  // namespace

TEST(NavScene, LoadsBakeTheStaticCollidersAndRebuildTheCrowd) {
  World w;
  w.scenes().AddSceneJson("yard", kYard);
  w.scenes().AddSceneJson("field", kField);
  w.scenes().AddSceneJson("menu", kMenu);
  auto& nav = w.Sys<NavigationSystem>();

  w.LoadScene("yard");
  ASSERT_TRUE(nav.hasMesh());
  EXPECT_TRUE(OnMesh(w, Vec3(-5, 0, 0)));
  EXPECT_FALSE(OnMesh(w, Vec3(0, 0, 0))) << "the crate cuts the floor";
  EXPECT_FALSE(OnMesh(w, Vec3(8, 0, 8))) << "so does the ball";
  auto* soldier = w.Find("Soldier")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(soldier->isOnNavMesh());
  EXPECT_FLOAT_EQ(soldier->speed, 5.0f);

  // A survivor of the next load, on its way across the yard.
  SceneObject* runner = w.CreateObject("Runner");
  runner->transform().SetPosition(Vec3(-10, 0, -10));
  auto* agent = runner->AddComponent<NavMeshAgent>();
  w.DontDestroyOnLoad(runner);
  ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 10)));
  for (int i = 0; i < 30; ++i) w.Step(1 / 60.0f);
  EXPECT_EQ(nav.crowdAgentCount(), 2u);

  w.LoadScene("field");
  EXPECT_TRUE(OnMesh(w, Vec3(0, 0, 0))) << "the mesh is the new scene's";
  EXPECT_EQ(w.Find("Soldier"), nullptr);
  EXPECT_EQ(nav.agentCount(), 2u) << "the soldier left with its scene";
  EXPECT_TRUE(w.Find("Scout")->GetComponent<NavMeshAgent>()->isOnNavMesh());
  EXPECT_TRUE(agent->isOnNavMesh());
  bool arrived = false;
  for (int i = 0; i < 60 * 15 && !arrived; ++i) {
    w.Step(1 / 60.0f);
    arrived = Distance(runner->transform().position(), Vec3(10, 0, 10)) < 0.2f;
  }
  EXPECT_TRUE(arrived) << "the survivor kept its destination";

  // No colliders, no mesh: the survivor is off it and comes to no harm.
  w.LoadScene("menu");
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 0)));
  for (int i = 0; i < 10; ++i) w.Step(1 / 60.0f);
}

// The navigation system comes to life with the first agent or query, which
// may be long after the level was loaded or built: it bakes then.
TEST(NavScene, FirstUseAfterTheLevelExistsBakesIt) {
  struct Case {
    const char* name;
    void (*build)(World&);
  };
  const Case cases[] = {
      {"loaded scene without agents",
       [](World& w) {
         w.scenes().AddSceneJson("empty-yard", R"({"objects": [
           {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]}]})");
         w.LoadScene("empty-yard");
         w.Step(1 / 60.0f);
       }},
      {"level built in code",
       [](World& w) {
         SceneObject* floor = w.CreateObject("Floor");
         floor->transform().SetPosition(Vec3(0, -0.5f, 0));
         floor->AddComponent<BoxCollider>()->size = Vec3(30, 1, 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    c.build(w);
    ASSERT_EQ(w.FindSys<NavigationSystem>(), nullptr);
    SceneObject* o = w.CreateObject("Latecomer");
    o->transform().SetPosition(Vec3(3, 0, 3));
    auto* agent = o->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->SetDestination(Vec3(-3, 0, -3)));
    EXPECT_TRUE(agent->isOnNavMesh());
  }
}
