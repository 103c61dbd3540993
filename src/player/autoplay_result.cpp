#include "player/autoplay_result.h"

#include <cstdio>

std::string AutoplayResult::Line() const {
  const char* what = outcome == Outcome::Victory ? "victory" : outcome == Outcome::Defeat ? "defeat" : "unfinished";
  char buf[160];
  std::snprintf(buf, sizeof buf, "autoplay: %s, kills %d/%d, headshots %d, game time %.1f s", what, kills, killTarget,
                headshots, gameTime);
  return buf;
}
