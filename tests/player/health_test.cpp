// The player's health: the damage entry and invincibility, hurt sounds,
// regeneration, the health display, the health-kit hint, and death in a
// story mission and in team deathmatch.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/mm_data_persistence_holder.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "player/player_dying_handler.h"
#include "player/player_fixture.h"
#include "tdm/dtm_manager_script.h"

namespace {

using playertest::PlayerTest;

// A HUD with the screens the death leads to and a touch-control group.
const char* kHud = R"({ "name": "HUD",
    "components": [ { "type": "GP_UIManagerScript", "Screens": ["HUD/Pause", "HUD/Complete", "HUD/Failed"],
                      "controllerUI": ["HUD/Controls"], "otherUI": ["HUD/Other"] } ],
    "children": [ { "name": "Pause", "active": false }, { "name": "Complete", "active": false },
                  { "name": "Failed", "active": false },
                  { "name": "Controls", "components": [ { "type": "CanvasGroup" } ] }, { "name": "Other" } ] })";

// Most cases load the arena, spawn a player, set a field or send damage, and read the result from
// the controller or the HUD. Regeneration is set to 0 wherever exact hitpoints are compared, since
// a frame would otherwise add to them. The two death cases load kHud as well and follow different
// routes: the story one calls the manager's DoPlayerDie, the team deathmatch one lets damage do
// the killing.
class HealthTest : public PlayerTest {
 protected:
  bool HitShown() { return pc->damageScreen->GetBool("isHit"); }
  // Returns the first live object with that full path, or null. Inactive objects count too: the
  // Failed screen starts inactive and is still looked up here.
  eng::SceneObject* Find(const std::string& path) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.Path() == path && !o.destroyed()) found = &o;
    });
    return found;
  }
};

TEST_F(HealthTest, DamageEntryIsIgnoredWhileInvincibleAndOtherwiseTakesItAll) {
  LoadArena();
  SpawnPlayer();
  pc->regen = 0;
  // A copy, because playing a hurt sound moves its clip to the front; an unchanged order shows
  // that none was drawn.
  const auto sounds = pc->hurtsounds;

  gm->isInvincible = true;
  player->SendMessageUpwards("Damage", 120.0f);
  pc->Damage(80);
  EXPECT_EQ(pc->hitpoints, 1000);
  EXPECT_EQ(pc->hurtsounds, sounds) << "no hurt sound is drawn";
  EXPECT_FALSE(HitShown()) << "no overlay";

  gm->isInvincible = false;
  // What an enemy's shot does: the message goes up from the collider hit.
  pc->mycamera->SendMessageUpwards("Damage", 120.0f);
  // 1000 - 120 = 880: the message sent from the camera climbs to the player and is taken in full,
  // with no frame run in between.
  EXPECT_EQ(pc->hitpoints, 880);
  EXPECT_TRUE(HitShown());
  pc->Damage(80);
  pc->Damage(800);  // several in one frame each count at once
  // 880 - 80 - 800 = 0, so neither of the two hits is dropped or merged.
  EXPECT_EQ(pc->hitpoints, 0);
}

TEST_F(HealthTest, HurtSoundNeverRepeatsTheOneJustPlayed) {
  LoadArena();
  SpawnPlayer();
  pc->regen = 0;
  pc->hurtsounds = {gametest::TestClip("hurt_a", 0.2f), gametest::TestClip("hurt_b", 0.2f),
                    gametest::TestClip("hurt_c", 0.2f), gametest::TestClip("hurt_d", 0.2f)};
  std::set<eng::AudioClip*> heard;
  // Starting from the front clip holds the first hit to the same rule as the later ones.
  eng::AudioClip* last = pc->hurtsounds[0];
  // Forty hits of 1 leave 960 hitpoints, so the player survives the loop, and they give all four
  // clips ample chance to be drawn.
  for (int i = 0; i < 40; ++i) {
    pc->Damage(1);
    eng::AudioClip* played = pc->hurtsounds[0];  // the one just played moves to the front
    EXPECT_NE(played, last) << "hit " << i;
    heard.insert(played);
    last = played;
  }
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_GT(pc->myAudioSource2->soundCount(), 0u);

  // Short lists: one clip still plays, none plays nothing; the hit still shows.
  for (std::size_t n : {1u, 0u}) {
    // The sizes go down, 1 and then 0; growing the list again would add empty entries instead of
    // clips.
    SCOPED_TRACE(n);
    pc->hurtsounds.resize(n);
    // The trigger is still set from the earlier hits; without this the check below would pass even
    // if the new hit showed nothing.
    pc->damageScreen->ResetTrigger("isHit");
    pc->Damage(1);
    EXPECT_TRUE(HitShown());
  }
}

