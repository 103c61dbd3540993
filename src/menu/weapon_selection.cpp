/*
 * Shows one weapon at a time in one of two categories and turns clicks into saved ownership,
 * equipped IDs and coins. A click on a weapon or a category goes through BtnOnWeaponClick into
 * ShowWeapon, which redraws the card and equips an owned weapon at once. Prefs keeps the lasting
 * state, while selectedWeaponID and catagoryType keep the screen's; catagoryType must be set
 * before a weapon is shown, because equipping reads it. A purchase writes the ownership key and
 * then redraws through ShowWeapon. A second, separate component gives away a weapon at two set
 * levels.
 */
#include "menu/weapon_selection.h"

#include <algorithm>
#include <cctype>
#include "services/remote_values.h"

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "menu/menu_util.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"
#include "platform/ui/rect_transform.h"
#include "player/weapon_catalogue.h"

using eng::Prefs;

namespace {

using menu::At;

// Bounds-checked read for the arrays indexed by weapon ID. A negative ID (none shown yet) or a
// list shorter than the others gives the fallback, so the lists need not have equal lengths.
template <typename T>
T Value(const std::vector<T>& list, int i, T fallback = {}) {
  if (i < 0 || i >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<std::size_t>(i)];
}

// The number in a price text, thousands separators allowed ("12,000").
int ParsePrice(const std::string& text) {
  // Commas are skipped and the first other character ends the number, so "12,000" gives 12000 and
  // "500 coins" gives 500. Text that does not start with a number gives -1, which keeps it apart
  // from a real price of 0.
  int v = 0;
  bool any = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      v = v * 10 + (c - '0');
      any = true;
    } else if (c != ',') {
      break;
    }
  }
  return any ? v : -1;
}

const MMDataPersistenceHolderScript* Holder() { return MMDataPersistenceHolderScript::Instance.get(); }

}  // namespace

void WeaponSelectionScript::Awake() {
  // The catalogue supplies what the scene leaves out.
  const player::WeaponCatalogue& cat = player::WeaponCatalogue::Default();
  const std::size_t n = player::WeaponCatalogue::kWeaponCount;
  // A list with even one entry from the scene is left exactly as it is; only an empty one is
  // filled, for IDs 0 to n - 1. An ID the catalogue does not know gets a blank or zero entry, so
  // positions still match IDs.
  const auto fill = [n](auto& list, auto get) {
    if (!list.empty()) return;
    list.resize(n);
    for (std::size_t i = 0; i < n; ++i) list[i] = get(static_cast<int>(i));
  };
  const auto entry = [&cat](int id) { return cat.ById(id); };
  fill(weaponsTag, [&](int id) { const auto* e = entry(id); return e ? e->tag : std::string(); });
  fill(weaponsName, [&](int id) { const auto* e = entry(id); return e ? e->name : std::string(); });
  fill(weaponsAmountInGame, [&](int id) { const auto* e = entry(id); return e ? e->price : 0; });
  fill(weaponPower, [&](int id) { const auto* e = entry(id); return e ? e->power : 0.f; });
  fill(weaponDamage, [&](int id) { const auto* e = entry(id); return e ? e->damage : 0.f; });
  fill(weaponRange, [&](int id) { const auto* e = entry(id); return e ? e->range : 0.f; });
  fill(weaponGrip, [&](int id) { const auto* e = entry(id); return e ? e->grip : 0.f; });
  fill(GunsInfo, [&](int id) { const auto* e = entry(id); return e ? e->description : std::string(); });
  fill(weaponInGameWeaponID, [](int id) { return id; });

  for (std::size_t i = 0; i < weaponNamesTM.size(); ++i)
    if (eng::Text* t = weaponNamesTM[i].get()) t->SetText(Value(weaponsName, static_cast<int>(i)));
  for (std::size_t i = 0; i < weaponsAmountTM.size(); ++i)
    if (eng::Text* t = weaponsAmountTM[i].get()) t->SetText(player::WeaponCatalogue::PriceText(Value(weaponsAmountInGame, static_cast<int>(i))));
  // Must follow the fills, since the loop inside runs over weaponsTag.
  UpdatAllWeaponStatus();
}

