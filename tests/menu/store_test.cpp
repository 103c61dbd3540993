// The weapon store on the real menu: buying takes the price from the saved
// coins at once and owns and equips the weapon; too few coins shows the
// dialogue and changes nothing; picking an owned weapon equips it in the
// category shown; the counter counts down to the new balance.
#include <gtest/gtest.h>

#include "menu/weapon_selection.h"
#include "menu_fixture.h"
#include "player/weapon_catalogue.h"

namespace {

// Presses through the weapon store and compares its panels and texts with the saved keys. A weapon
// is owned when the key named by its catalogue tag holds 1, and equipped when its ID stands in the
// key of its category, PrimaryWeaponID or SecondaryWeaponID. OpenStore, Tab, Pick and Buy form the
// usual order of calls, and expected names, tags and prices are read from WeaponCatalogue. Later
// tests open the store as a scene of its own, under other object paths, and check the gifts.
constexpr const char* kStore = "MenuCanvas/Weapons";

class StoreTest : public menutest::MenuTest {
 protected:
  void OpenStore(int coins) {
    OpenMenu([&] { store.SetInt("haveCoins", coins); });
    ASSERT_TRUE(Click("MenuCanvas/Home/Loadout"));
    ASSERT_TRUE(Visible(kStore));
  }
  // The path uses the weapon's own category, so that category's panel has to be showing: call Tab
  // first if it is not. The ID must exist in the default catalogue, since the entry is
  // dereferenced.
  bool Pick(int id) { return Click(std::string(kStore) + "/Category" + std::to_string(Category(id)) + "/Weapon_" + std::to_string(id)); }
  static int Category(int id) { return player::WeaponCatalogue::Default().ById(id)->category; }
  static const player::WeaponEntry& W(int id) { return *player::WeaponCatalogue::Default().ById(id); }
  void Tab(int category) {
    RunFor(0.6f);  // the tabs take a press every half second (opening the store counts as one)
    ASSERT_TRUE(Click(std::string(kStore) + "/Tab" + std::to_string(category)));
  }
  // The button sits under Details/Locked, the part shown for a weapon not yet owned, so pick such
  // a weapon first.
  bool Buy() { return Click(std::string(kStore) + "/Details/Locked/Buy"); }
};

TEST_F(StoreTest, BuyingPaysAtOnceOwnsAndEquipsInTheCategoryShown) {
  struct Case {
    const char* what;
    int id;
    int coins;
    bool bought;
    const char* equipKey;
  };
  // Weapon 3 costs 2500, which leaves a balance of 0; weapon 1 is tried with 3499, one below its
  // price.
  const Case cases[] = {
      {"primary, exactly the price", 3, 2500, true, "PrimaryWeaponID"},
      {"secondary with coins to spare", 6, 5000, true, "SecondaryWeaponID"},
      {"one coin short", 1, 3499, false, "PrimaryWeaponID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenStore(c.coins);
    // Makes the weapon unowned, as picking an owned one would equip it without a purchase. Both
    // equip keys start at 0, an ID none of the cases uses, so a change can only come from the
    // weapon bought.
    store.SetInt(W(c.id).tag, 0);
    store.SetInt("PrimaryWeaponID", 0);
    store.SetInt("SecondaryWeaponID", 0);
    // The store opens on the primary category, so only a secondary weapon needs the tab.
    if (Category(c.id) == 1) Tab(1);
    ASSERT_TRUE(Pick(c.id));
    EXPECT_EQ(TextAt(std::string(kStore) + "/Details/Name"), W(c.id).name);
    EXPECT_EQ(TextAt(std::string(kStore) + "/Details/Locked/Price"), player::WeaponCatalogue::PriceText(W(c.id).price));
    ASSERT_TRUE(Buy());
    if (c.bought) {
      // Checked before any time runs: the saved balance drops with the press, while the counter on
      // screen needs the 0.7 s below to catch up.
      EXPECT_EQ(store.GetInt("haveCoins"), c.coins - W(c.id).price) << "the full price at once";
      EXPECT_EQ(store.GetInt(W(c.id).tag), 1);
      EXPECT_EQ(store.GetInt(c.equipKey), c.id);
      EXPECT_FALSE(Visible(std::string(kStore) + "/NotEnoughCoins"));
      EXPECT_TRUE(Visible(std::string(kStore) + "/Details/Owned/Equipped"));
      RunFor(0.7f);
      EXPECT_EQ(TextAt("MenuCanvas/TopBar/Coins/Amount"), std::to_string(c.coins - W(c.id).price))
          << "the counter has counted down to the balance";
    } else {
      EXPECT_TRUE(Visible(std::string(kStore) + "/NotEnoughCoins")) << "the dialogue says why";
      EXPECT_EQ(store.GetInt("haveCoins"), c.coins) << "nothing spent";
      EXPECT_EQ(store.GetInt(W(c.id).tag), 0);
      EXPECT_EQ(store.GetInt(c.equipKey), 0);
      ASSERT_TRUE(Click(std::string(kStore) + "/NotEnoughCoins/Window/Ok"));
      EXPECT_FALSE(Visible(std::string(kStore) + "/NotEnoughCoins"));
    }
  }
}

TEST_F(StoreTest, PickingAnOwnedWeaponEquipsItAndOpeningShowsThePrimary) {
  OpenMenu([&] {
    store.SetInt("MP5K", 1);
    store.SetInt("PrimaryWeaponID", 5);
    store.SetInt("DOUBLE-GLOCK-PISTOL", 1);
  });
  ASSERT_TRUE(Click("MenuCanvas/Home/Loadout"));
  EXPECT_EQ(TextAt(std::string(kStore) + "/Details/Name"), "MP5K") << "the store opens on the equipped primary";
  // Weapon 0 is not granted in the setup above, yet it counts as owned here.
  ASSERT_TRUE(Pick(0));
  EXPECT_EQ(store.GetInt("PrimaryWeaponID"), 0) << "an owned weapon is equipped as soon as it is picked";
  ASSERT_TRUE(Pick(9));
  EXPECT_EQ(store.GetInt("PrimaryWeaponID"), 0) << "a weapon not owned is only shown";
  EXPECT_TRUE(Visible(std::string(kStore) + "/Details/Locked/Buy"));
  Tab(1);
  // A secondary goes to its own key and leaves the equipped primary alone.
  ASSERT_TRUE(Pick(8));
  EXPECT_EQ(store.GetInt("SecondaryWeaponID"), 8);
  EXPECT_EQ(store.GetInt("PrimaryWeaponID"), 0);
}

TEST_F(StoreTest, SecondTabPressWithinHalfASecondKeepsThePanel) {
  OpenStore(0);
  // Lets the half second counted from opening the store run out, so that the Tab1 press is taken
  // in full. The Tab0 press follows with no time in between and falls inside the new half second.
  RunFor(0.6f);
  ASSERT_TRUE(Click(std::string(kStore) + "/Tab1"));
  ASSERT_TRUE(Click(std::string(kStore) + "/Tab0"));
  auto* s = eng::UITestDriver::FindAny(world, kStore)->GetComponent<WeaponSelectionScript>();
  EXPECT_EQ(s->catagoryType, 0) << "the category follows the press";
  EXPECT_TRUE(Visible(std::string(kStore) + "/Category1")) << "but the panel waits for the half second";
}

TEST_F(StoreTest, TestFireFlashesTheMuzzleAndEnds) {
  OpenStore(0);
  ASSERT_TRUE(Click(std::string(kStore) + "/Details/TestFire"));
  auto* s = eng::UITestDriver::FindAny(world, kStore)->GetComponent<WeaponSelectionScript>();
  // The firing state and the flash are both up straight after the press, before another frame
  // runs.
  EXPECT_TRUE(s->testFiring());
  EXPECT_TRUE(Visible(std::string(kStore) + "/Details/Muzzle"));
  RunFor(1);
  EXPECT_FALSE(s->testFiring());
  EXPECT_FALSE(Visible(std::string(kStore) + "/Details/Muzzle"));
}

}  // namespace

namespace {

// Here the store is a scene of its own under StoreCanvas, so the helpers built on kStore do not
// fit and the paths are written out.
TEST_F(StoreTest, StoreSceneAndBackToTheMenu) {
  OpenMenu([&] { store.SetInt("haveCoins", 2000); });
  ASSERT_TRUE(Click("MenuCanvas/Home/Store"));
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "WeaponSelection"; }, 3));
  // The scene has just become active; one frame passes before its coin counter is read.
  Frame();
  EXPECT_EQ(TextAt("StoreCanvas/TopBar/Coins/Amount"), "2000");
  RunFor(0.6f);
  ASSERT_TRUE(Click("StoreCanvas/Store/Category0/Weapon_3"));
  ASSERT_TRUE(Click("StoreCanvas/Store/Details/Locked/Buy"));
  EXPECT_TRUE(Visible("StoreCanvas/Store/NotEnoughCoins")) << "2,500 for the PDR COMPACT";
  EXPECT_EQ(store.GetInt("haveCoins"), 2000);
  ASSERT_TRUE(Click("StoreCanvas/Store/NotEnoughCoins/Window/Ok"));
  ASSERT_TRUE(Click("StoreCanvas/Store/Back"));
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "MM"; }, 3));
  Frame();
  EXPECT_TRUE(Visible("MenuCanvas/Home"));
}

}  // namespace