TEST_F(HealthTest, RegeneratesBelowFullAtRegenPerSecond) {
  LoadArena();
  SpawnPlayer();
  pc->hitpoints = 500;
  RunFor(1.0f);
  // 500 plus 100 a second for one second; the tolerance of 2 covers one frame's share, 100 / 60 or
  // about 1.67.
  EXPECT_NEAR(pc->hitpoints, 600, 2);
  // The missing 400 need about 4 s, so 5 s runs past the point where regeneration must stop.
  RunFor(5.0f);
  EXPECT_GE(pc->hitpoints, 1000);
  EXPECT_LE(pc->hitpoints, 1000 + 100 / 60.f + 0.01f) << "at most one frame's worth over";
}

TEST_F(HealthTest, HealthTextShowsTenthsRoundedHalfToEvenAndBarsTheFraction) {
  struct Case {
    float hp;
    const char* text;
  };
  LoadArena();
  SpawnPlayer();
  pc->regen = 0;
  // The text is hitpoints / 10 with ties going to the even number: 5 gives 0.5 and shows 0, 15
  // gives 1.5 and shows 2, 25 gives 2.5 and shows 2. The bar keeps the fraction, so 996 reads
  // "100" but fills 0.996.
  for (const Case& c : {Case{1000, "100"}, Case{5, "0"}, Case{15, "2"}, Case{25, "2"}, Case{994, "99"},
                        Case{996, "100"}, Case{500, "50"}}) {
    SCOPED_TRACE(c.hp);
    pc->hitpoints = c.hp;
    Frame();
    EXPECT_EQ(pc->healthtext->text, c.text);
    EXPECT_FLOAT_EQ(pc->healthBar[0]->fillAmount, c.hp / 1000);
  }
  // -35 / 10 is -3.5, a tie that goes to the even -4; the helper itself does not stop at 0.
  EXPECT_EQ(playercontroller::HealthShown(-35), -4);
}

TEST_F(HealthTest, HealthKitHintShowsOnceBetweenAThirdAndAHalfWhenAKitIsInStock) {
  struct Case {
    float hp;
    int kits;
    bool shown;
  };
  LoadArena();
  SpawnPlayer();
  pc->regen = 0;
  eng::SceneObject* hint = pc->insulinTutorial[0].get();
  // Each of the first three cases breaks one condition: health above half, health below a third,
  // no kit. The case that shows the hint must come last, because it saves the flag that keeps the
  // hint from showing again.
  for (const Case& c : {Case{600, 1, false}, Case{300, 1, false}, Case{400, 0, false}, Case{400, 2, true}}) {
    SCOPED_TRACE(c.hp);
    eng::Prefs::SetInt("haveHealthKit", c.kits);
    pc->hitpoints = c.hp;
    Frame();
    EXPECT_EQ(hint->activeSelf(), c.shown);
    EXPECT_EQ(eng::Prefs::GetInt("insulinTutorial"), c.shown ? 1 : 0);
  }
  hint->SetActive(false);
  // 450 is inside the range and two kits are still in stock, so only the saved flag can hold the
  // hint back.
  pc->hitpoints = 450;
  Frame();
  EXPECT_FALSE(hint->activeSelf()) << "once per installation";
}

