#pragma once
// The main menu's settings panel: sound on/off (pauses all audio), master
// volume, shadows, quality level, look sensitivity, auto-fire, and the
// privacy, rate-us and more-games links.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/button.h"
#include "platform/ui/event.h"
#include "platform/ui/slider.h"

class SettingPanel : public eng::Component {
  SORTIE_COMPONENT(SettingPanel, eng::Component)
 public:
  eng::Ref<eng::Button> BackBTNSetting;
  eng::Ref<eng::Button> BTNSound;
  eng::Ref<eng::Button> BTNMusic;
  eng::Ref<eng::Button> BTNprivacyOpen;
  eng::Ref<eng::Button> BTNprivacyClose;
  eng::Ref<eng::Button> BTNEmailUs;
  eng::Ref<eng::Button> BTNSendMail;
  eng::Ref<eng::Button> BTNCloseEMAILUS;
  eng::Ref<eng::Button> _AutoShooton;
  eng::Ref<eng::Button> _AutoShootoff;
  eng::Ref<eng::Button> ShadowsButton;
  eng::Ref<eng::Slider> SLDR_sounds;
  eng::Ref<eng::Slider> SLDR_Volume;
  eng::Ref<eng::Slider> SLDR_sensitvity;
  eng::Ref<eng::Slider> SLDR_Quality;
  eng::Ref<eng::SceneObject> _PanelPrivacyPanel;
  eng::Ref<eng::SceneObject> _ReportProblemPanel;
  bool IsSoundson = true;
  eng::Event OnAutoShotClick;  // the scene connects it to the menu's auto-fire switch
  std::string MoreGamesURL = "https://example.org/sortie/more-games";
  bool AutoShootOn = true;
  std::string privacyLink = "https://example.org/sortie/privacy";
  std::string on;   // sprite names
  std::string off;

  void Start() override;

  void ResetUIThings();
  void privacyPolicyLinkBTN();
  void OpenPrivacyPanel();
  void ClosePrivacyPanel();
  void OnClickRateUs();
  void MoreGames();
  void CloseSettingPNL();
  void SoundOnOFF();
  void SoundsControl() { SoundOnOFF(); }
  void MusicOnOFF() { ResetUIThings(); }
  void SetQuality_Setting();
  void ShadowsOnOff();
  void VolumeControl();
  void SensitivityControl();
  void AutoFireBtn();

 private:
  void ShowSprite(const eng::Ref<eng::Button>& button, bool isOn);
  void ButtonSound();
};
