// Episode play: enemy budgets, waves, spawn points and the companion.
#include <gtest/gtest.h>

#include <set>

#include "ai/enemy_spawning_point_detector.h"
#include "game_support/mission_scene.h"

namespace {

using gametest::MissionTest;

// Checks how many enemies a mission gets and how they are released. BudgetTest calls ComputeBudget
// directly and collects the results of many draws; WaveTest loads a mission and calls SpawnEnemy,
// which moves enemies from onHoldEnemies to aliveEnemies until allEnemiesSpawned is set. Draws are
// random, so tests repeat them and compare ranges, sets or shares instead of single values. Loops
// that load several missions destroy the holder and step the world before the next load.
struct BudgetCase {
  const char* what;
  int mission;
  bool random;
  int fixed;
  std::set<int> possible;
};

class BudgetTest : public gametest::GameTest, public ::testing::WithParamInterface<BudgetCase> {};

// Comparing whole sets catches a value that never comes as well as one that should not. With five
// equally likely values, 300 draws practically never miss one.
TEST_P(BudgetTest, DrawsEveryPossibleBudgetAndNothingElse) {
  const BudgetCase& c = GetParam();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // New stats for each draw, because a random budget is written back into enemiesInLevel and
    // would otherwise carry over into the next one.
    LevelStats stats("Level_" + std::to_string(c.mission + 1), c.fixed, c.random);
    const int budget = EpisodeModeHandler::ComputeBudget(&stats, c.mission, world.random());
    seen.insert(budget);
    // The returned budget and the stored number can differ: a fixed 40 returns 25 to 29, but
    // enemiesInLevel stays 40.
    const int kept = c.random ? budget : c.fixed;
    EXPECT_EQ(stats.enemiesInLevel, kept) << "a drawn budget is kept in the mission data, a fixed one stays";
  }
  EXPECT_EQ(seen, c.possible);
}

// The random cases fit mission / 3 + 3, or one more: 49 / 3 = 16 gives 19 or 20. A fixed 25 is
// returned as it is, while 40 is replaced by a draw from 25 to 29. The first field becomes part of
// the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Budgets, BudgetTest,
    ::testing::Values(BudgetCase{"RandomMission0", 0, true, 0, {3, 4}},
                      BudgetCase{"RandomMission9", 9, true, 0, {6, 7}},
                      BudgetCase{"RandomMission49", 49, true, 0, {19, 20}},
                      BudgetCase{"Fixed12", 5, false, 12, {12}},
                      BudgetCase{"Fixed25StaysBelowTheCap", 5, false, 25, {25}},
                      BudgetCase{"Fixed40IsCapped", 5, false, 40, {25, 26, 27, 28, 29}}),
    [](const auto& info) { return std::string(info.param.what); });

class WaveTest : public MissionTest {
 protected:
  // Leaves out dead soldiers whose objects are still in the world. The pointers are not owned and
  // hold only as long as those objects exist.
  std::vector<SimpleSoldierHealth*> Alive() {
    std::vector<SimpleSoldierHealth*> out;
    for (auto* e : world.FindObjectsOfType<SimpleSoldierHealth>())
      if (!e->isDead) out.push_back(e);
    return out;
  }
};

TEST_F(WaveTest, PlayerSpawnPointIsMarked) {
  LoadMission(0, 0, 0, 5);
  int marked = 0;
  // A used point is recognised by its name, so renaming the points in other code would break this
  // count.
  for (eng::SceneObject* p : Obj("Episode_0/PSpawn")->transform().children())
    marked += p->name() == EpisodeModeHandler::kSpawnedPointName;
  EXPECT_EQ(marked, 1);
}

