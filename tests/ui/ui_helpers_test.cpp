// The UI helpers the screens use: the UI animator's slide, repeat and time
// base, the screen panel's companion lists and coins label, the menu toggle,
// the fill bars' texts, and the interaction lock's release of an agent.
#include <gtest/gtest.h>

#include "core/saved_keys.h"
#include "game_support/game_fixture.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/storage/prefs.h"
#include "platform/ui/rect_transform.h"
#include "ui/fill_bars.h"
#include "ui/generic_actions.h"
#include "ui/panel.h"
#include "ui/ui_animator.h"

namespace {

using UICustomAnimator::UIAnimator;

// Builds small widgets in code and checks how the screen helpers react when their object is shown,
// hidden or called. Slider hands back an animator on a hidden object, so a test can still change
// its fields and then start it by activating the object. It also stores the new element's rect in
// the fixture, so rect belongs to the latest Slider call and an earlier element can no longer be
// read through it. The other tests make their own objects and read the public fields back.
class UiHelpersTest : public gametest::GameTest {
 protected:
  // A hidden element with a rect and an animator that only slides.
  UIAnimator* Slider(bool x, bool y) {
    eng::SceneObject* o = world.CreateObject("Element");
    o->SetActive(false);
    rect = o->AddComponent<eng::RectTransform>();
    auto* a = o->AddComponent<UIAnimator>();
    a->MoveInX = x;
    a->MoveInY = y;
    a->StartX = -100, a->EndX = 50, a->StartY = -40, a->EndY = 20;
    a->DoFade = false;
    a->Repeating = false;
    a->delay = 0;
    a->time = 0.5f;
    return a;
  }
  eng::RectTransform* rect = nullptr;
};

TEST_F(UiHelpersTest, AnimatorSlidesAlongTheAxesItIsGiven) {
  struct Case {
    bool x, y;
    eng::Vec2 end;
  } cases[] = {{true, true, {50, 20}}, {true, false, {50, 7}}, {false, true, {3, 20}}, {false, false, {3, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
    UIAnimator* a = Slider(c.x, c.y);
    // An axis whose flag is off keeps this value: x alone ends at {50, 7}, y alone at {3, 20}, and
    // with neither the element stays at {3, 7}.
    rect->anchoredPosition = {3, 7};
    a->gameObject().SetActive(true);
    RunFor(0.25f);
    if (c.x && c.y) {
      // Both axes move in one tween: half way along the diagonal together.
      EXPECT_GT(rect->anchoredPosition.x, -100);
      EXPECT_GT(rect->anchoredPosition.y, -40);
    }
    // 0.25 + 0.5 = 0.75 s is past the 0.5 s tween, so the element is at rest when its end is
    // checked.
    RunFor(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, c.end.x, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.y, c.end.y, 0.01f);
  }
}

TEST_F(UiHelpersTest, AnimatorRepeatsWhileShownAndItsDelayWaitsOnGameTime) {
  UIAnimator* a = Slider(true, false);
  a->Repeating = true;
  a->RepeatingTime = 5;
  a->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 0.01f);
  // 1 + 4.1 = 5.1 s after activation is just past the 5 s repeat. The slide has started again from
  // -100 and, with about 0.1 of its 0.5 s gone, is still left of 0.
  RunFor(4.1f);
  EXPECT_LT(rect->anchoredPosition.x, 0) << "replayed 5 s later";
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  RunFor(1);
  a->gameObject().SetActive(false);
  const float hidden = rect->anchoredPosition.x;
  // Longer than the 5 s repeat, so a replay that survived the hiding would have moved the rect.
  RunFor(6);
  EXPECT_EQ(rect->anchoredPosition.x, hidden) << "no replays once hidden";

  // Paused at time scale 0: the tweens run on real time, the delay never ends.
  world.time().timeScale = 0;
  UIAnimator* paused = Slider(true, false);
  paused->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 0.01f) << "no delay: the intro plays on a paused screen";
  UIAnimator* delayed = Slider(true, false);
  delayed->delay = 0.2f;
  delayed->gameObject().SetActive(true);
  RunFor(1);
  // The start position is applied on activation, ahead of the delay, so the waiting element stands
  // at StartX.
  EXPECT_EQ(rect->anchoredPosition.x, -100) << "a delay does not pass at time scale 0";
}

TEST_F(UiHelpersTest, PanelSwitchesItsListsSkippingMissingEntriesAndShowsTheBalance) {
  eng::Prefs::SetInt(keys::haveCoins, 1234);
  eng::SceneObject* on = world.CreateObject("On");
  on->SetActive(false);
  eng::SceneObject* off = world.CreateObject("Off");
  eng::SceneObject* gone = world.CreateObject("Gone");
  eng::SceneObject* screen = world.CreateObject("Screen");
  screen->SetActive(false);
  auto* p = screen->AddComponent<Panel>();
  // The entry about to be destroyed comes before the live one, so the panel has to go on past it
  // to reach "On".
  p->OnEnablesOn = {gone, on};
  p->OnEnablesOff = {off, nullptr};
  p->OnDisablesOn = {off};
  p->TXT_Cash = MakeText("Cash", "");
  p->TXT_ScreenName = MakeText("Title", "");
  p->ScreenName = "STORE";
  // Destroyed after it was listed but before the screen is shown, which leaves a dead entry in one
  // list beside the plain null in the other.
  world.Destroy(gone);
  screen->SetActive(true);
  Frame();
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(p->TXT_Cash->text, "1234");
  EXPECT_EQ(p->TXT_ScreenName->text, "STORE");
  // Hiding runs the lists for disabling, which bring back the object that showing the screen had
  // switched off.
  screen->SetActive(false);
  EXPECT_TRUE(off->activeSelf());

  eng::SceneObject* menu = world.CreateObject("Menu");
  auto* toggle = world.CreateObject("Toggle")->AddComponent<UIManager>();
  // Awake hides the menu through this reference, so it has to be set before the call.
  toggle->panelMenu = menu;
  toggle->Awake();  // as a scene creates it, with the reference set
  EXPECT_FALSE(menu->activeSelf());
  toggle->ShowMenu();
  EXPECT_TRUE(menu->activeSelf());
}

TEST_F(UiHelpersTest, FillBarTexts) {
  auto* level = world.CreateObject("Level")->AddComponent<fillbar>();
  level->fillImg = world.CreateObject("Fill")->AddComponent<eng::Image>();
  level->PercentageText = MakeText("Percent", "");
  // 3 / 8 = 0.375 fills the bar exactly, while the text cuts 37.5 down to 37 and does not round it
  // to 38.
  level->SetFillBars(3, 8);
  EXPECT_FLOAT_EQ(level->fillImg->fillAmount, 0.375f);
  EXPECT_EQ(level->PercentageText->text, "37%");

  auto* mode = world.CreateObject("Mode")->AddComponent<progressbarMode>();
  mode->txt_percent = MakeText("ModePercent", "");
  mode->Upside_Tex = MakeText("Missions", "");
  // The two values sit on either side of a step: 2 still reads as nothing done, while 3 shows as
  // itself in both texts.
  for (auto [val, percent, missions] : {std::tuple{2, "0%", "0 Missions"}, std::tuple{3, "3%", "3 Missions"}}) {
    mode->FillPercent(val);
    EXPECT_EQ(mode->txt_percent->text, percent);
    EXPECT_EQ(mode->Upside_Tex->text, missions);
  }
}

TEST_F(UiHelpersTest, InteractionLockReleasesItsAgentAtSpeedSeven) {
  auto* agent = world.CreateObject("Walker")->AddComponent<eng::NavMeshAgent>();
  agent->speed = 2;
  auto* button = world.CreateObject("Button")->AddComponent<eng::Button>();
  eng::SceneObject* dialogue = world.CreateObject("Dialogue");
  dialogue->SetActive(false);
  auto* lock = dialogue->AddComponent<ToEnableOrDisableInteractionScript>();
  // Agent and button are assigned while the dialogue is hidden, because the lock takes hold on
  // activation. Hiding the dialogue releases both, and the agent gets a fixed speed of 7, not the
  // 2 it had.
  lock->agent = agent;
  lock->btnToDisable = {button};
  dialogue->SetActive(true);
  EXPECT_EQ(agent->speed, 0);
  EXPECT_FALSE(button->interactable);
  dialogue->SetActive(false);
  EXPECT_EQ(agent->speed, 7) << "whatever it was before";
  EXPECT_TRUE(button->interactable);
}

}  // namespace
