// The team deathmatch from the main menu, pressed as a person would: the
// mode card leads to the battleground choice, a battleground to the match
// search, which reveals both teams of five (the player second in blue),
// counts down and loads the gameplay scene on the chosen battleground with
// the match running.
#include <gtest/gtest.h>

#include "core/mm_data_persistence_holder.h"
#include "menu/menu_fixture.h"
#include "tdm/dtm_manager_script.h"

namespace {

class TeamMatchMenu : public menutest::MenuTest {};

TEST_F(TeamMatchMenu, ModeCardLeadsThroughTheSearchIntoTheMatch) {
  OpenMenu();
  ASSERT_TRUE(Click("MenuCanvas/Home/Play"));
  ASSERT_TRUE(Click("MenuCanvas/Play/TeamMatch"));
  ASSERT_TRUE(Visible("MenuCanvas/TeamBattleground"));
  ASSERT_TRUE(Click("MenuCanvas/TeamBattleground/Ground_2"));
  ASSERT_TRUE(Visible("MenuCanvas/TeamScreen"));
  const std::string name = store.GetString("PlayerName");
  ASSERT_TRUE(RunUntil([&] { return Visible("MenuCanvas/TeamScreen/Team1/Slot4"); }, 4));
  EXPECT_EQ(TextAt("MenuCanvas/TeamScreen/Team0/Slot1"), name);
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance.get();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->selectedMode, 1);
  EXPECT_EQ(h->selectedEpisode, 1);
  ASSERT_TRUE(RunUntil([&] { return world.activeScene().name == "GamePlay"; }, 20));
  Frame();
  ASSERT_NE(DTMManagerScript::Instance.get(), nullptr);
  EXPECT_EQ(DTMManagerScript::Instance->teamAplayersData.size(), 5u);
  EXPECT_EQ(DTMManagerScript::Instance->teamAplayersData[1].playerName, name);
  EXPECT_EQ(DTMManagerScript::Instance->teamBplayersData.size(), 5u);
  EXPECT_TRUE(eng::UITestDriver::FindAny(world, "Battleground_2")->activeSelf());
}

}  // namespace
