// What a hit does to a tactical soldier: the hit-box and root entries of
// "Damage", shields before health, the death that happens once, the rag-doll,
// spread damage taken once a frame, and the notice the game's report hangs on.
#include <gtest/gtest.h>

#include "kit_arena.h"
#include "platform/animation/animator.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/physics/rigidbody.h"

using namespace eng;

namespace kittest {
namespace {

// Each test gets a fresh soldier with full health at the origin. The probe sits on the root beside
// SoldierHealth, where it logs the notices sent for hits as well as the messages that climb up
// from the parts.
class Damage : public Yard {
 protected:
  void SetUp() override {
    Load();
    soldier = Soldier(Vec3(0, 0, 0));
    health = soldier->GetComponent<SoldierHealth>();
    probe = soldier->gameObject().AddComponent<HitProbe>();
    torso = soldier->transform().Find("Model/Torso");
    head = soldier->transform().Find("Model/Head");
    world.Step(1 / 60.f);
  }
  // Counts the events that begin with notice:, since the same list also holds the probe's own
  // damage: and id: entries.
  int Notices() const {
    int n = 0;
    for (const auto& e : probe->events) n += e.rfind("notice:", 0) == 0;
    return n;
  }
  TacticalSoldier* soldier = nullptr;
  SoldierHealth* health = nullptr;
  HitProbe* probe = nullptr;
  SceneObject* torso = nullptr;
  SceneObject* head = nullptr;
};

TEST_F(Damage, AShotOnAPartCostsItsMultiplierPlusTheRootsOwnShare) {
  struct Case {
    const char* part;
    float shot;
    float cost;  // d * (multiplier + 1)
  } cases[] = {{"Model/Torso", 10, 20}, {"Model/Head", 10, 30}};
  // The message climbs from the part to the root and is charged at both: a head shot of 10 costs
  // 10 * 2 at the hit box and 10 more at SoldierHealth, 30 in all. Health is not reset between
  // cases, so each one measures from its own starting value.
  for (const Case& c : cases) {
    const float before = health->health;
    soldier->transform().Find(c.part)->SendMessageUpwards("Damage", c.shot);
    EXPECT_FLOAT_EQ(before - health->health, c.cost) << c.part;
  }
  // The same through the other name, and the direct call of the slow bullet.
  const float before = health->health;
  // Sent upwards, 5 costs 5 at the torso and 5 at the root. The direct call on the hit box skips
  // the root's share and costs 5, which makes 15.
  torso->SendMessageUpwards("ApplyDamage", 5.0f);
  torso->GetComponent<SoldierHitBox>()->Damage(5);
  EXPECT_FLOAT_EQ(before - health->health, 15.0f);
}

TEST_F(Damage, ShieldsTakeAHitBeforeHealthWhenTheyBlock) {
  struct Case {
    bool block;
    float shields, hit;
    float health, shieldsAfter;
  } cases[] = {
      {true, 50, 30, 100, 20},   // all absorbed
      {true, 50, 80, 70, 0},     // the excess reaches health
      {true, 0, 30, 70, 0},      // no shields left
      {false, 50, 30, 70, 20},   // not blocking: both go down by the full hit
      {false, 20, 30, 70, 0},    // ...shields not below 0
  };
  // Health, shields and the switch are all set anew, so no case depends on the one before. Calling
  // Damage on the health component itself leaves out the part multipliers: 80 against 50 blocking
  // shields passes 30 on, and health ends at 70.
  for (const Case& c : cases) {
    health->health = 100;
    health->shields = c.shields;
    health->shieldsBlockDamage = c.block;
    health->Damage(c.hit);
    EXPECT_FLOAT_EQ(health->health, c.health) << c.block << " " << c.shields << " " << c.hit;
    EXPECT_FLOAT_EQ(health->shields, c.shieldsAfter) << c.block << " " << c.shields << " " << c.hit;
  }
}

TEST_F(Damage, ShieldsRefillOnlyAfterTheQuietDelay) {
  health->maxShields = 40;
  health->shields = 40;
  health->shieldRegenDelay = 2;
  health->shieldRegenRate = 10;
  // Shields fall from 40 to 10 whether or not they block. After 3 s in all, the 2 s delay is over
  // and the refill has begun; the last 5 s at 10 per second would add 50, so the stop at 40 shows
  // the cap.
  health->Damage(30);
  EXPECT_FLOAT_EQ(health->shields, 10);
  Run(1.5f);
  EXPECT_FLOAT_EQ(health->shields, 10) << "still within the delay";
  Run(1.5f);
  EXPECT_GT(health->shields, 10);
  Run(5);
  EXPECT_FLOAT_EQ(health->shields, 40) << "not beyond the maximum";
}

TEST_F(Damage, TheDeathHappensOnceAndLaterHitsOnlyRepeatTheNotice) {
  health->removeBodyAfter = 1;
  auto* anim = soldier->GetComponent<Animator>();
  // The torso and the root each take 60, so the first entry leaves 40 health and the second one
  // kills.
  torso->SendMessageUpwards("Damage", 60.0f);  // 120: dead
  ASSERT_TRUE(health->dead());
  EXPECT_FALSE(soldier->alive());
  EXPECT_FALSE(health->enabled()) << "the health component disables itself";
  // Either death pose will do, so the test accepts both triggers.
  EXPECT_TRUE(anim->GetBool("isDie0") || anim->GetBool("isDie1"));
  EXPECT_EQ(Notices(), 2) << "one per entry the shot reached: the part's and the root's";
  const float healthAtDeath = health->health;

  // Hit again: no second death (the brain stays dead, health untouched), but
  // the game hears of each hit.
  anim->ResetTrigger("isDie0");
  anim->ResetTrigger("isDie1");
  torso->SendMessageUpwards("Damage", 60.0f);
  head->SendMessageUpwards("Damage", 60.0f);
  health->Kill();
  EXPECT_FLOAT_EQ(health->health, healthAtDeath);
  EXPECT_FALSE(anim->GetBool("isDie0") || anim->GetBool("isDie1")) << "no second death pose";
  // The two from the fatal shot, plus two for each of the two later shots, make 6; Kill adds none.
  EXPECT_EQ(Notices(), 6) << "Kill on the dead is no hit";
  EXPECT_FALSE(health->isOnceKill) << "reporting is the game's: the flag is left to it";

  Ref<SceneObject> body(&soldier->gameObject());
  // 0.9 s is still short of the 1 s set above, and 1.2 s is past it.
  Run(0.9f);
  EXPECT_TRUE(body);
  Run(0.3f);
  EXPECT_FALSE(body) << "the body goes removeBodyAfter seconds after the death";
}

TEST_F(Damage, AHugeSingleHitThrowsARagdoll) {
  // The limit is exclusive: 2000 still plays a death animation, and the rag-doll starts just above
  // it.
  struct Case {
    float hit;
    bool ragdoll;
  } cases[] = {{2000, false}, {2001, true}};
  for (const Case& c : cases) {
    // Every case needs a living soldier, because a second hit on a dead one would not run the
    // death again.
    TacticalSoldier* s = Soldier(Vec3(5, 0, 0));
    world.Step(1 / 60.f);
    auto* h = s->GetComponent<SoldierHealth>();
    h->Damage(c.hit);
    ASSERT_TRUE(h->dead());
    EXPECT_EQ(h->isAnimDie, !c.ragdoll) << c.hit;
    // In a rag-doll the Model body stops being kinematic and the animator is switched off, so
    // physics moves the body instead of the animation.
    auto* body = s->transform().Find("Model")->GetComponent<Rigidbody>();
    EXPECT_EQ(body->isKinematic, !c.ragdoll) << c.hit;
    EXPECT_EQ(s->GetComponent<Animator>()->enabled(), !c.ragdoll) << c.hit;
  }
}

TEST_F(Damage, SpreadDamageReachesHealthOnceAFrame) {
  // An explosion over both parts: 30 on the torso, 10 on the head (x2).
  torso->GetComponent<SoldierHitBox>()->ExplosionDamage(30);
  // Called on the parts directly, so no root share is added: 30 * 1 plus 10 * 2 is 50. The hit
  // boxes hold these sums until late in the frame, when health takes them together and sends one
  // notice.
  head->GetComponent<SoldierHitBox>()->ExplosionDamage(10);
  EXPECT_FLOAT_EQ(health->health, 100) << "nothing before late in the frame";
  // The stored amount already includes the head's multiplier of 2.
  EXPECT_FLOAT_EQ(head->GetComponent<SoldierHitBox>()->damageTakenThisFrame, 20);
  world.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(health->health, 50);
  EXPECT_EQ(Notices(), 1) << "one single-hit notice for the frame";
  EXPECT_FLOAT_EQ(head->GetComponent<SoldierHitBox>()->damageTakenThisFrame, 0) << "taken off a frame later";

  // The switch belongs to the single part, so it is turned off on the same hit box that is then
  // hit.
  torso->GetComponent<SoldierHitBox>()->canDoSingleHealthBoxDamage = false;
  torso->GetComponent<SoldierHitBox>()->ExplosionDamage(30);
  world.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(health->health, 50) << "a part with the switch off ignores spread damage";
}

TEST_F(Damage, HitAttributionNamesTheShooterOnPartAndHealth) {
  // Like damage, the id climbs from the part to the root, so both the hit box and the health
  // component store it.
  torso->SendMessageUpwards("RecordhitByEnemyID", 7);
  EXPECT_EQ(health->hitBy, 7);
  EXPECT_EQ(torso->GetComponent<SoldierHitBox>()->hitBy, 7);
  // The health component keeps a single id, so 3 replaces 7.
  head->SendMessageUpwards("RecordhitByEnemyID", 3);
  EXPECT_EQ(health->hitBy, 3) << "the last attributed hit counts";
}

TEST_F(Damage, APartWithoutHealthIgnoresHits) {
  // The crate has no SoldierHealth above it, so myScript stays null, and the calls below have to
  // get by without it.
  SceneObject* loose = world.CreateObject("Crate");
  auto* box = loose->AddComponent<SoldierHitBox>();
  EXPECT_EQ(box->myScript.get(), nullptr);
  box->Damage(50);
  box->RecordhitByEnemyID(2);
  EXPECT_FLOAT_EQ(box->damageTakenThisFrame, 0);
}

TEST_F(Damage, AHardHitMakesTheSoldierFlinchAndHuntForTheShooter) {
  // The soldier faces +z with yaw 0, so z -15 is straight behind its back. The Idle check after
  // the step shows that the player's presence alone did not rouse it, and that the later change
  // comes from the hit.
  HitProbe* player = Player(Vec3(0, 0, -15));  // behind it: not seen
  world.Step(1 / 60.f);
  ASSERT_EQ(soldier->state(), SoldierState::Idle);
  // 40 leaves 60 health, so this is the reaction of a living soldier and not a death.
  health->Damage(40);
  EXPECT_TRUE(soldier->GetComponent<Animator>()->GetBool("Hit"));
  EXPECT_NE(soldier->state(), SoldierState::Idle) << "hurt, it goes after whoever did it";
  EXPECT_EQ(soldier->target(), &player->gameObject()) << "the nearest of the other side";
}

}  // namespace
}  // namespace kittest
