// The HUD's grenade and health-kit buttons as the "Controller" scene carries
// them: counts from the saved state, the blocker, the real-time cool-down,
// refreshing after items are added, and the health kit's heal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mission/gp_ui_manager.h"
#include "platform/storage/prefs.h"
#include "player/controller_fixture.h"

namespace {

using playertest::ControllerTest;

// One of the two buttons.
struct Item {
  const char* button;  // under HUD/Controls
  const char* savedKey;
  bool grenade;
};
const Item kGrenade{"GrenadeButton", "haveGrenades", true};
const Item kKit{"HealthKitButton", "haveHealthKit", false};
const Item kItems[] = {kGrenade, kKit};

class ItemButtonsTest : public ControllerTest {
 protected:
  // One use as play makes it: the held weapon calls the grenade button when
  // the grenade control is released and it throws; a kit is used while hurt.
  void Use(const Item& item) {
    if (item.grenade) {
      grenades->OnGrenadeClick();
    } else {
      pc->hitpoints = 400;
      kits->OnHealthKitClick();
    }
  }
  void Refresh(const Item& item) {
    if (item.grenade) grenades->RefreshGrenadeStatus();
    else kits->RefreshInsulinStatus();
  }
  void Load(const Item& item, int saved, int mode = 0) {
    eng::Prefs::SetInt(item.savedKey, saved);
    LoadController(mode);
    pc->regen = 0;
  }
  // Free: interactable, blocker hidden, fill full; blocked: the opposite, fill empty.
  void ExpectState(const Item& item, const std::string& count, bool free) {
    const ButtonView v = View(item.button);
    EXPECT_EQ(v.count, count);
    EXPECT_EQ(v.interactable, free);
    EXPECT_EQ(v.blocked, !free);
    EXPECT_FLOAT_EQ(v.fill, free ? 1.0f : 0.0f);
  }
  void ExpectFree(const Item& item, const std::string& count) { ExpectState(item, count, true); }
  void ExpectBlocked(const Item& item, const std::string& count) { ExpectState(item, count, false); }
};

TEST_F(ItemButtonsTest, ButtonsShowTheSavedCountAndAreBlockedWithNone) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.button);
    Load(item, 3);
    ExpectFree(item, "3");
    Load(item, 0);
    ExpectBlocked(item, "0");
  }
}

// The cool-down counts real time: it ends after 10 s whether the game runs,
// is paused (the HUD's pause screen hides the buttons meanwhile), stands still
// under the victory banner or crawls in slow motion.
TEST_F(ItemButtonsTest, TheCoolDownFreesTheButtonAfterTenSecondsOfRealTimeWhateverTheTimeScale) {
  enum class Clock { Pause, Banner, SlowMotion };
  for (const Item& item : kItems)
    for (const Clock clock : {Clock::Pause, Clock::Banner, Clock::SlowMotion}) {
      SCOPED_TRACE(std::string(item.button) + ", clock " + std::to_string(static_cast<int>(clock)));
      Load(item, 3);
      Use(item);
      EXPECT_EQ(eng::Prefs::GetInt(item.savedKey), 2) << "saved at once";
      ExpectBlocked(item, "2");
      if (clock == Clock::Pause) GP_UIManagerScript::instance->TriggerScreenWithoutDelay(0);
      else world.time().timeScale = clock == Clock::Banner ? 0.0f : 0.05f;
      RunFor(5);
      EXPECT_NEAR(View(item.button).fill, 0.5f, 0.01f);
      EXPECT_FALSE(View(item.button).interactable);
      RunFor(5);
      ExpectFree(item, "2");
      world.time().timeScale = 1;
    }
}

TEST_F(ItemButtonsTest, TheLastItemLeavesTheButtonBlocked) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.button);
    Load(item, 1);
    Use(item);
    RunFor(11);
    ExpectBlocked(item, "0");
    EXPECT_EQ(eng::Prefs::GetInt(item.savedKey), 0);
  }
}

TEST_F(ItemButtonsTest, AddedItemsFreeTheButtonAtOnceAndFlashIt) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.button);
    Load(item, 2);
    Use(item);
    RunFor(2);  // mid cool-down
    eng::Prefs::SetInt(item.savedKey, eng::Prefs::GetInt(item.savedKey) + 3);  // a pickup or a reward
    Refresh(item);
    ExpectFree(item, "4");
    EXPECT_TRUE(Obj(std::string("HUD/Controls/") + item.button + "/PickupEffect")->activeSelf());
    RunFor(10);
    ExpectFree(item, "4");
    EXPECT_FALSE(Obj(std::string("HUD/Controls/") + item.button + "/PickupEffect")->activeSelf());
  }
}

