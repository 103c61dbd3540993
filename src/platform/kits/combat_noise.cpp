/*
 * Passes a noise to each living soldier with active AI in reach, except the one that made it.
 */
#include "platform/kits/combat_noise.h"

#include "platform/kits/soldier_teams.h"
#include "platform/kits/tactical_soldier.h"

namespace eng {

void CombatNoise::Report(World& world, const Vec3& position, float radius, int team, SceneObject* source) {
  SoldierRegistry* reg = world.FindSys<SoldierRegistry>();
  if (!reg) return;
  // A hearer may die or alert others while it hears: walk a copy.
  const std::vector<TacticalSoldier*> hearers = reg->soldiers();
  for (TacticalSoldier* s : hearers) {
    if (!s->alive() || !s->aiActive) continue;
    // A source parented under the soldier also counts as the soldier's own noise.
    if (source && (&s->gameObject() == source || source->transform().IsChildOf(s->gameObject()))) continue;
    // Radius 40 and hearing range 25 give a reach of 25, compared squared below.
    const float reach = std::min(radius, s->hearingRange);
    const Vec3 d = s->transform().position() - position;
    if (glm::dot(d, d) > reach * reach) continue;
    s->HearNoise(position, source, team == s->team);
  }
}

}  // namespace eng
