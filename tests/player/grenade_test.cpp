// A grenade thrown by the player of the "Controller" scene: the G key, the
// held weapon lowered, the hands' clips, the flight with its bounce, the
// fuse, the invincibility window and the requests the hands turn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/storage/prefs.h"
#include "player/controller_fixture.h"
#include "player/explosion.h"
#include "player/generic_shooter.h"
#include "player/grenade_fuse.h"
#include "player/throwgrenade.h"

namespace {

class GrenadeTest : public playertest::ControllerTest {
 protected:
  eng::SceneObject* Hands() const { return Obj("Player/MainCamera/Head/WeaponRoot/GrenadeHands"); }
  GrenadeFuse* Grenade() const { return world.FindObjectOfType<GrenadeFuse>(); }
  genericShooter* HeldGun() const {
    return selector->WeaponObject(selector->heldWeaponID())->GetComponent<genericShooter>();
  }
};

TEST_F(GrenadeTest, TheGKeyThrowsAGrenadeThatFliesBouncesAndExplodesAhead) {
  eng::Prefs::SetInt("haveGrenades", 3);
  LoadController();
  in().Tap("ThrowGrenade");
  Frame();
  Frame();
  EXPECT_EQ(selector->grenade, weaponselector::kGrenadesPerMission - 1) << "the mission's allowance";
  EXPECT_EQ(eng::Prefs::GetInt("haveGrenades"), 2) << "one owned grenade spent";
  EXPECT_EQ(View("GrenadeButton").count, "2");
  EXPECT_FALSE(View("GrenadeButton").interactable);
  EXPECT_TRUE(HeldGun()->retract) << "the gun is lowered";
  EXPECT_TRUE(Hands()->activeSelf());

  // The flight, frame by frame, from the hand to the explosion.
  const double tapped = world.time().time;
  double released = -1, exploded = -1;
  std::vector<eng::Vec3> path;
  eng::Vec3 blast{0};
  while (world.time().time < tapped + 5 && exploded < 0) {
    Frame();
    if (GrenadeFuse* g = Grenade()) {
      if (released < 0) released = world.time().time;
      path.push_back(g->transform().position());
    } else if (released >= 0) {
      exploded = world.time().time;
      blast = world.FindObjectOfType<explosionForce>()->transform().position();
    }
  }
  ASSERT_GE(released, 0);
  EXPECT_LT(released - tapped, 0.8) << "the throw clips end well inside the 1.2 s the hands are shown";
  ASSERT_GE(exploded, 0);
  EXPECT_NEAR(exploded - released, 2.0, 0.05) << "the fuse";
  EXPECT_NEAR(glm::length(blast - path.back()), 0, 0.3f) << "explodes where it lies";

  // Ahead of the view, first touching the ground some 6 to 12 m out, up again
  // after it (a bounce), and at rest not far beyond.
  const std::size_t touch = static_cast<std::size_t>(
      std::find_if(path.begin(), path.end(), [](const eng::Vec3& p) { return p.y < 0.08f; }) - path.begin());
  ASSERT_LT(touch, path.size());
  EXPECT_GT(path[touch].z, 6);
  EXPECT_LT(path[touch].z, 12);
  float rise = 0;
  for (std::size_t i = touch; i < path.size(); ++i) rise = std::max(rise, path[i].y - path[touch].y);
  EXPECT_GT(rise, 0.05f);
  EXPECT_LT(path.back().z, path[touch].z + 5);
  EXPECT_NEAR(path.back().x, 0.2f, 0.5f);

  EXPECT_FALSE(HeldGun()->retract) << "the gun is back";
  EXPECT_FALSE(Hands()->activeSelf());
  EXPECT_FALSE(gm->isInvincible);
}

// A grenade thrown at the moment of an enemy burst: no damage reaches the
// player until the grenade has left the hand.
TEST_F(GrenadeTest, NoDamageReachesThePlayerUntilTheGrenadeLeavesTheHand) {
  eng::Prefs::SetInt("haveGrenades", 3);
  LoadController();
  pc->regen = 0;
  in().Tap("ThrowGrenade");
  Frame();
  Frame();
  ASSERT_TRUE(gm->isInvincible);
  int framesInHand = 0;
  while (!Grenade()) {
    ASSERT_LT(++framesInHand, 60);
    player->SendMessageUpwards("Damage", 10.0f);
    Frame();
  }
  EXPECT_FLOAT_EQ(pc->hitpoints, pc->maxhitpoints);
  EXPECT_GT(framesInHand, 20) << "the throw takes its time";
  Frame();  // the push, and the end of the window
  EXPECT_FALSE(gm->isInvincible);
  player->SendMessageUpwards("Damage", 10.0f);
  EXPECT_FLOAT_EQ(pc->hitpoints, pc->maxhitpoints - 10);
}

TEST_F(GrenadeTest, HandsPutAwayBeforeTheReleaseLetThePlayerBeHurtAgain) {
  eng::Prefs::SetInt("haveGrenades", 3);
  LoadController();
  in().Tap("ThrowGrenade");
  Frame();
  Frame();
  ASSERT_TRUE(gm->isInvincible);
  Hands()->SetActive(false);  // the weapon switched away mid-throw
  EXPECT_FALSE(gm->isInvincible);
  RunFor(1.5f);
  EXPECT_EQ(Grenade(), nullptr);
}

// The key and the gamepad go through the same stock and cool-down as the
// HUD button: none owned, no throw; a second press during the button's 10 s
// cool-down (well past the weapon's own 1 s) is turned down too.
TEST_F(GrenadeTest, TheKeyObeysTheButtonsStockAndCoolDown) {
  struct Press {
    float after;  // seconds after the previous press
    bool throws;
  };
  struct Case {
    int owned;
    std::vector<Press> presses;
  };
  for (const Case& c : {Case{0, {{0, false}, {11, false}}}, Case{2, {{0, true}, {2, false}, {9, true}}}}) {
    SCOPED_TRACE(std::to_string(c.owned) + " owned");
    eng::Prefs::SetInt("haveGrenades", c.owned);
    LoadController();
    int thrown = 0;
    for (const Press& p : c.presses) {
      RunFor(p.after);
      in().Tap("ThrowGrenade");
      Frame();
      Frame();
      if (p.throws) ++thrown;
      EXPECT_EQ(weaponselector::kGrenadesPerMission - selector->grenade, thrown) << "press after " << p.after << " s";
    }
    EXPECT_EQ(eng::Prefs::GetInt("haveGrenades"), std::max(0, c.owned - thrown));
  }
}

TEST_F(GrenadeTest, TheHandsTurnDownARequestWhileBusyOrWithNoGrenadesLeft) {
  LoadController();
  eng::SceneObject* hands = Hands();
  hands->SetActive(true);
  hands->SendMessage("throwstuff");
  RunFor(0.1f);
  hands->SendMessage("throwstuff");  // "Get" still plays
  RunFor(1.0f);
  EXPECT_EQ(selector->grenade, weaponselector::kGrenadesPerMission - 1);
  EXPECT_EQ(world.FindObjectsOfType<GrenadeFuse>().size(), 1u);
  EXPECT_FALSE(gm->isInvincible);

  RunFor(2.5f);  // the first one has gone off
  selector->grenade = 0;
  hands->SendMessage("throwstuff");
  EXPECT_FALSE(gm->isInvincible);
  RunFor(1.0f);
  EXPECT_EQ(Grenade(), nullptr);
}

}  // namespace
