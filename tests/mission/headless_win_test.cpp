// The real gameplay scene entered directly, and won without the player
// controller: enemies die by the "Damage" message, as a shot delivers it.
#include <gtest/gtest.h>

#include <set>

#include "ai/health_manager.h"
#include "ai/simple_soldier_health.h"
#include "core/direct_entry.h"
#include "core/loading_screen.h"
#include "core/sound_manager.h"
#include "game_support/game_fixture.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/kits/soldier_health.h"
#include "tdm/match_finding.h"

namespace {

// Enters story missions directly with core::EnterMission and checks the loaded scene from outside,
// by object path, component and singleton. Alive() walks the world for active, living soldiers and
// ShootOne() kills the first of them; the win test repeats that until the level's total is
// reached, comparing the game manager's counters with the HUD text on the way. The parameter is
// the zero-based episode, while scene objects count from one, so episode 2 lives under
// "Episode_3". EnterMission has to come first in a test, because the singletons and HUD paths are
// looked up afterwards.
class HeadlessWinTest : public gametest::GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // The walk has no early exit, so the !found check is what keeps a later object with the same
  // path from replacing the first. The result is null when nothing matches, and callers that
  // dereference it directly rely on the scene having that path.
  eng::SceneObject* Any(const std::string& path) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.Path() == path) found = &o;
    });
    return found;
  }
  // A missing object counts as not shown, so a false result does not prove that the object exists.
  bool Shown(const std::string& path) {
    eng::SceneObject* o = Any(path);
    return o && o->activeInHierarchy();
  }
  std::string Kills() { return Any("HUD/StoryCounters/Kills")->GetComponent<eng::Text>()->text; }
  // Whether an enemy soldier of any kind (own, tactical, simple) is dead.
  static bool IsDead(eng::SceneObject& o) {
    if (auto* h = o.GetComponent<TarvokAI::HealthManager>()) return h->dead();
    if (auto* h = o.GetComponent<eng::SoldierHealth>()) return h->dead();
    if (auto* h = o.GetComponent<SimpleSoldierHealth>()) return h->isDead;
    // An object without any of the three health components counts as dead, which also ends the
    // firing loop in ShootOne at once.
    return true;
  }
  static bool IsSoldier(eng::SceneObject& o) {
    return o.GetComponent<TarvokAI::HealthManager>() || o.GetComponent<eng::SoldierHealth>() ||
           o.GetComponent<SimpleSoldierHealth>();
  }
  // The list is a snapshot: a kill or a new wave makes it stale, so callers collect it again
  // instead of keeping it across frames.
  std::vector<eng::SceneObject*> Alive() {
    std::vector<eng::SceneObject*> out;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.activeInHierarchy() && !o.destroyed() && IsSoldier(o) && !IsDead(o)) out.push_back(&o);
    });
    return out;
  }
  static eng::SceneObject* FindTagged(eng::SceneObject& o, const std::string& tag) {
    if (o.CompareTag(tag)) return &o;
    for (eng::SceneObject* c : o.transform().children())
      if (eng::SceneObject* f = FindTagged(*c, tag)) return f;
    return nullptr;
  }
  // Shoots one living enemy dead: a hit on its head or body, sent upwards.
  void ShootOne() {
    auto alive = Alive();
    // A failed ASSERT leaves this helper only, not the test that called it; the kill loop goes on
    // and its own counts then disagree.
    ASSERT_FALSE(alive.empty());
    eng::SceneObject& enemy = *alive.front();
    // A draw of zero picks the body and any other value the head, so a run can exercise both kinds
    // of hit.
    eng::SceneObject* hitBox = FindTagged(enemy, world.random().Range(0, 2) ? "Headshot" : "HitBox");
    if (!hitBox) hitBox = &enemy;
    // The message starts at the hit box and climbs, so the health component on the soldier above
    // it can receive it. The cap of 100 hits of 60 (6000 in total) turns an enemy that will not
    // die into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100 && !IsDead(enemy); ++i) hitBox->SendMessageUpwards("Damage", 60.0f);
    ASSERT_TRUE(IsDead(enemy)) << enemy.Path();
  }
};

TEST_P(HeadlessWinTest, EpisodeAreaComesUpWithItsCounters) {
  const int episode = GetParam();
  ASSERT_TRUE(core::EnterMission(world, 0, episode, 0));
  EXPECT_EQ(world.activeScene().name, "GamePlay");
  for (int e = 0; e < 5; ++e) EXPECT_EQ(Shown("Episode_" + std::to_string(e + 1)), e == episode) << e;
  const std::string root = "Episode_" + std::to_string(episode + 1);
  EXPECT_GE(Any(root + "/EnemySpawns")->transform().childCount(), 8);
  EXPECT_GE(Any(root + "/PlayerSpawns")->transform().childCount(), 1);
  EXPECT_GE(Any(root + "/Cover")->transform().childCount(), 6);
  for (eng::SceneObject* p : Any(root + "/EnemySpawns")->transform().children()) EXPECT_EQ(p->layer(), 26);

  auto* gm = GameManagerScript::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(Any("HUD/StoryCounters/Mission")->GetComponent<eng::Text>()->text, std::to_string(episode + 1) + "-1");
  // The budget leaves out the two sentries that already stand in the area, but the HUD total
  // includes them: a budget of 3 reads "0/5".
  const int budget = EpisodeModeHandler::Instance->enemiesInSelectedLevel;
  EXPECT_TRUE(budget == 3 || budget == 4) << budget;
  EXPECT_EQ(Kills(), "0/" + std::to_string(budget + 2));
  EXPECT_TRUE(Shown("HUD/StoryCounters"));
  EXPECT_EQ(Alive().size(), 2u) << "the two sentries stand in the area from the start";
}

