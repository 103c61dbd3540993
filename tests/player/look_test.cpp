// The look components on the player template: sensitivity (normal, aiming,
// from the saved setting), the pitch clamp, yaw wrapping, the pause freeze,
// and the idle sway.
#include <gtest/gtest.h>

#include "mission/gp_ui_manager.h"
#include "platform/storage/prefs.h"
#include "player/camerarotate.h"
#include "player/player_fixture.h"
#include "player/playerrotate.h"

namespace {

using playertest::PlayerTest;

// Look feeds both mouse axes and runs one frame; playerrotate adds the result to the body's yaw
// angle and camerarotate to the camera's pitch angle. The transforms then turn towards those
// angles over several frames. Tests therefore read rotationX and rotationY right after the input,
// but let time pass before measuring where the view points.
class LookTest : public PlayerTest {
 protected:
  // Also called again in the middle of a test to reload the scene under another saved setting, so
  // it fetches every pointer afresh.
  void SetUp() override {
    LoadArena(R"({ "name": "HUD", "components": [ { "type": "GP_UIManagerScript",
                   "rotCameraX": "Player", "rotCameraY": "Player/MainCamera" } ] },
                 { "name": "Player", "template": "player" })");
    player = world.Find("Player");
    pc = player->GetComponent<playercontroller>();
    yaw = player->GetComponent<playerrotate>();
    pitch = pc->mycamera->GetComponent<camerarotate>();
    Frame();
  }
  // One frame of look input on both axes.
  void Look(float x, float y) {
    in().AddAxisDelta("Mouse X", x);
    in().AddAxisDelta("Mouse Y", y);
    Frame();
  }
  // The height of the forward vector is the sine of the pitch, so 0.94 means about 70 degrees. The
  // clamp keeps a rounding error just past 1 from turning asin into NaN.
  float ViewPitch() const {  // degrees up
    const eng::Vec3 f = pc->mycamera->transform().forward();
    return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * eng::kRad2Deg;
  }
  playerrotate* yaw = nullptr;
  camerarotate* pitch = nullptr;
};

TEST_F(LookTest, LookAngleGrowsByInputTimesSensitivityLowerWhileAiming) {
  struct Case {
    const char* name;
    bool aim;
    float expected;  // sensitivity in use
  };
  // The same input of 1.5 and 2 gives 9 and 12 degrees at sensitivity 6, but 3 and 4 degrees at
  // the aiming value of 2.
  for (const Case& c : {Case{"normal", false, 6}, Case{"aiming", true, 2}}) {
    SCOPED_TRACE(c.name);
    if (c.aim) in().Press("Aim");
    const float x0 = yaw->rotationX;
    // Clears the sway and input gathered so far, so the pitch can be compared with this frame's
    // input alone.
    pitch->rotationY = 0;
    Look(1.5f, 2.0f);
    EXPECT_FLOAT_EQ(yaw->sensitivityX, c.expected);
    EXPECT_FLOAT_EQ(pitch->sensitivityY, c.expected);
    EXPECT_NEAR(yaw->rotationX - x0, 1.5f * c.expected, 1e-4f);
    EXPECT_NEAR(pitch->rotationY, 2.0f * c.expected, 0.02f);  // plus the idle sway
    EXPECT_FLOAT_EQ(pitch->idleSway, c.aim ? 0.0f : 0.01f);
    if (c.aim) in().Release("Aim");
    Frame();
  }
}

TEST_F(LookTest, ViewFollowsTheLookAngleSmoothly) {
  Look(5, 0);  // 30 degrees to the right
  const float firstFrame = eng::ToEulerDeg(player->transform().rotation()).y;
  EXPECT_GT(firstFrame, 1.0f);
  EXPECT_LT(firstFrame, 29.0f) << "slerped, not snapped";
  RunFor(1.0f);
  EXPECT_NEAR(eng::ToEulerDeg(player->transform().rotation()).y, 30.0f, 0.5f);
}

