// The story follower and the team markers: the follower stands still within
// its stop distance (exactly at it too) and walks at 3.5 beyond it, and
// shows as dead without a player; its placement happens in story mode only;
// a team soldier removed with no match manager in the scene asks nothing of
// anyone.
#include <gtest/gtest.h>

#include <vector>

#include "ai/follow_ai.h"
#include "ai/player_companion_handler_script.h"
#include "ai/tdm_enemy_controller.h"
#include "core/mm_data_persistence_holder.h"
#include "game_support/game_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "tdm/dtm_manager_script.h"

namespace {

// The only state has no transitions, because the tests read back the two parameters the follower
// sets and never which state is playing.
constexpr const char* kFollowerController = R"({
  "parameters": [ { "name": "Move", "type": "int" }, { "name": "IsDead", "type": "bool" } ],
  "defaultState": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })";

class Follower : public gametest::GameTest {
 protected:
  Follower() { world.Sys<eng::AnimationSystem>().assets().AddControllerJson("follower", kFollowerController); }
  // Builds a follower at the origin with its player straight ahead on z, so playerAt is also the
  // distance between them. The agent, animator and player are wired by hand, and the caller still
  // has to run a frame before the follower decides anything.
  FollowAi_Sctipt* Make(float playerAt) {
    eng::SceneObject* npc = world.CreateObject("Follower");
    auto* agent = npc->AddComponent<eng::NavMeshAgent>();
    auto* anim = npc->AddComponent<eng::Animator>();
    anim->runtimeAnimatorController = "follower";
    // Comes after the controller name is set, so the animator binds to the controller that
    // declares Move and IsDead.
    anim->Rebind();
    auto* f = npc->AddComponent<FollowAi_Sctipt>();
    f->NPC.Reset(agent);
    f->NPCAnimator.Reset(anim);
    eng::SceneObject* player = world.CreateObject("Player");
    player->transform().SetPosition({0, 0, playerAt});
    f->Player.Reset(player);
    return f;
  }
};

TEST_F(Follower, StandsWithinItsStopDistanceAndWalksBeyondIt) {
  struct Case {
    const char* what;
    float playerAt;  // metres ahead; the stop distance is 1
    bool walks;
  };
  const std::vector<Case> cases = {{"well within", 0.4f, false}, {"exactly at it", 1.0f, false},
                                   {"just beyond", 1.05f, true}, {"far off", 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowAi_Sctipt* f = Make(c.playerAt);
    Frame();
    // Agent and animator must agree: a walker has isStopped false, speed 3.5 and Move 1, a stander
    // has true, 0 and 0.
    EXPECT_EQ(f->NPC->isStopped, !c.walks);
    EXPECT_FLOAT_EQ(f->NPC->speed, c.walks ? 3.5f : 0.0f);
    EXPECT_EQ(f->NPCAnimator->GetInteger("Move"), c.walks ? 1 : 0);
    EXPECT_FALSE(f->NPCAnimator->GetBool("IsDead"));
    // Only the follower goes; its player object stays in the world. That does not disturb the next
    // case, since each follower holds a direct reference to its own player.
    world.DestroyImmediate(&f->gameObject());
  }
  FollowAi_Sctipt* f = Make(5);
  // Clears the reference while the player object still exists, so the dead pose depends on the
  // follower's reference and not on a search of the scene.
  f->Player.Reset();
  Frame();
  EXPECT_TRUE(f->NPCAnimator->GetBool("IsDead")) << "no one to follow";
}

TEST_F(Follower, IsPlacedInStoryModeOnly) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    // The mode has to be in place before the point wakes below, because the placement happens on
    // waking.
    world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>()->selectedMode = mode;
    eng::SceneObject* npc = world.CreateObject("Hostage");
    npc->SetActive(false);
    eng::SceneObject* point = world.CreateObject("Point");
    point->transform().SetPosition({4, 0, 7});
    // The point is inactive while its component is added, so the placement cannot run before its
    // NPC reference is set.
    point->SetActive(false);
    point->AddComponent<SpwanFollowAi>()->NPC.Reset(npc);
    point->SetActive(true);  // wakes the placement
    EXPECT_EQ(npc->activeSelf(), mode == 0);
    EXPECT_EQ(npc->transform().position() == eng::Vec3(4, 0, 7), mode == 0);
    // Removed at once, so that the holder of the next pass, with another mode, never shares the
    // world with this one.
    world.DestroyImmediate(&MMDataPersistenceHolderScript::Instance->gameObject());
  }
}

TEST_F(Follower, ATeamSoldierRemovedWithoutAMatchAsksNothing) {
  // A match manager left in the scene would make the test pass or fail for the wrong reason.
  ASSERT_EQ(DTMManagerScript::Instance.get(), nullptr);
  world.CreateObject("Blue")->AddComponent<PlayerCompanionHandlerScript>()->companionID = 2;
  world.CreateObject("Red")->AddComponent<TDM_EnemyController>()->companionID = 3;
  for (const char* name : {"Blue", "Red"}) world.Destroy(world.Find(name));
  RunFor(12);  // longer than a respawn takes
  // Both lookups must be empty: the soldiers are gone and no replacement has appeared in their
  // place.
  EXPECT_EQ(world.FindObjectOfType<PlayerCompanionHandlerScript>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<TDM_EnemyController>(), nullptr);
}

}  // namespace
