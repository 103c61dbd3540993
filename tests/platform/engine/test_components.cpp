/*
 * Keeps the journal that Recorder writes to and registers both components; Recorder's lastText is
 * left out of its registered fields.
 */
#include "test_components.h"

namespace enginetest {
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

SORTIE_REGISTER(Recorder, SORTIE_FIELD(label), SORTIE_FIELD(updates), SORTIE_FIELD(target), SORTIE_FIELD(peer),
                SORTIE_FIELD(list), SORTIE_FIELD(lastArg), SORTIE_OP(Ping), SORTIE_OP(Damage), SORTIE_OP(Say))
SORTIE_REGISTER(Quiet, SORTIE_FIELD(value), SORTIE_OP(Bump))

}  // namespace enginetest
