// Walking, running, crouching, jumping, falling and landing of the player
// template on a real floor with the character controller.
#include <gtest/gtest.h>

#include "player/player_fixture.h"
#include "player/playerrotate.h"

namespace {

using playertest::PlayerTest;

// The floor box is centered at y -0.5 and is 1 thick, so its top is at 0 and a player spawned at
// the origin stands on it. The second half drops another player from height to show the opposite
// readings.
TEST_F(PlayerTest, StandsGroundedOnTheFloorAndFallsWhenNothingIsBelow) {
  LoadArena();
  SpawnPlayer({0, 0, 0});
  EXPECT_TRUE(cc().isGrounded());
  EXPECT_NEAR(pos().y, 0, 0.1f);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(pos().y, 0, 0.1f) << "standing still must not sink or drift";
  EXPECT_EQ(pc->airTime, 0);

  // Instantiated directly instead of through SpawnPlayer, so pc and player keep pointing at the
  // first one. In 30 frames, half a second, gravity 20 gives a drop of 10 * 0.5 * 0.5 = 2.5, so
  // this one is near y 17.5: below the limit of 19 and still far above the floor.
  eng::SceneObject* high = world.Instantiate(*world.Template("player"), {50, 20, 0}, eng::Quat(1, 0, 0, 0));
  auto* other = high->GetComponent<playercontroller>();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(other->controller->isGrounded());
  EXPECT_GT(other->airTime, 0.4f);
  EXPECT_LT(high->transform().position().y, 19.0f);
}

struct SpeedCase {
  const char* name;
  std::vector<const char*> held;
  float vertical;
  bool crouch;
  float expected;  // horizontal units per second
};

// All rows share one arena, and the scripted input belongs to the world rather than to the player.
// Each row therefore releases its buttons, centers the stick and destroys its player, or the next
// row would start with leftover input.
TEST_F(PlayerTest, GroundSpeedFollowsTheButtonsHeld) {
  const SpeedCase cases[] = {
      {"walk", {}, 1, false, 4},
      {"run", {"Run1"}, 1, false, 8},
      {"run forward without the stick", {"Run2"}, 0, false, 8},
      {"no running while firing", {"Run1", "Fire1"}, 1, false, 4},
      {"crouched", {}, 1, true, 1},
      {"no running while crouched", {"Run1"}, 1, true, 1},
      {"stick released", {}, 0, false, 0},
  };
  LoadArena();
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnPlayer({0, 0, 0});
    // A tap toggles the crouch, so it is sent once and given a few frames. The assert keeps a
    // crouched row from measuring standing speed by mistake.
    if (c.crouch) {
      in().Tap("Crouch");
      for (int i = 0; i < 5; ++i) Frame();
      ASSERT_TRUE(pc->crouching);
    }
    for (const char* b : c.held) in().Press(b);
    in().SetAxis("Vertical", c.vertical);
    for (int i = 0; i < 20; ++i) Frame();  // up to speed
    // Measured from here over exactly one second, so the distance covered equals the speed: a
    // runner at 8 must end 8 units away, give or take 0.15.
    const eng::Vec3 start = pos();
    RunFor(1.0f);
    EXPECT_NEAR(Flat(pos() - start), c.expected, 0.15f);
    EXPECT_TRUE(cc().isGrounded());
    // Only the running rows expect 8, so the expected speed also tells what the flag must be.
    EXPECT_EQ(pc->running, c.expected == 8);
    for (const char* b : c.held) in().Release(b);
    in().SetAxis("Vertical", 0);
    world.Destroy(player);
    Frame();
  }
}

TEST_F(PlayerTest, MovesAlongTheViewYaw) {
  LoadArena();
  SpawnPlayer();
  player->GetComponent<playerrotate>()->rotationX = 90;  // the look turns the body to face +x
  RunFor(1.0f);
  in().SetAxis("Vertical", 1);
  // One second at walking speed 4 covers almost 4 units; the limit of 3 leaves room for getting up
  // to speed.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_GT(pos().x, 3.0f);
  EXPECT_NEAR(pos().z, 0, 0.1f);
  in().SetAxis("Vertical", 0);
  in().SetAxis("Horizontal", 1);  // strafe right of +x is -z
  const eng::Vec3 start = pos();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(pos().z - start.z, -3.0f);
}

TEST_F(PlayerTest, StopsMovingWhenItDoesNotRespondToInput) {
  LoadArena();
  SpawnPlayer();
  // Set after the player has settled. With the flag on, half a second of walking would cover about
  // 2 units, far beyond the 0.01 allowed.
  pc->respondstoInput = false;
  in().SetAxis("Vertical", 1);
  const eng::Vec3 start = pos();
  RunFor(0.5f);
  EXPECT_LT(Flat(pos() - start), 0.01f);
}