TEST_F(WaveTest, WavesSpendTheBudgetThreeToSevenAtATime) {
  for (int run = 0; run < 30; ++run) {
    LoadMission(0, 0, 0, 5);
    ASSERT_EQ(episodeHandler->onHoldEnemies, 5);
    episodeHandler->SpawnEnemy();
    // A wave draws 3 to 7 but cannot take more than is on hold, so with 5 enemies the first is 3,
    // 4 or 5. At most 2 are then left, fewer than the smallest draw, and the second call takes
    // them all.
    const int first = static_cast<int>(Alive().size());
    EXPECT_GE(first, 3);
    EXPECT_LE(first, 5);
    EXPECT_EQ(episodeHandler->aliveEnemies, first);
    EXPECT_EQ(episodeHandler->onHoldEnemies, 5 - first);
    episodeHandler->SpawnEnemy();
    EXPECT_EQ(static_cast<int>(Alive().size()), 5);
    EXPECT_TRUE(episodeHandler->allEnemiesSpawned) << "the draw after the last one finds nothing on hold";
    // A call after the budget is spent must add nobody.
    episodeHandler->SpawnEnemy();
    EXPECT_EQ(static_cast<int>(Alive().size()), 5);
    EXPECT_EQ(gm->spawnedEnemies, 5);
    world.Destroy(&holder->gameObject());
    world.Step(0);
  }
}

TEST_F(WaveTest, WaveSizesCoverThreeToSeven) {
  std::set<int> sizes;
  for (int run = 0; run < 80; ++run) {
    // A budget of 25 is above the largest wave, so it never cuts a draw short. With five equally
    // likely sizes, 80 runs miss one less than once in a million times.
    LoadMission(0, 0, 0, 25);
    episodeHandler->SpawnEnemy();
    sizes.insert(episodeHandler->aliveEnemies);
    world.Destroy(&holder->gameObject());
    world.Step(0);
  }
  EXPECT_EQ(sizes, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(WaveTest, WithoutDetectedPointsEnemiesAppearAtTheFallbackPoints) {
  LoadMission(0, 1, 0, 7);
  episodeHandler->SpawnEnemy();
  std::set<std::string> at;
  for (auto* e : Alive()) {
    // Read right after spawning, before a frame can move the enemy off its point.
    const eng::Vec3 p = e->transform().position();
    bool onPoint = false;
    for (eng::SceneObject* s : Obj("Episode_1/SSpawn")->transform().children())
      onPoint |= eng::Distance(s->transform().position(), p) < 1e-4f;
    EXPECT_TRUE(onPoint);
  }
}

TEST_F(WaveTest, EveryEnemyOfTheKillTargetExistsSoTheMissionCanBeWon) {
  // Without any spawn point the enemies come at the placement itself.
  LoadMission(0, 1, 0, 7);
  world.Destroy(Obj("Episode_1/SSpawn"));
  episodeHandler->SpawnEnemy();
  EXPECT_FALSE(Alive().empty());
  for (auto* e : Alive())
    EXPECT_LT(eng::Distance(e->transform().position(), Obj("Episode_1")->transform().position()), 1e-4f);

  // Without an enemy template to copy, the budget leaves the target: only
  // the two placed by the level remain, and killing them wins.
  world.Destroy(&gm->gameObject());
  world.Destroy(&holder->gameObject());
  LoadMission(0, 1, 0, 7);
  // The target is the budget of 7 plus the two enemies placed by the level.
  ASSERT_EQ(gm->totalInLevelEnemy, 9);
  // With no templates the spawn loop must still reach allEnemiesSpawned, and the 7 enemies that
  // cannot be made come off the target: 9 - 7 = 2.
  gm->Enemies.clear();
  while (!episodeHandler->allEnemiesSpawned) episodeHandler->SpawnEnemy();
  EXPECT_EQ(gm->totalInLevelEnemy, 2);
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "0/2");
  Kill();
  Kill();
  EXPECT_TRUE(gm->victoryDeclared());
}

TEST_F(WaveTest, LastDeathOfAWaveReleasesTheNext) {
  LoadMission(0, 0, 0, 20);
  episodeHandler->SpawnEnemy();
  const int wave = episodeHandler->aliveEnemies;
  std::vector<SimpleSoldierHealth*> alive = Alive();
  // Kills all but one of the wave. The checks after it show that nothing is released while a
  // single enemy still lives. The first wave is at most 7, so at least 13 of the 20 remain for the
  // next.
  for (int i = 0; i < wave - 1; ++i) alive[static_cast<std::size_t>(i)]->gameObject().SendMessage("Damage", 150.0f);
  EXPECT_EQ(episodeHandler->aliveEnemies, 1);
  EXPECT_EQ(episodeHandler->onHoldEnemies, 20 - wave);
  // No frame runs between this message and the checks, so the next wave must come out within the
  // handling of the death itself.
  alive.back()->gameObject().SendMessage("Damage", 150.0f);
  EXPECT_GE(episodeHandler->aliveEnemies, 3) << "the next wave is out";
  EXPECT_EQ(episodeHandler->killedEnemies, wave);
}

// Stands in for the tactical-AI switch of the enemy templates.
class TacticalSwitchProbe : public eng::Component {
  SORTIE_COMPONENT(TacticalSwitchProbe, eng::Component)
 public:
  // Shared by all probes, so it has to be set back to 0 before each case.
  static inline int switched = 0;
  // Adds the flag as 0 or 1, so a call with false does not count as a switch.
  void SetTacticalAI(bool on) { switched += on; }
};
SORTIE_REGISTER(TacticalSwitchProbe, SORTIE_OP(SetTacticalAI))

TEST_F(WaveTest, LaterMissionsSwitchTwoInThreeEnemiesToTheTacticalAI) {
  world.scenes().AddTemplateJson("ProbeEnemy", R"({ "name": "ProbeEnemy", "components": [
      { "type": "SimpleSoldierHealth" }, { "type": "TacticalSwitchProbe" } ] })");
  struct Case {
    int episode, mission;
    bool switches;
  };
  // Indices on both sides of each limit: episode 0 starts switching at mission index 8, episode 1
  // already at index 2.
  for (const Case& c : {Case{0, 7, false}, Case{0, 8, true}, Case{1, 1, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.episode) + "/" + std::to_string(c.mission));
    TacticalSwitchProbe::switched = 0;
    LoadMission(0, c.episode, c.mission, 25);
    gm->Enemies = {world.Template("ProbeEnemy")};
    for (int round = 0; round < 8; ++round) {
      // Refills the budget so that one loaded mission yields 8 rounds of 25, or 200 enemies.
      // Nobody dies, so aliveEnemies adds up over the rounds.
      episodeHandler->allEnemiesSpawned = false;
      episodeHandler->onHoldEnemies = 25;
      while (!episodeHandler->allEnemiesSpawned) episodeHandler->SpawnEnemy();
    }
    const int spawned = episodeHandler->aliveEnemies;
    ASSERT_EQ(spawned, 200);
    const double share = TacticalSwitchProbe::switched / double(spawned);
    // The tolerance admits 120 to 147 switched enemies out of 200; in missions without switching,
    // not one is allowed.
    EXPECT_NEAR(share, c.switches ? 2.0 / 3 : 0.0, c.switches ? 0.07 : 0.0);
    world.Destroy(&holder->gameObject());
    world.Step(0);
  }
}

