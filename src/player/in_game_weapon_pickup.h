#pragma once
// A pickup lying in a mission: the one the mission manager shows where an
// enemy fell, and those placed in the episode areas. Each time it shows it
// draws what it holds (slots 0, 1, 4 and 5 are weapons, 2 a grenade, 3 a
// health kit; the weapon slots are the likelier) and shows that model; about
// one pickup in six shows no model and no glow, though it still pays out.
// The player walking into its trigger takes it once: a weapon is switched
// to (the same weapon as the one held refills its reserve instead), a
// grenade or a kit is added to the saved stock and its HUD button refreshed.
// Then it hides its root, so the next kill can show it again.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class weaponselector;

class InGameWeaponPickupScript : public eng::Component {
  SORTIE_COMPONENT(InGameWeaponPickupScript, eng::Component)
 public:
  static constexpr int kSlots = 6;
  static constexpr int kGrenadeSlot = 2;
  static constexpr int kHealthKitSlot = 3;

  int weaponID = 0;                      // the slot drawn, 0 to 5
  std::vector<int> weaponOrgGameID;      // weapon IDs the weapon slots give
  std::vector<int> equipedWeaponID;      // slot -> index into weaponOrgGameID
  std::vector<eng::Ref<eng::SceneObject>> weaponModels;  // one model per slot
  eng::Ref<eng::SceneObject> pickupEffect;
  eng::Ref<eng::SceneObject> pickupRoot;  // hidden once taken (this object when not set)
  eng::Ref<weaponselector> wSelector;
  eng::Ref<eng::AudioSource> pickupSound;  // played when taken

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(eng::Collider& other) override;

  // Whether the slot drawn is a weapon (what the autoplay bot looks for).
  bool HoldsWeapon() const { return weaponID != kGrenadeSlot && weaponID != kHealthKitSlot; }
  // The weapon ID the slot drawn gives, or -1 (a grenade, a kit, a bad table).
  int OfferedWeapon() const;
  // Whether it is still there to take.
  bool available() const { return !taken_ && gameObject().activeInHierarchy(); }

 private:
  void Take();
  bool taken_ = false;
};
