// `sortie --record FILE` and `--replay FILE`: a replay of a recorded run ends
// in the same state (the same state hash and result line), whether the run
// was headless or in a window on real time, and leaves the player's store as
// it was; a journal that is not whole is refused with its name, exit 1, and
// options a journal already fixes are refused at the command line.
#include <gtest/gtest.h>

#include "run_sortie.h"

namespace {
namespace fs = std::filesystem;
using apptest::RunSortie;

std::string HashLine(const std::string& out) {
  const auto at = out.find("state hash: ");
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

const std::string kMission = "--autoplay --mode 0 --episode 0 --mission 0 --seed 1 --state-hash";

struct RecordCase {
  const char* name;
  const char* env;     // the recording run's environment
  const char* extra;   // its further options
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class Replay : public testing::TestWithParam<RecordCase> {};

TEST_P(Replay, EndsWhereTheRecordedRunEnded) {
  const RecordCase& c = GetParam();
  const fs::path scratch = apptest::ScratchDir("replay");
  const fs::path journal = scratch / "run.journal", db = scratch / "prefs.db";
  const auto recorded = RunSortie(kMission + " " + c.extra + " --prefs " + db.string() + " --record " + journal.string(),
                                  scratch, c.env);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.out << recorded.err;
  ASSERT_NE(HashLine(recorded.out), "") << recorded.out;
  const std::string savedAfterRun = RunSortie("prefs dump --prefs " + db.string(), scratch).out;

  const auto replayed = RunSortie("--headless --state-hash --replay " + journal.string(), scratch);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out) << "the same result line and state hash";
  EXPECT_EQ(RunSortie("prefs dump --prefs " + db.string(), scratch).out, savedAfterRun) << "the replay wrote to the store";
}

INSTANTIATE_TEST_SUITE_P(Runs, Replay,
                         testing::Values(RecordCase{"headless", "", "--headless"},
                                         // Real frame times, the window's input source and renderer in the run.
                                         RecordCase{"window", "SDL_VIDEODRIVER=offscreen", ""}),
                         [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

TEST(StateHash, TellsRunsApart) {
  const fs::path scratch = apptest::ScratchDir("state-hash");
  const std::string run = "--headless --autoplay --mode 0 --frames 240 --state-hash --prefs ";
  const auto a = RunSortie(run + (scratch / "a.db").string() + " --seed 1", scratch);
  const auto b = RunSortie(run + (scratch / "b.db").string() + " --seed 2", scratch);
  ASSERT_NE(HashLine(a.out), "");
  EXPECT_NE(HashLine(a.out), HashLine(b.out));
}

TEST(ReplayErrors, AJournalThatIsNotWholeIsRefusedByName) {
  const fs::path scratch = apptest::ScratchDir("replay-errors");
  const fs::path journal = scratch / "run.journal";
  ASSERT_EQ(RunSortie("--headless --frames 30 --mode 0 --record " + journal.string() + " --prefs " +
                          (scratch / "p.db").string(),
                      scratch)
                .exitCode,
            0);
  const std::string whole = apptest::ReadText(journal);
  ASSERT_GT(whole.size(), 40u);
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() - 3), "cut short"},
      {"not a journal", "hello\n", "not a journal"},
      {"empty", "", "not a journal"},
  };
  for (const auto& c : cases) {
    const fs::path bad = scratch / "bad.journal";
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.bytes;
    const auto run = RunSortie("--headless --replay " + bad.string(), scratch);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.err.find("journal " + bad.string() + ": " + c.error), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
  const auto missing = RunSortie("--headless --replay " + (scratch / "none.journal").string(), scratch);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.journal: cannot be read"), std::string::npos) << missing.err;
  // The journal fixes the run: options that would change it are refused.
  for (const char* clash : {"--mode 0", "--seed 2", "--prefs x.db", "--record y.journal"}) {
    const auto run = RunSortie("--headless --replay " + journal.string() + " " + clash, scratch);
    EXPECT_EQ(run.exitCode, 2) << clash << ": " << run.err;
  }
}

}  // namespace
