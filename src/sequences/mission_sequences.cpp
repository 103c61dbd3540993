#include "sequences/mission_sequences.h"

namespace sequences {

namespace {
constexpr int kEpisodes = 5;
constexpr int kMissions = 50;
}  // namespace

MissionSequences ForMission(int episode, int mission) {
  MissionSequences s;
  if (episode < 0 || episode >= kEpisodes || mission < 0 || mission >= kMissions) return s;
  const int slot = mission % 10;
  // The second mission of every ten opens with a jump in every episode.
  s.jump = slot == 1;
  // Air strikes over the open areas of the first, third and fifth episodes,
  // on the sixth mission of every ten (a waves mission: the fourth stays
  // on foot).
  s.airStrike = slot == 5 && episode % 2 == 0;
  // A car to drive in the second and fourth episodes' areas, and in the first.
  s.car = slot == 7 && (episode % 2 == 1 || episode == 0);
  return s;
}

}  // namespace sequences
