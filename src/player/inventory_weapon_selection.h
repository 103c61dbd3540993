#pragma once
// The in-mission weapon shop. Play is frozen while it is open (time scale
// 0). Each button i buys weapon weaponsOrgID[i] for weaponsAmount[i] coins
// (once: the saved key weaponsTag[i] then marks it owned), switches to it,
// closes the shop and saves it as the primary weapon for later missions.
// The parallel arrays come from the scene; left empty, they are filled from
// the weapon catalogue (every weapon with a price, in ID order).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

class weaponselector;

class InventoryWeaponSelectionScript : public eng::Component {
  SORTIE_COMPONENT(InventoryWeaponSelectionScript, eng::Component)
 public:
  static constexpr float kPopupTime = 2;  // seconds of real time

  std::vector<eng::Ref<eng::SceneObject>> weaponsButtons;  // children: 2 name, 3 price, 4 price badge
  std::vector<int> weaponsOrgID;        // the weapon ID each button buys
  std::vector<int> weaponsAmount;       // price in coins
  std::vector<std::string> weaponsTag;  // the saved key marking the weapon owned
  std::vector<std::string> weaponsName;
  eng::Ref<eng::Text> haveCashTM;
  eng::Ref<eng::SceneObject> dontEnoughCash;  // the not-enough-coins popup
  std::vector<eng::Ref<eng::SceneObject>> Indicator;  // dimmed (canvas group) while open
  eng::Ref<weaponselector> wSelector;  // the player's (found in the scene when unset)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Button i.
  void OnBtnGunSelect(int ID);
  void OnWeaponClickByID(int weaponID);
  // Writes every button's name, price and owned state.
  void SetGunStats();
  void ShowNotEnoughCashPopup();
  void DisableNotEnoughCashPopup();
  // The shop's close button.
  void Close() { gameObject().SetActive(false); }
  // Counts `amountTM` down by `reductAmount` (display only).
  void ReductAmount(int reductAmount, eng::Ref<eng::Text> amountTM);

  bool IsOwned(int button) const;

 private:
  void FillFromCatalogue();
  void SetIndicatorAlpha(float a);
  eng::Routine HidePopupLater();
  bool popupShown_ = false;
};
