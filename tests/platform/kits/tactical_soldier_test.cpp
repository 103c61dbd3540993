// How a tactical soldier behaves: what it sees and hears, cover and peeking,
// holding fire for comrades, sides, patrols, the chase, and death.
#include <gtest/gtest.h>

#include <cstdio>

#include "kit_arena.h"
#include "platform/kits/combat_noise.h"
#include "platform/kits/cover_point.h"

using namespace eng;

namespace kittest {
namespace {

using Behaviour = Yard;

// Puts AI soldiers in a small yard and checks their decisions from outside, through state, target,
// position and shots fired. A test loads the yard with any walls or crates it needs, spawns
// soldiers and perhaps a player probe, sets their options, then steps the world and reads the
// outcome. Options such as useCover or a zero speed switch off behaviour that would blur the
// question asked. The tests that loop over cases destroy their soldiers after each one, so no
// target or memory carries over.
TEST_F(Behaviour, SeesInItsViewConeAndCloseByButNotThroughWalls) {
  // The wall spans x -13 to -7 at z 10. The line from the origin to the player at (-20, 20)
  // crosses it at x -10, its middle.
  Load(Box("Wall", Vec3(-10, 1.5f, 10), Vec3(6, 3, 0.5f)));
  struct Case {
    const char* what;
    Vec3 player;
    bool seen;
  } cases[] = {{"ahead", Vec3(0, 0, 20), true},
               {"ahead, off to the side", Vec3(12, 0, 15), true},
               {"behind", Vec3(0, 0, -20), false},
               {"right behind, close", Vec3(0, 0, -3), true},
               {"beyond sight range", Vec3(0, 0, 60), false},
               {"behind a wall", Vec3(-20, 0, 20), false}};
  for (const Case& c : cases) {
    TacticalSoldier* s = Soldier(Vec3(0, 0, 0), 0);
    // The hidden player is about 28 m away, well within 45, so range is not what hides it, while
    // the one at 60 m is out of range.
    s->sightRange = 45;
    s->useCover = false;  // it would run from the close one to the wall
    s->idleBehaviour = IdleBehaviour::Wander;
    // With no radius to wander in, the soldier stays at the origin facing +z, which the cases are
    // laid out around.
    s->wanderRadius = 0;
    HitProbe* p = Player(c.player);
    Run(0.5f);
    EXPECT_EQ(s->target() == &p->gameObject() && s->targetVisible(), c.seen) << c.what;
    world.DestroyImmediate(&s->gameObject());
    world.DestroyImmediate(&p->gameObject());
  }
}

TEST_F(Behaviour, AShotBehindItDrawsItToLook) {
  Load();
  TacticalSoldier* s = Soldier(Vec3(0, 0, 0), 0);
  s->idleBehaviour = IdleBehaviour::Wander;
  s->wanderRadius = 0;
  Run(0.5f);
  ASSERT_EQ(s->state(), SoldierState::Idle);
  CombatNoise::Report(world, Vec3(0, 1, -25), 40, kPlayerTeam);
  // No step comes between the report and this check, so the noise has to reach its listeners
  // within the call itself.
  EXPECT_EQ(s->state(), SoldierState::Investigate);
  Run(4);
  EXPECT_LT(s->transform().position().z, -5) << "it went to look";

  // A noise beyond the reach of either the noise or the ears is not heard.
  TacticalSoldier* far = Soldier(Vec3(30, 0, 30), 0);
  // The noise is 15 m away: inside its own reach of 40 but outside these ears' 10, so the shorter
  // range decides.
  far->hearingRange = 10;
  Run(0.5f);
  CombatNoise::Report(world, Vec3(30, 1, 15), 40, kPlayerTeam);
  EXPECT_EQ(far->state(), SoldierState::Idle);
}

TEST_F(Behaviour, UnderFireItTakesCoverAndPeeksOutToShoot) {
  // The crate fills x -0.5 to 2.5 and z 13.5 to 14.5, between the player at the origin and the
  // soldier at z 20.
  Load(Box("Crate", Vec3(1, 0.6f, 14), Vec3(3, 1.2f, 1)));
  HitProbe* player = Player(Vec3(0, 0, 0));
  TacticalSoldier* s = Soldier(Vec3(3, 0, 20), 180);
  int peeks = 0, hides = 0;
  bool wasCrouched = false;
  for (int i = 0; i < 60 * 12; ++i) {
    world.Step(1 / 60.f);
    // Peeking still counts as InCover, so both stances are seen here. Frames outside cover are
    // skipped and leave wasCrouched as it was.
    if (s->state() != SoldierState::InCover) continue;
    // Changes of stance are counted, not frames, and the first crouch in cover counts as a hide
    // because wasCrouched starts false.
    if (s->crouching() && !wasCrouched) ++hides;
    if (!s->crouching() && wasCrouched) ++peeks;
    wasCrouched = s->crouching();
  }
  ASSERT_EQ(s->state(), SoldierState::InCover);
  const Vec3 at = s->transform().position();
  EXPECT_GT(at.z, 14.3f) << "on the far side of the crate";
  // The crate reaches 1.5 m to either side of x 1, which leaves 0.7 m for leaning out past an
  // edge.
  EXPECT_LT(std::abs(at.x - 1), 2.2f) << "right behind it";
  EXPECT_GE(peeks, 2);
  EXPECT_GE(hides, 2);
  EXPECT_GT(s->gun()->shotsFired(), 5);
  EXPECT_GT(player->taken, 0) << "some shots find the player";
}

TEST_F(Behaviour, HoldsFireWhileAComradeIsInTheLine) {
  Load();
  HitProbe* player = Player(Vec3(0, 0, 0));
  TacticalSoldier* s = Soldier(Vec3(0, 0, 16), 180);
  s->useCover = false;
  s->walkSpeed = s->runSpeed = 0;  // it may not step aside for a clear line
  TacticalSoldier* comrade = Soldier(Vec3(0, 0, 8), 180);
  // With its AI off the comrade is just a body on the line, halfway between shooter and player.
  comrade->aiActive = false;
  Run(4);
  EXPECT_TRUE(s->targetVisible()) << "comrades do not block its view";
  // Sight and fire are checked apart: a visible target with no shots shows that the comrade holds
  // the fire, not a lost view.
  EXPECT_EQ(s->gun()->shotsFired(), 0);
  comrade->transform().SetPosition(Vec3(6, 0, 8));
  Run(3);
  EXPECT_GT(s->gun()->shotsFired(), 0);
  EXPECT_GT(player->taken, 0);
}

TEST_F(Behaviour, SidesFightEachOtherAndNeverTheirOwn) {
  Load();
  struct Case {
    int teamA, teamB;
    bool fight;
  } cases[] = {{kEnemyTeam, kPlayerTeam, true}, {kEnemyTeam, kEnemyTeam, false}, {kPlayerTeam, kPlayerTeam, false}};
  for (const Case& c : cases) {
    TacticalSoldier* a = Soldier(Vec3(0, 0, 0), 0, c.teamA);
    TacticalSoldier* b = Soldier(Vec3(0, 0, 18), 180, c.teamB);
    Run(8);
    // It is a fight when both have fired, so one side shooting alone is not enough.
    const bool fought = a->gun()->shotsFired() > 0 && b->gun()->shotsFired() > 0;
    EXPECT_EQ(fought, c.fight) << c.teamA << " vs " << c.teamB;
    if (c.fight) {
      // Adding the two healths lets a hit on either soldier satisfy the check.
      EXPECT_LT(a->GetComponent<SoldierHealth>()->health + b->GetComponent<SoldierHealth>()->health, 200);
    }
    world.DestroyImmediate(&a->gameObject());
    world.DestroyImmediate(&b->gameObject());
  }
}

TEST_F(Behaviour, APatrolWalksItsPostsInTurn) {
  Load(R"({"name": "Route", "children": [
      {"name": "A", "position": [8, 0, 0]}, {"name": "B", "position": [8, 0, 8]}, {"name": "C", "position": [0, 0, 8]}]})");
  TacticalSoldier* s = Soldier(Vec3(0, 0, 0), 0);
  s->idleBehaviour = IdleBehaviour::Patrol;
  s->patrolRoute.Reset(world.Find("Route"));
  std::vector<char> visits;
  for (int i = 0; i < 60 * 40; ++i) {
    world.Step(1 / 60.f);
    const Vec3 p = s->transform().position();
    for (const char* post : {"Route/A", "Route/B", "Route/C"}) {
      const Vec3 q = world.Find(post)->transform().position();
      // post[6] is the letter after "Route/". A post is noted on coming within 1 m on the ground,
      // and comparing with the last entry keeps a stay of many frames to one visit.
      if (std::hypot(p.x - q.x, p.z - q.z) < 1.0f && (visits.empty() || visits.back() != post[6])) visits.push_back(post[6]);
    }
  }
  // Four visits take in the step from C back to A, so the route must close. By way of A, B, C and
  // A again that is about 35 m in 40 s.
  ASSERT_GE(visits.size(), 4u);
  for (std::size_t i = 1; i < visits.size(); ++i) {
    const char want = visits[i - 1] == 'C' ? 'A' : visits[i - 1] + 1;
    EXPECT_EQ(visits[i], want) << "in order, round and round";
  }
}

