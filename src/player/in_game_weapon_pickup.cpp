#include "player/in_game_weapon_pickup.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/storage/prefs.h"
#include "player/generic_shooter.h"
#include "player/grenade_throw_handler.h"
#include "player/health_kit_handler.h"
#include "player/weaponselector.h"

namespace {

constexpr int kWeaponChance = 30;   // a draw from 0 to 99 above this gives slot 4 or 5
constexpr int kHiddenOneIn = 6;     // one draw in this many shows nothing
constexpr int kRefillClips = 3;     // a pickup of the held weapon: clips added to its reserve

}  // namespace

void InGameWeaponPickupScript::Awake() {
  if (!wSelector) wSelector = eng::FindObjectOfType<weaponselector>();
}

void InGameWeaponPickupScript::OnEnable() {
  taken_ = false;
  eng::RandomSource& rnd = gameObject().world().random();
  weaponID = rnd.Range(0, 100) > kWeaponChance ? rnd.Range(4, 6) : rnd.Range(0, 4);
  for (const auto& m : weaponModels)
    if (eng::SceneObject* o = m.get()) o->SetActive(false);
  const bool hidden = rnd.Range(0, kHiddenOneIn) == 3;
  if (eng::SceneObject* fx = pickupEffect.get()) fx->SetActive(!hidden);
  if (!hidden && weaponID < static_cast<int>(weaponModels.size()))
    if (eng::SceneObject* o = weaponModels[static_cast<std::size_t>(weaponID)].get()) o->SetActive(true);
}

void InGameWeaponPickupScript::OnDisable() {
  if (!equipedWeaponID.empty())
    weaponID = gameObject().world().random().Range(0, static_cast<int>(equipedWeaponID.size()));
}

int InGameWeaponPickupScript::OfferedWeapon() const {
  if (!HoldsWeapon() || weaponID < 0 || weaponID >= static_cast<int>(equipedWeaponID.size())) return -1;
  const int index = equipedWeaponID[static_cast<std::size_t>(weaponID)];
  if (index < 0 || index >= static_cast<int>(weaponOrgGameID.size())) return -1;
  return weaponOrgGameID[static_cast<std::size_t>(index)];
}

void InGameWeaponPickupScript::OnTriggerEnter(eng::Collider& other) {
  // Taken once: the player's colliders may all touch it in the same step.
  if (taken_ || !other.gameObject().CompareTag("Player")) return;
  Take();
}

void InGameWeaponPickupScript::Take() {
  taken_ = true;
  // The player may come with a scene loaded after this one (the "Controller" scene).
  if (!wSelector) wSelector = eng::FindObjectOfType<weaponselector>();
  eng::World& w = gameObject().world();
  if (weaponID == kGrenadeSlot) {
    eng::Prefs::SetInt(keys::haveGrenades, eng::Prefs::GetInt(keys::haveGrenades) + 1);
    if (auto* button = w.FindObjectOfType<GrenadeThrowHandlerScript>()) button->RefreshGrenadeStatus();
  } else if (weaponID == kHealthKitSlot) {
    eng::Prefs::SetInt(keys::haveHealthKit, eng::Prefs::GetInt(keys::haveHealthKit) + 1);
    if (auto* button = w.FindObjectOfType<HealthKitHandlerScript>()) button->RefreshInsulinStatus();
  } else if (weaponselector* sel = wSelector.get(); sel && OfferedWeapon() >= 0) {
    const int id = OfferedWeapon();
    eng::log::Info("weapon pickup: weapon ", id);
    // A picked-up gun comes with rounds: a gun already carried and shot dry
    // gets its reserve back up to a few clips. The gun in hand is not
    // switched to (a switch to itself does nothing), only refilled.
    if (eng::SceneObject* o = sel->WeaponObject(id))
      if (auto* gun = o->GetComponent<genericShooter>()) {
        gun->ammo = std::max(gun->ammo, kRefillClips * gun->clipSize);
        gun->canreload = true;
      }
    if (id != sel->heldWeaponID()) sel->SwitchWeaponWithIndex(id);
  }
  if (eng::AudioSource* s = pickupSound.get()) s->Play();
  eng::SceneObject* root = pickupRoot ? pickupRoot.get() : &gameObject();
  root->SetActive(false);
}

SORTIE_REGISTER(InGameWeaponPickupScript, SORTIE_FIELD(weaponID), SORTIE_FIELD(weaponOrgGameID),
                SORTIE_FIELD(equipedWeaponID), SORTIE_FIELD(weaponModels), SORTIE_FIELD(pickupEffect),
                SORTIE_FIELD(pickupRoot), SORTIE_FIELD(wSelector), SORTIE_FIELD(pickupSound))