TEST_F(HealthTest, StoryDeathLeavesADeadBodyAndOpensTheMissionFailedScreen) {
  LoadArena(kHud);
  SpawnPlayer({3, 0, 4});
  std::string log;
  // Ends the capture on every way out, including a failed ASSERT. It is declared after the string
  // and so is destroyed first, which keeps the log from writing to a dead string.
  struct Capture {
    explicit Capture(std::string* s) { eng::log::SetCapture(s); }
    ~Capture() { eng::log::SetCapture(nullptr); }
  } capture(&log);
  gm->player = player;
  // The reference turns false once the object is destroyed, where the raw pointer would dangle.
  const eng::Ref<eng::SceneObject> alive(player);
  gm->DoPlayerDie();
  Frame();
  Frame();
  EXPECT_FALSE(alive) << "the player object is gone";
  auto* body = world.FindObjectOfType<PlayerDyingHandlerScript>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(glm::length(body->transform().position() - eng::Vec3(3, 0, 4)), 0, 0.05f);
  EXPECT_EQ(Find("HUD/Controls")->GetComponent<eng::CanvasGroup>()->alpha, 0) << "touch controls fade at once";

  // The screen must still be closed after about 2.8 s and open by about 3.2 s, which brackets the
  // delay after death.
  RunFor(2.8f);
  EXPECT_FALSE(Find("HUD/Failed")->activeSelf());
  RunFor(0.4f);
  EXPECT_TRUE(Find("HUD/Failed")->activeSelf());
  EXPECT_FALSE(Find("HUD/Other")->activeSelf());
  EXPECT_FLOAT_EQ(world.time().timeScale, GP_UIManagerScript::kPausedTimeScale);
  EXPECT_NE(log.find("Level Failed"), std::string::npos);
}

TEST_F(HealthTest, TeamDeathmatchDeathDeactivatesThePlayerAndReportsTheDeath) {
  // The holder is made before the arena loads, so the match manager finds the mode and the team
  // names when it starts.
  auto* holder = world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
  holder->selectedMode = 1;
  holder->TeamBlueNames = {"You", "Ally"};
  // The added text opens with a comma because kHud ends right after its own object.
  LoadArena(std::string(kHud) + R"(, { "name": "Match", "components": [ { "type": "DTMManagerScript" } ] })");
  SpawnPlayer({-2, 0, 1});
  DTMManagerScript* tdm = DTMManagerScript::Instance;
  ASSERT_NE(tdm, nullptr);
  // Taken before the death, so the check below measures the change and not an assumed starting
  // score.
  const int teamBKills = tdm->TeamBKills;
  const eng::Ref<eng::SceneObject> alive(player);
  // Five times full health, so this one hit is certain to kill; the frames after it let the death
  // be handled.
  pc->Damage(5000);
  Frame();
  Frame();
  ASSERT_TRUE(alive) << "kept for the respawn";
  EXPECT_FALSE(player->activeSelf());
  ASSERT_EQ(tdm->teamAplayersData.size(), 2u);
  EXPECT_EQ(tdm->teamAplayersData[0].playerDeaths, 1) << "counted under the firer's player id";
  EXPECT_EQ(tdm->teamAplayersData[1].playerDeaths, 0);
  EXPECT_EQ(tdm->TeamBKills, teamBKills + 1) << "the respawn request counts the kill for the other side";
  EXPECT_EQ(world.FindObjectOfType<PlayerDyingHandlerScript>(), nullptr) << "no mission-failed sequence";
  bool bodyFound = false;
  // Matches part of the name, so anything added around it when the body is created does no harm.
  world.ForEachObject([&](eng::SceneObject& o) { bodyFound |= o.name().find("player_dead_tdm") != std::string::npos; });
  EXPECT_TRUE(bodyFound);
  // Longer than the 3.2 s or so by which the story death has opened the Failed screen.
  RunFor(3.5f);
  EXPECT_FALSE(Find("HUD/Failed")->activeSelf());
}

}  // namespace
