// The game's own start-up scene through to the first mission, by the same
// clicks a player makes.
#include <gtest/gtest.h>

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/sound_manager.h"
#include "game_support/game_fixture.h"
#include "mission/game_manager.h"
#include "platform/ui/ui_test_driver.h"

namespace {

// Walks the game from its start-up scene to a running mission by clicking objects found by path,
// and checks what is on screen and in the store along the way. Keys saved before the scene loads
// decide whether the privacy step appears. Each click depends on the screen opened by the one
// before, so the order of the paths matters and frames run between them.
class StartupFlowTest : public gametest::GameTest {
 protected:
  // The limit uses unscaled time, so a changed time scale cannot stretch it. The condition is
  // evaluated once more at the end, so success on the last frame still counts.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    const double end = world.time().unscaledTime + seconds;
    while (!done() && world.time().unscaledTime < end) Frame();
    return done();
  }
  // A missing object counts as not visible, which lets callers poll while scenes are being
  // swapped. TextAt has no such check and needs the object to exist.
  bool Visible(const char* path) {
    eng::SceneObject* o = eng::UITestDriver::FindAny(world, path);
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const char* path) { return eng::UITestDriver::FindAny(world, path)->GetComponent<eng::Text>()->text; }
};

TEST_F(StartupFlowTest, FirstRunFromSplashToTheFirstMission) {
  world.LoadScene("Startup");
  EXPECT_EQ(store.GetInt("v1.0"), 1) << "the start-up scene seeds the store";
  // Written after seeding but before the menu loads, so the amount in the top bar must have come
  // from the store.
  store.SetInt("haveCoins", 1234);
  ASSERT_TRUE(RunUntil([&] { return Visible("SplashCanvas/PrivacyPanel"); }, 15)) << "the privacy step comes up";
  EXPECT_EQ(world.activeScene().name, "Startup");
  ASSERT_TRUE(eng::UITestDriver::Click(world, "SplashCanvas/PrivacyPanel/Window/AcceptButton"));
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "_MainMenu"; }, 2));
  EXPECT_EQ(store.GetInt("privacyPanel"), 1);
  Frame();
  EXPECT_EQ(TextAt("MenuCanvas/TopBar/Coins/Amount"), "1234");
  EXPECT_EQ(TextAt("MenuCanvas/Home/PlayerCard/Name"), store.GetString("PlayerName"));
  EXPECT_EQ(world.FindObjectsOfType<MMDataPersistenceHolderScript>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<SoundManagerScript>().size(), 1u);

  // Play, story, the first episode, its first mission, start.
  for (const char* button : {"MenuCanvas/Home/Play", "MenuCanvas/Play/Story", "MenuCanvas/Episodes/Episode_1",
                             "MenuCanvas/MissionMap/Pages/Screen_1/1", "MenuCanvas/Briefing/Start"}) {
    ASSERT_TRUE(eng::UITestDriver::Click(world, button)) << button;
    // Gives the clicked screen a frame to open before the next path is looked up.
    Frame();
  }
  EXPECT_TRUE(Visible("LoadingScreen/BG")) << "the overlay covers the switch";
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "GamePlay"; }, 5));
  Frame();
  EXPECT_TRUE(Visible("LoadingScreen/BG")) << "and stays a little after it";
  ASSERT_TRUE(GameManagerScript::Instance);
  EXPECT_EQ(TextAt("HUD/StoryCounters/Mission"), "1-1");
  EXPECT_TRUE(Visible("Episode_1"));
  ASSERT_TRUE(RunUntil([&] { return !Visible("LoadingScreen/BG"); }, 3));
  EXPECT_EQ(world.FindObjectsOfType<LoadingScreen>().size(), 1u);
}

TEST_F(StartupFlowTest, LaterRunsSkipThePrivacyStep) {
  // These two keys make the run a later one: the store counts as seeded and the privacy notice as
  // accepted.
  store.SetInt("v1.0", 1);
  store.SetInt("privacyPanel", 1);
  store.SetInt("isMusic", 0);
  world.LoadScene("Startup");
  bool panelSeen = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Accumulates over frames, so even a panel shown for a single frame is caught.
        panelSeen |= world.activeScene().name == "Startup" && Visible("SplashCanvas/PrivacyPanel");
        return world.activeScene().name == "_MainMenu";
      },
      15));
  EXPECT_FALSE(panelSeen);
  EXPECT_EQ(store.GetInt("isMusic"), 0) << "a second start keeps the player's settings";
}

}  // namespace
