#include "player/autoplay_result.h"

#include <cstdio>

std::string AutoplayResult::Line() const {
  const char* what = outcome == Outcome::Victory ? "victory" : outcome == Outcome::Defeat ? "defeat" : "unfinished";
  char coinsPart[32] = "";
  if (coins >= 0) std::snprintf(coinsPart, sizeof coinsPart, ", coins %d", coins);
  char buf[200];
  std::snprintf(buf, sizeof buf, "autoplay: %s, kills %d/%d, headshots %d%s, game time %.1f s", what, kills, killTarget,
                headshots, coinsPart, gameTime);
  return buf;
}
