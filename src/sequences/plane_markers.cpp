/*
 * Registers the marker components, EnemyDead under a name that includes its namespace.
 */
#include "sequences/plane_markers.h"

SORTIE_REGISTER(Plane_AI)
SORTIE_REGISTER(Plane_Player)
SORTIE_REGISTER(FlightOnDead)

namespace AirStrike {
SORTIE_REGISTER_AS(EnemyDead, "AirStrike.EnemyDead", SORTIE_FIELD(ScoreAdd))
}  // namespace AirStrike
