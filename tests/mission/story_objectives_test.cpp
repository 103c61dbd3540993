// Story objectives. The zone: standing CaptureTime seconds inside without
// leaving wins (in the frame the stay reaches it), stepping out restarts the
// hold from the full time, and its timer at 2 s or less loses; a bomb then
// goes off (blast cutscene, then the failed screen). The mission clock shows
// minutes " : " whole seconds. Cutscenes type their caption a character per
// frame and 0.1 s, a skip runs the end steps at once and again when the
// first play time runs out, and a cutscene outliving the player leaves the
// controls hidden and releases no wave. The boss intro of a boss mission
// hides the HUD's groups while its shot plays, fades, then gives them back
// with the "boss is coming" tag; a mission ended under it closes it at once
// with the HUD back and no tag. The first environment's tenth level ends at
// its chief: the controls go, the end cutscene plays and its clip opens the
// complete screen; the altitude readout counts down to "0". Driven in the
// real gameplay scene.
#include <gtest/gtest.h>

#include "core/direct_entry.h"
#include "game_support/game_fixture.h"
#include "ai/follow_ai.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "mission/story_mode_handler.h"
#include "mission/story_objectives.h"
#include "platform/physics/collider.h"
#include "player/autoplay_bot.h"
#include "player/playercontroller.h"

namespace {

using F_storyMode::StoryModeType;

// Story missions (0-based) of each kind in the holder's level list.
constexpr int kBombMission = 4;
constexpr int kFlagMission = 6;
constexpr int kRescueMission = 8;

class StoryObjectives : public gametest::GameTest {
 protected:
  void Enter(int mission, int episode = 0) {
    ASSERT_TRUE(core::EnterMission(world, 0, episode, mission));
    Frame();
    zone = world.FindObjectOfType<mode_CaptureFlag>();
    cutscenes = CutsceneManager::Instance.get();
    hud = GP_UIManagerScript::instance.get();
    ASSERT_NE(hud, nullptr);
    player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    playerCollider = player->GetComponent<eng::Collider>();
  }
  bool FailedOpen() const { return hud->Screens[2] && hud->Screens[2]->activeInHierarchy(); }
  // One frame of `dt` with the player inside the zone (its first frame is the entry).
  void Inside(float dt, bool first) {
    world.Step(dt);
    if (first) zone->OnTriggerEnter(*playerCollider);
    else zone->OnTriggerStay(*playerCollider);
  }

