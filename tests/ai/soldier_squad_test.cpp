// The own soldier's squad of components: the firing band, the spine limits,
// detection and the target registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_manager.h"
#include "ai/alert.h"
#include "ai/base_enemy.h"
#include "ai/enemy_movement.h"
#include "ai/gun_manager.h"
#include "ai/pickablethings.h"
#include "ai/target_id.h"
#include "ai/target_manager.h"
#include "game_support/game_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"

namespace {

using TarvokAI::AI_Manager;
using TarvokAI::BaseEnemy;
using TarvokAI::TargetID;

// Puts an AI manager in an otherwise empty world, where the tests place soldiers and targets at
// exact distances. There is no floor or navigation mesh, so they check decisions after a frame or
// two rather than travel.
class SoldierSquad : public gametest::GameTest {
 protected:
  void SetUp() override { world.CreateObject("AI")->AddComponent<AI_Manager>(); }

  // Runs no frame, unlike a complete spawn, so a test can finish placing targets before the
  // soldier first acts.
  eng::SceneObject* Soldier(const std::string& tmpl, const eng::Vec3& at) {
    return world.Instantiate(*world.Template(tmpl), at, eng::Quat(1, 0, 0, 0));
  }
  // The collider is what a detection sweep can hit, and the TargetID is what makes the object
  // known as a target. The default layer 8 matches the looker's detectLayers of 256, which is 1 <<
  // 8.
  eng::SceneObject* Target(const std::string& name, const eng::Vec3& at, int group, int id, int priority, int layer = 8) {
    eng::SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    o->SetLayer(layer);
    o->AddComponent<eng::BoxCollider>();
    auto* t = o->AddComponent<TargetID>();
    t->GroupID = group;
    t->EnemyID = id;
    t->TargetPriority = priority;
    return o;
  }
};

}  // namespace

// The band of the standard soldier is 6..16 m: its middle is 11 m. The edges
// belong to stand-and-fire; only beyond 16 does it run, only below 11 back away.
TEST_F(SoldierSquad, FiringBandDecidesRunBackAwayOrStandAndFire) {
  struct Case {
    float distance;
    int move;
    bool firing;
  };
  // Pairs 1 cm apart pin both edges: 16.01 runs but 16 fires, and 11 fires but 10.99 backs away.
  // The lower limit of 6 is no threshold of its own, as 3 m gives the same answer as 10.99 m.
  const Case cases[] = {
      {16.01f, +1, false}, {16.0f, 0, true}, {13.0f, 0, true}, {11.0f, 0, true}, {10.99f, -1, false}, {3.0f, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    eng::SceneObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, c.distance});
    eng::SceneObject* soldier = Soldier("enemy_own_soldier", {0, 0, 0});
    Frame();
    auto* legs = soldier->GetComponent<TarvokAI::EnemyMovement>();
    auto* gun = soldier->GetComponent<TarvokAI::GunManager>();
    ASSERT_EQ(legs->Movetarget.get(), player) << "the player is the soldier's target";
    EXPECT_EQ(legs->forwardMove, c.move);
    EXPECT_EQ(gun->isFiring, c.firing);
    EXPECT_EQ(legs->Idle, c.move == 0);
    // Destroy takes effect with the frame run below; without that frame the next case would start
    // with two players and two soldiers.
    world.Destroy(player);
    world.Destroy(soldier);
    Frame();
  }
}

// The spine turns the muzzle onto the target, but an axis that would pass its
// limit is set to 0, not held at the limit.
TEST_F(SoldierSquad, SpineAxisBeyondItsLimitDropsToZero) {
  // The aimer has no Alert, so isEnemyInsight is set by hand to make it aim. The high
  // rotationSpeed lets the spine reach its angle within the single frame each case runs.
  world.scenes().AddTemplateJson("aimer", R"({ "name": "Aimer",
    "components": [
      { "type": "BaseEnemy", "isEnemyInsight": true },
      { "type": "GunManager", "HaveWeapon": true },
      { "type": "TargetManager", "spineBone": "./Spine", "bulletSpawnTransform": "./Spine/Muzzle",
        "rotationSpeed": 1000, "ShowLogs": false },
      { "type": "Inventrory" } ],
    "children": [ { "name": "Spine", "children": [ { "name": "Muzzle" } ] } ] })");
  struct Case {
    int axis;  // 0 pitch (limit 40), 1 yaw (limit 40)
    float wanted;
    float expected;
  };
  // Both axes are tried just inside and just outside 40 degrees. 39 is reached in full, while 41
  // gives 0 where a clamp would give 40.
  const Case cases[] = {{0, 39, 39}, {0, 41, 0}, {0, -41, 0}, {1, 39, 39}, {1, -39, -39}, {1, 41, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("axis " + std::to_string(c.axis) + " angle " + std::to_string(c.wanted));
    eng::SceneObject* aimer = Soldier("aimer", {0, 5, 0});
    // Turns the forward axis by the wanted angle about one axis only, so the other axis should
    // stay at 0.
    const eng::Vec3 dir = eng::EulerDeg(c.axis == 0 ? eng::Vec3(c.wanted, 0, 0) : eng::Vec3(0, c.wanted, 0)) * eng::Vec3(0, 0, 1);
    eng::SceneObject* target = world.CreateObject("T");
    // The aim point lies kSightRaise above a target's position, so the target is lowered by that
    // much. Without this the pitch would be off and the cases at 39 and 41 would no longer
    // straddle the limit.
    target->transform().SetPosition(eng::Vec3(0, 5, 0) + dir * 10.0f - eng::Vec3(0, BaseEnemy::kSightRaise, 0));
    aimer->GetComponent<TarvokAI::TargetManager>()->targetTransform = target;
    Frame();
    const eng::Vec3 e = aimer->transform().Find("Spine")->transform().localEulerAngles();
    // Euler angles may come back as 321 for -39, so they are wrapped to a signed angle before
    // comparing.
    EXPECT_NEAR(eng::WrapAngle(e[c.axis]), c.expected, 0.05f);
    EXPECT_NEAR(eng::WrapAngle(e[1 - c.axis]), 0, 0.05f);
    world.Destroy(aimer);
    world.Destroy(target);
    Frame();
  }
}

