// The damage-direction arrows on the "Controller" scene's HUD: an arrow only
// for a shooter out of sight, turned toward it, one per shooter however
// often it hits, held for its time after the last hit, and left pointing at
// the place a shooter that died was last seen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mission/game_manager.h"
#include "player/controller_fixture.h"
#include "player/damage_indicator.h"

namespace {

class DamageIndicatorTest : public playertest::ControllerTest {
 protected:
  void SetUp() override {
    LoadController();
    di = world.FindObjectOfType<DI_System>();
    ASSERT_NE(di, nullptr) << "on the HUD";
  }
  // A shooter `distance` away at `bearing` degrees from the player's facing (clockwise).
  eng::SceneObject* Shooter(float bearing, float distance = 12) {
    const eng::Transform& me = player->transform();
    const eng::Vec3 dir = eng::AngleAxisDeg(bearing, eng::Up()) * me.forward();
    eng::SceneObject* s = world.CreateObject("Shooter" + std::to_string(static_cast<int>(bearing)));
    s->transform().SetPosition(me.position() + dir * distance + eng::Vec3(0, 1.5f, 0));
    return s;
  }
  void Hit(eng::SceneObject* shooter) { DI_System::OnPlayerHit(*player, shooter); }
  float ArrowAngle(const eng::SceneObject* shooter) const {
    const DamageIndicator* arrow = di->IndicatorOf(shooter);
    return arrow ? glm::degrees(glm::roll(arrow->transform().localRotation())) : NAN;
  }
  DI_System* di = nullptr;
};

TEST_F(DamageIndicatorTest, AnArrowPointsTowardAShooterOutOfSightOnly) {
  struct Case {
    float bearing;  // clockwise from the player's facing
    bool arrow;
    float angle;  // on the screen, counter-clockwise from up
  };
  for (const Case& c : {Case{0, false, 0}, Case{90, true, -90}, Case{180, true, 180}, Case{-90, true, 90}}) {
    SCOPED_TRACE("shooter at " + std::to_string(c.bearing));
    eng::SceneObject* s = Shooter(c.bearing);
    const eng::Vec3 to = s->transform().position() - player->transform().position();
    EXPECT_NEAR(glm::dot(glm::normalize(eng::Vec3(to.x, 0, to.z)), player->transform().right()),
                std::sin(glm::radians(c.bearing)), 0.05f) << "a positive bearing is to the right";
    Hit(s);
    Frame();
    ASSERT_EQ(di->IndicatorOf(s) != nullptr, c.arrow);
    if (c.arrow) {
      EXPECT_NEAR(std::fabs(eng::WrapAngle(ArrowAngle(s) - c.angle)), 0, 2.0f);
    }
  }
}

TEST_F(DamageIndicatorTest, OneArrowPerShooterHeldFromItsLastHit) {
  eng::SceneObject* s = Shooter(180);
  Hit(s);
  RunFor(5.3f);  // faded in, held, now fading out
  DamageIndicator* arrow = di->IndicatorOf(s);
  ASSERT_NE(arrow, nullptr);
  EXPECT_LT(arrow->canvasGroup->alpha, 1.0f);
  Hit(s);  // again while it fades
  EXPECT_EQ(di->IndicatorOf(s), arrow) << "the same arrow";
  EXPECT_FLOAT_EQ(arrow->timer, DamageIndicator::kHoldSeconds);
  RunFor(4);
  EXPECT_EQ(di->liveIndicators(), 1u);
  EXPECT_FLOAT_EQ(arrow->canvasGroup->alpha, 1.0f) << "held again from the second hit";
  RunFor(3);
  EXPECT_EQ(di->IndicatorOf(s), nullptr) << "gone once its time is up";
}

TEST_F(DamageIndicatorTest, AShooterThatDiesKeepsItsArrowOnItsLastPlace) {
  eng::SceneObject* s = Shooter(90);
  Hit(s);
  Frame();
  DamageIndicator* arrow = di->IndicatorOf(s);
  ASSERT_NE(arrow, nullptr);
  eng::Ref<DamageIndicator> kept(arrow);
  world.Destroy(s);
  RunFor(1);
  ASSERT_TRUE(kept) << "outlives its shooter";
  EXPECT_NEAR(glm::degrees(glm::roll(kept->transform().localRotation())), -90, 2.0f);
  RunFor(6);
  EXPECT_FALSE(kept);
  EXPECT_EQ(di->liveIndicators(), 0u);
}

TEST_F(DamageIndicatorTest, NoArrowWhileThePlayerCannotBeHurt) {
  gm->isInvincible = true;
  eng::SceneObject* s = Shooter(180);
  Hit(s);
  Frame();
  EXPECT_EQ(di->liveIndicators(), 0u);
}

}  // namespace
