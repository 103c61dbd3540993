// The weapon selector and the quick weapon panel: the weapon a mission starts
// with, switching (and switching again before a draw is done), reserves and
// the panel's own rules.
#include "core/mm_data_persistence_holder.h"
#include "mission/game_manager.h"
#include "platform/storage/prefs.h"
#include "player/in_game_inventory_handler.h"
#include "player/weapon_fixture.h"

namespace weapontest {
namespace {

// Indices into the selector's weapon table. The same numbers are what the primary and secondary
// preferences store.
constexpr int kRifle = 0;
constexpr int kShotgun = 2;
constexpr int kRevolver = 6;
constexpr int kSniper = 14;

class SelectorTest : public WeaponTest {
 protected:
  // The preferences and the trial holder must exist before LoadRange, because the selector picks
  // its starting weapon while the scene is being created. Weapon 0 is a valid id, so -1 is what
  // means no trial, and then no holder is made.
  void LoadWith(int primary, int secondary, int trial = -1) {
    eng::Prefs::SetInt("PrimaryWeaponID", primary);
    eng::Prefs::SetInt("SecondaryWeaponID", secondary);
    if (trial >= 0) {
      auto* h = world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
      h->isTrailWeapon = true;
      h->trailWeaponID = trial;
    }
    LoadRange();
  }
  // The only active entry of the table (-1: none, -2: more than one).
  int Active() const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(selector->Weapons.size()); ++i) {
      eng::SceneObject* o = selector->WeaponObject(i);
      // The first active entry stores its index and any further one turns the result into -2,
      // where it stays: with 0 and 14 both active, found goes from -1 to 0 to -2.
      if (o && o->activeSelf()) found = found == -1 ? i : -2;
    }
    return found;
  }
  // Activating the object is what opens the panel, so the time during which it ignores clicks
  // counts from this call.
  InGameInventoryHandlerScript* OpenPanel() {
    eng::SceneObject* panel = Obj("QuickPanel");
    panel->SetActive(true);
    return panel->GetComponent<InGameInventoryHandlerScript>();
  }
};

struct StartCase {
  const char* what;
  int trial;  // -1: none granted
  int expected;
};

TEST_F(SelectorTest, TheMissionStartsWithTheTrialWeaponOrTheSavedPrimary) {
  // Both rows save the shotgun as primary, so the revolver in the second can only come from the
  // trial, which must win over the saved choice.
  for (const StartCase& c : {StartCase{"saved primary", -1, kShotgun}, StartCase{"trial weapon", kRevolver, kRevolver}}) {
    SCOPED_TRACE(c.what);
    LoadWith(kShotgun, kSniper, c.trial);
    EXPECT_EQ(selector->currentweapon, c.expected);
    EXPECT_EQ(Active(), -1) << "every weapon is put away at creation";
    EXPECT_EQ(selector->grenade, weaponselector::kGrenadesPerMission);
    // The two waits bracket the half second of the draw: nothing is out at 0.4 s, the weapon is
    // out at 0.7 s.
    RunFor(0.4f);
    EXPECT_EQ(Active(), -1) << "the draw takes half a second";
    RunFor(0.3f);
    EXPECT_EQ(Active(), c.expected);

    // The panel's primary button means the same weapon.
    selector->SwitchWeaponWithIndex(kSniper);
    // The sniper rifle is drawn first, so the click on the primary button has a real change to
    // make.
    RunFor(1);
    InGameInventoryHandlerScript* panel = OpenPanel();
    EXPECT_EQ(panel->selectedWeaponID, c.expected);
    RunFor(1.6f);
    panel->OnPrimaryWeaponClick();
    EXPECT_FALSE(Obj("QuickPanel")->activeSelf()) << "a click closes the panel";
    RunFor(1);
    EXPECT_EQ(Active(), c.expected);
    // Only the trial row creates a holder, hence the null check. Removing it keeps the granted
    // weapon from outliving its row.
    if (eng::SceneObject* h = Obj("Holder")) world.Destroy(h);
    Frame();
  }
}

TEST_F(SelectorTest, TheQuickPanelIgnoresClicksWhileItOpens) {
  LoadWith(kRifle, kSniper);
  RunFor(1);
  InGameInventoryHandlerScript* panel = OpenPanel();
  // A click after 1 s is still too early, while one after 1.6 s is accepted elsewhere in these
  // tests. The early click must also not be kept for later: a second afterwards the rifle is still
  // out.
  RunFor(1.0f);
  panel->OnSecondaryWeaponClick();
  EXPECT_TRUE(Obj("QuickPanel")->activeSelf());
  RunFor(1);
  EXPECT_EQ(Active(), kRifle);
  RunFor(0.6f);
  panel->OnSecondaryWeaponClick();
  RunFor(1);
  EXPECT_EQ(Active(), kSniper);
  EXPECT_EQ(panel->selectedWeaponID, kSniper);
}

TEST_F(SelectorTest, ASecondSwitchDuringTheDrawWins) {
  // All three gaps are shorter than the half second of a draw, so the second switch always arrives
  // while the first is unfinished.
  for (float gap : {0.05f, 0.2f, 0.45f}) {
    SCOPED_TRACE("second switch after " + std::to_string(gap) + " s");
    LoadWith(kRifle, kSniper);
    RunFor(1.5f);
    selector->SwitchWeaponWithIndex(kShotgun);
    // An absolute time checked before each frame, so the second switch goes out on the first frame
    // at or past the gap.
    const double secondAt = world.time().time + gap;
    bool switched = false;
    int worst = 0;
    for (int frame = 0; frame < 120; ++frame) {
      if (!switched && world.time().time >= secondAt) {
        selector->SwitchWeaponWithIndex(kRevolver);
        switched = true;
      }
      Frame();
      // Sampled on each of the 120 frames, because two weapons could overlap for a single frame
      // and look right again at the end.
      worst = std::max(worst, ActiveWeapons());
    }
    EXPECT_EQ(worst, 1) << "never two weapons out";
    EXPECT_EQ(Active(), kRevolver);
    EXPECT_EQ(selector->heldWeaponID(), kRevolver);
  }
}

