/*
 * Sells weapons from parallel arrays in which index i describes one button's weapon. Awake fills
 * the arrays if needed and labels the buttons; OnEnable and OnDisable freeze and resume play
 * around each visit. A click goes through OnBtnGunSelect, which takes payment unless the weapon is
 * owned, then through OnWeaponClickByID, which equips it and closes the shop. Coins and ownership
 * live in the saved preferences, and the labels are redrawn from them.
 */
#include "player/inventory_weapon_selection.h"

#include "core/mm_data_persistence_holder.h"
#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "mission/slomo_time_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "player/weapon_catalogue.h"
#include "player/weaponselector.h"

namespace {

constexpr int kNameChild = 2;
constexpr int kPriceChild = 3;
constexpr int kBadgeChild = 4;

// Gives null when the button has too few children. Only the upper bound is tested, so i must not
// be negative.
eng::SceneObject* Child(eng::SceneObject& o, int i) {
  return i < o.transform().childCount() ? o.transform().GetChild(i) : nullptr;
}

void SetChildText(eng::SceneObject& button, int child, const std::string& value) {
  if (eng::SceneObject* c = Child(button, child))
    if (auto* t = c->GetComponent<eng::Text>()) t->SetText(value);
}

// Gives null for an index outside the array, so arrays of unequal length leave gaps that each
// caller tests for.
template <typename T>
const T* At(const std::vector<T>& v, int i) {
  return (i >= 0 && i < static_cast<int>(v.size())) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void InventoryWeaponSelectionScript::Awake() {
  // Only the ID array is tested, but filling appends to all four. The other three must be empty
  // too, or their indexes would no longer match.
  if (weaponsOrgID.empty()) FillFromCatalogue();
  SetGunStats();
}

void InventoryWeaponSelectionScript::FillFromCatalogue() {
  // A catalogue error is logged and the scene goes on; a button left without an ID is then turned
  // away in OnBtnGunSelect.
  try {
    for (const player::WeaponEntry* e : player::WeaponCatalogue::Default().ForSale()) {
      weaponsOrgID.push_back(e->id);
      weaponsAmount.push_back(e->price);
      weaponsTag.push_back(e->tag);
      weaponsName.push_back(e->name);
    }
  } catch (const player::CatalogueError& err) {
    eng::log::Error("weapon shop: ", err.what());
  }
}

void InventoryWeaponSelectionScript::OnEnable() {
  // The shop may have closed with the popup up. A flag left true would make ShowNotEnoughCashPopup
  // return at once.
  popupShown_ = false;
  if (eng::SceneObject* p = dontEnoughCash.get()) p->SetActive(false);
  if (eng::Text* t = haveCashTM.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
  SetIndicatorAlpha(0);
  // This flag and the time scale change together; OnDisable sets them to true and 1.
  SlomoTimeManagerScript::isTime = false;
  gameObject().world().time().timeScale = 0;
}

void InventoryWeaponSelectionScript::OnDisable() {
  SetIndicatorAlpha(1);
  SlomoTimeManagerScript::isTime = true;
  gameObject().world().time().timeScale = 1;
}

void InventoryWeaponSelectionScript::SetIndicatorAlpha(float a) {
  for (const auto& o : Indicator)
    if (eng::SceneObject* p = o.get())
      if (auto* g = p->GetComponent<eng::CanvasGroup>()) g->SetAlpha(a);
}

bool InventoryWeaponSelectionScript::IsOwned(int button) const {
  const std::string* tag = At(weaponsTag, button);
  return tag && !tag->empty() && eng::Prefs::GetInt(*tag) != 0;
}

void InventoryWeaponSelectionScript::SetGunStats() {
  for (int i = 0; i < static_cast<int>(weaponsButtons.size()); ++i) {
    eng::SceneObject* button = weaponsButtons[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    if (const std::string* name = At(weaponsName, i)) SetChildText(*button, kNameChild, *name);
    if (const int* price = At(weaponsAmount, i)) SetChildText(*button, kPriceChild, std::to_string(*price));
    // Runs after the price is written, so that "SELECT" replaces it on an owned weapon.
    if (IsOwned(i)) {
      SetChildText(*button, kPriceChild, "SELECT");
      if (eng::SceneObject* badge = Child(*button, kBadgeChild)) badge->SetActive(false);
    }
  }
}

// Takes a button index, while OnWeaponClickByID takes a weapon ID.
void InventoryWeaponSelectionScript::OnBtnGunSelect(int ID) {
  const int* weaponID = At(weaponsOrgID, ID);
  if (!weaponID) {
    eng::log::Warn("weapon shop: no weapon behind button ", ID);
    return;
  }
  if (!IsOwned(ID)) {
    const int* price = At(weaponsAmount, ID);
    const std::string* tag = At(weaponsTag, ID);
    const int coins = eng::Prefs::GetInt(keys::haveCoins);
    // Coins equal to the price are enough: 500 coins buy a weapon at 500 and leave 0. A missing
    // price or tag is refused here as well, before coins are taken, since without a tag the
    // purchase could not be recorded.
    if (!price || !tag || tag->empty() || coins < *price) {
      ShowNotEnoughCashPopup();
      return;
    }
    eng::Prefs::SetInt(keys::haveCoins, coins - *price);
    ReductAmount(*price, haveCashTM);
    eng::Prefs::SetInt(*tag, 1);
    // Must follow the saving of the tag, which IsOwned reads to relabel the button.
    SetGunStats();
  }
  OnWeaponClickByID(*weaponID);
}

void InventoryWeaponSelectionScript::OnWeaponClickByID(int weaponID) {
  if (!wSelector) wSelector = eng::FindObjectOfType<weaponselector>();
  if (weaponselector* sel = wSelector.get()) sel->SwitchWeaponWithIndex(weaponID);
  gameObject().SetActive(false);
  // Hiding the object does not end this call, so the choice is still saved.
  eng::Prefs::SetInt(keys::PrimaryWeaponID, weaponID);
}

void InventoryWeaponSelectionScript::ReductAmount(int reductAmount, eng::Ref<eng::Text> amountTM) {
  // The count-down runs on the holder, which outlives the shop closing at once.
  if (MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get())
    holder->StartCoroutine(holder->ReductCash(reductAmount, amountTM));
}

void InventoryWeaponSelectionScript::ShowNotEnoughCashPopup() {
  // A refusal while the popup is up starts no second timer and does not lengthen the first.
  if (popupShown_) return;
  popupShown_ = true;
  if (eng::SceneObject* p = dontEnoughCash.get()) p->SetActive(true);
  // Real time: play (and game time with it) is frozen while the shop is open.
  StartCoroutine(HidePopupLater());
}

eng::Routine InventoryWeaponSelectionScript::HidePopupLater() {
  co_await eng::WaitRealtime(kPopupTime);
  DisableNotEnoughCashPopup();
}

void InventoryWeaponSelectionScript::DisableNotEnoughCashPopup() {
  popupShown_ = false;
  if (eng::SceneObject* p = dontEnoughCash.get()) p->SetActive(false);
}

SORTIE_REGISTER(InventoryWeaponSelectionScript, SORTIE_FIELD(weaponsButtons), SORTIE_FIELD(weaponsOrgID),
                SORTIE_FIELD(weaponsAmount), SORTIE_FIELD(weaponsTag), SORTIE_FIELD(weaponsName),
                SORTIE_FIELD(haveCashTM), SORTIE_FIELD(dontEnoughCash), SORTIE_FIELD(Indicator),
                SORTIE_FIELD(wSelector), SORTIE_OP(OnBtnGunSelect), SORTIE_OP(OnWeaponClickByID),
                SORTIE_OP(SetGunStats), SORTIE_OP(ShowNotEnoughCashPopup), SORTIE_OP(DisableNotEnoughCashPopup),
                SORTIE_OP(Close))
