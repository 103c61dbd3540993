// The jump opening, played in the real gameplay scene through its input,
// triggers and ground: the plane jump happens once however it is asked for
// (Space, then the exit trigger; the route's end when nothing else did) and
// drops its paratroopers once; the canopy
// opens once whether the button is pressed twice, Space comes before the open
// trigger or the trigger alone opens it; the landing trigger does nothing
// before the canopy is open; a body that comes down outside the landing zone,
// or without ever opening the canopy, still lands, and two seconds later the
// on-foot player is in play where it came down and the waves start; a
// paratrooper that misses the landing zone still becomes one soldier. The
// wind and canopy sounds follow the settings' sound switch. The plane
// set follows the saved planeSpawn, and team deathmatch shows none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/enemy_spawner.h"
#include "ai/health_manager.h"
#include "core/direct_entry.h"
#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "game_support/game_fixture.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_test_driver.h"
#include "player/playercontroller.h"
#include "sequences/orbit_follow_camera.h"
#include "sequences/plane_move.h"
#include "sequences/sky_dive_controller.h"
#include "sequences/sky_dive_opening.h"

namespace {

constexpr int kJumpMission = 1;  // the second mission of each ten opens with the jump
constexpr const char* kParachuteButton = "PlaneIntro/Flight/DiveUI/ParachuteButton";

class SkyDive : public gametest::GameTest {
 protected:
  void Enter(int mission) {
    ASSERT_TRUE(core::EnterMission(world, 0, 0, mission));
    Frame();
    Frame();
    opening = world.FindObjectOfType<SkyDiveOpening>(true);
    ASSERT_NE(opening, nullptr);
    gm = GameManagerScript::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
  void EnterJump() {
    Enter(kJumpMission);
    ASSERT_TRUE(opening->jumpMission());
    plane = world.FindObjectOfType<PlaneMove>();
    ASSERT_NE(plane, nullptr) << "a plane of the shown set flies";
    diver = opening->Diver.get();
    ASSERT_NE(diver, nullptr);
  }
  eng::ScriptedInput& in() { return world.Sys<eng::InputSystem>().scripted(); }
  // Frames until `done` holds, at most `seconds` of game time.
  template <typename F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
    return done();
  }
  void Jump() {
    in().TapKey("space");
    ASSERT_TRUE(RunUntil([&] { return plane->Jumped; }, 1));
    Frame();
  }
  bool PlayerInPlay() const {
    const eng::SceneObject* p = gm->player.get();
    return p && p->activeInHierarchy();
  }
  int Divers() {
    int n = 0;
    for (EnemyDive* d : world.FindObjectsOfType<EnemyDive>()) n += d->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  }
  SkyDiveOpening* opening = nullptr;
  GameManagerScript* gm = nullptr;
  PlaneMove* plane = nullptr;
  SkyDiveController* diver = nullptr;
};

TEST_F(SkyDive, OtherMissionsLeaveTheRigHiddenAndThePlayerOnFoot) {
  eng::Prefs::SetInt(keys::planeSpawn, 1);
  Enter(0);
  EXPECT_FALSE(opening->jumpMission());
  EXPECT_EQ(world.FindObjectOfType<PlaneMove>(), nullptr);
  EXPECT_TRUE(PlayerInPlay());
  EXPECT_EQ(eng::Prefs::GetInt(keys::planeSpawn), 1) << "no plane set was used";
}

TEST_F(SkyDive, AboardThePlayerIsOutOfPlayAndTheSentriesStandDown) {
  EnterJump();
  EXPECT_FALSE(PlayerInPlay());
  EXPECT_FALSE(diver->gameObject().activeInHierarchy());
  const EpisodeModeHandler* area = EpisodeModeHandler::Instance.get();
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->transform().Find("Sentries")->activeSelf()) << "the paratroopers take their place";
  EXPECT_EQ(gm->totalInLevelEnemy, area->enemiesInSelectedLevel + plane->EnemystoDeply);
  RunFor(4);
  EXPECT_EQ(area->aliveEnemies, 0) << "no wave before the landing";
}

