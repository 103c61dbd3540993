// The air-strike mission through its real rig and templates: the enemy
// aircraft shot down by the player's jet are the mission's kills, each
// counted and paid once however many hits reach the wreck (during an attack
// run too); the jet lost ends in the mission-failed screen; the kill target
// is the aircraft to shoot down and no ground wave is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_support/mission_scene.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/air_player_manager.h"
#include "platform/kits/weapon_launcher.h"
#include "sequences/air_ai_controller.h"
#include "sequences/air_strike_sequence.h"
#include "sequences/flight_system.h"

namespace {

using eng::DamagePackage;

// Delivers one frame's packages from inside the frame, as rounds and
// missiles do (a wreck stays in the scene until the frame ends).
class FrameOfHits : public eng::Component {
  SORTIE_COMPONENT(FrameOfHits, eng::Component)
 public:
  eng::Ref<eng::SceneObject> target, owner;
  std::vector<int> hits;
  void Update() override {
    for (int d : hits)
      if (target) target->SendMessageUpwards("ApplyDamage", eng::Arg::Record(DamagePackage{d, owner.get()}));
    hits.clear();
  }
};
SORTIE_REGISTER(FrameOfHits)

class AirStrikeMission : public gametest::MissionTest {
 protected:
  // Episode 1, mission 6: an air strike (0-based 0, 5).
  void Start(int episode = 0, int mission = 5) {
    LoadMission(0, episode, mission);
    rig = world.Instantiate(*world.Template("airstrike"));
    Frame();
    seq = AirStrikeSequence::Instance.get();
    jet = rig->transform().Find("Flight/PlayerJet");
  }
  eng::SceneObject* Enemy(const eng::Vec3& at) {
    eng::SceneObject* e = world.Instantiate(*world.Template("air_enemy"), at, eng::Quat(1, 0, 0, 0));
    e->SetTag("EnemyAircraft");
    Frame();
    return e;
  }
  static void Hit(eng::SceneObject* target, int damage, eng::SceneObject* owner) {
    target->SendMessageUpwards("ApplyDamage", eng::Arg::Record(DamagePackage{damage, owner}));
  }
  eng::SceneObject* rig = nullptr;
  eng::SceneObject* jet = nullptr;
  AirStrikeSequence* seq = nullptr;
};

}  // namespace

TEST_F(AirStrikeMission, TheRigTakesTheMissionOver) {
  Start();
  ASSERT_TRUE(seq && seq->flying());
  ASSERT_TRUE(jet && jet->activeInHierarchy());
  EXPECT_EQ(gm->totalInLevelEnemy, 4) << "the aircraft to shoot down, not the waves";
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "0/4");
  EXPECT_TRUE(episodeHandler->allEnemiesSpawned) << "no ground wave";
  // A soldier of the area below, with the ground enemies' tag, takes no
  // aircraft's place in the sky.
  world.CreateObject("Sentry")->SetTag("Enemy");
  RunFor(0.5f);
  EXPECT_FALSE(Obj("Player")->activeSelf()) << "the on-foot player sits the flight out";
  RunFor(13.0f);
  EXPECT_EQ(world.FindObjectsWithTag("EnemyAircraft").size(), 3u) << "one every 4 s up to three";
  EXPECT_EQ(eng::AirPlayerManager::Instance.get(), jet->GetComponent<eng::AirPlayerManager>());
}

TEST_F(AirStrikeMission, OtherMissionsLeaveTheRigOff) {
  LoadMission(0, 0, 0);
  for (int mission : {0, 3, 4, 6, 15 + 1}) {
    SCOPED_TRACE(mission);
    holder->selectedMission = mission;
    eng::SceneObject* r = world.Instantiate(*world.Template("airstrike"));
    Frame();
    EXPECT_FALSE(r->transform().Find("Flight")->activeSelf());
    EXPECT_EQ(AirStrikeSequence::Instance.get(), nullptr);
    world.DestroyImmediate(r);
  }
}

