#pragma once
// The start-up screen: a simulated progress while the main menu loads in the
// background, held back until the privacy notice has been accepted once.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class SplashScreenHandlerScript : public eng::Component {
  SORTIE_COMPONENT(SplashScreenHandlerScript, eng::Component)
 public:
  static constexpr const char* kMenuScene = "_MainMenu";

  eng::Ref<eng::SceneObject> PrivacyPanel;
  std::string privacyPolicyLink;
  eng::Ref<eng::Text> loadingTM;
  int count = 0;
  float _LoadingTime = 5;  // real seconds between the progress and the privacy step
  eng::Ref<eng::SceneObject> Loading_BG;
  eng::Ref<eng::Text> txt_Tips;
  eng::Ref<eng::Text> txt_percent;
  eng::Ref<eng::Image> LongFillbar;
  eng::Ref<eng::Image> ShortFillbar;
  float loadingstatusTim = 0.02f;  // real seconds per progress step
  std::vector<std::string> Tips;
  std::shared_ptr<eng::AsyncLoad> a;  // the held main-menu load
  bool CallOnce = false;

  void Start() override;
  void Update() override;

  // The privacy panel's accept button: remembered, and the menu comes in.
  void AcceptPrivacyPanel();
  void OpenPrivacylink();

 private:
  eng::Routine SplashRoutine();
};
