// The in-mission weapon shop: buying with coins, switching to the weapon and
// keeping it as the primary; the frozen game while it is open.
#include "core/mm_data_persistence_holder.h"
#include "mission/slomo_time_manager.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "player/inventory_weapon_selection.h"
#include "player/weapon_catalogue.h"
#include "player/weapon_fixture.h"

namespace weapontest {
namespace {

// Weapon table ids, the same numbers that weaponsOrgID in the scene below uses for its two
// buttons.
constexpr int kRifle = 0;
constexpr int kSniper = 14;
constexpr int kShotgun = 2;
constexpr int kRevolver = 6;

// Two buttons: 0 sells the sniper rifle for 15000, 1 the shotgun for 6000.
std::string ShopJson() {
  // Builds one button with the children that the shop fills in. The first raw string ends just
  // after the name's opening quote and the second begins with its closing quote, so n lands
  // between them.
  auto button = [](const std::string& n) {
    return R"({ "name": ")" + n + R"(", "children": [ { "name": "Icon" }, { "name": "Frame" },
        { "name": "Name", "components": [ { "type": "Text" } ] },
        { "name": "Price", "components": [ { "type": "Text" } ] },
        { "name": "Badge" } ] })";
  };
  // The weapon arrays run in parallel: entry 0 of each describes Shop/B0, so weapon 14 costs 15000
  // and is saved under "L96-SNIPER". The shop starts inactive because activating it is what opens
  // it. "Dimmed" is a second root object, so it stays active when the shop is closed.
  return R"({ "name": "Shop", "active": false,
      "components": [ { "type": "InventoryWeaponSelectionScript", "wSelector": "Player",
        "weaponsButtons": ["Shop/B0", "Shop/B1"], "weaponsOrgID": [14, 2], "weaponsAmount": [15000, 6000],
        "weaponsTag": ["L96-SNIPER", "ITHACA"], "weaponsName": ["L96-SNIPER", "ITHACA"],
        "haveCashTM": "Shop/Cash", "dontEnoughCash": "Shop/Popup", "Indicator": ["Dimmed"] } ],
      "children": [ )" +
         button("B0") + ", " + button("B1") + R"(,
        { "name": "Cash", "components": [ { "type": "Text" } ] },
        { "name": "Popup", "active": false } ] },
    { "name": "Dimmed", "components": [ { "type": "CanvasGroup" } ] })";
}

class ShopTest : public WeaponTest {
 protected:
  // Runs before each test and is also called by hand to get a new scene for each row. The saved
  // primary has to be written before the range loads.
  void SetUp() override {
    world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    eng::Prefs::SetInt("PrimaryWeaponID", kRifle);
    RangeOptions opt;
    opt.targets = ShopJson();
    LoadRange(opt);
    // Lets the first weapon be drawn before a test opens the shop, which stops game time.
    RunFor(1.5f);
    shop = Obj("Shop")->GetComponent<InventoryWeaponSelectionScript>();
  }
  // The coin total is written to the shop's text on opening, so coins must be saved before this
  // call.
  void Open() { Obj("Shop")->SetActive(true); }
  // Reads the object's own switch and not its parents', so the popup can be checked after the shop
  // around it has closed.
  bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
  InventoryWeaponSelectionScript* shop = nullptr;
};

// Here switched means that the click went through, by purchase or by owning the weapon already.
struct BuyCase {
  const char* what;
  int coins;
  bool owned;
  int button;
  int coinsAfter;
  bool switched;
};