TEST_F(Behaviour, ATargetThatSlipsOutOfSightIsChasedToWhereItWasLastSeen) {
  // The wall covers z 4 to 16 at x 10. Seen from the soldier's start, the line to (14, 10) meets
  // it near z 4.3, so the move hides the player.
  Load(Box("Wall", Vec3(10, 1.5f, 10), Vec3(0.5f, 3, 12)));
  HitProbe* player = Player(Vec3(6, 0, 10));
  TacticalSoldier* s = Soldier(Vec3(0, 0, -10), 0);
  s->useCover = false;
  ASSERT_TRUE(RunUntil([&] { return s->targetVisible(); }, 3));
  player->transform().SetPosition(Vec3(14, 0, 10));  // behind the wall
  ASSERT_TRUE(RunUntil([&] { return s->state() == SoldierState::Chase; }, 4));
  const Vec3 last = s->lastKnownTargetPosition();
  // The player now stands at x 14, so a value near 6 shows that the soldier remembers where it saw
  // the target, not where it is.
  EXPECT_NEAR(last.x, 6, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return s->targetVisible(); }, 15)) << "it finds the player again round the wall";
}

TEST_F(Behaviour, ADeadSoldierNeitherMovesNorShoots) {
  Load();
  Player(Vec3(0, 0, 0));
  TacticalSoldier* s = Soldier(Vec3(0, 0, 15), 180);
  ASSERT_TRUE(RunUntil([&] { return s->gun()->shotsFired() > 0; }, 5));
  s->GetComponent<SoldierHealth>()->Kill();
  // The count is taken after the kill, so what is compared is just the time spent dead.
  const int shots = s->gun()->shotsFired();
  const Vec3 at = s->transform().position();
  Run(2);
  EXPECT_EQ(s->state(), SoldierState::Dead);
  EXPECT_EQ(s->gun()->shotsFired(), shots);
  EXPECT_LT(glm::length(s->transform().position() - at), 0.05f);
  EXPECT_TRUE(world.Sys<SoldierRegistry>().soldiers().empty()) << "no longer anyone's target";
}

TEST_F(Behaviour, ACompanionKeepsNearThePlayer) {
  Load();
  HitProbe* player = Player(Vec3(0, 0, 0));
  TacticalSoldier* mate = Soldier(Vec3(3, 0, 0), 0, kPlayerTeam);
  mate->idleBehaviour = IdleBehaviour::Follow;
  mate->followDistance = 4;
  player->transform().SetPosition(Vec3(0, 0, 25));
  Run(10);
  const Vec3 d = mate->transform().position() - player->transform().position();
  // The bound is the follow distance of 4 m plus 3 m of slack. Without following, the gap would be
  // about 25 m.
  EXPECT_LT(std::hypot(d.x, d.z), 7.0f);
  EXPECT_EQ(mate->gun()->shotsFired(), 0) << "never at its own side";
}

}  // namespace
}  // namespace kittest
