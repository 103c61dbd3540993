// The persistent holder and the other survivors: single-instance rules
// across scene loads, and the coin-counter animations on real time.
#include <gtest/gtest.h>

#include "core/dont_destroy_object.h"
#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/sound_manager.h"
#include "game_support/game_fixture.h"

namespace {

// The parameter is the class name of a component, so each test here runs once per survivor class
// listed in the instantiation below.
class SurvivorTest : public gametest::GameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Builds the scene text for one object with the component under test. `extra` is pasted right
  // after the type inside the component, so it must begin with a comma when it is not empty.
  std::string Holding(const std::string& objectName, const std::string& extra = "") {
    return "{ \"name\": \"" + objectName + "\", \"components\": [ { \"type\": \"" + std::string(GetParam()) + "\"" +
           extra + " } ] }";
  }
  // The objects that carry the component under test.
  std::vector<std::string> Carriers() {
    // Names are collected per matching component, so comparing with a list of one name proves both
    // that a single copy is left and which one it is.
    std::vector<std::string> out;
    world.ForEachObject([&](eng::SceneObject& o) {
      for (const auto& c : o.components())
        if (c->GetClass().name == GetParam()) out.push_back(o.name());
    });
    return out;
  }
};

TEST_P(SurvivorTest, FirstCopyLivesOnAndLaterCopiesRemoveThemselves) {
  LoadJson("A", Holding("First"));
  Frame();
  LoadJson("B", Holding("Second") + ", { \"name\": \"Other\" }");
  Frame();
  EXPECT_EQ(Carriers(), std::vector<std::string>{"First"});
  EXPECT_NE(world.Find("Other"), nullptr) << "the rest of the new scene is untouched";
  // The survivor must have moved to the scene that outlives loads; staying in its first scene
  // would lose it at the next load.
  EXPECT_EQ(world.Find("First")->scene(), &world.dontDestroyScene());
  // No frame runs after this third load, so the new copy must already be gone when the load
  // returns. Reusing the scene name "A" must make no difference either.
  LoadJson("A", Holding("Third"));
  EXPECT_EQ(Carriers(), std::vector<std::string>{"First"});
}

TEST_P(SurvivorTest, LaterCopyShownOutsideAFrameRemovesItself) {
  // The second copy sits below an inactive parent, so it does not become active with the load and
  // its duplicate check is still to come.
  LoadJson("A", Holding("First") + ", { \"name\": \"Hidden\", \"active\": false, \"children\": [" + Holding("Second") +
                    "] }");
  world.Find("First");  // loaded, and no frame runs before the copy is shown
  eng::SceneObject* hidden = nullptr;
  // Walking the objects reaches inactive ones too, which is how the hidden parent is found.
  world.ForEachObject([&](eng::SceneObject& o) {
    if (o.name() == "Hidden") hidden = &o;
  });
  ASSERT_NE(hidden, nullptr);
  // This call activates the second copy. As no frame follows, the removal must be complete when
  // SetActive returns, and the parent must have no child left.
  hidden->SetActive(true);
  EXPECT_EQ(Carriers(), std::vector<std::string>{"First"});
  EXPECT_EQ(hidden->transform().childCount(), 0);
}

// LoadingScreen is not listed because it follows the opposite rule, which
// OverlayKeepsTheLatestCopy checks.
INSTANTIATE_TEST_SUITE_P(KeepFirst, SurvivorTest,
                         ::testing::Values("MMDataPersistenceHolderScript", "DontDestroyObjectScript",
                                           "SoundManagerScript"));

class HolderTest : public gametest::GameTest {};