TEST_F(ShopTest, BuyingSpendsCoinsSwitchesAndKeepsTheWeaponAsPrimary) {
  // The rows pin the price rule: 20000 - 15000 leaves 5000, 6000 - 6000 leaves 0, so the exact
  // price is enough, an owned weapon costs nothing, and 14999 is one coin short of 15000.
  for (const BuyCase& c : {BuyCase{"enough coins", 20000, false, 0, 5000, true},
                           BuyCase{"exactly enough", 6000, false, 1, 0, true},
                           BuyCase{"owned already", 100, true, 0, 100, true},
                           BuyCase{"too few coins", 14999, false, 0, 14999, false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int id = shop->weaponsOrgID[static_cast<std::size_t>(c.button)];
    const std::string& tag = shop->weaponsTag[static_cast<std::size_t>(c.button)];
    eng::Prefs::SetInt("haveCoins", c.coins);
    // Ownership is a saved number under the weapon's tag, where 0 means not owned.
    eng::Prefs::SetInt(tag, c.owned ? 1 : 0);
    Open();
    EXPECT_EQ(TextOf("Shop/Cash"), std::to_string(c.coins));
    // No frame runs between opening and these checks, so the freeze and the dimming must take
    // effect during activation itself.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0) << "play is frozen while the shop is open";
    EXPECT_FALSE(SlomoTimeManagerScript::isTime);
    EXPECT_FLOAT_EQ(Obj("Dimmed")->GetComponent<eng::CanvasGroup>()->alpha, 0);

    shop->OnBtnGunSelect(c.button);
    EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), c.coinsAfter);
    // A refused click leaves the shop open with its popup up; an accepted one closes the shop
    // without ever showing it.
    EXPECT_EQ(Shown("Shop"), !c.switched);
    EXPECT_EQ(Shown("Shop/Popup"), !c.switched);
    EXPECT_EQ(eng::Prefs::GetInt(tag) != 0, c.switched);
    EXPECT_EQ(eng::Prefs::GetInt("PrimaryWeaponID"), c.switched ? id : kRifle);
    if (c.switched) {
      // Closing must undo everything that opening did: the time scale, the time flag and the
      // dimmed group.
      EXPECT_FLOAT_EQ(world.time().timeScale, 1);
      EXPECT_TRUE(SlomoTimeManagerScript::isTime);
      EXPECT_FLOAT_EQ(Obj("Dimmed")->GetComponent<eng::CanvasGroup>()->alpha, 1);
      EXPECT_EQ(TextOf("Shop/B" + std::to_string(c.button) + "/Price"), "SELECT");
      EXPECT_FALSE(Shown("Shop/B" + std::to_string(c.button) + "/Badge"));
    }
    RunFor(1);
    EXPECT_EQ(selector->heldWeaponID(), c.switched ? id : kRifle);
    if (c.switched) {
      EXPECT_TRUE(WeaponObj(id)->activeSelf());
    }
  }
}

TEST_F(ShopTest, TheButtonsShowNamesPricesAndOwnership) {
  // Saved after the scene has loaded, so the labels need the explicit refresh below. The badge
  // marks a weapon that is not owned yet: button 1 loses it and shows "SELECT" in place of its
  // price.
  eng::Prefs::SetInt("ITHACA", 1);
  shop->SetGunStats();
  EXPECT_EQ(TextOf("Shop/B0/Name"), "L96-SNIPER");
  EXPECT_EQ(TextOf("Shop/B0/Price"), "15000");
  EXPECT_TRUE(Shown("Shop/B0/Badge"));
  EXPECT_EQ(TextOf("Shop/B1/Price"), "SELECT");
  EXPECT_FALSE(Shown("Shop/B1/Badge"));
}

TEST_F(ShopTest, TheNotEnoughCoinsPopupGoesAfterTwoSecondsOfRealTime) {
  // Too little for either gun, so both clicks below are refused.
  eng::Prefs::SetInt("haveCoins", 10);
  Open();
  shop->OnBtnGunSelect(0);
  ASSERT_TRUE(Shown("Shop/Popup"));
  RunFor(1.5f);
  shop->OnBtnGunSelect(1);  // shown already: not restarted
  // 1.5 + 0.6 = 2.1 s since the first click, just past the popup's two seconds. Had the second
  // click restarted the clock, the popup would stay until 3.5 s and still be up here.
  RunFor(0.6f);
  EXPECT_FALSE(Shown("Shop/Popup")) << "the game is frozen, the popup's clock is not";
  EXPECT_FLOAT_EQ(world.time().timeScale, 0);
  EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), 10);
}

TEST_F(ShopTest, AShopLeftEmptyInTheSceneSellsTheCatalogue) {
  // Created from code, so its lists start out empty. They are checked with no frame in between,
  // which means the shop must fill them as it is created.
  auto* s = world.CreateObject("CatalogueShop")->AddComponent<InventoryWeaponSelectionScript>();
  const auto sale = player::WeaponCatalogue::Default().ForSale();
  // Asserted before the loop, which uses one index for both lists.
  ASSERT_EQ(s->weaponsOrgID.size(), sale.size());
  for (std::size_t i = 0; i < sale.size(); ++i) {
    EXPECT_EQ(s->weaponsOrgID[i], sale[i]->id);
    EXPECT_EQ(s->weaponsAmount[i], sale[i]->price);
    EXPECT_EQ(s->weaponsTag[i], sale[i]->tag);
  }
  s->gameObject().SetActive(false);
}

