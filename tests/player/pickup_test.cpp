// Pickups lying in a mission, with the "Controller" scene's player and HUD:
// what each slot pays when the player walks in, that it pays once, and that
// the pickup shown where an enemy fell can be shown again once taken.
#include <gtest/gtest.h>

#include <string>

#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/storage/prefs.h"
#include "player/controller_fixture.h"
#include "player/generic_shooter.h"
#include "player/autoplay_bot.h"
#include "player/in_game_weapon_pickup.h"

namespace {

class PickupTest : public playertest::ControllerTest {
 protected:
  void Load() {
    eng::Prefs::SetInt(keys::haveGrenades, 2);
    eng::Prefs::SetInt(keys::haveHealthKit, 1);
    LoadController(0, R"({ "name": "Pickup", "template": "weapon_pickup", "position": [0, 0, 60] })");
    holder = Obj("Pickup");
    pickup = holder->transform().Find("WeaponPickUp")->GetComponent<InGameWeaponPickupScript>();
  }
  // Puts the pickup 3 m ahead of the player and walks into it.
  void WalkInto(int slot) {
    pickup->weaponID = slot;
    const eng::Transform& me = player->transform();
    holder->transform().SetPosition(me.position() + me.forward() * 3.0f);
    Frame();
    in().SetAxis("Vertical", 1);
    RunFor(1.5f);
    in().SetAxis("Vertical", 0);
    RunFor(0.7f);  // a switch draws after 0.5 s
  }
  genericShooter* Held() const {
    return selector->WeaponObject(selector->heldWeaponID())->GetComponent<genericShooter>();
  }
  eng::SceneObject* holder = nullptr;
  InGameWeaponPickupScript* pickup = nullptr;
};

TEST_F(PickupTest, EachSlotPaysOnceWhenThePlayerWalksIn) {
  struct Case {
    const char* what;
    int slot;
    int heldAfter;  // weapon held afterwards
    int grenades, kits;  // saved counts afterwards
  };
  // A fresh store holds weapon 0, which slot 0 offers too.
  const Case cases[] = {
      {"the held gun again", 0, 0, 2, 1},
      {"another gun", 1, 1, 2, 1},
      {"a grenade", InGameWeaponPickupScript::kGrenadeSlot, 0, 3, 1},
      {"a health kit", InGameWeaponPickupScript::kHealthKitSlot, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    ASSERT_EQ(selector->heldWeaponID(), 0);
    Held()->ammo = 0;  // shot dry
    WalkInto(c.slot);
    EXPECT_FALSE(pickup->gameObject().activeSelf()) << "taken";
    EXPECT_EQ(selector->heldWeaponID(), c.heldAfter);
    EXPECT_EQ(eng::Prefs::GetInt(keys::haveGrenades), c.grenades);
    EXPECT_EQ(eng::Prefs::GetInt(keys::haveHealthKit), c.kits);
    EXPECT_EQ(View("GrenadeButton").count, std::to_string(c.grenades)) << "the button refreshed";
    EXPECT_EQ(View("HealthKitButton").count, std::to_string(c.kits));
    if (c.slot == 0) {
      EXPECT_GE(Held()->ammo, Held()->clipSize) << "the same gun comes with rounds";
    }
  }
}

// Two of the player's contacts in one step (or a contact on the frame it is
// taken) must not pay twice.
TEST_F(PickupTest, ATakenPickupPaysNothingMore) {
  Load();
  pickup->weaponID = InGameWeaponPickupScript::kGrenadeSlot;
  eng::Collider* body = player->GetComponent<eng::Collider>();
  ASSERT_NE(body, nullptr);
  pickup->OnTriggerEnter(*body);
  pickup->OnTriggerEnter(*body);
  EXPECT_EQ(eng::Prefs::GetInt(keys::haveGrenades), 3);
}

// The pickup where an enemy fell: once taken it hides, so the next kill
// shows it again at the new place with a fresh draw.
TEST_F(PickupTest, TheDeadEnemysPickupCanBeShownAgainOnceTaken) {
  Load();
  gm->weaponPickHolder = holder;
  gm->weaponPickUp = &pickup->gameObject();
  pickup->gameObject().SetActive(false);
  eng::SceneObject* fallen = world.CreateObject("Fallen");
  fallen->transform().SetPosition(player->transform().position() + player->transform().forward() * 3.0f);
  gm->EnablingWeaponPickUp(fallen);
  ASSERT_TRUE(pickup->gameObject().activeSelf());
  pickup->weaponID = InGameWeaponPickupScript::kHealthKitSlot;
  in().SetAxis("Vertical", 1);
  RunFor(1.5f);
  in().SetAxis("Vertical", 0);
  EXPECT_FALSE(pickup->gameObject().activeSelf());
  EXPECT_EQ(eng::Prefs::GetInt(keys::haveHealthKit), 2);
  fallen->transform().SetPosition({5, 0, 40});
  gm->EnablingWeaponPickUp(fallen);
  EXPECT_TRUE(pickup->available()) << "a later kill shows it again";
  EXPECT_NEAR(holder->transform().position().z, 40, 1e-3f);
}

// The autoplay bot, its gun shot dry, fetches the gun it sees lying ahead
// (through the controls alone) instead of stepping through its loadout, and
// walks around a mine lying on the straight way there.
TEST_F(PickupTest, TheBotFetchesAGunInSightWhenItsOwnRunsDryAndSkirtsAMine) {
  eng::Vec3 onTheWay(0);  // where the bot passed halfway on the clear run
  for (bool mine : {false, true}) {
    SCOPED_TRACE(mine ? "a mine where it walked before" : "a clear way");
    Load();
    pickup->weaponID = 1;
    pickup->pickupEffect->SetActive(true);
    const eng::Transform& me = player->transform();
    const eng::Vec3 start = me.position();
    holder->transform().SetPosition(start + me.forward() * 12.0f);
    eng::Ref<eng::SceneObject> m;
    if (mine) m = world.Instantiate(*world.Template("land_mine"), onTheWay, eng::Quat(1, 0, 0, 0));
    Held()->currentammo = 0;
    Held()->ammo = 0;
    eng::SceneObject* bot = &AutoplayBot::Attach(world)->gameObject();
    for (int i = 0; i < 900 && pickup->available(); ++i) {
      Frame();
      const eng::Vec3 p = me.position();
      if (!mine && onTheWay == eng::Vec3(0) && glm::length(p - start) > 6) onTheWay = {p.x, 0, p.z};
    }
    EXPECT_FALSE(pickup->available()) << "walked to it";
    RunFor(0.7f);
    EXPECT_EQ(selector->heldWeaponID(), 1);
    if (mine) {
      EXPECT_TRUE(m) << "not stepped on";
      EXPECT_FLOAT_EQ(pc->hitpoints, pc->maxhitpoints);
    }
    world.DestroyImmediate(bot);
  }
}

}  // namespace
