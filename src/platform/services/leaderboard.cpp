/*
 * Fetch builds the board's list by appending the caller's record to what Rivals returns. Rivals
 * first tries to Decode the text held in the preference store; if that fails, it runs Generate and
 * stores the result through Encode, so later calls read the same list back. Encode and Decode
 * share one line format and have to change together.
 */
#include "platform/services/leaderboard.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <sstream>

#include "platform/storage/prefs.h"

namespace eng {
namespace {

// A new seed affects only lists generated from then on; a stored list that still decodes is kept.
constexpr std::uint64_t kSeed = 0x5eed0f5a11ULL;

const char* const kFirst[] = {"Ace", "Viper", "Ghost", "Hawk", "Wolf", "Nova", "Rex", "Blaze", "Storm", "Raven",
                              "Titan", "Echo", "Frost", "Bolt", "Sabre", "Cobra", "Drake", "Onyx", "Jinx", "Flint"};
const char* const kSecond[] = {"Hunter", "Strike", "Rider", "Shot", "Fang", "Line", "Fox", "Wing", "Claw", "Eye",
                               "Blade", "Storm", "Heart", "Fire", "Sight", "Runner", "Shade", "Jack", "Pike", "Star"};

}  // namespace

// All draws come from one generator, so adding or removing a draw shifts every value after it.
std::vector<LeaderboardRecord> Leaderboard::Generate(std::uint64_t seed, int count, int flagCount) {
  std::mt19937_64 rng(seed);
  // The floor of 1 avoids a modulo by zero: a flagCount of 0 gives flag 0.
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(std::max(1, n))); };
  std::vector<LeaderboardRecord> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    LeaderboardRecord r;
    r.id = i + 1;
    // The number runs from 10 to 999.
    r.name = std::string(kFirst[pick(20)]) + kSecond[pick(20)] + std::to_string(10 + pick(990));
    r.flag = pick(flagCount);
    // A long tail: a few veterans with thousands of kills, most with tens.
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    // The fourth power makes the tail: u = 0.5 gives 250 and u = 0.9 gives 2624, before the extra
    // 0 to 39.
    r.kills = static_cast<int>(4000.0 * u * u * u * u) + pick(40);
    // 15 to 44 percent of kills, so headshots never exceed them; 250 kills at 25 percent round
    // down to 62.
    r.headshots = r.kills * (15 + pick(30)) / 100;
    out.push_back(std::move(r));
  }
  return out;
}

std::string Leaderboard::Encode(const std::vector<LeaderboardRecord>& records) {
  std::ostringstream s;
  for (const LeaderboardRecord& r : records) s << r.id << '|' << r.kills << '|' << r.headshots << '|' << r.flag << '|' << r.name << '\n';
  return s.str();
}

// One malformed line rejects the whole text, and `out` may then hold the records before it. Text
// without records also returns false, which makes Rivals generate a list.
bool Leaderboard::Decode(const std::string& text, std::vector<LeaderboardRecord>& out) {
  out.clear();
  std::istringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    if (line.empty()) continue;
    LeaderboardRecord r;
    int* fields[4] = {&r.id, &r.kills, &r.headshots, &r.flag};
    std::size_t pos = 0;
    // In "7|250|62|3|AceFox12" each of the four numbers ends at a bar and the rest is the name, so
    // a name may itself contain a bar.
    for (int* f : fields) {
      const std::size_t bar = line.find('|', pos);
      if (bar == std::string::npos) return false;
      const auto [p, ec] = std::from_chars(line.data() + pos, line.data() + bar, *f);
      // The number must fill its field exactly: "12x", an empty field, an overflowing value and a
      // negative one are all refused.
      if (ec != std::errc() || p != line.data() + bar || *f < 0) return false;
      pos = bar + 1;
    }
    r.name = line.substr(pos);
    if (r.name.empty()) return false;
    out.push_back(std::move(r));
  }
  return !out.empty();
}

std::vector<LeaderboardRecord> Leaderboard::Rivals(int flagCount) {
  std::vector<LeaderboardRecord> rivals;
  if (Decode(Prefs::GetString(kStoreKey), rivals)) {
    // The list may have been saved under a larger flagCount, so flags are wrapped on every read: 7
    // with five flags becomes 2.
    for (LeaderboardRecord& r : rivals) r.flag = flagCount > 0 ? r.flag % flagCount : 0;
    return rivals;
  }
  rivals = Generate(kSeed, kRivals, flagCount);
  Prefs::SetString(kStoreKey, Encode(rivals));
  return rivals;
}

std::vector<LeaderboardRecord> Leaderboard::Fetch(const LeaderboardRecord& self, int flagCount) {
  std::vector<LeaderboardRecord> all = Rivals(flagCount);
  LeaderboardRecord me = self;
  // Overrides whatever id the caller set; Generate numbers rivals from 1, so 0 stays free for the
  // player.
  me.id = kPlayerId;
  all.push_back(std::move(me));
  return all;
}

}  // namespace eng
