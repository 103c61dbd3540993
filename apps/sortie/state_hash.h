#pragma once
// A digest of where a run ended: every object's place (name, active, world
// position and rotation), health of the player and of every soldier, the
// mission's counters, the clock and random source, and every saved key. Two
// runs that end alike give the same hash; a replay compares its hash with
// the recorded run's.
#include <cstdint>
#include <string>

#include "platform/engine/world.h"
#include "platform/storage/prefs_store.h"

namespace app {

struct StateHash {
  std::uint64_t objects = 0, health = 0, counters = 0, saved = 0;
  std::uint64_t total() const;
  // "state hash: 0123456789abcdef"
  std::string Line() const;
};

StateHash HashState(const eng::World& world, const eng::PrefsStore& store);

}  // namespace app