  mode_CaptureFlag* zone = nullptr;
  CutsceneManager* cutscenes = nullptr;
  GP_UIManagerScript* hud = nullptr;
  eng::SceneObject* player = nullptr;
  eng::Collider* playerCollider = nullptr;
};

TEST_F(StoryObjectives, EachKindHasItsZoneAndWavesHaveNone) {
  const struct {
    int mission;
    StoryModeType kind;
    const char* name;
  } cases[] = {{0, StoryModeType::OtherMode, "waves"},
               {kBombMission, StoryModeType::BombDiffuse, "bomb"},
               {kFlagMission, StoryModeType::CaptureFlag, "flag"},
               {kRescueMission, StoryModeType::RescueMission, "rescue"},
               {9, StoryModeType::OtherMode, "boss"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.mission, 2);
    EXPECT_EQ(StoryMode_handler::Instance->CurrentMode, c.kind);
    EXPECT_EQ(zone != nullptr, c.kind != StoryModeType::OtherMode) << "the zone is shown only in objective missions";
    EXPECT_STREQ(EpisodeModeHandler::KindName(c.kind, c.mission), c.name);
  }
}

TEST_F(StoryObjectives, HoldRestartsAfterLeavingAndWinsInTheFrameItCompletes) {
  Enter(kFlagMission);
  ASSERT_NE(zone, nullptr);
  const float dt = 0.25f;
  // 1.5 s inside, out, back in: the hold starts again from the full 2 s.
  for (int i = 0; i < 6; ++i) Inside(dt, i == 0);
  EXPECT_FALSE(zone->won());
  zone->OnTriggerExit(*playerCollider);
  EXPECT_FLOAT_EQ(zone->capturetime, zone->CaptureTime);
  for (int i = 0; i < 7; ++i) Inside(dt, i == 0);
  EXPECT_FALSE(zone->won()) << "1.75 s of the new hold is not enough";
  Inside(dt, false);
  EXPECT_TRUE(zone->won()) << "the 2 s are reached in this frame";
  EXPECT_TRUE(zone->fail_Compelet);
  EXPECT_TRUE(GameManagerScript::Instance->victoryDeclared());
  // Leaving after the win changes nothing.
  zone->OnTriggerExit(*playerCollider);
  EXPECT_LE(zone->capturetime, 0);
}

TEST_F(StoryObjectives, BombTimerRunsOutIntoTheBlastAndTheFailedScreen) {
  Enter(kBombMission);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(mode_CaptureFlag::FormatTimer(zone->FlagStayTime), "05:00");
  EXPECT_EQ(mode_CaptureFlag::FormatTimer(61.9f), "01:01");
  // Kept away from the zone, and alive, until the timer is nearly out.
  zone->staytime = 4;
  auto* pc = player->GetComponent<playercontroller>();
  auto alive = [&] { if (pc) pc->hitpoints = pc->maxhitpoints; };
  while (zone->staytime > 2.05f) {
    alive();
    Frame();
  }
  EXPECT_FALSE(zone->fail_Compelet) << "above 2 s the bomb still ticks";
  for (int i = 0; i < 6 && !zone->fail_Compelet; ++i) Frame();
  ASSERT_TRUE(zone->fail_Compelet);
  EXPECT_FALSE(zone->won());
  EXPECT_FALSE(zone->gameObject().activeSelf()) << "the zone is switched off by the blast";
  EXPECT_TRUE(cutscenes->CutsceneCanvas->activeSelf()) << "the blast cutscene plays";
  EXPECT_FALSE(FailedOpen()) << "the failed screen waits for the cutscene";
  GameManagerScript::Instance->ShowVictory();  // the last enemy falls during the blast
  EXPECT_FALSE(GameManagerScript::Instance->victoryDeclared()) << "a bomb gone off is not a won mission";
  const float blast = cutscenes->BombBlastScene.Play_Time;
  for (float t = 0; t < blast + 0.5f; t += 1 / 60.f) {
    alive();
    Frame();
  }
  EXPECT_TRUE(FailedOpen());
  EXPECT_FALSE(GameManagerScript::Instance->victoryDeclared());
}

TEST_F(StoryObjectives, WonMissionFreezesTheTimer) {
  Enter(kRescueMission);
  ASSERT_NE(zone, nullptr);
  GameManagerScript::Instance->ShowVictory();  // every enemy down before the zone was cleared
  zone->staytime = 2.1f;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(FailedOpen()) << "a won mission must not fail on the zone's timer";
}

TEST_F(StoryObjectives, CaptionTypesOneCharacterAboutEveryTenthOfASecond) {
  Enter(0);
  eng::Text* caption = cutscenes->CutsceneText.get();
  ASSERT_NE(caption, nullptr);
  cutscenes->ShowTextbyTyping("GO");
  Frame();
  EXPECT_EQ(caption->text, "G");
  RunFor(0.05f);
  EXPECT_EQ(caption->text, "G");
  RunFor(0.1f);
  EXPECT_EQ(caption->text, "GO");
}

TEST_F(StoryObjectives, SkipRunsTheEndStepsAtOnceAndAgainLater) {
  Enter(kRescueMission);
  const float playTime = cutscenes->RescueScene.Play_Time;
  ASSERT_GT(playTime, 1);
  const int before = cutscenes->endings();  // the mission opened with this cutscene
  RunFor(0.5f);
  cutscenes->SkipCutscene();
  Frame();
  EXPECT_EQ(cutscenes->endings(), before + 1);
  EXPECT_FALSE(cutscenes->CutsceneCanvas->activeSelf());
  EXPECT_EQ(cutscenes->RescueScene.Play_Time, 0);
  RunFor(playTime);
  EXPECT_EQ(cutscenes->endings(), before + 2) << "the first stop routine still runs out";
}

TEST_F(StoryObjectives, CutsceneEndingAfterThePlayersDeathReleasesNothing) {
  Enter(kBombMission);
  ASSERT_TRUE(cutscenes->CutsceneCanvas->activeSelf());
  hud->TriggerScreen(2, 0);  // the player died during the cutscene
  RunFor(0.5f);
  ASSERT_TRUE(FailedOpen());
  EXPECT_FALSE(cutscenes->CutsceneCanvas->activeSelf()) << "closed under the failed screen";
  const int alive = EpisodeModeHandler::Instance->aliveEnemies;
  world.time().timeScale = 1;  // even were the clock running on
  RunFor(cutscenes->BombDiffuseScene.Play_Time + 0.5f);
  EXPECT_EQ(EpisodeModeHandler::Instance->aliveEnemies, alive) << "no wave after the mission ended";
  for (const auto& c : hud->controllerUI)
    if (c) {
      EXPECT_FALSE(c->activeSelf()) << "controls stay hidden under the failed screen";
    }
}

constexpr int kBossMission = 9;

// The boss intro of the area in play, and whether the HUD's groups it hides are all see-through.
struct BossIntro {
  BossCutSceneHandler* handler = nullptr;
  bool HudHidden() const {
    for (const auto& g : handler->UI)
      if (g->alpha > 0 || g->interactable) return false;
    return true;
  }
  bool HudBack() const {
    for (const auto& g : handler->UI)
      if (g->alpha < 1 || !g->interactable) return false;
    return true;
  }
};

TEST_F(StoryObjectives, BossIntroHidesTheHudThenFadesIntoTheBossTag) {
  Enter(kBossMission, 1);
  BossIntro intro{world.FindObjectOfType<BossCutSceneHandler>()};
  ASSERT_NE(intro.handler, nullptr) << "a boss mission has its intro";
  ASSERT_EQ(intro.handler->UI.size(), 4u);
  auto* pc = player->GetComponent<playercontroller>();
  auto runAlive = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.f) {
      pc->hitpoints = pc->maxhitpoints;
      Frame();
    }
  };
  EXPECT_TRUE(intro.handler->playing());
  EXPECT_TRUE(intro.HudHidden());
  runAlive(1);
  const std::string& caption = intro.handler->Caption->text;
  EXPECT_FALSE(caption.empty());
  EXPECT_LT(caption.size(), intro.handler->CaptionText.size()) << "typed, not shown whole";
  EXPECT_FALSE(intro.handler->fadeInEffect->activeSelf());
  runAlive(4.2f);  // 5.2 s: the fade has begun, the shot still plays
  EXPECT_EQ(caption, intro.handler->CaptionText);
  EXPECT_TRUE(intro.handler->fadeInEffect->activeSelf());
  EXPECT_TRUE(intro.handler->playing());
  EXPECT_TRUE(intro.HudHidden());
  runAlive(1);  // 1 s after the fade began
  EXPECT_FALSE(intro.handler->playing());
  EXPECT_TRUE(intro.HudBack());
  EXPECT_TRUE(intro.handler->bossIsComingTag->activeSelf());
}