bool WeaponSelectionScript::Owned(int weaponID) const {
  // The catalogue knows the further keys that also mark a weapon owned (a
  // reward box's "smg3" is the ITHACA).
  if (player::WeaponCatalogue::Default().ById(weaponID)) return player::WeaponCatalogue::Default().IsOwned(weaponID);
  // For IDs outside the catalogue. An ID that is also outside weaponsTag yields an empty tag and
  // so counts as owned, which is why BtnOnBuyClick tests for a negative ID on its own.
  return CheckWeaponStatus(Value(weaponsTag, weaponID));
}

// A weapon without a tag has no key to unlock and counts as owned; otherwise any nonzero saved
// value does.
bool WeaponSelectionScript::CheckWeaponStatus(const std::string& weaponTag) const {
  return weaponTag.empty() || Prefs::GetInt(weaponTag) != 0;
}

void WeaponSelectionScript::UpdatAllWeaponStatus() {
  for (int i = 0; i < static_cast<int>(weaponsTag.size()); ++i) {
    const bool owned = Owned(i);
    // A list with fewer than two entries is not treated as one lock per weapon and is left alone;
    // the same goes for the unlocked list below.
    if (isWeaponLocked.size() > 1 && i < static_cast<int>(isWeaponLocked.size())) menu::SetActive(isWeaponLocked[static_cast<std::size_t>(i)], !owned);
    if (isWeaponUnLocked.size() > 1 && i < static_cast<int>(isWeaponUnLocked.size())) menu::SetActive(isWeaponUnLocked[static_cast<std::size_t>(i)], owned);
    if (eng::Image* b = At(BtnWeapons, i)) b->SetSprite(owned ? Unlockedimg : Lockedimg);
  }
}

// Switches the owned and locked panels for one weapon without touching the rest of the card.
// SelectedWeaponTag changes only when the weapon is still locked.
void WeaponSelectionScript::CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID) {
  const bool owned = Owned(weaponID);
  for (const auto& o : unlockData) menu::SetActive(o, owned);
  for (const auto& o : lockedData) menu::SetActive(o, !owned);
  if (!owned) SelectedWeaponTag = Value(listTag, weaponID);
}

void WeaponSelectionScript::OnEnable() {
  // Closing the store within half a second of a category switch cancels the call that would set
  // this again, so it is restored here, before OnWeaponsTypeClick reads it.
  isTypeClickable = true;
  if (eng::Text* t = coinsCounter.get()) t->SetText(std::to_string(Prefs::GetInt(keys::haveCoins)));
  eng::TimeState& time = gameObject().world().time();
  if (time.timeScale < 1) time.timeScale = 1;
  tempSelectedType = -1;  // every opening starts on the primary list
  OnWeaponsTypeClick(0);
  // Usually this returns at once, because the category click has already shown the saved primary
  // weapon. It matters while a trial weapon is active: one that is not owned is shown first but
  // not saved, and this moves the card to the saved primary.
  BtnOnWeaponClick(Prefs::GetInt(keys::PrimaryWeaponID));
  eng::ScreenRecorder::Opened(gameObject(), "weapon-store", 1.0f);  // the stat bars have filled by then
}

void WeaponSelectionScript::OnDisable() {
  for (const auto& o : objToDisable) menu::SetActive(o, false);
  CancelInvoke("ToSetCatagoryButtonClickable");
  // Cleared here as well as at the end of TestFire, so a test cut short by closing does not block
  // the next one.
  testFiring_ = false;
}

// Category 1 reads its own key and ignores the trial weapon. Every other value is treated as
// primary, where an active trial weapon takes precedence over the saved ID.
int WeaponSelectionScript::EquippedInCategory(int category) const {
  if (category == 1) return Prefs::GetInt(keys::SecondaryWeaponID);
  const MMDataPersistenceHolderScript* h = Holder();
  if (h && h->isTrailWeapon) return h->trailWeaponID;
  return Prefs::GetInt(keys::PrimaryWeaponID);
}

void WeaponSelectionScript::RefreshEquippedMark() {
  // Any other category has no equipped weapon to compare with, so the marks stay as they are.
  if (catagoryType != 0 && catagoryType != 1) return;
  const bool equipped = selectedWeaponID == EquippedInCategory(catagoryType);
  if (!unlockData.empty()) menu::SetActive(unlockData[0], equipped && Owned(selectedWeaponID));
  menu::SetActive(equippedMark, equipped && Owned(selectedWeaponID));
}

