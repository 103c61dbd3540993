/*
 * Connects the settings panel's buttons and sliders to the preference store and the engine's
 * audio, quality and shadow settings. Start and ResetUIThings carry saved values into the widgets,
 * and the handlers carry the player's changes the other way. Sound is governed by two independent
 * values: an on/off switch that pauses the listener, and a volume. The remaining handlers open or
 * close panels and links.
 */
#include "core/setting_panel.h"

#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/services/quality_settings.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"

void SettingPanel::ShowSprite(const eng::Ref<eng::Button>& button, bool isOn) {
  eng::Button* b = button.get();
  if (!b) return;
  // A button's target graphic need not be an image, so the cast can give null; the image on the
  // button's own object is then used, and without either the sprite is left alone.
  auto* img = dynamic_cast<eng::Image*>(b->TargetGraphic());
  if (!img) img = b->GetComponent<eng::Image>();
  if (img) img->SetSprite(isOn ? on : off);
}

void SettingPanel::ButtonSound() {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(0);
}

void SettingPanel::Start() {
  // Setting the slider without notifying keeps its change handler from running and writing back a
  // value that was only being loaded.
  if (eng::Slider* s = SLDR_sensitvity.get()) s->SetValueWithoutNotify(eng::Prefs::GetFloat(keys::ControllerSensitivity));
  // An unwritten key counts as on, and only the exact value 1 does otherwise.
  AutoShootOn = eng::Prefs::GetInt(keys::isAutoFire, 1) == 1;
  ShowSprite(_AutoShooton, AutoShootOn);
  ResetUIThings();
}

// Rereads the store and applies it to both the widgets and the audio listener, so a change must be
// saved before this is called or it is undone.
void SettingPanel::ResetUIThings() {
  ShowSprite(ShadowsButton, eng::Prefs::GetInt(keys::shadows, 0) != 0);
  IsSoundson = eng::Prefs::GetInt(keys::sounds, 1) == 1;
  ShowSprite(BTNSound, IsSoundson);
  eng::AudioListener::SetPause(!IsSoundson);
  const float volume = eng::Prefs::GetFloat(keys::volm, 1.0f);
  eng::AudioListener::SetVolume(volume);
  if (eng::Slider* s = SLDR_Volume.get()) s->SetValueWithoutNotify(volume);
}

void SettingPanel::SoundOnOFF() {
  ButtonSound();
  IsSoundson = !IsSoundson;
  eng::AudioListener::SetPause(!IsSoundson);
  // This write has to come before ResetUIThings, which sets IsSoundson again from the same key.
  // Turning sound off stores 0, which is read back as false and keeps the listener paused.
  eng::Prefs::SetInt(keys::sounds, IsSoundson ? 1 : 0);
  // The mission HUD exists only in some scenes, so it is told of the new state when present.
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->OnSoundClick(IsSoundson);
  ResetUIThings();
}

void SettingPanel::VolumeControl() {
  const eng::Slider* s = SLDR_Volume.get();
  if (!s) return;
  // The new level is heard at once and saved under the key that ResetUIThings reads, so the slider
  // returns to it next time.
  eng::AudioListener::SetVolume(s->value);
  eng::Prefs::SetFloat(keys::volm, s->value);
}

void SettingPanel::SetQuality_Setting() {
  const eng::Slider* s = SLDR_Quality.get();
  if (!s) return;
  // The cast drops the fraction: a slider at 2.9 selects level 2. The same whole number is applied
  // and saved.
  const int level = static_cast<int>(s->value);
  eng::QualitySettings::SetQualityLevel(level);
  eng::Prefs::SetInt(keys::qualitySetting, level);
}

void SettingPanel::ShadowsOnOff() {
  // The new state is the opposite of the stored one, not of a member: a stored 0, or no entry,
  // gives true and writes 1.
  const bool nowOn = eng::Prefs::GetInt(keys::shadows, 0) == 0;
  eng::Prefs::SetInt(keys::shadows, nowOn ? 1 : 0);
  gameObject().world().Sys<eng::QualitySettings>().SetShadowsEnabled(nowOn);
  ShowSprite(ShadowsButton, nowOn);
}

void SettingPanel::SensitivityControl() {
  const eng::Slider* s = SLDR_sensitvity.get();
  if (!s) return;
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->ToSetTouchSensitivity(s->value);
  eng::Prefs::SetFloat(keys::sensitivity, s->value);
}

void SettingPanel::AutoFireBtn() {
  ButtonSound();
  AutoShootOn = !AutoShootOn;
  ShowSprite(_AutoShooton, AutoShootOn);
  // Listeners are called after the flip, so one that reads AutoShootOn sees the new state.
  OnAutoShotClick.Invoke();
}

void SettingPanel::OpenPrivacyPanel() {
  ButtonSound();
  if (eng::SceneObject* p = _PanelPrivacyPanel.get()) p->SetActive(true);
}

void SettingPanel::ClosePrivacyPanel() {
  ButtonSound();
  if (eng::SceneObject* p = _PanelPrivacyPanel.get()) p->SetActive(false);
}

void SettingPanel::privacyPolicyLinkBTN() { eng::DeviceLinks::Open(privacyLink); }

void SettingPanel::OnClickRateUs() {
  ButtonSound();
  eng::DeviceLinks::Open(eng::DeviceApp::StoreLink());
}

void SettingPanel::MoreGames() { eng::DeviceLinks::Open(MoreGamesURL); }

// Deactivating the panel's own object hides it whole; there is nothing to save here because the
// handlers write their settings as they change.
void SettingPanel::CloseSettingPNL() { gameObject().SetActive(false); }

SORTIE_REGISTER(SettingPanel, SORTIE_FIELD(BackBTNSetting), SORTIE_FIELD(BTNSound), SORTIE_FIELD(BTNMusic),
                SORTIE_FIELD(BTNprivacyOpen), SORTIE_FIELD(BTNprivacyClose), SORTIE_FIELD(BTNEmailUs),
                SORTIE_FIELD(BTNSendMail), SORTIE_FIELD(BTNCloseEMAILUS), SORTIE_FIELD(_AutoShooton),
                SORTIE_FIELD(_AutoShootoff), SORTIE_FIELD(ShadowsButton), SORTIE_FIELD(SLDR_sounds),
                SORTIE_FIELD(SLDR_Volume), SORTIE_FIELD(SLDR_sensitvity), SORTIE_FIELD(SLDR_Quality),
                SORTIE_FIELD(_PanelPrivacyPanel), SORTIE_FIELD(_ReportProblemPanel), SORTIE_FIELD(IsSoundson),
                SORTIE_FIELD(OnAutoShotClick), SORTIE_FIELD(MoreGamesURL), SORTIE_FIELD(AutoShootOn),
                SORTIE_FIELD(privacyLink), SORTIE_FIELD(on), SORTIE_FIELD(off), SORTIE_OP(ResetUIThings),
                SORTIE_OP(privacyPolicyLinkBTN), SORTIE_OP(OpenPrivacyPanel), SORTIE_OP(ClosePrivacyPanel),
                SORTIE_OP(OnClickRateUs), SORTIE_OP(MoreGames), SORTIE_OP(CloseSettingPNL), SORTIE_OP(SoundOnOFF),
                SORTIE_OP(SoundsControl), SORTIE_OP(MusicOnOFF), SORTIE_OP(SetQuality_Setting),
                SORTIE_OP(ShadowsOnOff), SORTIE_OP(VolumeControl), SORTIE_OP(SensitivityControl),
                SORTIE_OP(AutoFireBtn))