// The shop and quick panel screens as the HUD takes them from their templates.
class ShopScreenTest : public WeaponTest {
 protected:
  // Unlike ShopTest, this saves no primary weapon, so the player starts with the default, weapon
  // 0; the quick panel test relies on that for its first icon.
  void SetUp() override {
    world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    RangeOptions opt;
    opt.targets = R"({ "name": "UI", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
        "children": [ { "template": "weapon_shop" }, { "template": "weapon_quick_panel" } ] })";
    LoadRange(opt);
    RunFor(1.5f);
  }
  // Goes through the button component instead of calling the script, so the templates' wiring from
  // button to handler is tested too.
  void Click(const std::string& path) { Obj(path)->GetComponent<eng::Button>()->Click(); }
};

TEST_F(ShopScreenTest, TheShopScreenSellsEveryWeaponOnSale) {
  const auto sale = player::WeaponCatalogue::Default().ForSale();
  auto* shop = Obj("UI/WeaponShop")->GetComponent<InventoryWeaponSelectionScript>();
  ASSERT_EQ(shop->weaponsButtons.size(), sale.size());
  std::size_t sniper = 0;
  while (sale[sniper]->id != kSniper) ++sniper;
  // The grid follows the order of the sale list, so the index found there is also the number in
  // the button's name.
  const std::string button = "UI/WeaponShop/Grid/Gun" + std::to_string(sniper);
  EXPECT_EQ(TextOf(button + "/Name"), sale[sniper]->name);
  EXPECT_EQ(TextOf(button + "/Price"), std::to_string(sale[sniper]->price));

  // Five coins above the price, so what is left over can be told from an emptied or untouched
  // purse.
  eng::Prefs::SetInt("haveCoins", sale[sniper]->price + 5);
  Obj("UI/WeaponShop")->SetActive(true);
  EXPECT_EQ(TextOf("UI/WeaponShop/Coins/Value"), std::to_string(sale[sniper]->price + 5));
  Click(button);
  EXPECT_EQ(eng::Prefs::GetInt("haveCoins"), 5);
  EXPECT_EQ(eng::Prefs::GetInt("PrimaryWeaponID"), kSniper);
  EXPECT_FALSE(Obj("UI/WeaponShop")->activeSelf());
  RunFor(1);
  EXPECT_TRUE(WeaponObj(kSniper)->activeSelf()) << "the shop found the player's selector itself";

  // Opened a second time to leave without buying: the close button must also set time running
  // again.
  Obj("UI/WeaponShop")->SetActive(true);
  Click("UI/WeaponShop/Close");
  EXPECT_FALSE(Obj("UI/WeaponShop")->activeSelf());
  EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(ShopScreenTest, TheQuickPanelShowsTheCarriedWeaponsAndSwitches) {
  // Saved before the panel opens. With weapon 0 as primary and 6 as secondary, exactly those icons
  // should be lit, and 14, which is not carried, should stay dark.
  eng::Prefs::SetInt("SecondaryWeaponID", kRevolver);
  Obj("UI/QuickWeaponPanel")->SetActive(true);
  EXPECT_TRUE(Obj("UI/QuickWeaponPanel/Icons/W0")->activeSelf());
  EXPECT_TRUE(Obj("UI/QuickWeaponPanel/Icons/W6")->activeSelf());
  EXPECT_FALSE(Obj("UI/QuickWeaponPanel/Icons/W14")->activeSelf());
  // Outlasts the time during which a newly opened panel ignores clicks.
  RunFor(1.6f);
  Click("UI/QuickWeaponPanel/Knife");
  // The click has closed the panel by now, so the highlight is judged by its own switch.
  EXPECT_TRUE(Obj("UI/QuickWeaponPanel/HighlightKnife")->activeSelf());
  EXPECT_FALSE(Obj("UI/QuickWeaponPanel")->activeSelf());
  RunFor(1);
  EXPECT_TRUE(WeaponObj(weaponselector::kKnifeID)->activeSelf());
}

}  // namespace
}  // namespace weapontest