TEST_F(SelectorTest, SwitchingPutsTheOldWeaponAwayWithItsHideClip) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  selector->SwitchWeaponWithIndex(kSniper);
  Frame();
  EXPECT_EQ(Active(), kRifle) << "still lowering";
  EXPECT_TRUE(WeaponObj(kRifle)->GetComponent<eng::Animation>()->IsPlaying("hide"));
  RunFor(0.2f);
  EXPECT_EQ(Active(), -1);
  selector->SwitchWeaponWithIndex(kSniper);  // the same again: nothing happens
  RunFor(0.5f);
  EXPECT_EQ(Active(), kSniper);
  EXPECT_TRUE(Obj("Player/HUD/Crosshair")->activeSelf());
}

// Without a weapon grid in the scene, the "Inventory" button steps through
// the loadout: primary, secondary, knife, and round again.
TEST_F(SelectorTest, TheInventoryButtonStepsThroughTheLoadout) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  ASSERT_EQ(Active(), kRifle);
  // The cast makes every element an int; a braced list in a range-for has to deduce one element
  // type. The rifle at the end shows that the sequence wraps around.
  for (int expected : {kSniper, static_cast<int>(weaponselector::kKnifeID), kRifle}) {
    SCOPED_TRACE(expected);
    in().Tap("Inventory");
    RunFor(1.5f);
    EXPECT_EQ(Active(), expected);
  }
}

TEST_F(SelectorTest, AfterAResetToThePrimaryTheOtherWeaponsCanBeChosenAgain) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  // The sniper rifle is in hand before the reset and is asked for again after it. Choosing the
  // current weapon does nothing, so the reset has to update the selector's own record as well, or
  // this second request would be ignored.
  selector->SwitchWeaponWithIndex(kSniper);
  RunFor(1);
  // The mission manager puts the player back on a spawn point (a fall, the
  // end of a drive): the primary is drawn again.
  auto* gm = world.CreateObject("Mission")->AddComponent<GameManagerScript>();
  // This manager is created by the test, so it has to be told which object to move.
  gm->player = Obj("Player");
  gm->ResetPlayerFPSPosition(world.CreateObject("Spot"));
  RunFor(1);
  ASSERT_EQ(Active(), kRifle);
  selector->SwitchWeaponWithIndex(kSniper);
  RunFor(1);
  EXPECT_EQ(Active(), kSniper);
}

TEST_F(SelectorTest, PickupsAddToTheRightWeaponsReserve) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  genericShooter* rifle = Gun(kRifle);
  genericShooter* sniper = Gun(kSniper);
  const int rifleReserve = rifle->ammo;
  selector->SwitchWeaponWithIndex(kSniper);
  RunFor(2);
  // One round left gives the reload something to fill. The assert on a full magazine proves the
  // reload is over, and only then is the reserve read as the base for the pickup below.
  sniper->currentammo = 1;
  in().Hold("Reload", 1);
  RunFor(4);
  ASSERT_EQ(sniper->currentammo, sniper->clipSize);
  const int sniperReserve = sniper->ammo;

  selector->PickAmmo(kRifle, 30);  // put away: it still takes the rounds
  EXPECT_EQ(rifle->ammo, rifleReserve + 30);
  selector->PickAmmo(kSniper, 5);  // in hand: through "pickAmmo"
  EXPECT_EQ(sniper->ammo, sniperReserve + 5);
  // The selector's own table must agree with the reserve on the gun, even for a weapon that is put
  // away.
  EXPECT_EQ(selector->WeaponsAmmo[kRifle], rifleReserve + 30);
  selector->PickAmmo(99, 5);  // outside the table: ignored
}

TEST_F(SelectorTest, TheHudShowsTheGrenadesAndTheHeldWeaponsRounds) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  EXPECT_EQ(TextOf("Player/HUD/Grenades"), std::to_string(weaponselector::kGrenadesPerMission));
  EXPECT_EQ(TextOf("Player/HUD/Rounds"), std::to_string(Gun(kRifle)->currentammo));
  // Both values are written straight into the fields with nobody told, so the texts can only
  // follow if they are refreshed while frames run.
  selector->grenade = 3;
  Gun(kRifle)->currentammo = 7;
  Frame();
  Frame();  // the gun reports its rounds during its own frame
  EXPECT_EQ(TextOf("Player/HUD/Grenades"), "3");
  EXPECT_EQ(TextOf("Player/HUD/Rounds"), "7");
}

TEST_F(SelectorTest, LadderHidesTheHeldWeaponAndBringsItBack) {
  LoadWith(kRifle, kSniper);
  RunFor(1.5f);
  // Moves off the starting weapon first, so that bringing back the starting weapon instead of the
  // one in hand would show.
  selector->SwitchWeaponWithIndex(kSniper);
  RunFor(1.5f);
  // A state rather than a one-time request: the weapon stays away while it is true and comes back
  // once it is false.
  selector->hideweapons = true;
  RunFor(0.5f);
  EXPECT_EQ(Active(), -1);
  selector->hideweapons = false;
  RunFor(0.5f);
  EXPECT_EQ(Active(), kSniper) << "the weapon in hand, not the one the mission started with";
}

}  // namespace
}  // namespace weapontest
