// The HUD's quality, sensitivity and sprint controls, through the real HUD
// template of the solo gameplay scene (its pause screen carries them).
#include <gtest/gtest.h>

#include "core/direct_entry.h"
#include "core/saved_keys.h"
#include "game_support/game_fixture.h"
#include "mission/gp_ui_manager.h"
#include "platform/services/quality_settings.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_test_driver.h"
#include "player/playercontroller.h"

namespace {

using eng::Prefs;

// Enters the first solo mission, lets it run for 0.2 s and keeps the HUD it finds there. The tests
// press real buttons by path or call the HUD's handlers directly, then compare the HUD's own state
// with the saved preference and with the system that uses the value. The quick controls sit under
// the pause screen, so a test presses the pause button before using them.
class HudSettingsTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core::EnterMission(world, 0, 0, 0));
    RunFor(0.2f);
    hud = GP_UIManagerScript::instance.get();
    ASSERT_NE(hud, nullptr);
  }
  // Returns whether the press was taken; a button that is not interactable gives false, which the
  // quality test relies on at the top level.
  bool Click(const char* path) { return eng::UITestDriver::Click(world, path); }
  // Index 0 is the button that raises the quality: it goes dead at HIGH and works again one level
  // lower.
  eng::Button* Button(int i) { return hud->btnQualityHandler[static_cast<std::size_t>(i)].get(); }
  GP_UIManagerScript* hud = nullptr;
};

TEST_F(HudSettingsTest, QualityButtonsStepThroughTheThreeLevelsAndSaveThem) {
  eng::QualitySettings& q = world.Sys<eng::QualitySettings>();
  EXPECT_EQ(hud->selectedQualityID, 0) << "a first run saves LOW";
  ASSERT_TRUE(Click("HUD/Controls/PauseButton"));
  ASSERT_TRUE(Click("HUD/PauseScreen/Quick/QualityUp"));
  EXPECT_EQ(q.level(), 1);
  EXPECT_EQ(hud->qualityNameTM->text, "MEDIUM");
  ASSERT_TRUE(Click("HUD/PauseScreen/Quick/QualityUp"));
  EXPECT_EQ(q.level(), 2);
  EXPECT_EQ(hud->qualityNameTM->text, "HIGH");
  EXPECT_EQ(Prefs::GetInt(keys::GameQuality), 2);
  EXPECT_FALSE(Button(0)->interactable) << "no level above HIGH";
  EXPECT_FALSE(Click("HUD/PauseScreen/Quick/QualityUp"));
  ASSERT_TRUE(Click("HUD/PauseScreen/Quick/QualityDown"));
  EXPECT_EQ(q.level(), 1);
  EXPECT_TRUE(Button(0)->interactable);

  // Called directly because the buttons stop at 2. Afterwards the saved value is 3 while the
  // active level stays 1, so readers of the preference can meet a value outside 0..2.
  hud->SetQuatlity(3);
  EXPECT_EQ(Prefs::GetInt(keys::GameQuality), 3) << "any value is saved";
  EXPECT_EQ(q.level(), 1) << "but only 0..2 change the level";
  EXPECT_EQ(hud->qualityNameTM->text, "MEDIUM");
}

TEST_F(HudSettingsTest, SensitivityStepsAreClampedSavedAndReachTheLook) {
  eng::Slider* slider = hud->controllerSensitivitySlider.get();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value, 2.6f) << "the saved sensitivity when the HUD appears";
  ASSERT_TRUE(Click("HUD/Controls/PauseButton"));
  ASSERT_TRUE(Click("HUD/PauseScreen/Quick/SensUp"));
  // One press adds 0.3, from 2.6 to 2.9; the tolerance allows for float rounding.
  EXPECT_NEAR(Prefs::GetFloat(keys::ControllerSensitivity), 2.9f, 1e-4);
  EXPECT_NEAR(hud->defaultSensitivity, 2.9f, 1e-4);
  // Twenty steps are far more than the range holds: at 0.3 each they would take 2.9 down to -3.1
  // without the clamp.
  for (int i = 0; i < 20; ++i) hud->DecreaseSensitivity();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::ControllerSensitivity), slider->minValue) << "held in the slider's range";
  hud->ToSetTouchSensitivity(4.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::sensitivity), 4.0f);
}

TEST_F(HudSettingsTest, SprintButtonTogglesTheRunAndItsLook) {
  auto* pc = world.FindObjectOfType<playercontroller>();
  ASSERT_NE(pc, nullptr);
  ASSERT_TRUE(Click("HUD/Controls/RunButton"));
  EXPECT_TRUE(pc->isRun);
  // White is the resting colour, and any other colour passes as the running look, so the tint can
  // change without breaking this test.
  EXPECT_NE(hud->btnRun->color, eng::Color::White());
  ASSERT_TRUE(Click("HUD/Controls/RunButton"));
  EXPECT_FALSE(pc->isRun);
  EXPECT_EQ(hud->btnRun->color, eng::Color::White());
}

}  // namespace