// Grenades thrown with none owned come from the mission's own allowance:
// nothing is spent and the saved count never goes below 0.
TEST_F(ItemButtonsTest, AThrowWithNoGrenadesOwnedSpendsNothing) {
  Load(kGrenade, 0);
  grenades->OnGrenadeClick();
  EXPECT_EQ(eng::Prefs::GetInt("haveGrenades"), 0);
  EXPECT_EQ(grenades->grenadeCounter, 0);
  ExpectBlocked(kGrenade, "0");
}

// ---------------------------------------------------------------- the heal

TEST_F(ItemButtonsTest, AKitHealsOnRealTimeToTheModesMarkThenFillsAndTheInvincibilityEnds) {
  struct Tick {
    float after;  // real seconds after the click
    float health;
    bool healing;
  };
  struct Case {
    const char* what;
    int mode;
    float start;
    std::vector<Tick> ticks;
  };
  // Story: 5 every 0.05 s from 400 reaches 1000 at 5.95 s and ends at the next tick.
  // Team deathmatch: 50 a tick; three ticks bring 100 to 250, the fourth fills.
  const std::vector<Case> cases = {
      {"story", 0, 400, {{0, 405, true}, {1, 505, true}, {5.9f, 995, true}, {6.0f, 1000, false}}},
      {"environment missions heal as the story does", 2, 400, {{5.9f, 995, true}, {6.0f, 1000, false}}},
      {"team deathmatch", 1, 100, {{0, 150, true}, {0.05f, 200, true}, {0.1f, 250, true}, {0.15f, 1000, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kKit, 2, c.mode);
    eng::Image* bar = Obj("Player/PlayerHUD/Health/Bar")->GetComponent<eng::Image>();
    const eng::Color own = bar->color;
    pc->hitpoints = c.start;
    kits->OnHealthKitClick();
    const double clicked = world.time().unscaledTime;
    world.time().timeScale = 0.05f;  // and it does not follow the game's clock
    for (const Tick& t : c.ticks) {
      RunFor(static_cast<float>(clicked + t.after - world.time().unscaledTime));
      SCOPED_TRACE(t.after);
      EXPECT_FLOAT_EQ(pc->hitpoints, t.health);
      EXPECT_EQ(kits->healing(), t.healing);
      EXPECT_EQ(gm->isInvincible, t.healing);
      EXPECT_EQ(bar->color, t.healing ? HealthKitHandlerScript::kHealTint : own);
      if (t.healing) {
        player->SendMessageUpwards("Damage", 300.0f);  // an enemy's burst
        EXPECT_FLOAT_EQ(pc->hitpoints, t.health) << "nothing hurts during a heal";
      }
    }
    world.time().timeScale = 1;
  }
}

TEST_F(ItemButtonsTest, AKitIsNotSpentAtFullHealthNorDuringAHeal) {
  Load(kKit, 2);
  pc->hitpoints = pc->maxhitpoints;
  kits->OnHealthKitClick();
  EXPECT_TRUE(Obj("HUD/HealthFull")->activeSelf()) << "the full-health message";
  EXPECT_FALSE(kits->healing());
  ExpectFree(kKit, "2");
  RunFor(2);
  EXPECT_FALSE(Obj("HUD/HealthFull")->activeSelf());

  pc->hitpoints = 400;
  kits->OnHealthKitClick();
  RunFor(1);
  kits->OnHealthKitClick();
  EXPECT_EQ(eng::Prefs::GetInt("haveHealthKit"), 1);
  EXPECT_EQ(kits->healthKitCounter, 1);
}

// A stale button at 0 (the held weapon's "Melee" path bypasses the blocked
// button) counts below 0 but heals and saves nothing.
TEST_F(ItemButtonsTest, AKitClickWithNoneLeftHealsNothing) {
  Load(kKit, 0);
  pc->hitpoints = 400;
  kits->OnHealthKitClick();
  EXPECT_EQ(kits->healthKitCounter, -1);
  EXPECT_FALSE(kits->healing());
  EXPECT_FALSE(gm->isInvincible);
  RunFor(1);
  EXPECT_FLOAT_EQ(pc->hitpoints, 400);
  EXPECT_EQ(eng::Prefs::GetInt("haveHealthKit"), 0);
  ExpectBlocked(kKit, "0");
}

// The H key ("Melee") while hurt uses a kit through the held weapon.
TEST_F(ItemButtonsTest, TheMeleeControlUsesAKitWhileHurt) {
  Load(kKit, 2);
  in().Tap("Melee");
  RunFor(0.1f);
  EXPECT_FALSE(kits->healing()) << "not while at full health";
  EXPECT_EQ(eng::Prefs::GetInt("haveHealthKit"), 2);
  pc->hitpoints = 400;
  in().Tap("Melee");
  RunFor(0.1f);
  EXPECT_TRUE(kits->healing());
  EXPECT_EQ(eng::Prefs::GetInt("haveHealthKit"), 1);
}

}  // namespace
