/*
 * Registers the component with its three identity numbers: side, individual id and priority.
 */
#include "ai/target_id.h"

namespace TarvokAI {
SORTIE_REGISTER(TargetID, SORTIE_FIELD(GroupID), SORTIE_FIELD(EnemyID), SORTIE_FIELD(TargetPriority))
}  // namespace TarvokAI