TEST_F(HolderTest, ChoiceSurvivesTheLoadOfAnotherHolderScene) {
  LoadJson("Menu", R"({ "name": "Holder", "components": [ { "type": "MMDataPersistenceHolderScript",
                          "episodeSceneName": ["Play"], "MissionData": [ { "LevelNo": "Level_1", "enemiesInLevel": 4 } ] } ] })");
  auto* h = MMDataPersistenceHolderScript::Instance.get();
  ASSERT_NE(h, nullptr);
  h->selectedMode = 2;
  h->selectedEpisode = 3;
  h->selectedMission = 17;
  // This scene's holder brings its own selectedMission of 1 and no mission data. If it replaced
  // the first holder or wrote over it, the 17 and the loaded MissionData entry would be lost.
  LoadJson("Play", R"({ "name": "Holder", "components": [ { "type": "MMDataPersistenceHolderScript", "selectedMission": 1 } ] })");
  // Fatal, because `h` is a plain pointer: had the first holder been replaced, reading through it
  // below would touch a destroyed object.
  ASSERT_EQ(MMDataPersistenceHolderScript::Instance.get(), h);
  EXPECT_EQ(h->selectedMode, 2);
  EXPECT_EQ(h->selectedEpisode, 3);
  EXPECT_EQ(h->selectedMission, 17);
  ASSERT_EQ(h->MissionData.size(), 1u);
  EXPECT_EQ(h->MissionData[0].enemiesInLevel, 4);
}

// The newest copy wins here: after the second load the instance must be OverlayB, and it must live
// in the lasting scene as the other survivors do.
TEST_F(HolderTest, OverlayKeepsTheLatestCopy) {
  LoadJson("A", R"({ "name": "OverlayA", "components": [ { "type": "LoadingScreen" } ] })");
  LoadJson("B", R"({ "name": "OverlayB", "components": [ { "type": "LoadingScreen" } ] })");
  ASSERT_NE(LoadingScreen::instance.get(), nullptr);
  EXPECT_EQ(LoadingScreen::instance->gameObject().name(), "OverlayB");
  EXPECT_EQ(LoadingScreen::instance->gameObject().scene(), &world.dontDestroyScene());
}

// ---------------------------------------------------------------- coin counters

struct CoinCase {
  const char* what;
  bool credit;  // AddTotalCoins, else ReductAmountM
  int amount;
  int shownBefore;
  // Texts in the order they appear, without the starting one. An empty list means that the text
  // must not change at all.
  std::vector<int> shownAfterEachStep;
  int storeAfter;  // "haveCoins" starts at 1000
};

class CoinCounterTest : public gametest::GameTest, public ::testing::WithParamInterface<CoinCase> {
 protected:
  // Holder and sound manager are built in code, so the balance of 1000 and the sound source are
  // known before a counter starts.
  void SetUp() override {
    eng::SceneObject* h = world.CreateObject("Holder");
    holder = h->AddComponent<MMDataPersistenceHolderScript>();
    eng::SceneObject* s = world.CreateObject("Sound");
    auto* src = s->AddComponent<eng::AudioSource>();
    sound = s->AddComponent<SoundManagerScript>();
    sound->soundSource = src;
    sound->coinsSFX = gametest::TestClip("test_coin", 10.0f);
    store.SetInt("haveCoins", 1000);
    // Paused play: the counters must still run.
    world.time().timeScale = 0.00001f;
  }
  // Throws if the text is no number, and needs `text` to be set, which each test does itself
  // before calling this.
  int Shown() const { return std::stoi(text->text); }
  MMDataPersistenceHolderScript* holder = nullptr;
  SoundManagerScript* sound = nullptr;
  eng::Text* text = nullptr;
};

