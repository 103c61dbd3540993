// The female companion of a story mission, in the real gameplay scene with
// the real ad layer (instant videos watched to their end): the HUD's prompt
// shows only in a story mission whose selected companion is owned; its
// button marks the video and places the selected companion at the fixed
// point once the video has paid, taking the prompt down; she is on the
// companions' layer, the player's shots do her nothing and she never counts
// as an enemy; her fall brings the prompt back, and a second call brings her
// again.
#include <gtest/gtest.h>

#include <vector>

#include "ai/f_companion.h"
#include "ai/ai_wrapper_script.h"
#include "core/direct_entry.h"
#include "game_support/game_fixture.h"
#include "mission/game_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/tactical_soldier.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/services/device_network.h"
#include "platform/services/game_services.h"
#include "platform/ui/ui_test_driver.h"
#include "player/generic_shooter.h"
#include "player/playercontroller.h"

namespace {

constexpr const char* kCall = "HUD/CompanionPrompt/Call";

class StoryCompanion : public gametest::GameTest {
 protected:
  StoryCompanion() {
    eng::ServicesSetup setup;
    setup.instantAds = true;
    setup.watchRewarded = true;
    eng::GameServices::Configure(setup);
  }
  ~StoryCompanion() override { eng::GameServices::Configure({}); }

  void Enter(int mode, int selected, const std::vector<int>& owned) {
    store.SetInt("isSelectedFemaleCompanion", selected);
    for (int i : owned) store.SetInt("isFemaleCompanion_" + std::to_string(i), i == 4 ? 4 : 1);
    ASSERT_TRUE(core::EnterMission(world, mode, 0, 0));
    RunFor(0.5f);
  }
  eng::SceneObject* Prompt() {
    FCompanionRespawnScript* p = world.FindObjectOfType<FCompanionRespawnScript>(true);
    return p ? &p->gameObject() : nullptr;
  }
  bool PromptShown() { return Prompt() && Prompt()->activeInHierarchy(); }
  std::vector<FCompanionHandlerScript*> Companions() { return world.FindObjectsOfType<FCompanionHandlerScript>(); }
  void Call() {
    eng::UITestDriver::Click(world, kCall);
    RunFor(0.3f);
  }
};

TEST_F(StoryCompanion, TheVideoPlacesTheSelectedOwnedCompanionInStoryMissionsOnly) {
  struct Case {
    const char* what;
    int mode, selected;
    std::vector<int> owned;
    bool network;
    bool prompt;       // the prompt is up when play starts
    bool joins;        // pressing its button brings her
  };
  const std::vector<Case> cases = {
      {"the first run's companion", 0, 4, {4}, true, true, true},
      {"a bought and selected one", 0, 1, {1, 4}, true, true, true},
      {"a selection not owned", 0, 2, {4}, true, false, false},
      {"a battlefield mission", 2, 4, {4}, true, false, false},
      {"no network: no video", 0, 4, {4}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 6; ++i) store.SetInt("isFemaleCompanion_" + std::to_string(i), 0);
    store.SetInt("SpawnFCompanion", 0);
    eng::DeviceNetwork::SetReachability(c.network ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : eng::NetworkReachability::NotReachable);
    Enter(c.mode, c.selected, c.owned);
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(PromptShown(), c.prompt);
    if (c.prompt) Call();
    const auto companions = Companions();
    ASSERT_EQ(companions.size(), c.joins ? 1u : 0u);
    EXPECT_EQ(store.GetInt("SpawnFCompanion"), c.joins ? 1 : 0);
    if (!c.joins) continue;
    EXPECT_FALSE(PromptShown()) << "the prompt has done its work";
    eng::SceneObject& her = companions[0]->gameObject();
    EXPECT_EQ(her.name(), "FemaleCompanion" + std::to_string(c.selected) + "(Clone)");
    EXPECT_EQ(her.layer(), 24);
    EXPECT_TRUE(her.GetComponent<AIWrapperScript>()->isFCompanion);
    EXPECT_EQ(her.GetComponent<eng::TacticalSoldier>()->team, 0);
    // Missions 0..18 of the first episode use the fixed point.
    const eng::Vec3 fixed = GameManagerScript::Instance->fCompanionSpawnPoint->transform().position();
    EXPECT_LT(glm::length(her.transform().position() - fixed), 1.0f);
  }
  eng::DeviceNetwork::SetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(StoryCompanion, ThePlayersShotsDoHerNothing) {
  Enter(0, 4, {4});
  Call();
  ASSERT_EQ(Companions().size(), 1u);
  eng::SceneObject& her = Companions()[0]->gameObject();
  auto* soldier = her.GetComponent<eng::TacticalSoldier>();
  soldier->aiActive = false;
  // Right in front of the player's view, where the crosshair rests.
  playercontroller* player = world.FindObjectOfType<playercontroller>();
  ASSERT_NE(player, nullptr);
  const eng::Vec3 front = player->transform().position() + player->transform().forward() * 5.0f;
  her.GetComponent<eng::NavMeshAgent>()->Warp(front);
  her.transform().LookAt(player->transform().position());
  auto* health = her.GetComponent<eng::SoldierHealth>();
  const float before = health->health;
  const int kills = GameManagerScript::Instance->totalKilledEnemies;
  genericShooter* gun = world.FindObjectOfType<genericShooter>();
  ASSERT_NE(gun, nullptr);
  const int rounds = gun->currentammo;
  auto& in = world.Sys<eng::InputSystem>().scripted();
  for (int i = 0; i < 60; ++i) {
    in.Hold("Fire1", 1);
    Frame();
  }
  ASSERT_LT(gun->currentammo, rounds) << "the player fired";
  EXPECT_FLOAT_EQ(health->health, before);
  EXPECT_EQ(GameManagerScript::Instance->totalKilledEnemies, kills);
}

TEST_F(StoryCompanion, HerFallBringsThePromptBackAndASecondCallBringsHerAgain) {
  Enter(0, 4, {4});
  Call();
  ASSERT_EQ(Companions().size(), 1u);
  const int kills = GameManagerScript::Instance->totalKilledEnemies;
  eng::SceneObject& her = Companions()[0]->gameObject();
  her.GetComponent<eng::SoldierHealth>()->Damage(100000);
  EXPECT_TRUE(her.GetComponent<eng::SoldierHealth>()->dead());
  RunFor(1.0f);
  EXPECT_FALSE(PromptShown()) << "not at once";
  RunFor(1.5f);
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(GameManagerScript::Instance->totalKilledEnemies, kills) << "she is not one of the enemies";
  Call();
  RunFor(4.0f);  // the fallen one's body is gone by now
  const auto companions = Companions();
  ASSERT_EQ(companions.size(), 1u);
  EXPECT_FALSE(companions[0]->GetComponent<eng::SoldierHealth>()->dead());
  EXPECT_FALSE(PromptShown());
}

}  // namespace
