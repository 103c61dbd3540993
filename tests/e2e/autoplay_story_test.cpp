// Whole story missions, headless, played by the autoplay bot through the
// virtual controls alone: the bot must win them (every wave released, the
// kill count reaching the kill target with each death counted once), and a
// bot that never fires must lose (the player's death reaches the
// mission-failed screen).
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>

#include "ai/ai_wrapper_script.h"
#include "ai/f_companion.h"
#include "ai/health_manager.h"
#include "ai/simple_soldier_health.h"
#include "core/direct_entry.h"
#include "game_support/game_fixture.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/services/game_services.h"
#include "player/autoplay_bot.h"
#include "player/playercontroller.h"
#include "platform/storage/prefs.h"

namespace {

struct StoryCase {
  const char* name;
  int episode;
  int mission;
  bool passive;  // the bot never fires: it must lose
  bool tactical; // some of the enemies are tactical soldiers (from mission 3 on outside episode 1)
  AutoplayResult::Outcome expected;
  bool companion = false;  // the bot calls the companion in (a rewarded video, watched at once)
};

void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

class AutoplayStory : public gametest::GameTest, public ::testing::WithParamInterface<StoryCase> {
 protected:
  ~AutoplayStory() override { eng::GameServices::Configure({}); }
  // Every enemy seen dead during the run, by object id.
  void NoteDeaths() {
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.GetComponent<FCompanionHandlerScript>()) return;  // the companion is no enemy: her fall counts nothing
      bool dead = false;
      if (auto* h = o.GetComponent<eng::SoldierHealth>()) {
        dead = h->dead();
        if (dead) tacticalDeaths.insert(o.InstanceId());
      }
      else if (auto* s = o.GetComponent<SimpleSoldierHealth>()) dead = s->isDead;
      else if (auto* m = o.GetComponent<TarvokAI::HealthManager>()) dead = m->once;
      if (!dead) return;
      deaths.insert(o.InstanceId());
      if (const auto* w = o.GetComponent<AIWrapperScript>(); w && w->isBoss) bossDied = true;
    });
  }
  std::set<std::uint64_t> deaths;
  std::set<std::uint64_t> tacticalDeaths;
  bool bossDied = false;  // a boss's death wins the mission whatever the count
};

TEST_P(AutoplayStory, PlaysTheMissionToItsEnd) {
  const StoryCase& c = GetParam();
  if (c.companion) {
    eng::ServicesSetup ads;
    ads.instantAds = ads.watchRewarded = true;
    eng::GameServices::Configure(ads);
  }
  ASSERT_TRUE(core::EnterMission(world, 0, c.episode, c.mission));
  AutoplayBot* bot = AutoplayBot::Attach(world);
  bot->passive = c.passive;
  bot->callCompanion = c.companion;
  const double limit = 900;  // game seconds
  while (!bot->result().finished() && world.time().time < limit) {
    world.Step(1 / 60.f);
    if (world.time().frameCount % 15 == 0) NoteDeaths();  // bodies stay for seconds
  }
  NoteDeaths();
  const AutoplayResult& r = bot->result();
  std::printf("%s: %s\n", c.name, r.Line().c_str());
  ASSERT_EQ(r.outcome, c.expected) << r.Line();

  GameManagerScript* gm = GameManagerScript::Instance.get();
  ASSERT_NE(gm, nullptr);
  if (c.expected == AutoplayResult::Outcome::Victory) {
    EXPECT_TRUE(gm->victoryDeclared());
    EXPECT_EQ(static_cast<int>(deaths.size()), r.kills) << "each death counted once, every counted kill a death";
    if (!bossDied) {
      EXPECT_EQ(r.kills, r.killTarget);
      ASSERT_NE(EpisodeModeHandler::Instance, nullptr);
      EXPECT_EQ(EpisodeModeHandler::Instance->onHoldEnemies, 0) << "every wave released";
    }
    EXPECT_LE(r.headshots, r.kills);
    // The bodies still lying about, shot again: no death is counted twice.
    int bodies = 0;
    for (eng::SoldierHealth* h : world.FindObjectsOfType<eng::SoldierHealth>()) {
      if (!h->dead()) continue;
      ++bodies;
      for (eng::SoldierHitBox* box : h->gameObject().GetComponentsInChildren<eng::SoldierHitBox>())
        box->gameObject().SendMessageUpwards("Damage", 500.0f);
    }
    world.Step(1 / 60.f);
    EXPECT_EQ(gm->totalKilledEnemies, r.kills) << bodies << " bodies shot again";
    if (c.tactical) {
      EXPECT_GT(tacticalDeaths.size(), 0u) << "tactical soldiers took part";
    }
    if (c.companion) {
      EXPECT_GT(r.companionShots, 0) << "she joined and fought";
    }
  } else {
    EXPECT_FALSE(gm->victoryDeclared());
    EXPECT_LT(r.kills, r.killTarget);
    EXPECT_EQ(world.FindObjectOfType<playercontroller>(), nullptr) << "the player died";
    GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_GT(hud->Screens.size(), 2u);
    EXPECT_TRUE(hud->Screens[2] && hud->Screens[2]->activeInHierarchy()) << "the mission-failed screen is up";
  }
  // The result screen pays the attempt (a lost one too) before the bot stops;
  // only a win of the newest unlocked mission moves the episode on (a fresh
  // store has mission 0 of each episode unlocked, so winning 1-3 pays but
  // unlocks nothing).
  const int progressBefore = eng::Prefs::GetInt("Episode_" + std::to_string(c.episode));
  const int coinsBefore = eng::Prefs::GetInt("haveCoins");
  for (int frames = 0; !bot->done() && frames < 60 * 60; ++frames) world.Step(1 / 60.f);
  ASSERT_TRUE(bot->done());
  ASSERT_EQ(bot->results().size(), 1u);
  const int paid = 400 * r.kills + 600 * r.headshots;
  EXPECT_EQ(bot->results()[0].coins, paid);
  EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), coinsBefore + paid);
  const bool unlocks = c.expected == AutoplayResult::Outcome::Victory && c.mission == 0;
  EXPECT_EQ(progressBefore, 0);
  EXPECT_EQ(eng::Prefs::GetInt("Episode_" + std::to_string(c.episode)), unlocks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, AutoplayStory,
                         ::testing::Values(StoryCase{"FirstMissionOfEpisode1", 0, 0, false, false, AutoplayResult::Outcome::Victory},
                                           StoryCase{"TacticalMissionOfEpisode2", 1, 2, false, true,
                                                     AutoplayResult::Outcome::Victory},
                                           StoryCase{"BotThatNeverFiresLoses", 0, 0, true, false,
                                                     AutoplayResult::Outcome::Defeat},
                                           StoryCase{"WithTheCompanion", 1, 2, false, true,
                                                     AutoplayResult::Outcome::Victory, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