TEST_P(HeadlessWinTest, KillingEveryEnemyWinsTheMissionOnce) {
  ASSERT_TRUE(core::EnterMission(world, 0, GetParam(), 3));
  auto* gm = GameManagerScript::Instance.get();
  auto* episode = EpisodeModeHandler::Instance.get();
  const int total = gm->totalInLevelEnemy;
  // Every enemy a wave releases appears on one of the area's spawn points
  // (checked on the frame it appears: soldiers walk off at once).
  std::vector<eng::Vec3> points;
  for (eng::SceneObject* p : Any("Episode_" + std::to_string(GetParam() + 1) + "/EnemySpawns")->transform().children())
    points.push_back(p->transform().position());
  // The sentries are entered as already seen, because they are not released by a wave and need not
  // stand on a spawn point.
  std::set<std::uint64_t> seen;
  for (eng::SceneObject* e : Alive()) seen.insert(e->InstanceId());
  // 192 frames: 3 s at 60 frames a second, plus 12 frames of margin for the first wave.
  for (int f = 0; f < 60 * 3 + 12; ++f) {
    Frame();
    for (eng::SceneObject* e : Alive()) {
      // insert() reports false for an id that is already known, so a soldier's position is checked
      // just once, on the frame it is first seen.
      if (!seen.insert(e->InstanceId()).second) continue;
      bool onPoint = false;
      for (const auto& p : points) onPoint |= eng::Distance(p, e->transform().position()) < 1.0f;
      EXPECT_TRUE(onPoint) << e->name();
    }
  }
  ASSERT_GT(episode->aliveEnemies, 0) << "the first wave is out 3 s after the start";

  int waves = 1, victoryShows = 0;
  bool bannerWasUp = false;
  for (int kill = 1; kill <= total; ++kill) {
    const int aliveBefore = episode->aliveEnemies;
    ShootOne();
    EXPECT_EQ(gm->totalKilledEnemies, kill);
    EXPECT_EQ(Kills(), std::to_string(kill) + "/" + std::to_string(total));
    // One enemy alive before the shot and some alive straight after it is taken as the kill itself
    // releasing the next wave. The count starts at 1 for the wave that is already out.
    if (aliveBefore == 1 && episode->aliveEnemies > 0) ++waves;
    // With a total of 5 this is the fourth kill. The wait has to come before the next ShootOne(),
    // since that one ends the mission.
    if (kill == total - 1) {
      RunFor(1.1f);
      EXPECT_TRUE(gm->_LastBullet) << "the last bullet is armed 1 s after one enemy is left";
    }
    Frame();
  }
  EXPECT_TRUE(gm->victoryDeclared());
  EXPECT_GE(waves, 1);
  EXPECT_TRUE(episode->allEnemiesSpawned || episode->onHoldEnemies == 0);
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    const bool up = Shown("HUD/VictoryBanner");
    // Counts changes from hidden to shown, not frames: hidden, shown, shown adds 1. A banner that
    // hid and came back would add a second one and fail the test.
    victoryShows += up && !bannerWasUp;
    bannerWasUp = up;
  }
  EXPECT_EQ(victoryShows, 1);
  EXPECT_EQ(Alive().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Episodes, HeadlessWinTest, ::testing::Values(0, 1, 2, 3, 4));

// A fixture without the episode parameter, so these tests run once with fixed choices instead of
// once per episode.
class DirectEntryTest : public gametest::GameTest {};

TEST_F(DirectEntryTest, MakesTheSurvivorsOnceAndSeedsAFreshStore) {
  ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
  EXPECT_EQ(store.GetInt("v1.0"), 1);
  ASSERT_TRUE(MMDataPersistenceHolderScript::Instance);
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->MissionData.size(), 50u);
  EXPECT_TRUE(SoundManagerScript::Instance);
  EXPECT_TRUE(LoadingScreen::instance);
  // A second entry into the same world must reuse the surviving objects, hence the counts of 1,
  // and still overwrite the stored choice with episode 2 and mission 7.
  ASSERT_TRUE(core::EnterMission(world, 0, 2, 7));
  EXPECT_EQ(world.FindObjectsOfType<MMDataPersistenceHolderScript>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<SoundManagerScript>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<LoadingScreen>().size(), 1u);
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedEpisode, 2);
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedMission, 7);
}

TEST_F(DirectEntryTest, ChoiceWithoutAGameplaySceneIsRefused) {
  // A team deathmatch opens the match search, which loads the battleground.
  EXPECT_THROW(core::EnterMission(world, 1, 2, 0), core::MissionChoiceError) << "two battlegrounds";
  EXPECT_TRUE(core::EnterMission(world, 1, 0, 0));
  const auto* search = world.FindObjectOfType<MultiplayerHandlerScript>();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->isActiveAndEnabled());
  world.Destroy(&search->gameObject());
  // Beyond the game's data: the holder's five environment entries and fifty
  // story missions are checked before any load, the story's five episode
  // areas once the gameplay scene is in.
  EXPECT_THROW(core::EnterMission(world, 2, 9, 0), core::MissionChoiceError);
  EXPECT_THROW(core::EnterMission(world, 0, 0, 50), core::MissionChoiceError);
  EXPECT_EQ(world.activeScene().name, "Untitled");
  EXPECT_THROW(core::EnterMission(world, 0, 5, 0), core::MissionChoiceError);
  // The highest valid pair, one below the refused 5 and 50. It also shows that a refused entry
  // does not block a later good one.
  EXPECT_NO_THROW(core::EnterMission(world, 0, 4, 49));
}

}  // namespace
