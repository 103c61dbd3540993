/*
 * Builds the report from fixed buffers, where snprintf cuts off text that is too long, then
 * appends the parts of open length as a std::string.
 */
#include "player/autoplay_result.h"

#include <cstdio>

std::string AutoplayResult::Line() const {
  const char* what = outcome == Outcome::Victory  ? "victory"
                     : outcome == Outcome::Defeat ? "defeat"
                     : outcome == Outcome::Draw   ? "draw"
                                                  : "unfinished";
  // An empty part drops out of the line. Only negative values are left out, so a payout of 0 still
  // prints ", coins 0".
  char coinsPart[32] = "";
  if (coins >= 0) std::snprintf(coinsPart, sizeof coinsPart, ", coins %d", coins);
  char videoPart[40] = "";
  if (videoCoins >= 0) std::snprintf(videoPart, sizeof videoPart, ", video coins %d", videoCoins);
  char buf[240];
  // The deathmatch line returns early, so video coins, kind, sequences and companion shots do not
  // appear in it, and its coins come after the game time.
  if (tdm) {
    std::snprintf(buf, sizeof buf, "autoplay: tdm %s, blue %d red %d, player kills %d deaths %d, game time %.1f s%s",
                  what, blue, red, playerKills, playerDeaths, gameTime, coinsPart);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "autoplay: %s, kills %d/%d, headshots %d%s%s, game time %.1f s", what, kills,
                killTarget, headshots, coinsPart, videoPart, gameTime);
  // Appended last, so readers of the fields before it are not disturbed.
  std::string line = kind.empty() ? std::string(buf) : std::string(buf) + ", kind " + kind;
  if (!sequences.empty()) line += ", sequences " + sequences;
  if (companionShots >= 0) line += ", companion shots " + std::to_string(companionShots);
  return line;
}