TEST_P(CoinCounterTest, CountsOnRealTimeInTenthsAndWritesTheStoreOnce) {
  const CoinCase& c = GetParam();
  text = MakeText("Coins", std::to_string(c.shownBefore));
  // AddTotalCoins returns a routine that some component has to run, so a separate object stands in
  // for the calling screen. ReductAmountM needs no runner from its caller.
  eng::Component* runner = world.CreateObject("Screen")->AddComponent<eng::Text>();
  if (c.credit) runner->StartCoroutine(holder->AddTotalCoins(c.amount, text));
  else holder->ReductAmountM(c.amount, text);
  // No frame has run yet. A credit has already raised the balance, 1000 + 500 = 1500, while a
  // debit leaves it at 1000: ReductAmountM animates the text and does not take the coins from the
  // store.
  EXPECT_EQ(store.GetInt("haveCoins"), c.storeAfter) << "the balance is written before anything is shown";
  EXPECT_EQ(Shown(), c.shownBefore);
  std::vector<int> steps;
  // Stops when no routine is left; the limit of 600 frames keeps an animation that never ends from
  // hanging the test. Recording changes of text, not frames, makes the list independent of how
  // many frames pass between two steps.
  for (int frame = 0; frame < 600 && world.routineCount() > 0; ++frame) {
    const std::string before = text->text;
    Frame();
    if (text->text != before) steps.push_back(Shown());
  }
  EXPECT_EQ(world.routineCount(), 0u) << "the animation ends";
  EXPECT_EQ(steps, c.shownAfterEachStep);
  EXPECT_EQ(store.GetInt("haveCoins"), c.storeAfter);
  const std::size_t expectedSounds = c.credit ? c.shownAfterEachStep.size() : 0;
  EXPECT_EQ(sound->soundSource->soundCount(), expectedSounds) << "one coin sound per credited step";
}

// A step is a tenth of the amount in whole numbers, but at least 1: 500 gives ten steps of 50, and
// 7 gives seven steps of 1. For 25 the step is 2; twelve steps reach 24, still short, so a
// thirteenth shows 26 while the store holds 1025.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinCounterTest,
    ::testing::Values(
        CoinCase{"credit500", true, 500, 1200, {1250, 1300, 1350, 1400, 1450, 1500, 1550, 1600, 1650, 1700}, 1500},
        CoinCase{"creditZero", true, 0, 5, {}, 1000},
        CoinCase{"creditBelowTen", true, 7, 0, {1, 2, 3, 4, 5, 6, 7}, 1007},
        CoinCase{"creditOvershootsByAStep", true, 25, 0, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}, 1025},
        CoinCase{"debit300", false, 300, 900, {870, 840, 810, 780, 750, 720, 690, 660, 630, 600}, 1000}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CoinCounterTest, StepsAreFiftyMillisecondsOfRealTimeApart) {
  text = MakeText("Coins", "0");
  holder->ReductAmountM(100, text);
  // Nine frames of 5 ms stop at 45 ms, before the first step is due. The next 10 ms pass the 50 ms
  // mark once, and another 450 ms bring the total to 505 ms, just past the tenth step. The count
  // goes below zero, so the display is not held at 0.
  RunFor(0.045f, 0.005f);
  EXPECT_EQ(Shown(), 0);
  RunFor(0.01f, 0.005f);
  EXPECT_EQ(Shown(), -10);
  RunFor(0.45f);
  EXPECT_EQ(Shown(), -100);
}

TEST_F(CoinCounterTest, ATextThatGoesAwayOrHoldsNoNumberEndsTheAnimation) {
  text = MakeText("Coins", "10");
  world.CreateObject("Screen")->AddComponent<eng::Text>()->StartCoroutine(holder->AddTotalCoins(500, text));
  // At 0.12 s the count is under way, with most of its steps still to come, so the text disappears
  // while the routine needs it. The routine must end quietly, and the balance stays at 1500
  // because it was written at the start.
  RunFor(0.12f);
  world.Destroy(&text->gameObject());
  RunFor(1.0f);
  EXPECT_EQ(world.routineCount(), 0u);
  EXPECT_EQ(store.GetInt("haveCoins"), 1500);

  // A text that is no number must neither be overwritten nor keep the routine alive.
  eng::Text* odd = MakeText("Odd", "lots");
  holder->ReductAmountM(200, odd);
  RunFor(1.0f);
  EXPECT_EQ(odd->text, "lots");
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