TEST_F(WaveTest, CompanionComesToTheFixedPointInEarlyMissionsOfSomeEpisodes) {
  struct Case {
    int episode, mission;
    bool fixedPoint;
  };
  for (const Case& c : {Case{0, 18, true}, Case{0, 19, false}, Case{1, 3, true}, Case{2, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.episode) + "/" + std::to_string(c.mission));
    LoadMission(0, c.episode, c.mission, 3);
    if (!episodeHandler) {
      // Only two placements in the test scene: use the first for other episodes.
      Obj("Episode_0")->SetActive(true);
      episodeHandler = EpisodeModeHandler::Instance.get();
    }
    world.scenes().AddTemplateJson("Companion", R"({ "name": "Companion" })");
    eng::SceneObject* fixed = world.CreateObject("FixedPoint");
    fixed->transform().SetPosition({40, 0, 40});
    gm->fCompanionSpawnPoint = fixed;
    // Only slot 4 holds a template, matching the saved selection 4, so a companion can appear only
    // if that index is used.
    gm->FemaleCompanion = {nullptr, nullptr, nullptr, nullptr, world.Template("Companion")};
    store.SetInt("isSelectedFemaleCompanion", 4);
    episodeHandler->SpawnF_CompanionOnRewardedVideo();
    eng::SceneObject* companion = world.Find("Companion(Clone)");
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(episodeHandler->isOnceFCompanion);
    const bool atFixed = eng::Distance(companion->transform().position(), {40, 0, 40}) < 1e-4f;
    EXPECT_EQ(atFixed, c.fixedPoint);
    world.Destroy(&holder->gameObject());
    world.Step(0);
  }
}

}  // namespace