TEST_F(StoryObjectives, BossIntroInterruptedByThePlayersDeathGivesTheHudBack) {
  Enter(kBossMission, 3);
  BossIntro intro{world.FindObjectOfType<BossCutSceneHandler>()};
  ASSERT_NE(intro.handler, nullptr);
  RunFor(4.95f);  // the fade has just begun
  ASSERT_TRUE(intro.handler->fadeInEffect->activeSelf());
  hud->TriggerScreen(2, 0);  // the player is killed
  RunFor(0.2f);
  ASSERT_TRUE(FailedOpen());
  EXPECT_FALSE(intro.handler->playing()) << "the shot does not hang over the failed screen";
  EXPECT_FALSE(intro.handler->fadeInEffect->activeSelf());
  EXPECT_TRUE(intro.HudBack());
  world.time().timeScale = 1;  // even were the clock running on
  RunFor(2);
  EXPECT_FALSE(intro.handler->bossIsComingTag->activeSelf()) << "no boss tag over a lost mission";
}

TEST_F(StoryObjectives, TheChiefWaitsOnlyAtTheEndOfTheFirstEnvironmentsTenthLevel) {
  const struct {
    int mode, episode, mission;
    bool chief;
  } cases[] = {{2, 0, 9, true}, {2, 0, 8, false}, {0, 0, 9, false}, {2, 1, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " episode " << c.episode << " mission " << c.mission);
    ASSERT_TRUE(core::EnterMission(world, c.mode, c.episode, c.mission));
    Frame();
    EXPECT_EQ(world.FindObjectOfType<Env_1Level10EndDetectorScript>() != nullptr, c.chief);
  }
}

