/*
 * Opens with the icons of the carried weapons and a short lock on clicks, then turns one click
 * into a weapon switch. The three button methods light their entry and pass a weapon ID to
 * OnWeaponClick, which switches, records the ID and hides the panel. Each opening runs OnEnable,
 * which sets the lock again.
 */
#include "player/in_game_inventory_handler.h"

#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "player/weaponselector.h"

void InGameInventoryHandlerScript::OnEnable() {
  // Only the two weapons carried now: icons of weapons equipped earlier go.
  for (const auto& icon : weaponIcons)
    if (eng::SceneObject* o = icon.get()) o->SetActive(false);
  selectedWeaponID = weaponselector::PrimaryForMission();
  ShowIcon(selectedWeaponID);
  ShowIcon(eng::Prefs::GetInt(keys::SecondaryWeaponID));
  isClickable = false;
  // Drops a call still pending from an earlier opening. Reopened 1 s after that one, the panel
  // would otherwise unlock after 0.5 s.
  CancelInvoke("EnableClickable");
  Invoke("EnableClickable", kClickableDelay);
}

void InGameInventoryHandlerScript::EnableClickable() { isClickable = true; }

void InGameInventoryHandlerScript::ShowIcon(int weaponID) {
  // An ID with no icon slot is ignored, so an unexpected saved ID just shows nothing.
  if (weaponID < 0 || weaponID >= static_cast<int>(weaponIcons.size())) return;
  if (eng::SceneObject* icon = weaponIcons[static_cast<std::size_t>(weaponID)].get()) icon->SetActive(true);
}

void InGameInventoryHandlerScript::Highlight(int entry) {
  for (std::size_t i = 0; i < weaponHighlighter.size(); ++i)
    if (eng::SceneObject* h = weaponHighlighter[i].get()) h->SetActive(static_cast<int>(i) == entry);
}

void InGameInventoryHandlerScript::OnPrimaryWeaponClick() {
  // OnWeaponClick tests this too, but testing here keeps an early click from moving the highlight.
  if (!isClickable) return;
  Highlight(0);
  OnWeaponClick(weaponselector::PrimaryForMission());
}

void InGameInventoryHandlerScript::OnSecondaryWeaponClick() {
  if (!isClickable) return;
  Highlight(1);
  OnWeaponClick(eng::Prefs::GetInt(keys::SecondaryWeaponID));
}

void InGameInventoryHandlerScript::OnKnif() {
  if (!isClickable) return;
  Highlight(2);
  OnWeaponClick(weaponselector::kKnifeID);
}

void InGameInventoryHandlerScript::OnWeaponClick(int weaponID) {
  if (!isClickable) return;
  if (!wSelector) wSelector = eng::FindObjectOfType<weaponselector>();
  // With no selector in the scene nothing is switched, yet the choice is recorded and the panel
  // closes.
  if (weaponselector* sel = wSelector.get()) sel->SwitchWeaponWithIndex(weaponID);
  selectedWeaponID = weaponID;
  gameObject().SetActive(false);
}

SORTIE_REGISTER(InGameInventoryHandlerScript, SORTIE_FIELD(wSelector), SORTIE_FIELD(selectedWeaponID),
                SORTIE_FIELD(weaponHighlighter), SORTIE_FIELD(weaponIcons), SORTIE_FIELD(isClickable),
                SORTIE_OP(OnPrimaryWeaponClick), SORTIE_OP(OnSecondaryWeaponClick), SORTIE_OP(OnKnif),
                SORTIE_OP(OnWeaponClick), SORTIE_OP(EnableClickable))
