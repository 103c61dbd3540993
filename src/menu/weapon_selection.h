#pragma once
// The weapon store and loadout: two categories (primary, secondary), the
// shown weapon's picture, name, description, price and four stat bars; buying
// with coins (a "not enough coins" dialogue when short, nothing spent),
// equipping (selecting an owned weapon equips it in the category shown), and
// test-firing the picture. What it saves ("PrimaryWeaponID",
// "SecondaryWeaponID", the ownership keys) is what the weapon selector in
// play equips. Arrays are indexed by weapon ID; the ones the scene leaves
// empty are filled from the weapon catalogue.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class WeaponSelectionScript : public eng::Component {
  SORTIE_COMPONENT(WeaponSelectionScript, eng::Component)
 public:
  std::vector<std::string> weaponsTag;
  std::vector<std::string> weaponsName;
  std::vector<int> weaponsAmountInGame;
  std::vector<float> weaponPower, weaponDamage, weaponRange, weaponGrip;
  std::vector<std::string> GunsInfo;
  std::vector<eng::Ref<eng::SceneObject>> weaponModels;
  std::vector<eng::Ref<eng::SceneObject>> muzzleVFX;
  std::vector<eng::AudioClip*> weaponFireSfX;
  std::vector<eng::Ref<eng::Image>> BtnWeapons;
  std::vector<eng::Ref<eng::Text>> weaponNamesTM;
  std::vector<eng::Ref<eng::Text>> weaponsAmountTM;
  std::vector<eng::Ref<eng::SceneObject>> isWeaponLocked;
  std::vector<eng::Ref<eng::SceneObject>> isWeaponUnLocked;
  std::vector<int> weaponInGameWeaponID;
  std::vector<eng::Ref<eng::SceneObject>> weaponsCatagories;  // 0 primary, 1 secondary
  int catagoryType = 0;
  int tempSelectedType = -1;
  bool isTypeClickable = true;
  int selectedWeaponID = -1;  // none shown yet
  int selectedWeaponInGameID = 0;
  std::string SelectedWeaponTag;
  eng::Ref<eng::Text> SelectedWeaponName;
  eng::Ref<eng::Text> txt_GunInfo;
  eng::Ref<eng::Image> powerBar, damageBar, gripBar, rangeBar;
  eng::Ref<eng::Text> powerPercentageText, damagePercentageText, gripPercentageText, rangePercentageText;
  eng::Ref<eng::Text> weaponInGameAmountTM;
  eng::Ref<eng::Text> weaponInGameAmountTM1;
  std::vector<eng::Ref<eng::SceneObject>> lockedData;
  std::vector<eng::Ref<eng::SceneObject>> unlockData;  // [0]: the equip button and equipped mark
  eng::Ref<eng::SceneObject> equippedMark;             // shown with unlockData[0] when the weapon is the category's
  std::string Lockedimg, Unlockedimg, selectedimg;
  eng::Ref<eng::SceneObject> selectionFrame;  // moved onto the shown weapon's list button
  eng::Ref<eng::Text> coinsCounter;
  eng::Ref<eng::SceneObject> dialogueNotEnoughCash;
  eng::Ref<eng::SceneObject> btnBuyInGame;
  eng::Ref<eng::SceneObject> loadingScreen;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  std::vector<eng::Ref<eng::SceneObject>> weaponEquipEffect;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnWeaponsTypeClick(int selectedWeaponType);
  void BtnOnWeaponClick(int weaponID);
  void BtnOnBuyClick();
  void OnBtnEquipClick();
  void BtnOnEquipClick();
  void UpdatAllWeaponStatus();
  bool CheckWeaponStatus(const std::string& weaponTag) const;
  void CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID);
  void WeaponFireTesterClick();
  void TriggerFireSFX(int iD);
  void MMSceneTrigger();
  void ToSetCatagoryButtonClickable() { isTypeClickable = true; }
  void CloseNotEnoughCash();

  // The weapon equipped in the category shown (the trial weapon counts in
  // category 0 while one is active).
  int EquippedInCategory(int category) const;
  bool Owned(int weaponID) const;
  bool testFiring() const { return testFiring_; }

 private:
  void ShowWeapon(int id);
  void RefreshEquippedMark();
  eng::Routine MoveBar(eng::Ref<eng::Image> bar, float target);
  eng::Routine DecreaseCoins(int price);
  eng::Routine TestFire(int id);
  eng::Routine LoadMM();
  bool testFiring_ = false;
};

class ForceFullyBuyNewWeaponHandler : public eng::Component {
  SORTIE_COMPONENT(ForceFullyBuyNewWeaponHandler, eng::Component)
 public:
  eng::Ref<eng::SceneObject> CQ16;
  eng::Ref<eng::SceneObject> Spectre;
  eng::Ref<eng::SceneObject> adsHolder;

  void OnEnable() override;
  void SwitchToMM();
};
