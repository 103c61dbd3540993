// The free-trial weapon offer of the mission-complete screen, without an ad
// layer (the desktop build, where a video counts as watched): a first offer
// lets the weapon be tried in the next mission; back on the screen with the
// trial running, the same weapon is offered for good; owned weapons are not
// offered unless every one is owned.
#include <gtest/gtest.h>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "game_support/game_fixture.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "player/weapon_trail_handler.h"

namespace {

class WeaponTrialTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    holder = world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    screen = world.CreateObject("Offer");
    screen->SetActive(false);
    offer = screen->AddComponent<WeaponTrailHandlerScript>();
    offer->trailWeaponIDs = {7, 9, 13};
    offer->weaponTags = {"PDR", "CARBINO", "SPECTRE-M4"};
    for (int i = 0; i < 3; ++i) offer->trailWeapons.emplace_back(world.CreateObject("Weapon" + std::to_string(i)));
    offer->btnLetsTry = world.CreateObject("LetsTry");
    offer->btnWatchVideo = world.CreateObject("WatchVideo");
    offer->unlockWeaponTag = world.CreateObject("Unlocked");
    offer->headerTag_1 = world.CreateObject("Header")->AddComponent<eng::Text>();
    offer->watchVideoCount = world.CreateObject("Count")->AddComponent<eng::Text>();
  }
  // Opens the screen (again).
  void Show() {
    screen->SetActive(false);
    screen->SetActive(true);
  }
  int Shown() const {
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (offer->trailWeapons[i]->activeSelf()) shown = i, ++count;
    return count == 1 ? shown : -2;
  }
  MMDataPersistenceHolderScript* holder = nullptr;
  eng::SceneObject* screen = nullptr;
  WeaponTrailHandlerScript* offer = nullptr;
};

TEST_F(WeaponTrialTest, ATrialIntoTheNextMissionThenTheSameWeaponForGood) {
  eng::Prefs::SetInt("PDR", 1);
  eng::Prefs::SetInt("SPECTRE-M4", 1);  // only the CARBINO is not owned
  Show();
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(offer->isTrail);
  offer->WatchVideo();
  EXPECT_TRUE(offer->btnLetsTry->activeSelf());
  EXPECT_FALSE(offer->btnWatchVideo->activeSelf());
  EXPECT_EQ(eng::Prefs::GetInt("CARBINO_trial"), 1);
  const int missions = holder->trailMissionCount;
  offer->LetsTry();
  EXPECT_TRUE(holder->isTrailWeapon);
  EXPECT_EQ(holder->trailWeaponID, 9) << "what the next mission's selector draws";
  EXPECT_EQ(holder->trailMissionCount, missions - 1);

  Show();  // back from that mission
  EXPECT_EQ(Shown(), 1) << "the weapon on trial again";
  EXPECT_FALSE(offer->isTrail);
  EXPECT_EQ(offer->headerTag_1->text, "Unlock This Weapon After Watching Videos");
  EXPECT_EQ(offer->watchVideoCount->text, "Watch 11 Video");
  offer->WatchVideo();
  EXPECT_EQ(eng::Prefs::GetInt("CARBINO"), 1) << "owned";
  EXPECT_EQ(eng::Prefs::GetInt(keys::PrimaryWeaponID), 9);
  EXPECT_TRUE(offer->unlockWeaponTag->activeSelf());
}

TEST_F(WeaponTrialTest, ATriedWeaponAsksForVideosAndAllOwnedStillShowsOne) {
  eng::Prefs::SetInt("PDR", 1);
  eng::Prefs::SetInt("SPECTRE-M4", 1);
  eng::Prefs::SetInt("CARBINO_trial", 1);
  Show();
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(offer->isTrail) << "tried before: no second free trial";
  EXPECT_EQ(offer->watchVideoCount->text, "Watch 11 Video");
  eng::Prefs::SetInt("CARBINO", 1);
  Show();
  EXPECT_GE(Shown(), 0) << "every weapon owned: the last drawn is shown all the same";
}

}  // namespace