TEST_F(SkyDive, OneJumpAndOneDropOfParatroopersHoweverTheJumpIsAsked) {
  struct {
    const char* name;
    bool space;
    bool trigger;  // false: a scene without the exit trigger, the route's end puts the player out
  } cases[] = {{"Space, then the exit trigger", true, true},
               {"the exit trigger alone", false, true},
               {"the end of the route", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterJump();
    if (!c.trigger) world.FindWithTag("jumpplane")->SetActive(false);
    if (c.space) Jump();
    const eng::Vec3 firstExit = diver->transform().position();
    ASSERT_TRUE(RunUntil([&] { return plane->Jumped; }, 30)) << "nobody stays aboard";
    if (!c.trigger) {
      EXPECT_NEAR(plane->transform().position().x, plane->EndPoint->transform().position().x, 0.5f);
    }
    // On past the trigger and the drops.
    RunUntil([&] { return plane->transform().position().x > 20; }, 20);
    RunFor(2);
    EXPECT_EQ(plane->deployed(), plane->EnemystoDeply);
    EXPECT_EQ(Divers(), plane->EnemystoDeply);
    if (c.space) {
      EXPECT_LT(diver->transform().position().y, firstExit.y - 5) << "not put back at the exit";
    }
    EXPECT_TRUE(diver->gameObject().activeInHierarchy());
    if (!c.trigger) {
      // Put out beyond the area: the wind brings the body back over it.
      ASSERT_TRUE(RunUntil([&] { return PlayerInPlay(); }, 40));
      const eng::Vec3 at = gm->player->transform().position();
      EXPECT_LT(std::abs(at.x), 40.0f);
      EXPECT_LT(std::abs(at.z), 40.0f);
      EXPECT_GT(at.y, -1.0f) << "on the ground";
    }
  }
}

TEST_F(SkyDive, TheCanopyOpensOnce) {
  struct {
    const char* name;
    int buttonPresses;
    bool space;
  } cases[] = {{"the button twice", 2, false}, {"Space, then the open trigger", 0, true}, {"the open trigger alone", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterJump();
    Jump();
    Frame();
    const eng::Transform& body = diver->playerAnimator->transform();
    EXPECT_NEAR(body.localEulerAngles().x, 75, 1) << "belly down in the free fall";
    const float speed = diver->PlayerMoveSpeed;
    for (int i = 0; i < c.buttonPresses; ++i) eng::UITestDriver::Click(world, kParachuteButton);
    if (c.space) {
      in().TapKey("space");
      Frame();
      Frame();
      EXPECT_TRUE(diver->ParachuteOpened) << "Space opens it";
    }
    // Down through the open trigger.
    ASSERT_TRUE(RunUntil([&] { return diver->transform().position().y < 30; }, 30));
    EXPECT_TRUE(diver->ParachuteOpened);
    EXPECT_EQ(diver->openings(), 1);
    EXPECT_FLOAT_EQ(diver->PlayerMoveSpeed, speed / 2) << "halved once";
    EXPECT_FALSE(eng::UITestDriver::FindAny(world, kParachuteButton)->activeSelf());
    EXPECT_FLOAT_EQ(diver->PlayerCamera->distance, diver->ParachuteDistance);
    EXPECT_FLOAT_EQ(diver->rb->drag, diver->CanopyDrag) << "the canopy slows the descent";
    EXPECT_NEAR(eng::WrapAngle(body.localEulerAngles().x), 0, 1) << "upright under the canopy";
    EXPECT_NEAR(diver->ParachuteAnimator->transform().localScale().x, 6.5f, 0.01f) << "the canopy unfolded";
  }
}

TEST_F(SkyDive, TheDiveIsHeardOnlyWithTheSoundSwitchOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "sound on" : "sound off");
    EnterJump();
    ASSERT_NE(SoundManagerScript::Instance.get(), nullptr);
    SoundManagerScript::Instance->isSound = on;
    Jump();
    Frame();
    eng::AudioSource* s = diver->Playersounds.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->isPlaying(), on) << "the wind";
    eng::UITestDriver::Click(world, kParachuteButton);
    EXPECT_EQ(s->soundCount(), on ? 2u : 0u) << "the wind and the opening";
  }
}

TEST_F(SkyDive, TheLandingTriggerWaitsForTheCanopyAndTheGroundLandsAnyway) {
  EnterJump();
  Jump();
  // The landing zone reached with the canopy still packed (past the open
  // trigger by a teleport), held above the ground.
  eng::Rigidbody* body = diver->rb.get();
  const float speed = diver->PlayerMoveSpeed;
  diver->PlayerMoveSpeed = 0;  // no steady descent either
  body->useGravity = false;
  body->SetVelocity({0, 0, 0});
  const eng::Vec3 zone = opening->LandingZone->transform().position();
  body->SetPosition({zone.x, zone.y - 0.5f, zone.z});
  RunFor(3);
  EXPECT_FALSE(diver->ParachuteOpened);
  EXPECT_FALSE(diver->landed()) << "the landing trigger does nothing before the canopy opens";
  EXPECT_FALSE(PlayerInPlay());
  // Let it down onto the ground: it lands, opening the canopy first.
  body->useGravity = true;
  diver->PlayerMoveSpeed = speed;
  ASSERT_TRUE(RunUntil([&] { return diver->landed(); }, 3));
  EXPECT_TRUE(diver->ParachuteOpened);
  EXPECT_EQ(diver->openings(), 1);
  ASSERT_TRUE(RunUntil([&] { return PlayerInPlay(); }, 3));
}