void WeaponSelectionScript::OnWeaponsTypeClick(int type) {
  // OnEnable resets tempSelectedType to -1 so that its click on category 0 gets past this test.
  if (type == tempSelectedType) return;
  if (isTypeClickable) {
    tempSelectedType = type;
    for (std::size_t k = 0; k < weaponsCatagories.size(); ++k) menu::SetActive(weaponsCatagories[k], static_cast<int>(k) == type);
    // Has to precede BtnOnWeaponClick: showing an owned weapon equips it in catagoryType, so the
    // old value would save a secondary weapon as the primary one.
    catagoryType = type;
    BtnOnWeaponClick(EquippedInCategory(type));
    isTypeClickable = false;
    // Holds back the next list switch for half a second; ToSetCatagoryButtonClickable is found by
    // this string, and OnDisable cancels it by the same one.
    Invoke("ToSetCatagoryButtonClickable", 0.5f);
  }
  catagoryType = type;
  // Needed when both categories hold the same ID: BtnOnWeaponClick then returns early and would
  // leave the mark as it was for the previous category.
  RefreshEquippedMark();
}

void WeaponSelectionScript::BtnOnWeaponClick(int weaponID) {
  // A repeated click on the shown weapon does nothing, not even a sound. BtnOnBuyClick therefore
  // calls ShowWeapon directly to redraw the same ID.
  if (weaponID == selectedWeaponID) return;
  selectedWeaponID = weaponID;
  ShowWeapon(weaponID);
  if (eng::Text* t = SelectedWeaponName.get()) t->SetText(Value(weaponsName, weaponID));
  menu::ButtonSound(2);
  if (eng::Text* t = txt_GunInfo.get()) t->SetText(Value(GunsInfo, weaponID));
}

void WeaponSelectionScript::ShowWeapon(int id) {
  menu::SetActive(dialogueNotEnoughCash, false);
  for (int i = 0; i < static_cast<int>(BtnWeapons.size()); ++i)
    if (eng::Image* b = At(BtnWeapons, i)) b->SetSprite(i == id ? selectedimg : Lockedimg);
  // The frame is hidden when the weapon has no list button to sit on.
  if (eng::SceneObject* frame = selectionFrame.get()) {
    eng::Image* b = At(BtnWeapons, id);
    frame->SetActive(b != nullptr);
    if (b) frame->transform().SetParent(&b->gameObject(), false);
  }
  selectedWeaponID = id;
  // Without a mapping entry the weapon's own ID serves as its in-game ID.
  selectedWeaponInGameID = Value(weaponInGameWeaponID, id, id);
  if (Owned(id)) {
    menu::SetActive(btnBuyInGame, false);
    for (const auto& o : unlockData) menu::SetActive(o, true);
    // This may hide unlockData[0] and the mark, but OnBtnEquipClick on the next line saves the
    // weapon as equipped and shows both again. Showing an owned weapon therefore always ends with
    // them on.
    RefreshEquippedMark();
    OnBtnEquipClick();
    for (const auto& o : lockedData) menu::SetActive(o, false);
  } else {
    menu::SetActive(btnBuyInGame, true);
    for (const auto& o : lockedData) menu::SetActive(o, true);
    for (const auto& o : unlockData) menu::SetActive(o, false);
    menu::SetActive(equippedMark, false);
    SelectedWeaponTag = Value(weaponsTag, id);
  }
  // All pictures go off here and only the chosen one comes back at the end, so an ID without a
  // picture leaves none showing.
  for (const auto& m : weaponModels) menu::SetActive(m, false);
  const std::string price = player::WeaponCatalogue::PriceText(Value(weaponsAmountInGame, id));
  if (eng::Text* t = weaponInGameAmountTM.get()) t->SetText(price);
  if (eng::Text* t = weaponInGameAmountTM1.get()) t->SetText(price);
  // The three arrays below run in the same order: power, damage, grip, range. Index k must mean
  // the same stat in each, or a bar would move to another stat's value.
  const float stats[4] = {Value(weaponPower, id), Value(weaponDamage, id), Value(weaponGrip, id), Value(weaponRange, id)};
  const eng::Ref<eng::Image>* bars[4] = {&powerBar, &damageBar, &gripBar, &rangeBar};
  const eng::Ref<eng::Text>* texts[4] = {&powerPercentageText, &damagePercentageText, &gripPercentageText, &rangePercentageText};
  for (int k = 0; k < 4; ++k) {
    if (eng::Image* bar = bars[k]->get(); bar && bar->fillAmount != stats[k]) StartCoroutine(MoveBar(*bars[k], stats[k]));
    if (eng::Text* t = texts[k]->get()) t->SetText(player::WeaponCatalogue::PercentText(stats[k]));
  }
  if (eng::SceneObject* m = At(weaponModels, id)) m->SetActive(true);
}

