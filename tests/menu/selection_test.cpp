// What is open to play: episodes by "IsEpisode_<e>" (opened when an
// episode's progress passes 6 on the episode screen, and episode 4 when
// "Episode_3" passes 4 at the hub), missions 1 .. progress + 1 of an episode
// on its mission grid, and a mission started from the menu reaches play with
// the episode and mission chosen. Driven by presses on the real menu.
#include <gtest/gtest.h>

#include "core/mm_data_persistence_holder.h"
#include "menu/main_menu_handler.h"
#include "menu_fixture.h"
#include "mission/game_manager.h"
#include "platform/ui/button.h"

namespace {

// Walks the real menu by object path and compares the buttons shown with the saved progress and
// the choice kept in MMDataPersistenceHolderScript. Tests hand saved values to OpenMenu as a
// callback, go on through ToEpisodes, then press or inspect buttons. EpisodeOpen and MissionOpen
// read a button's interactable flag without pressing it. Button names and titles count from 1,
// while saved keys and selected indices count from 0, so episode index 2 is the button Episode_3
// and the key "Episode_2".
class SelectionTest : public menutest::MenuTest {
 protected:
  void ToEpisodes() {
    ASSERT_TRUE(Click("MenuCanvas/Home/Play"));
    ASSERT_TRUE(Click("MenuCanvas/Play/Story"));
    ASSERT_TRUE(Visible("MenuCanvas/Episodes"));
  }
  bool EpisodeOpen(int e) {
    return eng::UITestDriver::FindAny(world, "MenuCanvas/Episodes/Episode_" + std::to_string(e + 1))
        ->GetComponent<eng::Button>()
        ->IsInteractable();
  }
  static std::string Mission(int page, int n) {
    return "MenuCanvas/MissionMap/Pages/Screen_" + std::to_string(page) + "/" + std::to_string(n);
  }
  bool MissionOpen(int page, int n) {
    eng::SceneObject* b = eng::UITestDriver::FindAny(world, Mission(page, n));
    return b && b->GetComponent<eng::Button>()->IsInteractable();
  }
};

TEST_F(SelectionTest, EpisodesOpenAtTheirProgressEdges) {
  struct Case {
    const char* what;
    int progress[5];
    bool open[5];
  };
  const Case cases[] = {
      {"fresh player: 0-3 open, 4 locked", {0, 0, 0, 0, 0}, {true, true, true, true, false}},
      {"episode 3 at 4: still locked", {0, 0, 0, 4, 0}, {true, true, true, true, false}},
      {"episode 3 at 5: the hub's rule opens 4", {0, 0, 0, 5, 0}, {true, true, true, true, true}},
      {"episode 2 at 7: the episode screen opens 3 (already open) and nothing else", {0, 0, 7, 0, 0},
       {true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Progress is reset for each case because opening an episode is saved: the case at 5 opens
    // episode 4, and the one after it expects episode 4 closed again.
    OpenMenu([&] {
      ResetProgress();
      for (int e = 0; e < 5; ++e) store.SetInt("Episode_" + std::to_string(e), c.progress[e]);
    });
    ToEpisodes();
    for (int e = 0; e < 5; ++e) EXPECT_EQ(EpisodeOpen(e), c.open[e]) << "episode " << e;
  }
  // The episode screen's own rule: a closed episode after one past 6 opens.
  OpenMenu([&] {
    // A fresh player already has episode 2 open, so it has to be closed by hand before the rule
    // can be seen to open it.
    ResetProgress();
    store.SetInt("IsEpisode_2", 0);
    store.SetInt("Episode_1", 7);
  });
  ToEpisodes();
  EXPECT_TRUE(EpisodeOpen(2));
  // The opening is written back to the saved data, not just shown on the button.
  EXPECT_EQ(store.GetInt("IsEpisode_2"), 1);
}

TEST_F(SelectionTest, LockedEpisodeTakesNoPress) {
  OpenMenu();
  ToEpisodes();
  ASSERT_FALSE(EpisodeOpen(4));
  // The result of the press is left unchecked on purpose; the two checks below show that it had no
  // effect. Had it been taken, selectedEpisode would be 4.
  Click("MenuCanvas/Episodes/Episode_5");
  EXPECT_TRUE(Visible("MenuCanvas/Episodes")) << "still on the episode screen";
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedEpisode, 0);
}

TEST_F(SelectionTest, MissionGridOpensOneMissionPastTheProgress) {
  struct Case {
    int progress;
    int page;       // the page shown first (1-based)
    int lastOpen;   // highest open mission number
  };
  // The edges of a page of 26: progress 25 opens mission 26, the last of page 1; 26 opens 27, the
  // first of page 2; 49 opens 50, the last mission.
  for (const Case c : {Case{0, 1, 1}, Case{25, 1, 26}, Case{26, 2, 27}, Case{49, 2, 50}}) {
    SCOPED_TRACE("progress " + std::to_string(c.progress));
    OpenMenu([&] {
      ResetProgress();
      store.SetInt("Episode_1", c.progress);
    });
    ToEpisodes();
    ASSERT_TRUE(Click("MenuCanvas/Episodes/Episode_2"));
    ASSERT_TRUE(Visible("MenuCanvas/MissionMap"));
    EXPECT_EQ(TextAt("MenuCanvas/MissionMap/Title"), "EPISODE 2");
    EXPECT_TRUE(Visible("MenuCanvas/MissionMap/Pages/Screen_" + std::to_string(c.page)));
    // Subtracting 1 first keeps mission 26 on page 1: 25 / 26 + 1 = 1, while 26 / 26 + 1 = 2 for
    // mission 27.
    const int page = (c.lastOpen - 1) / 26 + 1;
    EXPECT_TRUE(MissionOpen(page, c.lastOpen));
    if (c.lastOpen < 50) {
      // The same formula for the mission after lastOpen, so the 1 cancels out. With lastOpen 26,
      // mission 27 is looked up on page 2. Mission 50 is left out because no 51 follows it.
      EXPECT_FALSE(MissionOpen(c.lastOpen / 26 + 1, c.lastOpen + 1));
    }
    EXPECT_TRUE(Visible(Mission(page, c.lastOpen) + "/Highlight")) << "the next mission to play is marked";
    // No mission has been pressed yet: the grid preselects the next one, whose 0-based index
    // equals the progress.
    EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedMission, c.progress);
  }
}

TEST_F(SelectionTest, LockedMissionCannotBeStartedAndAnOpenOneLoadsAsChosen) {
  // Progress 2 opens missions 1 to 3, so mission 5 is locked and mission 2 is open.
  OpenMenu([&] { store.SetInt("Episode_2", 2); });
  world.Instantiate(*world.Template("LoadingScreen"))->SetName("LoadingScreen");  // as the start-up scene leaves it
  ToEpisodes();
  ASSERT_TRUE(Click("MenuCanvas/Episodes/Episode_3"));
  Click(Mission(1, 5));
  EXPECT_TRUE(Visible("MenuCanvas/MissionMap")) << "a locked mission leads nowhere";
  EXPECT_FALSE(Visible("MenuCanvas/Briefing"));

  // Mission 2 is not the one the grid preselects (mission 3, index 2), so index 1 further down can
  // only come from this press.
  ASSERT_TRUE(Click(Mission(1, 2)));
  ASSERT_TRUE(Visible("MenuCanvas/Briefing"));
  EXPECT_EQ(TextAt("MenuCanvas/Briefing/Title"), "MISSION 3-2");
  ASSERT_TRUE(Click("MenuCanvas/Briefing/Start"));
  EXPECT_TRUE(Visible("LoadingScreen/BG")) << "through the loading overlay";
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "GamePlay"; }, 5));
  // Gives the new scene a frame before its manager and HUD are read.
  Frame();
  ASSERT_TRUE(GameManagerScript::Instance);
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  EXPECT_EQ(h->selectedMode, 0);
  EXPECT_EQ(h->selectedEpisode, 2);
  EXPECT_EQ(h->selectedMission, 1);
  EXPECT_EQ(TextAt("HUD/StoryCounters/Mission"), "3-2");
}

TEST_F(SelectionTest, BackWalksTheScreensHome) {
  OpenMenu();
  ToEpisodes();
  ASSERT_TRUE(Click("MenuCanvas/Episodes/Episode_1"));
  ASSERT_TRUE(Click("MenuCanvas/MissionMap/Back"));
  EXPECT_TRUE(Visible("MenuCanvas/Episodes"));
  ASSERT_TRUE(Click("MenuCanvas/Episodes/Back"));
  EXPECT_TRUE(Visible("MenuCanvas/Play"));
  // Going back from the episodes must not leave the mission map up behind the play screen.
  EXPECT_FALSE(Visible("MenuCanvas/MissionMap"));
  ASSERT_TRUE(Click("MenuCanvas/Play/Back"));
  EXPECT_TRUE(Visible("MenuCanvas/Home"));
  ASSERT_TRUE(Click("MenuCanvas/Home/Exit"));
  EXPECT_TRUE(Visible("MenuCanvas/Leave")) << "Back on the home screen asks before leaving";
}

}  // namespace
