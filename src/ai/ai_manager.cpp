/*
 * Keeps the shared lists of weapon pickups and of targets that soldiers ask for. Pickups are
 * collected once in Awake and then move from the free list to the assigned one, while targets are
 * refreshed on every GetTargetlowPriority call. Listed objects can be destroyed at any time, so
 * the methods sweep out empty references before they use a list.
 */
#include "ai/ai_manager.h"

#include <algorithm>

#include "ai/pickablethings.h"
#include "ai/target_id.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace TarvokAI {

void AI_Manager::Awake() {
  if (!inst.KeepFirst(this)) {
    gameObject().world().Destroy(&gameObject());
    // Leaves before the search, so a surplus manager collects no pickups while it waits to be
    // removed.
    return;
  }
  Pickables.clear();
  for (pickablethings* p : gameObject().world().FindObjectsOfType<pickablethings>()) Pickables.emplace_back(p);
}

void AI_Manager::OnDestroy() {
  inst.Release(this);
}

eng::SceneObject* AI_Manager::GetAllPickables() {
  // A pickup destroyed since it was listed is no longer free.
  std::erase_if(Pickables, [](const eng::Ref<pickablethings>& p) { return !p; });
  if (Pickables.empty()) return nullptr;
  // Copied before the erase, which would otherwise take the element away. With A and B free, A is
  // returned and listed as assigned, and B stays free.
  eng::Ref<pickablethings> first = Pickables.front();
  Pickables.erase(Pickables.begin());
  _Pickables_assigned.push_back(first);
  return &first->gameObject();
}

void AI_Manager::RemoveFrmPickAbleList(eng::SceneObject* pickup) {
  // The empty test must come first, since the second test follows the reference. The assigned list
  // is not touched.
  std::erase_if(Pickables, [pickup](const eng::Ref<pickablethings>& p) { return !p || &p->gameObject() == pickup; });
}

void AI_Manager::AllTargetFinder() {
  if (ShowLogs) eng::log::Debug("Searching for Targets...");
  // Must run before the sort, whose comparison follows every reference unchecked.
  std::erase_if(AllTargets, [](const eng::Ref<TargetID>& t) { return !t; });
  eng::World& w = gameObject().world();
  for (eng::SceneObject* player : w.FindObjectsWithTag("Player")) {
    // A player that already carries a TargetID keeps its own values. This loop runs before the
    // search below so that a newly added one can be listed in the same pass.
    if (player->GetComponent<TargetID>()) continue;
    auto* id = player->AddComponent<TargetID>();
    id->GroupID = playerGroupID;
    id->EnemyID = playerEnemyID;
    id->TargetPriority = playerTargetPriority;
  }
  for (TargetID* t : w.FindObjectsOfType<TargetID>()) {
    // Targets from earlier passes are still listed, so this check keeps each one from being added
    // twice.
    const bool listed = std::any_of(AllTargets.begin(), AllTargets.end(), [t](const eng::Ref<TargetID>& r) { return r == t; });
    if (!listed) AllTargets.emplace_back(t);
  }
  std::stable_sort(AllTargets.begin(), AllTargets.end(), [](const eng::Ref<TargetID>& a, const eng::Ref<TargetID>& b) {
    return a->TargetPriority < b->TargetPriority;
  });
  if (ShowLogs) eng::log::Debug("Target Founds ", AllTargets.size());
}

eng::SceneObject* AI_Manager::GetTargetlowPriority(TargetID* current) {
  AllTargetFinder();
  for (const eng::Ref<TargetID>& t : AllTargets) {
    // Skips the asker itself and switched-off targets. A null `current` excludes nobody, as the
    // refresh has just removed the empty references.
    if (t.get() == current || !t->enabled()) continue;
    if (ShowLogs) eng::log::Debug("Enemy Target Assigned");
    return &t->gameObject();
  }
  return nullptr;
}

SORTIE_REGISTER(AI_Manager, SORTIE_FIELD(AllTargets), SORTIE_FIELD(Pickables), SORTIE_FIELD(_Pickables_assigned),
                SORTIE_FIELD(ShowLogs), SORTIE_FIELD(playerGroupID), SORTIE_FIELD(playerEnemyID),
                SORTIE_FIELD(playerTargetPriority), SORTIE_OP(GetAllPickables), SORTIE_OP(RemoveFrmPickAbleList),
                SORTIE_OP(AllTargetFinder))

}  // namespace TarvokAI
