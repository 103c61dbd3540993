/*
 * Sweeps a sphere ahead of the soldier, filters what it hits down to hostile identities and hands
 * the one of highest priority to the aiming and walking components. Step does nothing until Init
 * has supplied the owner and isEnabled is set; death clears that flag again. TargetList is rebuilt
 * on each sweep, while Target lasts between frames so that the handover happens only when the
 * choice changes.
 */
#include "ai/alert.h"

#include <algorithm>

#include "ai/base_enemy.h"
#include "ai/enemy_movement.h"
#include "ai/target_id.h"
#include "ai/target_manager.h"
#include "platform/engine/log.h"
#include "platform/physics/physics.h"

namespace TarvokAI {

void Alert::Init(BaseEnemy& owner) { owner_ = &owner; }
void Alert::Activate() { isEnabled = true; }
void Alert::OnCharacterDeath() { isEnabled = false; }

void Alert::Step() {
  if (!isEnabled || !owner_) return;
  TargetList.clear();
  const eng::Transform& t = transform();
  const auto hits = eng::Physics::SphereCastAll(t.position(), static_cast<float>(DetectionRadius), t.forward(),
                                                static_cast<float>(MaxDistance), detectLayers);
  if (ShowLogs) eng::log::Debug("Targets:", hits.size());
  const TargetID* own = owner_->targetID.get();
  for (const eng::RaycastHit& hit : hits) {
    if (!hit.object) continue;
    TargetID* id = hit.object->GetComponentInParent<TargetID>();
    // A dead soldier's identity is switched off.
    if (!id || !id->enabled()) continue;
    // The soldier's own identity matches itself here, so it can never target itself. Without an
    // own identity nothing is filtered out.
    if (own && (id->GroupID == own->GroupID || id->EnemyID == own->EnemyID)) continue;
    // Several colliders of one soldier lead to the same parent identity, which must be listed
    // once.
    const bool listed = std::any_of(TargetList.begin(), TargetList.end(), [id](const eng::Ref<TargetID>& r) { return r == id; });
    if (!listed) TargetList.emplace_back(id);
  }
  if (TargetList.empty()) {
    // Forgetting the choice lets the same object be announced again when it returns; aim and legs
    // keep what they were last given.
    Target.Reset();
    return;
  }
  TargetID* best = TargetList.front().get();
  // The comparison is strict, so the earliest listed wins a tie: priorities 2, 5, 5 give the
  // second entry.
  for (const auto& c : TargetList)
    if (c->TargetPriority > best->TargetPriority) best = c.get();
  eng::SceneObject* chosen = &best->gameObject();
  if (Target == chosen) return;
  Target = chosen;
  if (TargetManager* aim = owner_->targetManager.get()) {
    aim->targetTransform = chosen;
    aim->Activate();
  }
  if (EnemyMovement* legs = owner_->enemyMovement.get()) legs->SetTarget(chosen);
  if (ShowLogs) eng::log::Debug("Target Name:", chosen->name());
}

SORTIE_REGISTER(Alert, SORTIE_FIELD(DetectionRadius), SORTIE_FIELD(MaxDistance), SORTIE_FIELD(detectLayers),
                SORTIE_FIELD(isEnabled), SORTIE_FIELD(TargetList), SORTIE_FIELD(Target), SORTIE_FIELD(ShowLogs),
                SORTIE_OP(Activate), SORTIE_OP(OnCharacterDeath))

}  // namespace TarvokAI