TEST_F(SkyDive, ALandingOutsideTheZoneHandsOverToTheOnFootPlayerTwoSecondsLater) {
  EnterJump();
  Jump();
  eng::UITestDriver::Click(world, kParachuteButton);
  const eng::Vec3 away{-24, 20, 22};  // the far side of the area, nowhere near the landing zone
  diver->rb->SetPosition(away);
  ASSERT_TRUE(RunUntil([&] { return diver->landed(); }, 20)) << "the ground lands it";
  const double landedAt = world.time().time;
  RunUntil([&] { return PlayerInPlay(); }, 3);
  ASSERT_TRUE(PlayerInPlay());
  EXPECT_NEAR(world.time().time - landedAt, diver->WaitForLandingInvoke, 0.05);
  const eng::Vec3 at = gm->player->transform().position();
  EXPECT_LT(std::hypot(at.x - away.x, at.z - away.z), 2.5f) << "on foot where the body came down";
  EXPECT_TRUE(opening->landed());
  Frame();
  EXPECT_FALSE(opening->Flight->activeSelf()) << "the flight part goes away";
  EXPECT_TRUE(eng::UITestDriver::FindAny(world, "HUD/Controls/WeaponsButton")->activeSelf());
  const EpisodeModeHandler* area = EpisodeModeHandler::Instance.get();
  ASSERT_TRUE(RunUntil([&] { return area->aliveEnemies > 0; }, 5)) << "the first wave follows the landing";
}

TEST_F(SkyDive, AParatrooperOutsideTheLandingZoneBecomesOneSoldier) {
  EnterJump();
  const int before = static_cast<int>(world.FindObjectsOfType<TarvokAI::HealthManager>().size());
  eng::SceneObject* t = world.Template("paratrooper");
  ASSERT_NE(t, nullptr);
  eng::Ref<eng::SceneObject> para(world.Instantiate(*t, {-24, 8, 22}, eng::Quat(1, 0, 0, 0)));
  para->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return !para; }, 10)) << "landed and replaced";
  RunFor(1);
  EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<TarvokAI::HealthManager>().size()), before + 1);
}

class PlaneSets : public gametest::GameTest {
 protected:
  PlaneSpawner* Make(int mode) {
    // One holder for the run (a later copy would remove itself).
    MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
    if (!holder) holder = world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    holder->selectedMode = mode;
    eng::SceneObject* root = world.CreateObject("Planes");
    root->SetActive(false);
    auto* s = root->AddComponent<PlaneSpawner>();
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject* set = world.CreateObject("Set" + std::to_string(i));
      set->transform().SetParent(root);
      (i == 0 ? s->Plane_0 : i == 1 ? s->Plane_1 : s->Plane_2).emplace_back(set);
    }
    root->SetActive(true);
    return s;
  }
  bool Shown(PlaneSpawner* s, int i) {
    return (i == 0 ? s->Plane_0 : i == 1 ? s->Plane_1 : s->Plane_2)[0]->activeSelf();
  }
};

TEST_F(PlaneSets, TheSavedValuePicksTheSetAndMovesOn) {
  struct {
    int saved, shown, next;
  } cases[] = {{0, 1, 1}, {1, 0, 2}, {2, 2, 0}, {5, 2, 0}, {-3, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("planeSpawn " + std::to_string(c.saved));
    eng::Prefs::SetInt(keys::planeSpawn, c.saved);
    PlaneSpawner* s = Make(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(s, i), i == c.shown) << "set " << i;
    EXPECT_EQ(eng::Prefs::GetInt(keys::planeSpawn), c.next);
  }
}

TEST_F(PlaneSets, TeamDeathmatchShowsNoneAndKeepsTheSavedValue) {
  eng::Prefs::SetInt(keys::planeSpawn, 1);
  PlaneSpawner* s = Make(1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(s, i)) << "set " << i;
  EXPECT_EQ(s->shown(), -1);
  EXPECT_EQ(eng::Prefs::GetInt(keys::planeSpawn), 1);
}

}  // namespace
