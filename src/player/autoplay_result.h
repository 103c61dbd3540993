#pragma once
// What an autoplay run came to, and the one line that reports it.
#include <string>

struct AutoplayResult {
  enum class Outcome { Running, Victory, Defeat, Draw };
  Outcome outcome = Outcome::Running;
  int kills = 0;      // the mission manager's kill count
  int killTarget = 0; // the count that wins the mission
  int headshots = 0;
  int shotsFired = 0; // frames the bot held the trigger on a target
  int grenades = 0;   // grenades thrown
  int coins = -1;     // what the result screen paid (-1: not paid)
  int videoCoins = -1;  // what the double-reward video paid on top (-1: no video watched)
  double gameTime = 0;  // game seconds since the mission scene loaded
  std::string kind;     // "waves", "bomb", "flag", "rescue" or "boss" (empty: not known)
  std::string sequences;  // the air and vehicle sequences played, e.g. "jump airstrike" (empty: none)
  int companionShots = -1;  // shots the story companion fired (-1: she did not join)
  // A team deathmatch: the team totals and the player's own kills and deaths.
  bool tdm = false;
  int blue = 0, red = 0, playerKills = 0, playerDeaths = 0;

  bool finished() const { return outcome != Outcome::Running; }
  bool victory() const { return outcome == Outcome::Victory; }
  // "autoplay: victory, kills 5/5, headshots 2, coins 3200, game time 84.3 s, kind waves"
  // (no coins part before the result screen has paid; ", video coins N" after a watched
  // video; no kind part outside a story mission; ", sequences jump car" after the kind
  // when the mission played any; ", companion shots N" last when the companion
  // joined); a team deathmatch:
  // "autoplay: tdm victory, blue 50 red 31, player kills 12 deaths 3, game time 402.0 s, coins 5000"
  std::string Line() const;
};
