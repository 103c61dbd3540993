#pragma once
// Which story missions open with the transport-plane jump, fly the air-strike
// sequence or put the player in a car. Mission data, kept in one table so the
// mission set-up, the autoplay bot and the tests read the same answer.
namespace sequences {

struct MissionSequences {
  bool jump = false;       // opens aboard the transport plane: jump, sky-dive, land
  bool airStrike = false;  // the player flies a jet against enemy aircraft
  bool car = false;        // a car the player can enter, drive and leave is in the area
};

// `episode` and `mission` are 0-based (the holder's `selectedEpisode` and
// `selectedMission`); anything out of range has no sequence.
MissionSequences ForMission(int episode, int mission);

}  // namespace sequences
