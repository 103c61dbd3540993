#pragma once
// The autoplay bot's part in a jump opening, through the virtual controls
// only: aboard the plane it presses "Jump" once the exit is over the landing
// zone; in the fall it steers the stick toward the zone's centre and presses
// "Jump" again to open the canopy at a safe height; once landed it leaves
// the controls to the on-foot play and puts "jump" in the result's sequences.
#include "platform/engine/world.h"
#include "player/autoplay_result.h"

namespace autoplay {

// Height above the landing zone at which the bot opens the canopy (above the
// open trigger, so its own press is what opens it).
inline constexpr float kCanopyHeight = 45;

// True while the jump opening holds the controls (aboard, falling, or
// landed and waiting for the switch to the on-foot player).
bool PilotSkyDive(eng::World& w, AutoplayResult& result);

}  // namespace autoplay