namespace {

TEST_F(StoreTest, GiftsComeOnceAtTheirMissionCount) {
  OpenMenu([&] { store.SetInt("LevelCount", 2); });
  ASSERT_TRUE(Click("MenuCanvas/Home/Loadout"));
  EXPECT_TRUE(Visible(std::string(kStore) + "/GiftCQ16"));
  // Two keys that differ by a hyphen: "CQ16" is set when the gift is given, while "CQ-16" marks
  // the weapon as owned.
  EXPECT_EQ(store.GetInt("CQ16"), 1);
  EXPECT_EQ(store.GetInt("EquipedWeaponID"), 24);
  EXPECT_EQ(store.GetInt("CQ-16"), 1) << "the gift is the player's";
  ASSERT_TRUE(Click(std::string(kStore) + "/GiftCQ16/Window/Ok"));
  ASSERT_TRUE(Click(std::string(kStore) + "/Back"));
  // LevelCount is still 2 on this second visit, so the mission count alone would bring the gift up
  // again.
  ASSERT_TRUE(Click("MenuCanvas/Home/Loadout"));
  EXPECT_FALSE(Visible(std::string(kStore) + "/GiftCQ16")) << "once only";
  EXPECT_FALSE(Visible(std::string(kStore) + "/GiftSpectre")) << "the other gift waits for mission count 5";
}

}  // namespace
