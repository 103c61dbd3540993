// The gun's rhythm (bursts, pauses, reloads) and where its shots go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit_arena.h"
#include "platform/kits/soldier_bullet.h"

using namespace eng;

namespace kittest {
namespace {

// Drives a soldier's gun by hand and checks when it fires and how far its shots stray. SetUp
// disables the soldier, so shots come just from the tests, and leaves a steady aim at a point 20 m
// ahead. The rhythm tests pull the trigger through Hold and judge the gaps between the returned
// times, while the spread test calls FireOne directly and measures the bullets. Gun settings are
// written before the first pull.
class Gun : public Yard {
 protected:
  void SetUp() override {
    Load();
    soldier = Soldier(Vec3(0, 0, 0));
    soldier->SetEnabled(false);  // the test pulls the trigger
    gun = soldier->gun();
    world.Step(1 / 60.f);
    aim.point = Vec3(0, 1.2f, 20);
    aim.heldFor = 10;
  }
  // Pulls every frame for `seconds`; the game times of the shots.
  std::vector<double> Hold(float seconds) {
    std::vector<double> shots;
    for (float t = 0; t < seconds; t += 1 / 60.f) {
      // The time is read before the step, so a shot carries the time of the frame that pulled it
      // and gaps come out in whole frames.
      if (gun->Pull(aim)) shots.push_back(world.time().time);
      world.Step(1 / 60.f);
    }
    return shots;
  }
  TacticalSoldier* soldier = nullptr;
  SoldierGun* gun = nullptr;
  SoldierGun::Aim aim;
};

TEST_F(Gun, FiresInBurstsWithPausesBetween) {
  // Twelve seconds at 0.1 s a shot is at most about 120 shots, so no reload can pass for a pause.
  gun->clipSize = gun->bulletsLeft = 1000;
  gun->burstMin = 3;
  gun->burstMax = 5;
  gun->shotInterval = 0.1f;
  gun->burstPauseMin = 0.5f;
  gun->burstPauseMax = 0.9f;
  const std::vector<double> shots = Hold(12);
  std::vector<int> bursts{1};
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const double gap = shots[i] - shots[i - 1];
    // 0.3 lies between the 0.1 s shot interval and the shortest pause of 0.5 s, so one gap tells
    // which of the two it was.
    if (gap < 0.3) {
      EXPECT_NEAR(gap, 0.1, 1.5 / 60) << "within a burst";
      ++bursts.back();
    } else {
      EXPECT_GE(gap, 0.5 - 1e-6);
      EXPECT_LE(gap, 0.9 + 1.5 / 60);
      bursts.push_back(1);
    }
  }
  bursts.pop_back();  // the last may be cut off by the end of the test
  // The longest cycle is five shots (0.4 s) and a 0.9 s pause, about 1.3 s, so 12 s has room for
  // some nine bursts.
  ASSERT_GE(bursts.size(), 6u);
  for (int b : bursts) {
    EXPECT_GE(b, 3);
    EXPECT_LE(b, 5);
  }
  EXPECT_NE(*std::min_element(bursts.begin(), bursts.end()), *std::max_element(bursts.begin(), bursts.end()))
      << "burst lengths vary";
}

TEST_F(Gun, AnEmptyClipReloadsAndNoShotLeavesMeanwhile) {
  gun->clipSize = gun->bulletsLeft = 4;
  // A burst longer than both clips together keeps burst pauses out of the gaps.
  gun->burstMin = gun->burstMax = 10;
  gun->reloadTime = 1.5f;
  const std::vector<double> shots = Hold(3);
  ASSERT_EQ(shots.size(), 8u) << "two clips, the second reload still under way";
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const double gap = shots[i] - shots[i - 1];
    // Shot 4 is the first of the second clip, so this gap spans the reload.
    if (i == 4) {
      EXPECT_GE(gap, 1.5 - 1e-6) << "the reload between the clips";
    } else {
      EXPECT_LT(gap, 0.2) << i;
    }
  }
  EXPECT_TRUE(gun->reloading());
  EXPECT_EQ(gun->shotsFired(), static_cast<int>(shots.size()));
}

TEST_F(Gun, LettingGoMidBurstStillLeavesAPause) {
  gun->clipSize = gun->bulletsLeft = 100;
  gun->burstMin = gun->burstMax = 6;
  gun->burstPauseMin = gun->burstPauseMax = 0.6f;
  // Three shots leave the burst of six half done when the trigger is released.
  ASSERT_EQ(Hold(0.25f).size(), 3u);
  gun->Release();
  // Half a second is shorter than the 0.6 s pause.
  const std::vector<double> again = Hold(0.5f);
  EXPECT_TRUE(again.empty()) << "a fresh burst only after the pause";
}

TEST_F(Gun, ShotsFallInsideTheConeAndSpreadLessWhenSteady) {
  gun->clipSize = gun->bulletsLeft = 100000;
  // The mean angle off the aim of 300 shots, for one aim.
  const auto meanError = [&](const SoldierGun::Aim& a) {
    float sum = 0, worst = 0;
    const Vec3 muzzle = gun->muzzle->transform().position();
    const Vec3 want = glm::normalize(a.point - muzzle);
    for (int i = 0; i < 300; ++i) {
      gun->FireOne(a);
      // No step runs between firing and measuring, and the bullet is destroyed afterwards, so the
      // list holds just the new one, still on its launch direction.
      std::vector<SoldierBullet*> bs = world.FindObjectsOfType<SoldierBullet>();
      SoldierBullet* b = bs.back();
      const float err = AngleDeg(b->transform().forward(), want);
      sum += err;
      worst = std::max(worst, err);
      world.DestroyImmediate(&b->gameObject());
    }
    EXPECT_LE(worst, gun->SpreadFor(muzzle, a) + 0.05f) << "inside the cone";
    return sum / 300;
  };
  SoldierGun::Aim steady = aim;
  SoldierGun::Aim fresh = aim;
  fresh.heldFor = 0;
  SoldierGun::Aim running = aim;
  running.shooterMoving = true;
  SoldierGun::Aim crouched = aim;
  crouched.crouched = true;
  SoldierGun::Aim far = aim;
  far.point = Vec3(0, 1.2f, 60);
  SoldierGun::Aim moving = aim;
  moving.targetSpeed = 5;

  const float base = meanError(steady);
  EXPECT_GT(base, 0.2f) << "never dead on";
  struct Case {
    const char* what;
    const SoldierGun::Aim* a;
    bool wider;
  } cases[] = {{"just aimed", &fresh, true},  {"on the run", &running, true}, {"far", &far, true},
               {"moving target", &moving, true}, {"crouched", &crouched, false}};
  for (const Case& c : cases) {
    const float e = meanError(*c.a);
    if (c.wider) {
      // The margins absorb chance in a 300-shot mean: with a base of 1 degree, wider means above
      // 1.3 and crouched below 0.9.
      EXPECT_GT(e, base * 1.3f) << c.what;
    } else {
      EXPECT_LT(e, base * 0.9f) << c.what;
    }
  }
}

}  // namespace
}  // namespace kittest