eng::Routine WeaponSelectionScript::MoveBar(eng::Ref<eng::Image> bar, float target) {
  // A step of 0.02 every 0.005 s of real time toward the stat, ending at or
  // just past it.
  for (;;) {
    co_await eng::WaitRealtime(0.005f);
    // Looked up again after every wait, since the image may have gone in the meantime.
    eng::Image* img = bar.get();
    if (!img) co_return;
    const float f = img->fillAmount;
    // The direction is chosen on each step and the end is tested right after it, so the bar does
    // not swing back and forth around the target. From 0.50 toward 0.55 it goes 0.52, 0.54, 0.56
    // and stops. The target has to lie within 0 to 1, the range the steps are clamped to.
    if (f < target) {
      img->fillAmount = std::min(1.0f, f + 0.02f);
      if (img->fillAmount >= target) co_return;
    } else if (f > target) {
      img->fillAmount = std::max(0.0f, f - 0.02f);
      if (img->fillAmount <= target) co_return;
    } else {
      co_return;
    }
  }
}

void WeaponSelectionScript::OnBtnEquipClick() {
  // The category on screen decides which key receives the ID; a category other than 0 or 1 saves
  // nothing. ShowWeapon comes here only for an owned weapon.
  if (catagoryType == 1) {
    Prefs::SetInt(keys::SecondaryWeaponID, selectedWeaponID);
    if (RemoteValues* r = RemoteValues::Instance) r->LogCustomEvent("Gun_Selected" + std::to_string(selectedWeaponID));
  } else if (catagoryType == 0) {
    Prefs::SetInt(keys::PrimaryWeaponID, selectedWeaponID);
  }
  const int effect = catagoryType == 1 ? 1 : 0;
  if (effect < static_cast<int>(weaponEquipEffect.size())) menu::SetActive(weaponEquipEffect[static_cast<std::size_t>(effect)], false);
  if (!unlockData.empty()) menu::SetActive(unlockData[0], true);
  menu::SetActive(equippedMark, true);
}

// Saves the mapped in-game ID, whereas OnBtnEquipClick saves the store's own ID.
void WeaponSelectionScript::BtnOnEquipClick() { Prefs::SetInt(keys::EquipWeapon, selectedWeaponInGameID); }

void WeaponSelectionScript::BtnOnBuyClick() {
  if (selectedWeaponID < 0 || Owned(selectedWeaponID)) return;
  const eng::Text* priceText = weaponInGameAmountTM.get();
  // The price charged is the one shown on the card, which ShowWeapon wrote for this weapon; the
  // list is used only if the card has no price text. A text without a number gives -1 and ends the
  // purchase.
  const int price = priceText ? ParsePrice(priceText->text) : Value(weaponsAmountInGame, selectedWeaponID);
  if (price < 0) return;
  // A balance equal to the price is enough.
  if (Prefs::GetInt(keys::haveCoins) < price) {
    // Too few coins: the dialogue says so and nothing is spent.
    menu::SetActive(dialogueNotEnoughCash, true);
    menu::ButtonSound(1);
    return;
  }
  StartCoroutine(DecreaseCoins(price));
  const std::string tag = Value(weaponsTag, selectedWeaponID);
  // This key is what CheckWeaponStatus reads, so it must be written before the three redraws below
  // ask whether the weapon is owned.
  if (!tag.empty()) Prefs::SetInt(tag, 1);
  CheckWeaponStatusWithID(weaponsTag, selectedWeaponID);
  UpdatAllWeaponStatus();
  const int id = selectedWeaponID;
  // Comes after UpdatAllWeaponStatus, which repaints every button with its owned or locked sprite
  // and would wipe the selected one. If the weapon now counts as owned, this also equips it.
  ShowWeapon(id);
  eng::log::Info("store: bought ", Value(weaponsName, id), " (", id, ") for ", price, " coins");
  if (RemoteValues* r = RemoteValues::Instance) r->LogCustomEvent("Gun_Buy" + std::to_string(id));
}