TEST(SpineLimit, AnglesAreMappedBeforeTheLimitTest) {
  struct Case {
    float angle, limit, expected;
  };
  // The limit itself is allowed, so 40 stays 40. 320 maps to -40 and is kept, whereas 319 maps to
  // -41 and becomes 0. Without the mapping, 359.5 would count as far beyond the limit instead of
  // half a degree to the other side. An angle that is already signed, such as -45, passes
  // unchanged.
  const Case cases[] = {{41, 40, 0}, {40, 40, 40}, {320, 40, -40}, {319, 40, 0}, {180, 50, 0}, {359.5f, 40, -0.5f}, {-45, 50, -45}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TarvokAI::TargetManager::ResetIfTooHigh(c.angle, c.limit), c.expected) << c.angle << " / " << c.limit;
}

// Detection sweeps a sphere ahead of the soldier: hostiles only (another
// group and another id), the highest priority wins, and among equals the one
// the sweep meets first.
TEST_F(SoldierSquad, DetectionPicksTheHostileOfHighestPriorityFirstMetAmongEquals) {
  struct Candidate {
    const char* name;
    int group, id, priority;
    float z;
  };
  struct Case {
    const char* what;
    std::vector<Candidate> candidates;
    const char* winner;  // null: nothing detected
  };
  // In the second case the priority 4 target at 14 m beats the priority 1 target at 6 m, so the
  // sweep has to gather everything in its path and not stop at the first hit. In the last case the
  // Foe wins with priority 0 against 9, so friends must be dropped before priorities are compared.
  const std::vector<Case> cases = {
      {"equal priority: the nearer", {{"Far", 2, 2, 3, 14}, {"Near", 2, 3, 3, 6}}, "Near"},
      {"higher priority from farther", {{"Near", 2, 2, 1, 6}, {"Far", 2, 3, 4, 14}}, "Far"},
      {"own group is never detected", {{"Friend", 1, 5, 9, 6}}, nullptr},
      {"own id is never detected", {{"Twin", 2, 1, 9, 6}}, nullptr},
      {"a friend of high priority does not hide a hostile", {{"Friend", 1, 5, 9, 6}, {"Foe", 3, 6, 0, 10}}, "Foe"},
  };
  // The looker is group 1 and id 1, the values the Friend and Twin candidates share. A 30 m sweep
  // of radius 1 covers the farthest candidate, which stands at 14 m.
  world.scenes().AddTemplateJson("looker", R"({ "name": "Looker",
    "components": [
      { "type": "BaseEnemy" }, { "type": "TargetID", "GroupID": 1, "EnemyID": 1, "TargetPriority": 0 },
      { "type": "Alert", "isEnabled": true, "DetectionRadius": 1, "MaxDistance": 30, "detectLayers": 256, "ShowLogs": false } ] })");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* looker = Soldier("looker", {0, 0, 0});
    std::vector<eng::SceneObject*> made;
    for (const Candidate& k : c.candidates) made.push_back(Target(k.name, {0, 0, k.z}, k.group, k.id, k.priority));
    Frame();
    Frame();
    auto* alert = looker->GetComponent<TarvokAI::Alert>();
    if (c.winner) {
      ASSERT_TRUE(alert->Target);
      EXPECT_EQ(alert->Target->name(), c.winner);
    } else {
      EXPECT_FALSE(alert->Target);
      // Friends are not merely passed over as the target; they never enter the list at all.
      EXPECT_TRUE(alert->TargetList.empty());
    }
    world.Destroy(looker);
    for (auto* o : made) world.Destroy(o);
    Frame();
  }
}

