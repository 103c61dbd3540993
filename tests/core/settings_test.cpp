// The settings panel and the light effect.
#include <gtest/gtest.h>

#include "core/lighting.h"
#include "core/setting_panel.h"
#include "core/sound_manager.h"
#include "game_support/game_fixture.h"
#include "mission/gp_ui_manager.h"
#include "platform/services/device_links.h"
#include "platform/services/quality_settings.h"
#include "platform/ui/image.h"

namespace {

// Checks a settings panel against the preference store, and a light effect against simulated time.
// The settings tests build buttons and sliders under one parent object, run a frame to start the
// panel, then call its handlers directly and compare sprites, saved keys and the engine's global
// audio and quality state. OpenPanel has to run before a test reads panel or panelObj, and keys
// meant to affect the opening state go into the store before it. The lighting tests put a light
// and its effect on one object, step frames and read the light's state back.
class SettingsTest : public gametest::GameTest {
 protected:
  eng::Button* MakeButton(const char* name) {
    eng::SceneObject* o = world.CreateObject(name, panelObj);
    // Sprite() looks for the Image on the button's own object, so both components have to share
    // it.
    o->AddComponent<eng::Image>();
    return o->AddComponent<eng::Button>();
  }
  eng::Slider* MakeSlider(const char* name, float min, float max) {
    auto* s = world.CreateObject(name, panelObj)->AddComponent<eng::Slider>();
    s->minValue = min;
    s->maxValue = max;
    return s;
  }
  // The panel as the menu holds it, started.
  SettingPanel* OpenPanel() {
    panelObj = world.CreateObject("Settings");
    panel = panelObj->AddComponent<SettingPanel>();
    panel->on = "on_sprite";
    panel->off = "off_sprite";
    panel->BTNSound = MakeButton("Sound");
    panel->ShadowsButton = MakeButton("Shadows");
    panel->_AutoShooton = MakeButton("AutoFire");
    panel->SLDR_Volume = MakeSlider("Volume", 0, 1);
    panel->SLDR_Quality = MakeSlider("Quality", 0, 2);
    // The lower bound matters to the tests: with nothing saved, the opening sensitivity is
    // expected to be this 0.5.
    panel->SLDR_sensitvity = MakeSlider("Sensitivity", 0.5f, 6);
    panel->_PanelPrivacyPanel = world.CreateObject("Privacy", panelObj);
    panel->_PanelPrivacyPanel->SetActive(false);
    // The panel starts in this frame, so its references and the saved keys must be in place by
    // now.
    Frame();
    return panel;
  }
  std::string Sprite(const eng::Ref<eng::Button>& b) { return b->GetComponent<eng::Image>()->sprite; }

  eng::SceneObject* panelObj = nullptr;
  SettingPanel* panel = nullptr;
};

TEST_F(SettingsTest, OpensFromTheSavedSettings) {
  struct Case {
    const char* what;
    std::function<void(eng::PrefsStore&)> saved;
    bool soundOn, shadowsOn, autoFireOn;
    float volume, sensitivity;
  };
  // The first row fixes the defaults for an empty store: sound and auto-fire on, shadows off, full
  // volume. The last row changes one key, so its other values repeat those defaults.
  const std::vector<Case> cases = {
      {"nothing saved", [](eng::PrefsStore&) {}, true, false, true, 1.0f, 0.5f},
      {"all changed",
       [](eng::PrefsStore& s) {
         s.SetInt("sounds", 0);
         s.SetInt("shadows", 1);
         s.SetInt("isAutoFire", 0);
         s.SetFloat("volm", 0.4f);
         s.SetFloat("ControllerSensitivity", 3.2f);
       },
       false, true, false, 0.4f, 3.2f},
      {"auto-fire other than 1 is off", [](eng::PrefsStore& s) { s.SetInt("isAutoFire", 2); }, true, false, false, 1.0f,
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::PrefsStore fresh;
    // Each case gets its own store, so keys saved by one row cannot leak into the next. It is made
    // current before OpenPanel because the panel reads its settings on start.
    eng::Prefs::SetCurrent(&fresh);
    c.saved(fresh);
    OpenPanel();
    EXPECT_EQ(panel->IsSoundson, c.soundOn);
    EXPECT_EQ(eng::AudioListener::pause(), !c.soundOn) << "sound off pauses all audio";
    EXPECT_EQ(Sprite(panel->BTNSound), c.soundOn ? "on_sprite" : "off_sprite");
    EXPECT_EQ(Sprite(panel->ShadowsButton), c.shadowsOn ? "on_sprite" : "off_sprite");
    EXPECT_EQ(panel->AutoShootOn, c.autoFireOn);
    EXPECT_EQ(Sprite(panel->_AutoShooton), c.autoFireOn ? "on_sprite" : "off_sprite");
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), c.volume);
    EXPECT_FLOAT_EQ(panel->SLDR_Volume->value, c.volume);
    EXPECT_FLOAT_EQ(panel->SLDR_sensitvity->value, c.sensitivity) << "clamped to the slider's range";
    world.Destroy(panelObj);
    // `fresh` goes out of scope at the end of this pass, so the fixture's store is made current
    // again first.
    eng::Prefs::SetCurrent(&store);
  }
}

