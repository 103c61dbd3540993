#pragma once
// The quick weapon panel, a HUD screen: primary (or the trial weapon),
// secondary and knife. Clicks in the first 1.5 s after it opens are ignored;
// a click switches the held weapon through the selector and closes the panel.
#include <vector>

#include "platform/engine/component.h"

class weaponselector;

class InGameInventoryHandlerScript : public eng::Component {
  SORTIE_COMPONENT(InGameInventoryHandlerScript, eng::Component)
 public:
  static constexpr float kClickableDelay = 1.5f;

  eng::Ref<weaponselector> wSelector;  // the player's (found in the scene when unset)
  int selectedWeaponID = 0;  // the ID last chosen (the HUD reads it)
  std::vector<eng::Ref<eng::SceneObject>> weaponHighlighter;  // primary, secondary, knife
  std::vector<eng::Ref<eng::SceneObject>> weaponIcons;        // one per weapon ID
  bool isClickable = false;

  void OnEnable() override;

  // Buttons.
  void OnPrimaryWeaponClick();
  void OnSecondaryWeaponClick();
  void OnKnif();
  // Switches to `weaponID`, closes the panel and remembers the choice.
  void OnWeaponClick(int weaponID);
  // Delayed call 1.5 s after the panel opens.
  void EnableClickable();

 private:
  void Highlight(int entry);
  void ShowIcon(int weaponID);
};
