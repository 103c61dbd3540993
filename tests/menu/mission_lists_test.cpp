// The scrolling mission lists: missions up to the saved progress open (the
// one at the progress marked new), the rest locked; a press chooses the
// mission; the story list at its end opens the team screen instead.
#include <gtest/gtest.h>

#include <string>

#include "core/mm_data_persistence_holder.h"
#include "menu/mission_lists.h"
#include "menu_fixture.h"
#include "platform/ui/image.h"

namespace {

// Makes a scene whose list script is the given type. The button objects and the paths to them grow
// in the same loop, so entry i of LevelContainer is button "B" plus i. Buttons are 100 wide and
// 120 apart, so button 2 sits at 240 with a gap of 20 before it.
std::string ListJson(const char* type, int buttons) {
  std::string list, refs;
  for (int i = 0; i < buttons; ++i) {
    const std::string n = "B" + std::to_string(i);
    list += std::string(i ? "," : "") + R"({ "name": ")" + n + R"(", "components": [
        { "type": "RectTransform", "anchoredPosition": [)" + std::to_string(i * 120) + R"(, 0], "sizeDelta": [100, 100] },
        { "type": "Image" }, { "type": "Button" } ],
      "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                    { "name": "Current", "components": [ { "type": "RectTransform" } ] },
                    { "name": "Status", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] })";
    refs += std::string(i ? "," : "") + "\"List/Canvas/" + n + "\"";
  }
  // Select starts inactive, so seeing it later proves that the list script turned it on.
  return R"({ "name": "List", "children": [ { "name": "Select", "active": false },
      { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform", "sizeDelta": [1280, 720] } ],
        "children": [)" + list + R"(] } ],
    "components": [ { "type": ")" + type + R"(", "LevelContainer": [)" + refs + R"(], "SelectBTN": "List/Select",
        "locked": "lock", "cleared": "done", "lvl_locked": "grey", "lvl_cleared": "green", "lvl_new": "gold" } ] })";
}

class MissionListsTest : public menutest::MenuTest {};

TEST_F(MissionListsTest, EpisodeListOpensUpToTheProgress) {
  // Progress is zero-based: 3 means that missions 0 to 2 are cleared, 3 is the new one, and 4 and
  // 5 are locked. It is stored before the list is loaded.
  store.SetInt("Episode_0", 3);
  world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
  LoadJson("Lists", ListJson("MissionSelectionScreen", 6));
  Frame();
  const auto button = [&](int i) { return "List/Canvas/B" + std::to_string(i); };
  const auto sprite = [&](const std::string& path) {
    return eng::UITestDriver::FindAny(world, path)->GetComponent<eng::Image>()->sprite;
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    // Labels count from one, so button 0 reads 01 and button 5 reads 06.
    EXPECT_EQ(TextAt(button(i) + "/Label"), i == 0 ? "LV. \n01" : "LV. \n0" + std::to_string(i + 1));
    const bool open = i <= 3;
    EXPECT_EQ(eng::UITestDriver::FindAny(world, button(i))->GetComponent<eng::Button>()->interactable, open);
    EXPECT_EQ(Visible(button(i) + "/Current"), i == 3);
    EXPECT_EQ(sprite(button(i)), i < 3 ? "green" : i == 3 ? "gold" : "");
    if (i != 3) {
      EXPECT_EQ(sprite(button(i) + "/Status"), i < 3 ? "done" : "lock");
    }
  }
  // The new mission hides its Status picture, which is why the loop leaves that sprite out.
  EXPECT_FALSE(Visible(button(3) + "/Status"));
  EXPECT_TRUE(Visible("List/Select"));

  // Choosing a cleared mission moves the Current mark and the gold sprite to it.
  ASSERT_TRUE(Click(button(1)));
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedMission, 1);
  EXPECT_TRUE(Visible(button(1) + "/Current"));
  EXPECT_EQ(sprite(button(1)), "gold");
  EXPECT_FALSE(Click(button(4))) << "a locked mission takes no press";
  EXPECT_EQ(MMDataPersistenceHolderScript::Instance->selectedMission, 1);
}

TEST_F(MissionListsTest, StoryListAtItsEndOpensTheTeamScreen) {
  // The full menu is loaded because the team screen belongs to that scene; the list itself is a
  // bare component whose SelectButton is called directly.
  OpenMenu([&] { store.SetInt("storymode", 50); });
  auto* list = world.CreateObject("StoryList")->AddComponent<MM_LS>();
  list->SelectButton();
  Frame();
  EXPECT_TRUE(Visible("MenuCanvas/TeamScreen"));
  EXPECT_EQ(store.GetInt("1st_timeEvent"), 10);
}

}  // namespace