// However the hits that bring it down arrive, an aircraft brought down by
// the player is one kill, counted and paid once; brought down by anything
// else (the scenery, an enemy's stray round) it is none.
TEST_F(AirStrikeMission, AnAircraftDownIsOneKillOnce) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> frames;  // damage packages per frame
    bool byPlayer;
    int kills;
  };
  const std::vector<Case> cases = {
      {"a burst of rounds in one frame, past zero twice", {{25, 25, 25, 25, 25}}, true, 1},
      {"a missile and rounds together", {{120, 25, 25}}, true, 1},
      {"rounds over frames, then more at the wreck", {{25, 25}, {25}, {25, 25}}, true, 1},
      {"not down yet", {{25, 25}}, true, 0},
      {"a crash into the scenery", {{1000}}, false, 0},
  };
  Start();
  int kills = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kills += c.kills;
    const int before = gm->totalKilledEnemies;
    // On its attack run at the jet.
    eng::SceneObject* e = Enemy(jet->transform().position() + eng::Vec3(0, 0, 250));
    auto* ai = e->GetComponent<AirStrike::AIController>();
    ai->Target.Reset(jet);
    ai->AIstate = AirStrike::AIState::Attacking;
    Frame();
    ASSERT_EQ(ai->AIstate, AirStrike::AIState::Attacking);
    eng::Ref<eng::SceneObject> alive(e);
    eng::SceneObject* owner = c.byPlayer ? jet : rig->transform().Find("Flight/Terrain/Ground");
    auto* gun = world.CreateObject("Hits")->AddComponent<FrameOfHits>();
    gun->target = alive;
    gun->owner.Reset(owner);
    for (const auto& frame : c.frames) {
      gun->hits = frame;
      Frame();
    }
    world.DestroyImmediate(&gun->gameObject());
    EXPECT_EQ(gm->totalKilledEnemies - before, c.kills);
    if (alive) world.DestroyImmediate(alive.get());
  }
  RunFor(1.5f);
  EXPECT_EQ(gm->totalKilledEnemies, kills);
  EXPECT_EQ(TextOf("HUD/Cash"), std::to_string(500 * kills)) << "500 a kill on the in-mission counter, once each";
}

TEST_F(AirStrikeMission, ShootingDownTheCountWins) {
  Start();
  for (int i = 0; i < 4; ++i) Hit(Enemy({0, 300, 200.0f * (i + 1)}), 1000, jet);
  Frame();
  EXPECT_TRUE(gm->victoryDeclared());
  EXPECT_EQ(TextOf("HUD/Counters/Kills"), "4/4");
}

TEST_F(AirStrikeMission, TheJetLostShowsTheFailedScreenThreeSecondsLater) {
  Start();
  Hit(jet, 100000, rig->transform().Find("Flight/Terrain/Ground"));
  Frame();
  EXPECT_TRUE(seq->jetLost());
  RunFor(AirStrikeSequence::kFailedScreenDelay - 0.2f);
  EXPECT_FALSE(Shown("HUD/Failed"));
  RunFor(0.5f);
  EXPECT_TRUE(Shown("HUD/Failed"));
}

// The firing rule at the edge of the attack range: at exactly
// DistanceAttack the aircraft fires, strictly beyond it only speeds up.
TEST_F(AirStrikeMission, AnAircraftAtExactlyItsAttackRangeFires) {
  struct Case {
    float beyond;  // metres past DistanceAttack
    bool fires;
  };
  Start();
  for (const Case& c : std::vector<Case>{{0, true}, {0.5f, false}, {-50, true}}) {
    SCOPED_TRACE(c.beyond);
    eng::SceneObject* e = Enemy({0, 500, 0});
    auto* ai = e->GetComponent<AirStrike::AIController>();
    ai->AttackRate = 100;
    auto* gun = e->GetComponentInChildren<eng::AirWeapon>();
    gun->Ammo = 10;
    RunFor(1.0f);  // ready to fire again
    // Nose along +z from a round position, so the distance comes out exact.
    e->transform().SetPositionAndRotation({0, 500, 0}, eng::Quat(1, 0, 0, 0));
    const eng::Vec3 at(0, 500, ai->DistanceAttack + c.beyond);
    auto* flight = e->GetComponent<FlightSystem>();
    flight->MoveSpeed = flight->Speed;
    EXPECT_TRUE(ai->ShootTarget(at));
    EXPECT_EQ(gun->Ammo, c.fires ? 9 : 10);
    EXPECT_EQ(flight->MoveSpeed > flight->Speed, !c.fires) << "speeds up only beyond the range";
    world.DestroyImmediate(e);
  }
}