TEST_F(SettingsTest, SoundSwitchPausesAllAudioAndIsSaved) {
  eng::SceneObject* hudObj = world.CreateObject("HUD");
  hudObj->AddComponent<GP_UIManagerScript>();
  store.SetInt("isSound", 1);
  OpenPanel();
  panel->SoundOnOFF();
  EXPECT_TRUE(eng::AudioListener::pause());
  // The fallback of 1 is the opposite of the expected 0, so a key that was not written fails here.
  EXPECT_EQ(store.GetInt("sounds", 1), 0);
  EXPECT_EQ(Sprite(panel->BTNSound), "off_sprite");
  // The sound is off at this point, so this second handler has to bring it back on and save 1.
  panel->SoundsControl();
  EXPECT_FALSE(eng::AudioListener::pause());
  EXPECT_EQ(store.GetInt("sounds"), 1);
}

TEST_F(SettingsTest, SlidersApplyAndSave) {
  OpenPanel();
  struct Case {
    float quality;
    int level;
  };
  // The fraction is cut off, not rounded: 1.99 gives level 1 where rounding would give 2. The 2.7
  // also lies above the slider's maximum of 2 and must still end at level 2.
  for (const Case& c : {Case{2.7f, 2}, Case{1.99f, 1}, Case{0.4f, 0}}) {
    // Moves the slider without raising its change event, so the direct handler call that follows
    // is what applies the value.
    panel->SLDR_Quality->SetValueWithoutNotify(c.quality);
    panel->SetQuality_Setting();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), c.level) << c.quality;
    EXPECT_EQ(store.GetInt("qualitySetting", -1), c.level);
  }
  panel->SLDR_Volume->SetValueWithoutNotify(0.3f);
  panel->VolumeControl();
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(store.GetFloat("volm"), 0.3f);
  panel->SLDR_sensitvity->SetValueWithoutNotify(4.4f);
  panel->SensitivityControl();
  EXPECT_FLOAT_EQ(store.GetFloat("sensitivity"), 4.4f);
}

TEST_F(SettingsTest, TogglesAndLinks) {
  OpenPanel();
  int autoFireEvents = 0;
  panel->OnAutoShotClick.AddListener([&] { ++autoFireEvents; });
  // Auto-fire is on when nothing is saved, so one press turns it off and raises the event once.
  panel->AutoFireBtn();
  EXPECT_FALSE(panel->AutoShootOn);
  EXPECT_EQ(Sprite(panel->_AutoShooton), "off_sprite");
  EXPECT_EQ(autoFireEvents, 1);

  // The shadows switch is saved and really switches the renderer's shadows.
  eng::QualitySettings& quality = world.Sys<eng::QualitySettings>();
  panel->ShadowsOnOff();
  EXPECT_EQ(store.GetInt("shadows"), 1);
  EXPECT_EQ(Sprite(panel->ShadowsButton), "on_sprite");
  EXPECT_TRUE(quality.current().shadows);
  panel->ShadowsOnOff();
  EXPECT_EQ(store.GetInt("shadows"), 0);
  EXPECT_FALSE(quality.current().shadows);

  panel->OpenPrivacyPanel();
  EXPECT_TRUE(panel->_PanelPrivacyPanel->activeSelf());
  panel->ClosePrivacyPanel();
  EXPECT_FALSE(panel->_PanelPrivacyPanel->activeSelf());
  // Drops links recorded earlier, so the count of three below covers just the next three calls.
  eng::DeviceLinks::ClearRecorded();
  panel->privacyPolicyLinkBTN();
  panel->OnClickRateUs();
  panel->MoreGames();
  ASSERT_EQ(eng::DeviceLinks::Recorded().size(), 3u);
  // rfind with position 0 tests for a prefix: it returns 0 only if the link starts with this text.
  // Index 1 is the second call, OnClickRateUs.
  EXPECT_EQ(eng::DeviceLinks::Recorded()[1].rfind("market://details?id=", 0), 0u);
  panel->CloseSettingPNL();
  EXPECT_FALSE(panelObj->activeSelf());
}

