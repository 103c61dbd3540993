// The feel of the view and the held weapon: the sway lags the weapon against
// a turn within its limits and brings it home, the shake stays within its
// amount and gives the camera back where it found it, a blast shakes the
// view only near it, and the follow camera stops at its target's height.
#include <gtest/gtest.h>

#include "game_support/game_fixture.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "player/camera_feel.h"
#include "player/explosion.h"

namespace {

class CameraFeelTest : public gametest::GameTest {
 protected:
  eng::ScriptedInput& in() { return world.Sys<eng::InputSystem>().scripted(); }
};

TEST_F(CameraFeelTest, TheWeaponLagsATurnWithinItsLimitsAndComesHome) {
  eng::SceneObject* root = world.CreateObject("WeaponRoot");
  root->transform().SetLocalPosition({0.1f, -0.2f, 0.3f});
  auto* sway = root->AddComponent<WeaponSway>();
  Frame();
  const eng::Vec3 home = root->transform().localPosition();
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    in().SetAxis("Mouse X", 5);  // a hard turn to the right
    Frame();
    widest = std::max(widest, home.x - root->transform().localPosition().x);
  }
  EXPECT_GT(widest, sway->maxAmount * 0.8f) << "pushed left, against the turn";
  EXPECT_LE(widest, sway->maxAmount + 1e-4f) << "never beyond the limit";
  EXPECT_GT(glm::degrees(glm::angle(root->transform().localRotation())), 1.0f) << "tilted";
  in().SetAxis("Mouse X", 0);
  RunFor(1.5f);
  EXPECT_LT(glm::length(root->transform().localPosition() - home), 1e-3f);
  EXPECT_LT(glm::degrees(glm::angle(root->transform().localRotation())), 0.1f);
}

TEST_F(CameraFeelTest, AShakeStaysWithinItsAmountAndGivesTheCameraBack) {
  eng::SceneObject* head = world.CreateObject("Head");
  auto* shake = head->AddComponent<CameraShake>();
  shake->shakeAmount = 0.06f;
  Frame();
  head->transform().SetLocalPosition({0, 1.2f, 0});  // moved by something else (a crouch)
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 1.2f) << "left alone between shakes";
  CameraShake::Shake(world, 0.3f, 0.06f);
  float widest = 0;
  for (int i = 0; i < 12; ++i) {
    Frame();
    widest = std::max(widest, glm::length(head->transform().localPosition() - eng::Vec3(0, 1.2f, 0)));
  }
  EXPECT_GT(widest, 0.01f);
  EXPECT_LE(widest, 0.06f + 1e-5f);
  RunFor(0.5f);
  EXPECT_EQ(head->transform().localPosition(), eng::Vec3(0, 1.2f, 0)) << "back exactly where it was";
}

TEST_F(CameraFeelTest, ABlastShakesTheViewOnlyNearIt) {
  eng::SceneObject* cam = world.CreateObject("View");
  cam->SetTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  auto* shake = cam->AddComponent<CameraShake>();
  Frame();
  for (float distance : {6.0f, 30.0f}) {
    SCOPED_TRACE(distance);
    shake->shakeDuration = 0;
    eng::SceneObject* blast = world.CreateObject("Blast");
    blast->transform().SetPosition({0, 0, distance});
    blast->AddComponent<explosionForce>();
    Frame();
    EXPECT_EQ(shake->shakeDuration > 0, distance < 4 * 5);
  }
}

TEST_F(CameraFeelTest, TheFollowCameraSwitchesOffAtItsTargetsHeight) {
  eng::SceneObject* target = world.CreateObject("Target");
  target->transform().SetPosition({0, 2.5f, 0});
  eng::SceneObject* cam = world.CreateObject("Follow");
  cam->transform().SetPosition({0, 40, -10});
  auto* follow = cam->AddComponent<CameraFollow>();
  follow->target = target;
  follow->offset = {0, 0, -5};
  RunFor(0.2f);
  EXPECT_TRUE(cam->activeSelf()) << "on its way down";
  RunFor(3);
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_NEAR(cam->transform().position().y, 2.5f, 1.0f);
}

}  // namespace
