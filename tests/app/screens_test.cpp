// `sortie --screens DIR`: a rendered run leaves a picture of every screen it
// opened, numbered in opening order and named after the screen, each showing
// something (not one flat colour); it keeps the autoplay result line a
// headless run of the same seed prints; and it refuses to run without an end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/render/pixmap.h"
#include "run_sortie.h"

namespace {
namespace fs = std::filesystem;
using apptest::RunSortie;

// Share of pixels that differ clearly from the picture's first pixel: a blank
// frame (a cleared window, an unlit screen) has none.
double VariedShare(const eng::Pixmap& p) {
  const std::uint8_t* ref = p.At(0, 0);
  std::size_t varied = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* c = p.At(x, y);
      if (std::abs(c[0] - ref[0]) + std::abs(c[1] - ref[1]) + std::abs(c[2] - ref[2]) > 24) ++varied;
    }
  return static_cast<double>(varied) / (static_cast<double>(p.width) * p.height);
}

std::vector<std::string> Pictures(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct RecordCase {
  const char* name;
  const char* args;
  std::vector<std::string> expected;  // pictures that must be there, in this order (screens added later may come between)
  int exitCode = 0;                   // a lost autoplay mission exits 1
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class ScreensRun : public testing::TestWithParam<RecordCase> {};

TEST_P(ScreensRun, LeavesAPictureOfEveryScreenItOpened) {
  const RecordCase& c = GetParam();
  const fs::path scratch = apptest::ScratchDir("screens");
  const fs::path dir = scratch / "shots";
  const auto run = RunSortie(std::string(c.args) + " --prefs " + (scratch / "prefs.db").string() + " --screens " +
                                 dir.string(),
                             scratch, "SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  ASSERT_TRUE(fs::is_directory(dir)) << run.err;
  const std::vector<std::string> pictures = Pictures(dir);
  std::vector<std::string> stems;  // without the numbers
  for (const std::string& n : pictures) stems.push_back(n.substr(n.find('-') + 1));
  auto at = stems.begin();
  for (const std::string& e : c.expected) {
    at = std::find(at, stems.end(), e);
    ASSERT_NE(at, stems.end()) << "no " << e << " in order among " << testing::PrintToString(pictures) << "\n" << run.err;
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%03zu-", i);
    EXPECT_EQ(pictures[i].rfind(number, 0), 0u) << pictures[i] << " is not number " << i;
  }
  for (const std::string& name : pictures) {
    eng::Pixmap p;
    std::string error;
    ASSERT_TRUE(eng::ReadPng((dir / name).string(), p, &error)) << error;
    EXPECT_EQ(p.width, 1280) << name;
    EXPECT_EQ(p.height, 720) << name;
    EXPECT_GT(VariedShare(p), 0.02) << name << " looks blank";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScreensRun,
    testing::Values(
        // A first start: the splash, then the privacy notice waiting for its answer.
        RecordCase{"startup", "--seconds 10", {"splash.png", "privacy.png"}},
        // A story mission played through: the HUD, and the victory banner after the result.
        RecordCase{"mission", "--autoplay --mode 0 --episode 0 --mission 0 --seed 1",
                   {"hud.png", "pause.png", "settings.png", "kill-feed.png", "victory.png", "mission-complete.png"}},
        // A career through the menu: the home screen and the companion screen on its way to a mission.
        RecordCase{"career", "--autoplay --seed 1 --now 2026-12-25T10:00:00", {"home.png", "companion.png", "hud.png"}},
        // The companion called in by the HUD's video: her picture beside the player.
        RecordCase{"companion", "--autoplay --companion --mode 0 --episode 0 --mission 0 --seed 1",
                   {"hud.png", "companion-joined.png", "victory.png", "mission-complete.png"}},
        // A mission that opens with the jump: the plane's cabin, the free fall, the open canopy.
        RecordCase{"jump_mission", "--autoplay --mode 0 --episode 0 --mission 1 --seed 1",
                   {"plane.png", "freefall.png", "canopy.png", "victory.png", "mission-complete.png"}},
        RecordCase{"lost_mission", "--autoplay --passive-after 1 --mode 0 --episode 0 --mission 0 --seed 1",
                   {"hud.png", "pause.png", "kill-feed.png", "mission-failed.png"}, 1},
        // A car mission: the car offered beside it, then the drive behind it.
        // The objective kinds: the opening cutscene's caption, the zone's progress, the boss intro.
        RecordCase{"bomb_mission", "--autoplay --mode 0 --episode 1 --mission 4 --seed 1",
                   {"cutscene.png", "bomb-defusal.png", "victory.png"}},
        RecordCase{"flag_mission", "--autoplay --mode 0 --episode 2 --mission 6 --seed 1",
                   {"cutscene.png", "flag-capture.png", "victory.png"}},
        RecordCase{"rescue_mission", "--autoplay --mode 0 --episode 3 --mission 8 --seed 1",
                   {"cutscene.png", "rescue-zone.png", "victory.png"}},
        RecordCase{"boss_mission", "--autoplay --mode 0 --episode 3 --mission 9 --seed 1",
                   {"boss-intro.png", "boss-coming.png", "victory.png"}},
        RecordCase{"car_mission", "--autoplay --mode 0 --episode 0 --mission 7 --seed 1",
                   {"hud.png", "car.png", "car-driving.png", "victory.png"}},
        // An air strike: the jet with its first target locked, then the won mission.
        RecordCase{"airstrike_mission", "--autoplay --mode 0 --episode 0 --mission 5 --seed 1",
                   {"hud.png", "airstrike-lock.png", "victory.png", "mission-complete.png"}},
        // A team deathmatch: the match search, the HUD with both team counters, the result panel.
        RecordCase{"tdm", "--autoplay --mode 1 --seed 1", {"match-search.png", "hud.png", "tdm-result.png"}}),
    [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

TEST(ScreensOption, KeepsTheHeadlessResultLine) {
  const fs::path scratch = apptest::ScratchDir("screens-result");
  const std::string mission = "--autoplay --mode 0 --episode 0 --mission 1 --seed 3 --prefs ";
  const auto headless = RunSortie("--headless " + mission + (scratch / "a.db").string(), scratch);
  const std::string headlessLine = headless.out;
  const auto recorded = RunSortie(mission + (scratch / "b.db").string() + " --screens " + (scratch / "shots").string(),
                                  scratch, "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(recorded.exitCode, headless.exitCode);
  EXPECT_EQ(recorded.out, headlessLine);
  // Standard output carries the result alone; the log goes to standard error.
  EXPECT_TRUE(testing::internal::RE::FullMatch(headlessLine, "autoplay: [^\n]*\n")) << headlessLine;
}

TEST(ScreensOption, RefusesRunsWithoutAnEnd) {
  const fs::path scratch = apptest::ScratchDir("screens-usage");
  const std::string dir = (scratch / "shots").string();
  for (const std::string& args : {"--screens " + dir, "--headless --seconds 1 --screens " + dir}) {
    const auto run = RunSortie(args, scratch, "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.err;
    EXPECT_FALSE(fs::exists(dir)) << args;
  }
}

}  // namespace
