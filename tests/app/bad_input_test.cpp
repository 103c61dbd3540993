// Bad input from the command line, a hostile store or a careless asset folder
// ends in one of three ways, and quickly: a refusal of the command line (exit
// 2, one line saying why), a named error (exit 1, one line naming the file and
// object), or sound behaviour. Never a crash, a hang or a silent success.
#include <gtest/gtest.h>

#include <string>

#include "run_sortie.h"

namespace {
namespace fs = std::filesystem;
using apptest::RunSortie;

struct BadRun {
  const char* name;
  const char* args;
  int exitCode;
  const char* says;  // on standard error (or output, for a run's end)
};

void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public testing::TestWithParam<BadRun> {};

TEST_P(BadCommandLine, EndsAsToldWithOneLineSayingWhy) {
  const BadRun& c = GetParam();
  const fs::path scratch = apptest::ScratchDir("bad");
  std::string args = c.args;
  if (args.find("--prefs") == std::string::npos) args += " --prefs " + (scratch / "prefs.db").string();
  const auto run = RunSortie(args, scratch);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  EXPECT_NE((run.err + run.out).find(c.says), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    testing::Values(
        BadRun{"huge_episode_and_mission", "--headless --autoplay --mode 0 --episode 2147483647 --mission 2147483647", 2,
               "--mission 2147483647: the game has missions 0..49"},
        BadRun{"episode_beyond_the_story", "--headless --autoplay --mode 0 --episode 99 --mission 0", 2,
               "--episode 99: the game has episodes 0..4"},
        BadRun{"environment_episode_beyond_the_list", "--headless --mode 2 --episode 5 --frames 1", 2,
               "--episode 5: the game has episodes 0..4"},
        BadRun{"nan_step", "--headless --dt nan --frames 1", 2, "'nan' is not a number"},
        BadRun{"step_too_small_to_end", "--headless --dt 1e-300 --frames 1", 2, "is not a number from"},
        BadRun{"nan_seconds", "--headless --seconds nan", 2, "'nan' is not a number"},
        BadRun{"frames_beyond_int64", "--headless --frames 9223372036854775808", 2, "is not a whole number"},
        BadRun{"empty_store_path", "--headless --frames 1 --prefs ''", 2, "--prefs needs a file name"},
        BadRun{"empty_store_path_for_prefs", "prefs dump --prefs ''", 2, "--prefs needs a file name"},
        // Game time stops on the mission-failed screen; the limit counts that time as it passes.
        BadRun{"seconds_end_a_run_whose_game_time_stops", "--headless --mode 0 --episode 1 --mission 0 --seed 1 --seconds 30",
               0, "1800 frames"}));

// An asset folder whose holder template holds no components.
TEST(BadAssets, HolderTemplateWithoutComponentsIsANamedError) {
  const fs::path scratch = apptest::ScratchDir("holder");
  const fs::path assets = scratch / "assets";
  fs::create_directories(assets);
  const fs::path real = fs::absolute(SORTIE_SOURCE_ASSET_DIR);
  for (const char* d : {"scenes", "animators", "data", "audio"}) fs::create_directory_symlink(real / d, assets / d);
  fs::copy(real / "templates", assets / "templates");
  std::ofstream(assets / "templates" / "MMDataPersistenceHolder.json", std::ios::trunc)
      << R"({"name": "MMDataPersistenceHolder", "components": []})";
  const auto run = RunSortie("--headless --mode 0 --frames 10 --prefs " + (scratch / "prefs.db").string(), scratch,
                             "SORTIE_ASSETS=" + assets.string());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("templates/MMDataPersistenceHolder.json: object 'MMDataPersistenceHolder': no "
                         "MMDataPersistenceHolderScript component"),
            std::string::npos)
      << run.err;
}

// `prefs dump` prints one line per entry whatever a key or string holds, and
// get and set take the escaped form it prints; values may begin with '-'; a set
// that did not reach the file says so.
TEST(PrefsCommand, KeysAndValuesWithTabsNewlinesAndDashesRoundTrip) {
  const fs::path scratch = apptest::ScratchDir("prefs");
  const std::string db = " --prefs " + (scratch / "prefs.db").string();
  ASSERT_EQ(RunSortie("prefs set \"$(printf 'a\\tint\\t1\\nb')\" int 3" + db, scratch).exitCode, 0);
  ASSERT_EQ(RunSortie("prefs set 'c\\\\d' string 'x\\ty'" + db, scratch).exitCode, 0);
  ASSERT_EQ(RunSortie("prefs set k float -inf" + db, scratch).exitCode, 0);
  ASSERT_EQ(RunSortie("prefs set s string -x" + db, scratch).exitCode, 0);
  EXPECT_EQ(RunSortie("prefs dump" + db, scratch).out,
            "a\\tint\\t1\\nb\tint\t3\n"
            "c\\\\d\tstring\tx\\ty\n"
            "k\tfloat\t-inf\n"
            "s\tstring\t-x\n");
  EXPECT_EQ(RunSortie("prefs get 'a\\tint\\t1\\nb'" + db, scratch).out, "3\n");
  EXPECT_EQ(RunSortie("prefs get 'c\\\\d'" + db, scratch).out, "x\\ty\n");
  EXPECT_EQ(RunSortie("prefs set 'bad\\q' int 1" + db, scratch).exitCode, 2) << "an escape that means nothing";

  fs::create_directories(scratch / "folder.db");
  const auto unsaved = RunSortie("prefs set k int 1 --prefs " + (scratch / "folder.db").string(), scratch);
  EXPECT_EQ(unsaved.exitCode, 1);
  EXPECT_NE(unsaved.err.find("k was not saved in"), std::string::npos) << unsaved.err;
}

}  // namespace
