#pragma once
// The leaderboard service the rank board reads. No online service exists
// here, so this is a stand-in that behaves like one: a field of rival records
// generated once (from a fixed seed), saved in the preference store so the
// board is the same on every run, plus the player's own record from the
// totals the caller submits. Each fetch returns every record; the board
// sorts them, so the player's rank follows the totals as they grow.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct LeaderboardRecord {
  int id = 0;
  std::string name;
  int flag = 0;  // index into the game's flag list
  int kills = 0;
  int headshots = 0;
};

class Leaderboard {
 public:
  Leaderboard() = delete;

  static constexpr int kRivals = 149;
  static constexpr const char* kStoreKey = "LeaderboardRivals";
  static constexpr int kPlayerId = 0;

  // The rivals (generated and saved on the first call) followed by `self`
  // (id kPlayerId). `flagCount` bounds the rivals' flag numbers.
  static std::vector<LeaderboardRecord> Fetch(const LeaderboardRecord& self, int flagCount);
  // The saved rivals, generating them when the store has none (or an
  // unreadable list).
  static std::vector<LeaderboardRecord> Rivals(int flagCount);
  // The text form saved in the store: one "id|kills|headshots|flag|name" per line.
  static std::string Encode(const std::vector<LeaderboardRecord>& records);
  static bool Decode(const std::string& text, std::vector<LeaderboardRecord>& out);
  static std::vector<LeaderboardRecord> Generate(std::uint64_t seed, int count, int flagCount);
};

}  // namespace eng