eng::Routine WeaponSelectionScript::DecreaseCoins(int price) {
  // The counter drops in steps of a tenth: for 12000 the step is 1200, giving ten ticks of 0.05 s,
  // half a second in all.
  const int step = price / 10;
  // The whole price leaves the saved balance before the first wait, so closing the store during
  // the countdown does not change what was paid.
  Prefs::SetInt(keys::haveCoins, Prefs::GetInt(keys::haveCoins) - price);
  // A price below 10 gives a step of 0, with which the loop below would never advance, so the
  // label is set directly.
  if (step <= 0) {
    if (eng::Text* t = coinsCounter.get()) t->SetText(std::to_string(Prefs::GetInt(keys::haveCoins)));
    co_return;
  }
  for (int total = 0; total < price; total += step) {
    co_await eng::WaitRealtime(0.05f);
    if (eng::Text* t = coinsCounter.get()) {
      int shown = 0;
      try {
        // The countdown works from the label's own text; text that is not a number counts as 0
        // instead of throwing out of the routine.
        shown = std::stoi(t->text);
      } catch (const std::exception&) {
      }
      t->SetText(std::to_string(shown - step));
    }
    menu::CoinSound();
  }
}

void WeaponSelectionScript::CloseNotEnoughCash() { menu::SetActive(dialogueNotEnoughCash, false); }

void WeaponSelectionScript::WeaponFireTesterClick() {
  // One test at a time, because a second one started during a kick would take the displaced
  // position as its rest position.
  if (testFiring_ || selectedWeaponID < 0) return;
  StartCoroutine(TestFire(selectedWeaponID));
}

eng::Routine WeaponSelectionScript::TestFire(int id) {
  // The picture kicks back and the muzzle flashes three times.
  testFiring_ = true;
  eng::SceneObject* model = At(weaponModels, id);
  eng::RectTransform* rt = model ? model->GetComponent<eng::RectTransform>() : nullptr;
  // Taken once before the first kick, so every shot returns the picture to the same place. Three
  // shots of 0.06 s kick and 0.12 s pause take about half a second.
  const eng::Vec2 rest = rt ? rt->anchoredPosition : eng::Vec2{0, 0};
  for (int shot = 0; shot < 3; ++shot) {
    for (const auto& m : muzzleVFX) menu::SetActive(m, false);
    // With fewer flashes than weapons the last flash is shared: with five of them, ID 9 uses index
    // 4. The test for an empty list must come first, since the clamp needs an upper bound of at
    // least 0.
    if (!muzzleVFX.empty()) menu::SetActive(muzzleVFX[static_cast<std::size_t>(std::clamp(id, 0, static_cast<int>(muzzleVFX.size()) - 1))], true);
    TriggerFireSFX(id);
    if (eng::RectTransform* r = rt) r->anchoredPosition = rest + eng::Vec2{-18, 4};
    co_await eng::WaitRealtime(0.06f);
    for (const auto& m : muzzleVFX) menu::SetActive(m, false);
    if (eng::RectTransform* r = rt) r->anchoredPosition = rest;
    co_await eng::WaitRealtime(0.12f);
  }
  testFiring_ = false;
}

void WeaponSelectionScript::TriggerFireSFX(int iD) {
  const SoundManagerScript* s = SoundManagerScript::Instance;
  // Only a sound manager with sound switched off silences the shot; without a manager it still
  // plays.
  if (s && !s->isSound) return;
  // The type is spelled out because a bare nullptr would make the compiler deduce a second,
  // conflicting type for T.
  eng::AudioClip* clip = Value<eng::AudioClip*>(weaponFireSfX, iD, nullptr);
  if (!clip) return;
  if (eng::AudioSource* src = GetComponent<eng::AudioSource>()) src->PlayOneShot(clip);
}

void WeaponSelectionScript::MMSceneTrigger() {
  // Shown before the load starts, so that it covers the wait.
  menu::SetActive(loadingScreen, true);
  StartCoroutine(LoadMM());
}

eng::Routine WeaponSelectionScript::LoadMM() {
  // The handle is held until the load reports done; a null handle ends the routine at once.
  std::shared_ptr<eng::AsyncLoad> load = gameObject().world().LoadSceneAsync("MM");
  while (load && !load->isDone) co_await eng::NextFrame();
}

