// The supply crate follows the latest kill; every kill schedules a hide 20 s
// on, and a later kill does not put off an earlier kill's hide.
#include <gtest/gtest.h>

#include "ai/crate_spawner.h"
#include "platform/engine/world.h"

namespace {

TEST(CrateSpawnerTest, MovesToEachKillAndHidesTwentySecondsAfterTheFirst) {
  eng::World world;
  eng::SceneObject* root = world.CreateObject("Crate");
  auto* crate = root->AddComponent<CrateSpawner>();
  crate->Smoke = world.CreateObject("Smoke", root);
  crate->CrateBox = world.CreateObject("Box", root);
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) world.Step(0.02f);
  };
  eng::SceneObject* first = world.CreateObject("Body1");
  first->transform().SetPosition({3, 0, 4});
  eng::SceneObject* second = world.CreateObject("Body2");
  second->transform().SetPosition({-6, 1, 2});

  crate->SetCratePosition(first);
  EXPECT_TRUE(crate->CrateBox->activeSelf());
  EXPECT_TRUE(crate->Smoke->activeSelf());
  run(5);
  crate->SetCratePosition(second);
  EXPECT_NEAR(glm::distance(root->transform().position(), eng::Vec3(-6, 1.25f, 2)), 0, 1e-4f);
  run(14.9f);
  EXPECT_TRUE(crate->CrateBox->activeSelf());
  run(0.2f);
  EXPECT_FALSE(crate->CrateBox->activeSelf()) << "the first kill's hide still stands";
  EXPECT_FALSE(crate->Smoke->activeSelf());
}

}  // namespace
