#include "ai/pickablethings.h"

#include "ai/ai_manager.h"
#include "ai/base_enemy.h"
#include "ai/gun_manager.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"

void pickablethings::OnTriggerEnter(eng::Collider& other) {
  if (gameObject().destroyed()) return;  // taken this step already
  TarvokAI::BaseEnemy* enemy = other.gameObject().GetComponentInParent<TarvokAI::BaseEnemy>();
  if (!enemy || enemy->isEnemyDead) return;
  // An armed soldier walking past leaves it to the one it was promised to.
  if (const TarvokAI::GunManager* gun = enemy->gunManager.get(); gun && gun->HaveWeapon) return;
  if (TarvokAI::Inventrory* inv = enemy->inventrory.get()) inv->GenricThingsPicker(Type);
  if (TarvokAI::AI_Manager* manager = TarvokAI::AI_Manager::inst.get()) manager->RemoveFrmPickAbleList(&gameObject());
  gameObject().world().Destroy(&gameObject());
}

SORTIE_REGISTER(pickablethings, SORTIE_FIELD(Type))
