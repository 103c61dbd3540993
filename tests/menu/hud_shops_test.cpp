// The in-mission weapon shop and the quick weapon panel open from the HUD's
// buttons in a real mission, and play waits while the shop is open.
#include <gtest/gtest.h>

#include "core/direct_entry.h"
#include "menu_fixture.h"
#include "player/weaponselector.h"

namespace {

class HudShopsTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    store.SetInt("privacyPanel", 1);
    ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
    RunFor(0.5f);
  }
};

TEST_F(HudShopsTest, ShopAndQuickPanelOpenFromTheHud) {
  ASSERT_TRUE(Click("HUD/Controls/ShopButton"));
  EXPECT_TRUE(Visible("HUD/WeaponShop"));
  EXPECT_EQ(world.time().timeScale, 0) << "play waits while the shop is open";
  ASSERT_TRUE(Click("HUD/WeaponShop/Close"));
  EXPECT_FALSE(Visible("HUD/WeaponShop"));
  EXPECT_GT(world.time().timeScale, 0);

  ASSERT_TRUE(Click("HUD/Controls/WeaponsButton"));
  EXPECT_TRUE(Visible("HUD/QuickWeaponPanel"));
  RunFor(1.6f);  // the panel takes presses once it has been open a moment
  ASSERT_TRUE(Click("HUD/QuickWeaponPanel/Knife"));
  EXPECT_FALSE(Visible("HUD/QuickWeaponPanel"));
  RunFor(1.5f);
  EXPECT_EQ(world.FindObjectOfType<weaponselector>()->heldWeaponID(), 23) << "the knife in hand";
}

}  // namespace