// The registry hands out the lowest priority of any side, but never the
// asker itself, a destroyed entry or a dead soldier.
TEST_F(SoldierSquad, RegistryHandsOutTheLowestPriorityOfAnySide) {
  // Self has priority 5 and the others 2, 2 and 0, so the answers should come in the order
  // Comrade, A, B as each one drops out.
  eng::SceneObject* self = Target("Self", {0, 0, 0}, 1, 1, 5);
  Target("A", {0, 0, 5}, 2, 2, 2);
  Target("B", {0, 0, 6}, 2, 3, 2);
  eng::SceneObject* comrade = Target("Comrade", {0, 0, 7}, 1, 4, 0);
  AI_Manager* ai = AI_Manager::inst.get();
  auto* me = self->GetComponent<TargetID>();

  EXPECT_EQ(ai->GetTargetlowPriority(me), comrade) << "same side, lowest priority";
  // Disabling the TargetID is enough to take a soldier out of the choice, even though its object
  // is still in the scene.
  comrade->GetComponent<TargetID>()->SetEnabled(false);  // what a death does
  EXPECT_EQ(ai->GetTargetlowPriority(me)->name(), "A") << "equals keep their order";
  world.Destroy(world.Find("A"));
  world.Destroy(comrade);
  Frame();
  EXPECT_EQ(ai->GetTargetlowPriority(me)->name(), "B");
  // The two left are the asker and B. The asker stays registered and is only skipped when it asks
  // for itself.
  EXPECT_EQ(ai->AllTargets.size(), 2u) << "destroyed entries leave the registry";
  world.Destroy(world.Find("B"));
  Frame();
  EXPECT_EQ(ai->GetTargetlowPriority(me), nullptr) << "only the asker is left";
}

TEST_F(SoldierSquad, ThePlayerBecomesATargetOfItsOwn) {
  eng::SceneObject* player = world.CreateObject("Player");
  player->SetTag("Player");
  AI_Manager* ai = AI_Manager::inst.get();
  // Set before the first query, because that query gives the player its TargetID and with it this
  // group.
  ai->playerGroupID = 7;
  // A null asker is accepted: nobody is excluded, and the player is found by tag although it
  // carries no TargetID yet.
  EXPECT_EQ(ai->GetTargetlowPriority(nullptr), player);
  auto* id = player->GetComponent<TargetID>();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GroupID, 7);
  // A second search must reuse the TargetID added by the first, or the player would be listed
  // twice.
  ai->AllTargetFinder();
  EXPECT_EQ(player->GetComponents<TargetID>().size(), 1u);
}

TEST_F(SoldierSquad, SecondManagerRemovesItselfAndPickupsAreHandedOutOnce) {
  // The fixture's manager has to go first, so that a new one can start in a scene that already
  // holds the pickups.
  world.Destroy(world.Find("AI"));
  Frame();
  ASSERT_EQ(AI_Manager::inst.get(), nullptr);

  for (const char* n : {"Gun1", "Gun2"}) world.CreateObject(n)->AddComponent<pickablethings>();
  world.CreateObject("AI")->AddComponent<AI_Manager>();
  eng::Ref<eng::SceneObject> extra(world.CreateObject("Extra"));
  extra->AddComponent<AI_Manager>();
  Frame();
  EXPECT_FALSE(extra) << "the second manager removes its object";
  AI_Manager* ai = AI_Manager::inst.get();
  ASSERT_NE(ai, nullptr);
  // The earlier manager stays the shared instance; the later one must not take its place before
  // removing itself.
  EXPECT_EQ(&ai->gameObject(), world.Find("AI"));

  // Each call moves one pickup from Pickables to _Pickables_assigned, in order of creation, so two
  // soldiers are never sent to the same gun. Once none is left the answer is null.
  EXPECT_EQ(ai->GetAllPickables()->name(), "Gun1");
  EXPECT_EQ(ai->GetAllPickables()->name(), "Gun2");
  EXPECT_EQ(ai->GetAllPickables(), nullptr);
  EXPECT_EQ(ai->_Pickables_assigned.size(), 2u);
  EXPECT_TRUE(ai->Pickables.empty());
}

// Uses a world of its own because the fixture would add the manager whose absence is being tested.
TEST(SoldierWithoutManager, StaysInertAndSaysSoEveryFrame) {
  eng::World w{5};
  std::string log;
  eng::log::SetCapture(&log);
  eng::SceneObject* player = w.CreateObject("Player");
  player->SetTag("Player");
  // At 10 m ahead the player is close enough for a configured soldier to react, so doing nothing
  // is a meaningful result.
  player->transform().SetPosition({0, 0, 10});
  eng::SceneObject* soldier = w.Instantiate(*w.Template("enemy_own_soldier"), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
  for (int i = 0; i < 3; ++i) w.Step(1 / 60.f);
  // The capture points at a local string, so it has to be switched off before that string goes out
  // of scope.
  eng::log::SetCapture(nullptr);
  std::size_t lines = 0;
  // Counts occurrences by searching on from one character past the last match; three steps must
  // give exactly three messages.
  for (std::size_t at = log.find("is not Configured!"); at != std::string::npos; at = log.find("is not Configured!", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u);
  EXPECT_FALSE(soldier->GetComponent<TarvokAI::EnemyMovement>()->Movetarget);
  // A clip that is still full shows that the soldier never fired.
  EXPECT_EQ(soldier->GetComponent<TarvokAI::GunManager>()->bulletsLeft, soldier->GetComponent<TarvokAI::GunManager>()->ClipSize);
}