TEST_F(StoryObjectives, ReachingTheChiefPlaysTheEndOnceAndOpensTheCompleteScreen) {
  ASSERT_TRUE(core::EnterMission(world, 2, 0, 9));
  Frame();
  auto* end = world.FindObjectOfType<Env_1Level10EndDetectorScript>();
  ASSERT_NE(end, nullptr);
  hud = GP_UIManagerScript::instance.get();
  player = world.FindWithTag("Player");
  auto* pc = player->GetComponent<playercontroller>();
  eng::Collider* body = player->GetComponent<eng::Collider>();
  GameManagerScript* gm = GameManagerScript::Instance.get();
  ASSERT_TRUE(end->effect->activeSelf());
  end->OnTriggerEnter(*body);
  EXPECT_TRUE(end->isOnce);
  for (const auto& o : gm->FPSPlayerData) EXPECT_FALSE(o->activeSelf()) << "the first-person controls are off";
  EXPECT_FALSE(end->effect->activeSelf());
  EXPECT_TRUE(end->cutSceneData[0]->activeSelf());
  EXPECT_TRUE(end->objToEnable[0]->activeSelf());
  for (const auto& o : end->objToDisable) EXPECT_FALSE(o->activeSelf());
  Frame();
  EXPECT_EQ(end->policeChiefAnimator->GetCurrentStateName(), "Talk");
  // Helpless now: an enemy's shot does nothing.
  const float health = pc->hitpoints;
  player->SendMessage("Damage", 30.0f);
  EXPECT_EQ(pc->hitpoints, health);
  // A second entry changes nothing; the clip opens the complete screen 5 s after its event.
  end->cutSceneData[0]->SetActive(false);
  end->OnTriggerEnter(*body);
  EXPECT_FALSE(end->cutSceneData[0]->activeSelf());
  end->cutSceneData[0]->SetActive(true);
  RunFor(6);
  EXPECT_FALSE(hud->Screens[1]->activeInHierarchy());
  RunFor(3);
  EXPECT_TRUE(hud->Screens[1]->activeInHierarchy());
}

TEST(AltitudeReadout, CountsDownByItsStepThenShowsZero) {
  const struct {
    int start, end, minus;
    std::vector<std::string> shown;  // every value the readout shows, in order
  } cases[] = {{5000, 4700, 100, {"5000", "4900", "4800", "4700", "0"}},
               {5000, 4750, 100, {"5000", "4900", "4800", "0"}},
               {300, 500, 100, {"0"}},
               {300, 0, 0, {"300", "0"}}};  // a step of nothing still ends
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " by " << c.minus);
    eng::World world{1};
    auto* readout = world.CreateObject("Altitude")->AddComponent<HightDown_Script>();
    auto* text = world.CreateObject("Text")->AddComponent<eng::Text>();
    readout->HightText.Reset(text);
    readout->StartingValue = c.start;
    readout->EndingValue = c.end;
    readout->MinusValue = c.minus;
    readout->StartCountDown();
    std::vector<std::string> seen{text->text};
    for (int i = 0; i < 200; ++i) {
      world.Step(0.004f);
      if (text->text != seen.back()) seen.push_back(text->text);
    }
    EXPECT_EQ(seen, c.shown);
  }
}

TEST(MissionClock, ShowsMinutesAndWholeSeconds) {
  eng::World world{1};
  auto* clock = world.CreateObject("Clock")->AddComponent<TimeCalculatorScript>();
  auto* text = world.CreateObject("Text")->AddComponent<eng::Text>();
  clock->timerText.Reset(text);
  for (int i = 0; i < 123; ++i) clock->Advance(0.5f);  // 61.5 s
  EXPECT_EQ(clock->minuteCount, 1);
  EXPECT_EQ(text->text, "1 : 1");
}

}  // namespace

namespace {

TEST_F(StoryObjectives, RescuedHostageFollowsThePlayerAndStopsCloseBy) {
  Enter(kRescueMission, 1);
  ASSERT_NE(zone, nullptr);
  eng::SceneObject* hostage = zone->transform().Find("Hostage");
  ASSERT_NE(hostage, nullptr);
  auto* follow = hostage->GetComponent<FollowAi_Sctipt>();
  EXPECT_FALSE(follow->Player) << "held until the zone is cleared";
  for (int i = 0; i < 12; ++i) Inside(0.25f, i == 0);
  ASSERT_TRUE(zone->won());
  ASSERT_EQ(follow->Player.get(), player);
  // The player walks off; the hostage comes after it and stops within reach.
  player->transform().SetPosition(zone->transform().position() + eng::Vec3(0, 0, -8));
  const eng::Vec3 from = hostage->transform().position();
  RunFor(6);
  const float left = glm::length(player->transform().position() - hostage->transform().position());
  EXPECT_LT(left, glm::length(player->transform().position() - from) - 3) << "it closed in";
  EXPECT_LE(follow->NPC->speed, 0.0f + (left > follow->StopDistance ? 3.5f : 0.0f));
}

TEST_F(StoryObjectives, HostageOnlyInRescueMissions) {
  Enter(kBombMission);
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->transform().Find("Hostage")->activeSelf());
}

}  // namespace