// Scene fields and callable operations are listed by name. Screen state such as selectedWeaponID
// and catagoryType is left out. Renaming ToSetCatagoryButtonClickable also means changing the
// strings in OnWeaponsTypeClick and OnDisable.
SORTIE_REGISTER(WeaponSelectionScript, SORTIE_FIELD(weaponsTag), SORTIE_FIELD(weaponsName),
                SORTIE_FIELD(weaponsAmountInGame), SORTIE_FIELD(weaponPower), SORTIE_FIELD(weaponDamage),
                SORTIE_FIELD(weaponRange), SORTIE_FIELD(weaponGrip), SORTIE_FIELD(GunsInfo), SORTIE_FIELD(weaponModels),
                SORTIE_FIELD(muzzleVFX), SORTIE_FIELD(weaponFireSfX), SORTIE_FIELD(BtnWeapons),
                SORTIE_FIELD(weaponNamesTM), SORTIE_FIELD(weaponsAmountTM), SORTIE_FIELD(isWeaponLocked),
                SORTIE_FIELD(isWeaponUnLocked), SORTIE_FIELD(weaponInGameWeaponID), SORTIE_FIELD(weaponsCatagories),
                SORTIE_FIELD(SelectedWeaponName), SORTIE_FIELD(txt_GunInfo), SORTIE_FIELD(powerBar),
                SORTIE_FIELD(damageBar), SORTIE_FIELD(gripBar), SORTIE_FIELD(rangeBar),
                SORTIE_FIELD(powerPercentageText), SORTIE_FIELD(damagePercentageText),
                SORTIE_FIELD(gripPercentageText), SORTIE_FIELD(rangePercentageText),
                SORTIE_FIELD(weaponInGameAmountTM), SORTIE_FIELD(weaponInGameAmountTM1), SORTIE_FIELD(lockedData),
                SORTIE_FIELD(unlockData), SORTIE_FIELD(equippedMark), SORTIE_FIELD(Lockedimg), SORTIE_FIELD(Unlockedimg),
                SORTIE_FIELD(selectedimg), SORTIE_FIELD(selectionFrame), SORTIE_FIELD(coinsCounter), SORTIE_FIELD(dialogueNotEnoughCash),
                SORTIE_FIELD(btnBuyInGame), SORTIE_FIELD(loadingScreen), SORTIE_FIELD(objToDisable),
                SORTIE_FIELD(weaponEquipEffect), SORTIE_OP(OnWeaponsTypeClick), SORTIE_OP(BtnOnWeaponClick),
                SORTIE_OP(BtnOnBuyClick), SORTIE_OP(OnBtnEquipClick), SORTIE_OP(BtnOnEquipClick),
                SORTIE_OP(UpdatAllWeaponStatus), SORTIE_OP(WeaponFireTesterClick), SORTIE_OP(TriggerFireSFX),
                SORTIE_OP(MMSceneTrigger), SORTIE_OP(ToSetCatagoryButtonClickable), SORTIE_OP(CloseNotEnoughCash))

void ForceFullyBuyNewWeaponHandler::OnEnable() {
  menu::SetActive(adsHolder, false);
  // A gift panel hands the weapon over for real: its ownership key is set
  // with the gift's record.
  const int level = Prefs::GetInt(keys::LevelCount);
  // The saved flag makes this a single gift, so opening the panel again at the same level gives
  // nothing. The level must match exactly.
  if (level == 2 && Prefs::GetInt(keys::CQ16) == 0) {
    menu::SetActive(CQ16, true);
    Prefs::SetInt(keys::CQ16, 1);
    Prefs::SetInt(keys::EquipedWeaponID, 24);
    // The ownership key comes from the catalogue entry, the same tag the store uses; an entry that
    // is absent or has no tag leaves nothing to set.
    if (const auto* e = player::WeaponCatalogue::Default().ById(24); e && !e->tag.empty()) Prefs::SetInt(e->tag, 1);
  } else if (level == 5 && Prefs::GetInt(keys::spectreM4) == 0) {
    menu::SetActive(Spectre, true);
    Prefs::SetInt(keys::spectreM4, 1);
    Prefs::SetInt(keys::EquipedWeaponID, 13);
    if (const auto* e = player::WeaponCatalogue::Default().ById(13); e && !e->tag.empty()) Prefs::SetInt(e->tag, 1);
  }
}

// Undoes the hiding done in OnEnable and does nothing else.
void ForceFullyBuyNewWeaponHandler::SwitchToMM() { menu::SetActive(adsHolder, true); }

SORTIE_REGISTER(ForceFullyBuyNewWeaponHandler, SORTIE_FIELD(CQ16), SORTIE_FIELD(Spectre), SORTIE_FIELD(adsHolder),
                SORTIE_OP(SwitchToMM))
