// The firearm and the ray firer on the firing range: reload arithmetic, the
// low-ammo notice, the firing gate, what a ray does to what it hits, the
// headshot latch, auto-fire, the grenade button and the knife.
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/storage/prefs.h"
#include "player/knife.h"
#include "player/slowmobullet.h"
#include "player/weapon_fixture.h"
#include "mission/game_manager.h"

namespace weapontest {
namespace {

// These ids serve as the stored PrimaryWeaponID, as the argument of SwitchWeaponWithIndex and as
// the index into WeaponsAmmo, so one constant must fit all three uses.
constexpr int kRifle = 0;     // 30-round rifle, 0.1 s cadence
constexpr int kShotgun = 2;   // eight pellets
constexpr int kSniper = 14;   // 1.2 s cadence
// Turns clip lengths into frame counts. The counts below hold only while Frame() advances the
// world by this same step.
constexpr float kDt = 1 / 60.f;

// Frames one fire clip takes: its length over its speed, rounded up.
int FramesPerShot(const genericShooter& g) {
  // The small amount taken off before rounding up keeps float noise from adding a frame: a 0.1 s
  // clip is 6 steps of 1/60 s, and a quotient of 6.00001 must still give 6, not 7.
  const float len = g.GetComponent<eng::Animation>()->ClipLength(g.fireAnim) / g.fireAnimSpeed;
  return static_cast<int>(std::ceil(len / kDt - 1e-3f));
}

// Tests get their gun from Draw, which loads the range anew, so a loop over cases must take a
// fresh gun pointer on each pass. Shots are counted by the drop in the clip, not by effects or
// hits.
class FirearmTest : public WeaponTest {
 protected:
  // The range with the gun `id` drawn first; `prepare` runs before the draw.
  template <typename F>
  genericShooter* Draw(int id, F prepare, RangeOptions opt = {}) {
    // The order matters: the id is stored before the range loads so that this gun comes up first,
    // and prepare runs before the draw settles so that its changes are in place when the gun is
    // set up.
    eng::Prefs::SetInt("PrimaryWeaponID", id);
    LoadRange(opt);
    genericShooter* g = Gun(id);  // null for the knife
    // For the knife there is no shooter, so prepare is skipped and the caller gets null back.
    // Knife tests must not use the result.
    if (g) prepare(*g);
    SettleDraw();
    return g;
  }
  genericShooter* Draw(int id, RangeOptions opt = {}) {
    return Draw(id, [](genericShooter&) {}, std::move(opt));
  }
  // Holds the trigger for `frames` frames and returns the rounds fired.
  int HoldFire(genericShooter& g, int frames) {
    // The count is the fall in currentammo, so it is right only if no refill lands during the
    // hold. Tests that fire for long raise the clip to 200 for this reason.
    const int before = g.currentammo;
    in().Press("Fire1");
    for (int i = 0; i < frames; ++i) Frame();
    in().Release("Fire1");
    return before - g.currentammo;
  }
  bool LowAmmoShown() { return Obj("Player/HUD/LowAmmo")->activeSelf(); }
};

// ---------------------------------------------------------------- reloading

struct ReloadCase {
  // The first pair is the state when the reload is asked for, the second the state after it.
  int inClip, reserve;
  int wantClip, wantReserve;
};

TEST_F(FirearmTest, ReloadDrawsAFullClipFromTheReserve) {
  // A reload replaces the clip instead of topping it up. From 15 and 200 it takes a whole 20,
  // leaving 180, and the 15 are gone. With a reserve of 3 the clip ends at 3, lower than before.
  // An empty clip with 10 in reserve takes those 10.
  for (const ReloadCase& c : {ReloadCase{15, 200, 20, 180}, ReloadCase{15, 3, 3, 0}, ReloadCase{0, 10, 10, 0}}) {
    SCOPED_TRACE(std::to_string(c.inClip) + " in the clip, " + std::to_string(c.reserve) + " in reserve");
    genericShooter* g = Draw(kRifle, [&](genericShooter& gun) {
      gun.currentammo = 20;  // becomes the clip size when the gun is created
      gun.ammo = c.reserve;
    });
    ASSERT_EQ(g->clipSize, 20);
    // Set after the draw, because the clip size was taken from currentammo at creation. Setting 15
    // in the prepare step would have made this a 15-round gun.
    g->currentammo = c.inClip;
    in().Hold("Reload", 1);
    Frame();
    EXPECT_TRUE(g->isreloading);
    EXPECT_TRUE(Obj("Player/HUD/Reloading")->activeSelf());
    EXPECT_FALSE(selector->canswitch) << "no switching from the selector's own controls while reloading";
    // Waits by the reload clip's own length, with 0.1 s to spare, so the test keeps working if the
    // animation is retimed.
    RunFor(g->GetComponent<eng::Animation>()->ClipLength("reload") + 0.1f);
    EXPECT_EQ(g->currentammo, c.wantClip);
    EXPECT_EQ(g->ammo, c.wantReserve);
    EXPECT_FALSE(g->isreloading);
    EXPECT_TRUE(selector->canswitch);
    EXPECT_FALSE(Obj("Player/HUD/Reloading")->activeSelf());
    EXPECT_EQ(TextOf("Player/HUD/Rounds"), std::to_string(c.wantClip));
    EXPECT_EQ(selector->WeaponsAmmo[kRifle], c.wantReserve) << "the selector keeps the reserve after the refill";
  }
}

TEST_F(FirearmTest, DrawingAgainLeavesAFullClipAndItsReserveAlone) {
  genericShooter* g = Draw(kRifle);
  const int reserve = g->ammo;
  // Two trips to the sniper and back, so a reserve that shrinks on a draw shows up even if the
  // first draw behaves differently.
  for (int round = 0; round < 2; ++round) {
    selector->SwitchWeaponWithIndex(kSniper);
    RunFor(1.2f);
    selector->SwitchWeaponWithIndex(kRifle);
    RunFor(1.2f);
  }
  EXPECT_EQ(g->currentammo, g->clipSize);
  EXPECT_EQ(g->ammo, reserve) << "a draw must not reload a full clip";
  EXPECT_FALSE(g->isreloading);
}

TEST_F(FirearmTest, PuttingAGunAwayMidReloadReleasesTheControlsAndTheNextDrawFinishesIt) {
  genericShooter* g = Draw(kRifle);
  g->currentammo = 4;
  const int reserve = g->ammo;
  in().Hold("Reload", 1);
  Frame();
  ASSERT_TRUE(g->isreloading);
  selector->SwitchWeaponWithIndex(kSniper);
  RunFor(0.3f);
  // The reload took away switching, and putting the gun away cuts it short before its normal end.
  // The controls must therefore be given back on this path too, or the player would stay locked.
  EXPECT_TRUE(selector->canswitch);
  EXPECT_TRUE(controller->canclimb);
  EXPECT_FALSE(Obj("Player/HUD/Reloading")->activeSelf());
  EXPECT_EQ(g->currentammo, 4) << "stopped before the refill";
  selector->SwitchWeaponWithIndex(kRifle);
  RunFor(3);
  EXPECT_EQ(g->currentammo, g->clipSize);
  // The drop is one full clip although 4 rounds were left: a 30-round clip takes 30 from the
  // reserve. A fall of 60 would mean that the interrupted reload also refilled.
  EXPECT_EQ(g->ammo, reserve - g->clipSize) << "one refill, not two";
}

// ---------------------------------------------------------------- notices and gate

struct LowAmmoCase {
  int clip;
  int lastQuiet;  // rounds left after the last shot without the notice
};

TEST_F(FirearmTest, LowAmmoNoticeShowsFromHalfAClip) {
  // The notice starts at half the clip or below. Of 20, 11 is quiet and 10 shows it. Of 5, half is
  // 2.5, so 3 is quiet and 2 shows it.
  for (const LowAmmoCase& c : {LowAmmoCase{5, 3}, LowAmmoCase{20, 11}}) {
    SCOPED_TRACE("clip " + std::to_string(c.clip));
    genericShooter* g = Draw(kRifle, [&](genericShooter& gun) { gun.currentammo = c.clip; });
    // Starts one round above the last quiet count, so the first shot lands on it and the second
    // crosses the limit.
    g->currentammo = c.lastQuiet + 1;
    const int frames = FramesPerShot(*g);
    ASSERT_EQ(HoldFire(*g, 1), 1);
    EXPECT_EQ(g->currentammo, c.lastQuiet);
    EXPECT_FALSE(LowAmmoShown());
    // Lets the fire clip run out first. Otherwise the gate would refuse the second shot and the
    // count would stay where it was.
    RunFor(frames * kDt);
    ASSERT_EQ(HoldFire(*g, 1), 1);
    EXPECT_TRUE(LowAmmoShown()) << c.lastQuiet - 1 << " left of " << c.clip;
  }
}

TEST_F(FirearmTest, OneShotPerFireClip) {
  for (int id : {kRifle, kSniper}) {
    SCOPED_TRACE("weapon " + std::to_string(id));
    // A large clip keeps an automatic reload out of the count.
    genericShooter* g = Draw(id, [](genericShooter& gun) { gun.currentammo = 200; });
    const int f = FramesPerShot(*g);
    ASSERT_GT(f, 1);
    // The first shot comes on the first frame and the next ones a whole clip apart. With 6 frames
    // per shot, 19 frames hold shots on frames 1, 7, 13 and 19, hence 4.
    EXPECT_EQ(HoldFire(*g, 3 * f + 1), 4) << f << " frames per shot";
    RunFor(2);
    // Holding for exactly one clip must give a single shot, since the second is due on the frame
    // after. A clip counted one frame too short would give two.
    EXPECT_EQ(HoldFire(*g, f), 1) << "the clip ends exactly as the next shot is due";
  }
}

TEST_F(FirearmTest, TheRunPoseAndTheWayBackBlockFiring) {
  // A gun shows its run pose either through a run clip or, when runAnim is empty, by tilting its
  // transform. Both must block the trigger in the same way.
  for (bool runClip : {true, false}) {
    SCOPED_TRACE(runClip ? "run clip" : "tilted run pose");
    genericShooter* g = Draw(kRifle, [&](genericShooter& gun) {
      if (!runClip) gun.runAnim.clear();
    });
    controller->running = true;
    RunFor(1);
    EXPECT_FALSE(g->canfire);
    EXPECT_TRUE(g->isDemRun);
    if (!runClip) {
      EXPECT_GT(glm::degrees(glm::angle(g->transform().localRotation())), 10.0f);
    }
    // The three holds follow the way back in turn: nothing on the first frame, nothing in the next
    // 8, then a shot somewhere within 60 more. The exact frame of that shot is left open.
    EXPECT_EQ(HoldFire(*g, 1), 0) << "the first frame of the trigger only starts the way back";
    EXPECT_EQ(HoldFire(*g, 8), 0) << "still returning";
    EXPECT_GT(HoldFire(*g, 60), 0) << "fires once the gun is back";
  }
}

struct EmptyClipCase {
  bool aiming;
  // Zero means the reload starts in the very frame of the last shot. A negative value stands for
  // one whole fire clip, whose frame count is known only once the gun exists.
  int framesToReload;  // frames after the shot until the reload starts
};

TEST_F(FirearmTest, TheLastRoundStartsTheReloadAsSoonAsTheFireClipAllows) {
  for (const EmptyClipCase& c : {EmptyClipCase{true, 0}, EmptyClipCase{false, -1}}) {
    SCOPED_TRACE(c.aiming ? "aiming" : "from the hip");
    genericShooter* g = Draw(kRifle);
    g->currentammo = 1;
    if (c.aiming) in().Hold("Aim", 1);
    ASSERT_EQ(HoldFire(*g, 1), 1);
    // From the hip with a 6-frame clip, wait is 5: the loop checks before each of 5 frames, the
    // block below checks once more and runs the sixth, and the reload must then have begun. When
    // aiming, the loop does not run and the reload must already be on.
    const int wait = c.framesToReload < 0 ? FramesPerShot(*g) - 1 : c.framesToReload;
    for (int i = 0; i < wait; ++i) {
      EXPECT_FALSE(g->isreloading) << "frame " << i;
      Frame();
    }
    if (!c.aiming) {
      EXPECT_FALSE(g->isreloading);
      Frame();
    }
    EXPECT_TRUE(g->isreloading);
  }
}

TEST_F(FirearmTest, ADryGunClicksAndCannotFire) {
  genericShooter* g = Draw(kRifle);
  g->currentammo = 0;
  // The reserve must be empty as well, or the empty clip would start a reload instead of clicking.
  g->ammo = 0;
  in().Press("Fire1");
  int clicking = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_LE(g->myAudioSource->soundCount(), 1u) << "the click never plays over itself";
    // Counts frames with sound, not clicks. More than 10 of the 30 frames must be audible, while
    // the check above keeps the sounds from stacking up.
    clicking += g->myAudioSource->isPlaying() ? 1 : 0;
  }
  in().Release("Fire1");
  Frame();
  EXPECT_GT(clicking, 10) << "clicks while the trigger is held";
  EXPECT_EQ(g->currentammo, 0);
  EXPECT_FALSE(g->canreload);
  EXPECT_FALSE(g->isreloading);
  g->pickAmmo(40);
  // No input is given after the pickup, so the reload seen here starts without the player pressing
  // anything.
  RunFor(0.1f);
  EXPECT_TRUE(g->isreloading) << "the reserve came back: the next request refills";
}

// ---------------------------------------------------------------- rays

struct HitCase {
  const char* what;
  std::string target;  // scene objects ahead of the view
  const char* receiver;
  // Counts messages that carry exactly the gun's damage, so a headshot, which carries another
  // value, would not be counted.
  int damaged;  // damage messages that arrive
  int impacts, tracers;
};

TEST_F(FirearmTest, WhatARayDoesToWhatItHits) {
  // At height 2.2 the enemy's body lies on the view's line, whereas the headshot test uses 1.1 to
  // bring the head there. The companion has a wall 4 units behind it to show whether the ray goes
  // on.
  const HitCase cases[] = {
      {"enemy body", EnemyJson("Enemy", {0, 2.2f, 8}), "Enemy", 1, 1, 1},
      {"scenery", WallJson("Wall", {0, 1.6f, 8}), "Wall", 1, 1, 1},
      {"companion", EnemyJson("Companion", {0, 2.2f, 8}, raycastfire::kCompanionLayer) + "," +
                        WallJson("Wall", {0, 1.6f, 12}),
       "Companion", 0, 0, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    RangeOptions opt;
    opt.targets = c.target;
    // Without spread the ray runs straight down the view's centre, so the hit does not depend on
    // the random sequence.
    genericShooter* g = Draw(kRifle, [](genericShooter& gun) { gun.spreadNormal = gun.inaccuracy = 0; }, opt);
    ASSERT_EQ(HoldFire(*g, 1), 1);
    EXPECT_EQ(Recorder(c.receiver)->count(g->damage), c.damaged);
    EXPECT_EQ(CountNamed("TestImpact"), c.impacts);
    EXPECT_EQ(CountNamed("TestTracer"), c.tracers);
    if (c.tracers) {
      eng::LineRenderer* line = nullptr;
      world.ForEachObject([&](eng::SceneObject& o) {
        if (o.name() == "TestTracer(Clone)") line = o.GetComponent<eng::LineRenderer>();
      });
      ASSERT_NE(line, nullptr);
      EXPECT_NEAR(line->GetPosition(1).z, 8, 0.3f) << "ends at the hit";
      EXPECT_LT(glm::length(line->GetPosition(0) - g->muzzle->transform().position()), 0.1f) << "starts at the muzzle";
    }
    if (c.impacts) {
      world.ForEachObject([&](eng::SceneObject& o) {
        if (o.name() == "TestImpact(Clone)") {
          EXPECT_TRUE(o.transform().parent() != nullptr) << "stuck to what was hit";
        }
      });
    }
    // Recorder gives null in the case that has no wall, and that counts as no hits. The one hit
    // allowed is the scenery case, where the wall is itself the target.
    EXPECT_EQ(Recorder("Wall") ? Recorder("Wall")->hits.size() : 0u, std::string(c.receiver) == "Wall" ? 1u : 0u)
        << "a companion stops the ray: nothing behind it is hit";
  }
}

TEST_F(FirearmTest, AHitRigidBodyIsPushedAlongTheRay) {
  RangeOptions opt;
  // Gravity is off, so the velocity measured below comes from the shot and not from a fall.
  opt.targets = R"({ "name": "Crate", "position": [0, 1.6, 6],
      "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "useGravity": false } ] })";
  genericShooter* g = Draw(kRifle, [](genericShooter& gun) { gun.spreadNormal = gun.inaccuracy = 0; }, opt);
  ASSERT_EQ(HoldFire(*g, 1), 1);
  Frame();
  const eng::Vec3 v = Obj("Crate")->GetComponent<eng::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 1.0f);
  EXPECT_NEAR(v.x, 0, 0.5f);
}

TEST_F(FirearmTest, ManyPelletsScoreOneHeadshotPerLatch) {
  RangeOptions opt;
  opt.targets = EnemyJson("Enemy", {0, 1.1f, 4});  // head on the view's line
  // With no spread all eight pellets take the same line to the head, so the latch alone decides
  // how many of them score.
  genericShooter* g = Draw(kShotgun, [](genericShooter& gun) { gun.spreadNormal = gun.inaccuracy = 0; }, opt);
  ASSERT_EQ(g->projectilecount, 8);
  RangeDamageRecorder* rec = Recorder("Enemy");
  const float normal = g->damage;
  struct Shot {
    float after;  // seconds after the previous shot
    int headshots;
  };
  int shots = 0;
  // The shots fall at about 0, 0.9 and 1.8 s. The second finds the latch of the first still set
  // and scores nothing; the third, 1.8 s after the first, scores again. The latch must therefore
  // last more than 0.9 s but less than 1.8 s.
  for (const Shot& s : {Shot{0, 1}, Shot{0.9f, 0}, Shot{0.9f, 1}}) {
    RunFor(s.after);
    // Cleared before each shot so that the counts below cover its eight pellets alone: 1 and 7
    // when the latch is free, 0 and 8 when it is set.
    rec->hits.clear();
    ASSERT_EQ(HoldFire(*g, 1), 1);
    ++shots;
    EXPECT_EQ(rec->count(raycastfire::kHeadshotDamage), s.headshots) << "shot " << shots;
    EXPECT_EQ(rec->count(normal), 8 - s.headshots) << "the other pellets do ordinary damage";
  }
  // The stored total grows by one per scored headshot, not per pellet: shots one and three make 2.
  EXPECT_EQ(eng::Prefs::GetInt("PlayerHeadshots"), 2);
}

// ---------------------------------------------------------------- auto-fire

struct AutoFireCase {
  const char* what;
  bool wallBehind;
  bool switchOff;  // auto-fire turned off instead of the enemy leaving
};

TEST_F(FirearmTest, AutoFireFollowsTheViewCentre) {
  // Firing must stop in three different ways: the ray meets something that is no enemy, the ray
  // meets nothing, and the switch goes off with the enemy still in view. The second matters
  // because there is no hit to react to.
  for (const AutoFireCase& c : {AutoFireCase{"enemy steps onto a wall", true, false},
                                AutoFireCase{"enemy steps out into nothing", false, false},
                                AutoFireCase{"auto-fire switched off", false, true}}) {
    SCOPED_TRACE(c.what);
    RangeOptions opt;
    opt.targets = EnemyJson("Enemy", {0, 2.2f, 8}) + (c.wallBehind ? "," + WallJson("Wall", {0, 1.6f, 15}) : "");
    // No spread: whether a round strays depends on the random sequence, not on auto-fire.
    genericShooter* g = Draw(kRifle, [](genericShooter& gun) {
      gun.currentammo = 200;
      gun.spreadNormal = gun.inaccuracy = 0;
    }, opt);
    firer->isAutoFire = true;
    const int before = g->currentammo;
    RunFor(0.5f);
    EXPECT_TRUE(firer->startFire);
    // At one shot per 0.1 s, half a second gives about 5 rounds, so asking for 4 leaves room for
    // one frame's delay at the start.
    EXPECT_GE(before - g->currentammo, 4) << "fires with no trigger while the centre rests on the enemy";
    EXPECT_GT(Recorder("Enemy")->hits.size(), 3u);
    if (c.switchOff) firer->isAutoFire = false;
    else Obj("Enemy")->transform().SetPosition({20, 2.2f, 8});
    // Gives a shot already under way time to finish before the ammunition is noted. The full
    // second after that must not use a round.
    RunFor(0.2f);
    const int stopped = g->currentammo;
    RunFor(1);
    EXPECT_FALSE(firer->startFire);
    EXPECT_EQ(g->currentammo, stopped) << "no more shots";
  }
}

TEST_F(FirearmTest, TheHudsAutoFireSwitchDrivesTheRayFirer) {
  // Stored before the range loads, so the first pass checks that the saved setting is picked up at
  // start.
  eng::Prefs::SetInt("isAutoFire", 0);
  Draw(kRifle);
  struct Look {
    bool on;
    float scale;
  };
  for (const Look& l : {Look{false, 2.84576f}, Look{true, 2.0f}, Look{false, 2.84576f}}) {
    SCOPED_TRACE(l.on ? "on" : "off");
    EXPECT_EQ(firer->isAutoFire, l.on);
    EXPECT_EQ(eng::Prefs::GetInt("isAutoFire"), l.on ? 1 : 0);
    EXPECT_FLOAT_EQ(Obj("HUD/Fire")->transform().localScale().x, l.scale);
    EXPECT_EQ(Obj("HUD/AutoOn")->activeSelf(), l.on);
    EXPECT_EQ(Obj("HUD/AutoOff")->activeSelf(), !l.on);
    // The click comes after the checks, so each later pass looks at the result of the click before
    // it: off from the setting, on after one click, off after two.
    hud->OnAutoFireClick();
  }
}

// ---------------------------------------------------------------- grenade button

TEST_F(FirearmTest, GrenadeButtonWaitsASecondAndNeedsTheMissionCount) {
  // Any object that can be switched on and off will do as the thrower; the test reads its active
  // state to see the throw begin and end.
  genericShooter* g = Draw(kRifle, [&](genericShooter& gun) { gun.grenadethrower = Obj("Player/View/Hands"); });
  auto release = [&] {
    in().Tap("ThrowGrenade");
    Frame();
    Frame();
  };
  release();
  // The time of the last accepted throw serves as the witness: a refused press leaves it
  // unchanged.
  const float first = selector->lastGrenade;
  EXPECT_GT(first, 0);
  EXPECT_TRUE(g->retract);
  EXPECT_TRUE(Obj("Player/View/Hands")->activeSelf());
  RunFor(0.5f);
  release();
  EXPECT_FLOAT_EQ(selector->lastGrenade, first) << "inside the cool-down";
  RunFor(1);
  EXPECT_FALSE(g->retract);
  EXPECT_FALSE(Obj("Player/View/Hands")->activeSelf());
  release();
  EXPECT_GT(selector->lastGrenade, first + 1);
  // Waits past the one-second cool-down, so that the refusal below can only be due to the count of
  // zero.
  RunFor(1.5f);
  selector->grenade = 0;
  const float last = selector->lastGrenade;
  release();
  EXPECT_FLOAT_EQ(selector->lastGrenade, last) << "the mission's grenades are used up";
  EXPECT_FALSE(g->retract);
}

// ---------------------------------------------------------------- knife

TEST_F(FirearmTest, TheKnifeBlanksTheAmmunitionAndShortensTheView) {
  RangeOptions opt;
  opt.targets = EnemyJson("Enemy", {0, 2.2f, 1.5f});
  genericShooter* g = Draw(kRifle, opt);
  EXPECT_EQ(TextOf("Player/HUD/Rounds"), std::to_string(g->currentammo));
  EXPECT_EQ(TextOf("Player/HUD/Clip"), std::to_string(g->clipSize));
  selector->SwitchWeaponWithIndex(weaponselector::kKnifeID);
  RunFor(1.2f);
  EXPECT_EQ(TextOf("Player/HUD/Rounds"), "");
  EXPECT_EQ(TextOf("Player/HUD/Clip"), "");
  EXPECT_FLOAT_EQ(firer->range, knife::kTrackingRange);
  in().Hold("Fire1", 1);
  RunFor(0.6f);
  // The hold lasts 0.6 s, twice the time to the strike, so a swing that hit on several frames
  // would give more than 1.
  EXPECT_EQ(Recorder("Enemy")->count(raycastfire::kMeleeDamage), 1) << "one strike, 0.3 s into the swing";
  selector->SwitchWeaponWithIndex(kRifle);
  RunFor(0.2f);
  // The range comes back in two steps: the general gun value as soon as the knife leaves, then the
  // rifle's own once it is drawn.
  EXPECT_FLOAT_EQ(firer->range, knife::kGunRange) << "restored as the knife goes";
  RunFor(1);
  EXPECT_FLOAT_EQ(firer->range, g->range);
  EXPECT_EQ(TextOf("Player/HUD/Rounds"), std::to_string(g->currentammo));
  EXPECT_EQ(TextOf("Player/HUD/Clip"), std::to_string(g->clipSize));
}

TEST_F(FirearmTest, TheKnifeNeverHurtsACompanion) {
  RangeOptions opt;
  opt.targets = EnemyJson("Companion", {0, 2.2f, 1.5f}, raycastfire::kCompanionLayer);
  Draw(weaponselector::kKnifeID, opt);
  // Calls the strike directly, without a swing. The companion stands where the knife test above
  // does hit its enemy, so the empty list is not down to reach.
  firer->fireMelee();
  EXPECT_TRUE(Recorder("Companion")->hits.empty());
}

// ---------------------------------------------------------------- last bullet

TEST_F(FirearmTest, TheLastBulletFliesInSlowMotionAndDeliversTheHit) {
  for (bool targetRemoved : {false, true}) {
    SCOPED_TRACE(targetRemoved ? "target removed in flight" : "arrives");
    RangeOptions opt;
    opt.withManager = true;
    opt.targets = EnemyJson("Enemy", {0, 2.2f, 6});
    genericShooter* g = Draw(kRifle, [](genericShooter& gun) { gun.spreadNormal = gun.inaccuracy = 0; }, opt);
    // Set after the draw and just before the shot, so this round is the one treated as the last.
    GameManagerScript::Instance->_LastBullet = true;
    ASSERT_EQ(HoldFire(*g, 1), 1);
    EXPECT_EQ(CountNamed("TestSlomo"), 1);
    EXPECT_TRUE(Recorder("Enemy")->hits.empty()) << "the slow bullet carries the hit";
    EXPECT_EQ(CountNamed("TestTracer"), 0);
    RunFor(1);
    EXPECT_TRUE(slowmobullet::lstbult);
    EXPECT_LT(world.time().timeScale, 0.1f);
    EXPECT_FALSE(Obj("HUD/Fire")->activeSelf()) << "the player's controls hide while it flies";
    // Takes the target away in mid-flight. The bullet must still end and restore the time scale
    // and the controls, or the game would stay in slow motion with its buttons hidden.
    if (targetRemoved) world.Destroy(Obj("Enemy"));
    RunFor(20);
    EXPECT_EQ(CountNamed("TestSlomo"), 0);
    // The flag is static and outlives the bullet, so if left set it would carry over into the next
    // pass.
    EXPECT_FALSE(slowmobullet::lstbult);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(Obj("HUD/Fire")->activeSelf());
    // When the target was removed its recorder went with it, so there is nothing left to count. On
    // arrival the hit carries the slow bullet's own damage.
    if (!targetRemoved) {
      EXPECT_EQ(Recorder("Enemy")->count(slowmobullet::kDamage), 1);
    }
  }
}

}  // namespace
}  // namespace weapontest