TEST_F(LookTest, PitchStopsAtSeventyDegreesBothWaysAndYawNeverStops) {
  in().Press("Aim");  // no idle sway
  // Aiming uses sensitivity 2, so each frame asks for 6 degrees; 40 frames ask for 240 upwards and
  // the pitch must stop at 70.
  for (int i = 0; i < 40; ++i) Look(3, 3);
  RunFor(1.0f);
  EXPECT_NEAR(pitch->rotationY, 70.0f, 1e-3f);
  EXPECT_NEAR(ViewPitch(), 70.0f, 0.5f);
  // About 24 of these frames cover the 140 degrees down to -70, and the rest push against the
  // lower stop. The yaw input keeps its direction, so its turns add up over both loops.
  for (int i = 0; i < 80; ++i) Look(3, -3);
  RunFor(1.0f);
  EXPECT_NEAR(pitch->rotationY, -70.0f, 1e-3f);
  EXPECT_NEAR(ViewPitch(), -70.0f, 0.5f);
  // 120 frames of 6 degrees: the yaw went round twice, wrapping through 360.
  EXPECT_GE(yaw->rotationX, -360.0f);
  EXPECT_LE(yaw->rotationX, 360.0f);
  // Adding 720 makes the angle positive before fmod, whichever side of 0 the wrapping left it on.
  EXPECT_NEAR(std::fmod(yaw->rotationX + 720.0f, 360.0f), std::fmod(120 * 6.0f, 360.0f), 1e-2f);
}

TEST_F(LookTest, PausedHudFreezesTheView) {
  GP_UIManagerScript* hud = GP_UIManagerScript::instance;
  hud->ToSetTimeScle(false);
  const eng::Quat body = player->transform().rotation();
  const eng::Quat view = pc->mycamera->transform().localRotation();
  const float x = yaw->rotationX, y = pitch->rotationY;
  // At sensitivity 6 this would be 240 degrees of yaw if the pause let it through.
  for (int i = 0; i < 10; ++i) Look(4, 4);
  EXPECT_EQ(yaw->rotationX, x);
  EXPECT_EQ(pitch->rotationY, y);
  EXPECT_EQ(player->transform().rotation(), body);
  EXPECT_EQ(pc->mycamera->transform().localRotation(), view);
  hud->ToSetTimeScle(true);
  Look(1, 0);
  // Only the new input counts, 1 x 6 degrees; what was moved during the pause is not saved up and
  // applied on resuming.
  EXPECT_FLOAT_EQ(yaw->rotationX, x + 6);
}

TEST_F(LookTest, SavedSensitivityReachesBothLooksOnceTheHudHasSettled) {
  struct Case {
    float saved;
    float expected;
  };
  // A saved 0 stands for no setting and leaves the default of 6 in place.
  for (const Case& c : {Case{2.6f, 2.6f}, Case{0.0f, 6.0f}}) {
    SCOPED_TRACE(c.saved);
    eng::Prefs::SetFloat("ControllerSensitivity", c.saved);
    SetUp();
    // At 1.4 s the default still applies and 0.2 s later the saved value is in, which brackets the
    // delay.
    RunFor(1.4f);
    EXPECT_FLOAT_EQ(yaw->normalSens, 6);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(yaw->normalSens, c.expected);
    EXPECT_FLOAT_EQ(pitch->normalSens, c.expected) << "an unset value must not freeze the view";
  }
}

TEST_F(LookTest, IdleSwayDriftsThePitchGentlyWhenNotAiming) {
  float lo = 0, hi = 0;
  // Some ten seconds without input, long enough for the drift to show its range; the bounds
  // require it to be visible yet small.
  for (int i = 0; i < 600; ++i) {
    Frame();
    lo = std::min(lo, pitch->rotationY);
    hi = std::max(hi, pitch->rotationY);
  }
  EXPECT_GT(hi - lo, 0.5f);
  EXPECT_LT(hi - lo, 3.0f);
}

TEST_F(LookTest, PlacingThePlayerKeepsTheRotationItWasGiven) {
  // Gives the look an angle of its own, 30 degrees. If placing the player turned only the body,
  // the following frames would swing it back from 135 towards 30.
  Look(5, 0);
  RunFor(0.5f);
  gm->player = player;
  eng::SceneObject* spot = world.CreateObject("Spot");
  spot->transform().SetPositionAndRotation({10, 0, 10}, eng::EulerDeg(0, 135, 0));
  gm->ResetPlayerFPSPosition(spot);
  RunFor(0.5f);
  EXPECT_NEAR(eng::ToEulerDeg(player->transform().rotation()).y, 135.0f, 0.5f);
  EXPECT_NEAR(Flat(pos() - eng::Vec3(10, 0, 10)), 0, 0.05f);
}

}  // namespace
