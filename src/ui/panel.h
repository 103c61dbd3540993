#pragma once
// Screen panels and the one-object menu toggle.
//
// Panel: when the screen opens it sets its title, switches its companion
// objects on and off and raises OnEnablecall; when it closes, the same with
// the OnDisable lists. Every frame its coins label shows the saved balance.
// Missing entries in the lists are skipped.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/event.h"
#include "platform/ui/text.h"

class Panel : public eng::Component {
  SORTIE_COMPONENT(Panel, eng::Component)
 public:
  eng::Ref<eng::Text> TXT_Cash;
  eng::Ref<eng::Text> TXT_ScreenName;
  std::string ScreenName;
  std::vector<eng::Ref<eng::SceneObject>> OnEnablesOn;
  std::vector<eng::Ref<eng::SceneObject>> OnEnablesOff;
  std::vector<eng::Ref<eng::SceneObject>> OnDisablesOn;
  std::vector<eng::Ref<eng::SceneObject>> OnDisablesOff;
  eng::Event OnEnablecall;
  eng::Event OnDisablecall;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

// Hides `panelMenu` when created; ShowMenu and HideMenu are button handlers.
class UIManager : public eng::Component {
  SORTIE_COMPONENT(UIManager, eng::Component)
 public:
  eng::Ref<eng::SceneObject> panelMenu;

  void Awake() override;
  void ShowMenu();
  void HideMenu();
};