TEST_F(PlayerTest, JumpsAtJumpHeightAndNotAgainUntilTheIntervalAfterLandingHasPassed) {
  LoadArena();
  SpawnPlayer();
  RunFor(1.5f);  // past the first allowed jump time
  // Never released in this test: the second take-off below has to come from the same held button.
  in().Press("Jump");
  Frame();
  Frame();
  EXPECT_FALSE(cc().isGrounded());
  // One frame of gravity 20 takes about 0.33 off the speed, leaving about 1.67, which the
  // tolerance covers.
  EXPECT_NEAR(cc().velocity().y, 2.0f, 0.5f);  // jumpHeight, less one frame of gravity
  int frames = 0;
  while (!cc().isGrounded() && frames < 120) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(cc().isGrounded());
  const double landed = world.time().time;
  double nextTakeOff = -1;
  // -1 stands for "not yet". The 150 frames are 2.5 s, well past the 1.5 s interval, and the
  // assert after the loop catches a jump that never came.
  for (int i = 0; i < 150 && nextTakeOff < 0; ++i) {
    Frame();
    if (!cc().isGrounded()) nextTakeOff = world.time().time;
  }
  ASSERT_GT(nextTakeOff, 0) << "the held button jumps again once the interval is over";
  // Landing and take-off are both seen only at the end of a frame, so the lower limit gives way by
  // a little over two frames.
  EXPECT_GE(nextTakeOff - landed, 1.5 - 0.04);
  EXPECT_LE(nextTakeOff - landed, 1.5 + 0.1);
}

TEST_F(PlayerTest, CrouchingLowersCapsuleAndViewAndStandingUpNeedsRoom) {
  // The underside is at 1.6 - 0.1 = 1.5, above the crouched capsule of 1 and below the standing
  // one of 2. The box lies around x 20, clear of the spawn point.
  LoadArena(R"({ "name": "LowCeiling", "position": [20, 1.6, 0], "scale": [4, 0.2, 4],
                 "components": [ { "type": "BoxCollider" } ] })");
  SpawnPlayer();
  in().Tap("Crouch");
  RunFor(1.5f);
  EXPECT_TRUE(pc->crouching);
  EXPECT_FLOAT_EQ(cc().height, 1.0f);
  // The center stays at half the height, which keeps the capsule's bottom at the feet while it
  // shrinks.
  EXPECT_FLOAT_EQ(cc().center.y, 0.5f);
  EXPECT_NEAR(pc->mycamera->transform().localPosition().y, 0.9f, 0.05f);

  // Crawl under the ceiling, then try to stand up there.
  player->transform().SetPosition({20, 0, 0});
  RunFor(0.2f);
  in().Tap("Crouch");
  RunFor(0.5f);
  EXPECT_TRUE(pc->crouching) << "no room overhead";
  EXPECT_FLOAT_EQ(cc().height, 1.0f);

  player->transform().SetPosition({0, 0, 0});
  RunFor(0.2f);
  // The tap refused under the ceiling left the player crouching, so out in the open it takes a new
  // one to stand up.
  in().Tap("Crouch");
  RunFor(1.5f);
  EXPECT_FALSE(pc->crouching);
  EXPECT_FLOAT_EQ(cc().height, 2.0f);
  EXPECT_NEAR(pc->mycamera->transform().localPosition().y, 1.75f, 0.05f);
}

TEST_F(PlayerTest, StandingUnderACeilingRefusesToCrouchAsWell) {
  // The underside is at 2.1 - 0.05 = 2.05, just clear of the standing capsule of 2.
  LoadArena(R"({ "name": "Beam", "position": [0, 2.1, 0], "scale": [4, 0.1, 4],
                 "components": [ { "type": "BoxCollider" } ] })");
  SpawnPlayer();
  in().Tap("Crouch");
  RunFor(0.3f);
  EXPECT_FALSE(pc->crouching);
}

struct FallCase {
  float height;
  bool hurts;
};

// The heights take 2.5, 3, about 1.95 and about 0.45 seconds to fall, so the threshold is
// bracketed between 1.95 and 2.5.
TEST_F(PlayerTest, LandingAfterMoreThanTheFallThresholdCostsAirTimeTimesFallDamageTwice) {
  // Gravity 20: a drop of 10 t^2 takes t seconds.
  const FallCase cases[] = {{62.5f, true}, {90.0f, true}, {38.0f, false}, {2.0f, false}};
  LoadArena();
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.height);
    // No settling frames, so the loop below follows the fall from its first frame.
    SpawnPlayer({0, c.height, 0}, 0);
    // Regeneration would heal part of the loss before it is compared.
    pc->regen = 0;
    float lastAirTime = 0;
    // Ends on the first grounded frame that still carries air time; asking for air time above 0
    // keeps it from ending before the fall has begun. lastAirTime is the value from before that
    // frame, hence the one frame added below.
    for (int i = 0; i < 600 && !(pc->airTime > 0 && cc().isGrounded()); ++i) {
      lastAirTime = pc->airTime;
      Frame();
    }
    ASSERT_TRUE(cc().isGrounded());
    const float fall = lastAirTime + 1 / 60.f;
    EXPECT_NEAR(fall, std::sqrt(c.height / 10), 0.05f);
    // A fall of 2.5 s costs 2.5 * 10 * 2 = 50 of the 1000 hitpoints, one of 3 s costs 60.
    const float expected = c.hurts ? fall * 10 * 2 : 0;
    EXPECT_NEAR(1000 - pc->hitpoints, expected, 0.5f);
    world.Destroy(player);
    Frame();
  }
}

TEST_F(PlayerTest, FallDamageIsIgnoredWhileInvincible) {
  LoadArena();
  gm->isInvincible = true;
  // The same drop costs 50 hitpoints in the test above. It lands after 2.5 s, within the 3 s run
  // below, and with regeneration off no loss could be healed unseen.
  SpawnPlayer({0, 62.5f, 0}, 0);
  pc->regen = 0;
  RunFor(3.0f);
  EXPECT_TRUE(cc().isGrounded());
  EXPECT_EQ(pc->hitpoints, 1000);
}

}  // namespace