// ---------------------------------------------------------------- light effect

class LightingTest : public gametest::GameTest {
 protected:
  // Applies `setup` before a frame has run and keeps the light in the fixture for the test to
  // read. A second call overwrites that pointer, so tests destroy the old lamp through it first.
  Lighting* MakeLight(std::function<void(Lighting&)> setup, float intensity = 1) {
    eng::SceneObject* o = world.CreateObject("Lamp");
    light = o->AddComponent<eng::Light>();
    light->intensity = intensity;
    auto* l = o->AddComponent<Lighting>();
    setup(*l);
    return l;
  }
  eng::Light* light = nullptr;
};

TEST_F(LightingTest, FlashSwitchesTheLightOffForItsTimer) {
  MakeLight([](Lighting& l) {
    l.flashFlg = true;
    l.lighting = 0;
  });
  Frame();
  EXPECT_FALSE(light->enabled());
  // Brackets the timer: the light is still off after this wait and must be back on within the next
  // 0.1 s.
  RunFor(0.25f);
  EXPECT_FALSE(light->enabled());
  RunFor(0.1f);
  EXPECT_TRUE(light->enabled());
}

TEST_F(LightingTest, PulseStaysBetweenItsBoundsAndFadeStopsAtZero) {
  MakeLight([](Lighting& l) {
    l.flashingFlg = true;
    l.lighting = 4;
    l.minLight = 0.2f;
    l.maxLight = 1.5f;
  });
  float lo = 10, hi = -10;
  for (int i = 0; i < 300; ++i) {
    Frame();
    lo = std::min(lo, light->intensity);
    hi = std::max(hi, light->intensity);
  }
  EXPECT_LT(lo, 0.3f);
  // The pulse may pass a bound by one frame's change before it turns: rate 4 at 60 frames per
  // second is about 0.067, so 0.133 to 1.567 is accepted. The 1e-4 absorbs float rounding.
  EXPECT_GT(lo, 0.2f - 4 / 60.f - 1e-4f);
  EXPECT_GT(hi, 1.4f);
  EXPECT_LT(hi, 1.5f + 4 / 60.f + 1e-4f);

  world.Destroy(&light->gameObject());
  MakeLight([](Lighting& l) { l.lighting = 2; }, 1.0f);
  // Without the pulse flag the light fades at its rate: 1 - 2 * 0.25 = 0.5. Another second would
  // take it to -1.5 if it did not stop at zero.
  RunFor(0.25f);
  EXPECT_NEAR(light->intensity, 0.5f, 0.05f);
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(light->intensity, 0);
}

TEST_F(LightingTest, TimedSwitchesReverseKeepAndStopThePulse) {
  Lighting* l = MakeLight(
      [](Lighting& l) {
        l.lighting = 1;
        l.revOnTime = 0.5f;
        l.keepOnTime = 1.0f;
        l.keepTime = 0.5f;
      },
      1.0f);
  // At rate 1 the intensity falls from 1.0 to 0.5, where revOnTime flips the sign. It climbs back
  // to about 1.0 by 1 s, when keepOnTime starts the hold.
  RunFor(0.5f);
  EXPECT_NEAR(light->intensity, 0.5f, 0.03f);
  EXPECT_LT(l->lighting, 0) << "reversed: the intensity now rises";
  RunFor(0.5f);
  EXPECT_NEAR(light->intensity, 1.0f, 0.05f);
  EXPECT_TRUE(l->lightKeepFlg);
  const float kept = light->intensity;
  // 0.4 s is still inside the 0.5 s keepTime; the further 0.2 s below makes 0.6 s and ends the
  // hold.
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(light->intensity, kept) << "held while kept";
  RunFor(0.2f);
  EXPECT_FALSE(l->lightKeepFlg);

  world.Destroy(&light->gameObject());
  l = MakeLight(
      [](Lighting& l) {
        l.flashingFlg = true;
        l.lighting = 1;
        l.flashingOff = 0.5f;
        l.flashingOffPower = 3;
        l.flashingOffIntensity = 2;
      },
      0.5f);
  // The pulse ends at 0.5 s and sets the intensity to 2 with a fade rate of 3. The remaining 0.05
  // s takes off about 0.15, leaving roughly 1.85, between the two bounds below.
  RunFor(0.55f);
  EXPECT_FALSE(l->flashingFlg);
  EXPECT_FLOAT_EQ(l->lighting, 3);
  EXPECT_LT(light->intensity, 2.0f);
  EXPECT_GT(light->intensity, 1.8f);
}

}  // namespace
