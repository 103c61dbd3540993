/*
 * Arms a soldier in two steps half a second apart and keeps a separate item list.
 * GenricThingsPicker starts the pickup animation, then WeaponPicked, invoked by name, shows the
 * first gun and activates animation, firing, alert and aiming. Both look for a BaseEnemy on the
 * same object if Init has not run.
 */
#include "ai/inventrory.h"

#include <algorithm>

#include "ai/ai_animator.h"
#include "ai/alert.h"
#include "ai/base_enemy.h"
#include "ai/gun_manager.h"
#include "ai/target_manager.h"

namespace TarvokAI {

void Inventrory::Init(BaseEnemy& owner) { owner_ = &owner; }

void Inventrory::GenricThingsPicker(InventoryType type) {
  BaseEnemy* owner = owner_ ? owner_ : GetComponent<BaseEnemy>();
  if (!owner) return;
  if (AIAnimator* anim = owner->aiAnimator.get()) anim->Anims_Pickup();
  // Marked as armed at once, so a second pickup touched during the delay is left lying.
  if (GunManager* gun = owner->gunManager.get()) gun->GunPicked();
  Invoke("WeaponPicked", 0.5f);
}

void Inventrory::WeaponPicked() {
  BaseEnemy* owner = owner_ ? owner_ : GetComponent<BaseEnemy>();
  // The soldier may have died during the delay; going on would set CanFire again after death had
  // cleared it.
  if (!owner || owner->isEnemyDead) return;
  if (AIAnimator* anim = owner->aiAnimator.get()) anim->Anims_ChangeWeapon(2);
  if (!guns.empty())
    if (eng::SceneObject* gun = guns.front().Item.get()) gun->SetActive(true);
  if (AIAnimator* anim = owner->aiAnimator.get()) anim->Activate();
  if (GunManager* gun = owner->gunManager.get()) gun->Activate();
  if (Alert* alert = owner->alert.get()) alert->Activate();
  if (TargetManager* aim = owner->targetManager.get()) aim->Activate();
}

void Inventrory::AddInInventoryList(const Items& item) {
  // Equality covers all three fields, so the same object with another ItemNo counts as a new
  // entry.
  if (std::find(inventoryList.begin(), inventoryList.end(), item) == inventoryList.end()) inventoryList.push_back(item);
}

void Inventrory::RemoveFromInventoryList(const Items& item) {
  auto it = std::find(inventoryList.begin(), inventoryList.end(), item);
  if (it != inventoryList.end()) inventoryList.erase(it);
}

void Inventrory::TurnInventoryThings(eng::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

SORTIE_REGISTER(Inventrory, SORTIE_FIELD(inventoryList), SORTIE_FIELD(guns), SORTIE_FIELD(shirts), SORTIE_FIELD(pants),
                SORTIE_FIELD(heads), SORTIE_FIELD(shoes), SORTIE_FIELD(bagPack), SORTIE_FIELD(gillieSuits),
                SORTIE_FIELD(hats), SORTIE_FIELD(hairs), SORTIE_FIELD(helmets), SORTIE_OP(GenricThingsPicker),
                SORTIE_OP(WeaponPicked))

}  // namespace TarvokAI
