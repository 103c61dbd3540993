// The ad layer, the remote settings and the analytics in a whole headless
// run: the analytics files hold the start-up events, the mission's start and
// win with its score and the ad events in order; the double-reward video pays
// three times the mission reward on top; a remote document (served on
// 127.0.0.1) or the networks' settings change what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/engine/data_reader.h"

#include "platform/services/local_http_server.h"
#include "run_sortie.h"

namespace {

namespace fs = std::filesystem;

// Entries keep the file's order, so a position in the result says when an event was written
// compared with the others. A missing file gives an empty vector, because ReadText then returns an
// empty string and getline yields nothing.
std::vector<eng::Json> Lines(const fs::path& file) {
  std::vector<eng::Json> out;
  std::istringstream in(apptest::ReadText(file));
  for (std::string l; std::getline(in, l);) out.push_back(eng::Json::parse(l));
  return out;
}

// "design Open_First", "ad show admob" ...: one word list per event.
std::vector<std::string> Summary(const std::vector<eng::Json>& events) {
  // One string is pushed per event with none skipped, so an index found in the summary is also
  // valid in the vector of events it was made from. The score check in the first test relies on
  // that.
  std::vector<std::string> out;
  for (const auto& e : events) {
    std::string s = e["kind"].get<std::string>() + " " + e["name"].get<std::string>();
    // The network is part of the text for ad events, so a search has to name it, as in "ad show
    // admob", or compare just the start of the string, as in "ad show".
    if (e["kind"] == "ad") s += " " + e["params"]["network"].get<std::string>();
    out.push_back(s);
  }
  return out;
}

// Gives the first match at or after `from`, which must not be negative, or -1 when there is none.
// Passing the index of an earlier event as `from` turns a search into a check of order.
int Index(const std::vector<std::string>& v, const std::string& s, int from = 0) {
  for (int i = from; i < static_cast<int>(v.size()); ++i)
    if (v[static_cast<std::size_t>(i)] == s) return i;
  return -1;
}

// The fixed mission and seed are shared, so the tests differ only in the options they append. The
// info log level goes with the checks that look for settings and ad lines on standard error.
const std::string kMission =
    "--headless --autoplay --mode 0 --episode 0 --mission 0 --seed 1 --log-level info --seconds 600";

// Reads the number that follows a label and one space, or gives -1 if the label is missing. In ",
// coins 150, video coins 450" the label ", coins" is 7 characters long at position 0, so reading
// starts at 8 and stops at the next comma with 150. The comma in the label keeps it from matching
// "video coins".
int Coins(const std::string& out, const char* what) {
  const std::size_t at = out.find(std::string(what) + " ");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + std::strlen(what) + 1);
}

TEST(ServicesRunTest, StoryMissionWithTheDoubleRewardVideo) {
  const fs::path dir = apptest::ScratchDir("services");
  const apptest::Run r = apptest::RunSortie(kMission + " --watch-ads --prefs " + (dir / "p.db").string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const int coins = Coins(r.out, ", coins"), video = Coins(r.out, "video coins");
  ASSERT_GT(coins, 0) << r.out;
  // With 150 coins for the mission the video line must say 450, the extra pay alone and not the
  // sum of 600.
  EXPECT_EQ(video, 3 * coins) << "the video pays three times the mission reward on top";

  const auto events = Lines(dir / "analytics.jsonl");
  const auto s = Summary(events);
  const int open = Index(s, "design Open_First"), start = Index(s, "design Game_Start");
  const int level = Index(s, "progression Mode0_Env1_Start_Level_1");
  const int won = Index(s, "progression Mode0_Env1_Complete_Level_1");
  // The two start-up events must be the first two lines of the file. The fatal checks on `level`
  // and `won` matter because both are used below as indices or as starting points for a search.
  ASSERT_EQ(open, 0);
  EXPECT_EQ(start, 1);
  ASSERT_GT(level, start);
  ASSERT_GT(won, level);
  EXPECT_EQ(events[static_cast<std::size_t>(won)]["params"]["score"], coins);
  // The search starts at the mission's start event itself, which is no ad event, so a hit is
  // strictly later and -1 fails the comparison.
  EXPECT_GT(Index(s, "ad show Orvel", level), level) << "the pause screen's placement (group 1,2,0,3)";
  const int over = Index(s, "ad show admob", won);
  EXPECT_GT(over, won) << "the mission-over placement shows AdMob first (group 2,1,0,3)";
  EXPECT_GT(Index(s, "ad reward received admob", over), over);
  // The second file is compared whole: it must hold the mission's start and win and nothing else,
  // so a design or ad event in it fails the test.
  const auto second = Summary(Lines(dir / "events.jsonl"));
  EXPECT_EQ(second, (std::vector<std::string>{"event Mode0_Env1_Start_Level_1", "event Mode0_Env1_Complete_Level_1"}));

  // A second launch is no first launch.
  apptest::RunSortie("--headless --frames 5 --prefs " + (dir / "p.db").string(), dir);
  // Both launches used the same folder and preferences, and the file must now hold the events of
  // both. Counts of 1 and 2 show that the second launch added to the file and that the
  // first-launch event was not repeated.
  const auto again = Summary(Lines(dir / "analytics.jsonl"));
  EXPECT_EQ(std::count(again.begin(), again.end(), "design Open_First"), 1);
  EXPECT_EQ(std::count(again.begin(), again.end(), "design Game_Start"), 2);
}

TEST(ServicesRunTest, RemoteDocumentThenItsCache) {
  const fs::path dir = apptest::ScratchDir("services");
  testhttp::LocalHttpServer server;
  // The mission-over placement ("gameOverNextAds" governs it) is off.
  server.Serve(R"({"gameOverNextAds": 0, "pauseMenuAds": "often"})");
  // The three runs below share this folder on purpose, because each depends on the files the one
  // before it left: first the served document, then its cached copy, then the defaults.
  const std::string prefs = " --prefs " + (dir / "p.db").string();
  apptest::Run r = apptest::RunSortie(kMission + prefs + " --remote-config " + server.Url(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("origin remote"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"pauseMenuAds\""), std::string::npos) << "a bad value is named";
  auto s = Summary(Lines(dir / "analytics.jsonl"));
  const int won = Index(s, "progression Mode0_Env1_Complete_Level_1");
  // `won` is the start of the next two searches, so a missing win has to stop the test here. The
  // pause screen may still show ads earlier; just the part after the win must have none.
  ASSERT_GE(won, 0);
  EXPECT_EQ(Index(s, "ad show admob", won), -1) << "no mission-over ad";
  EXPECT_EQ(Index(s, "ad show Orvel", won), -1);

  // The address now leads nowhere, so the settings must come from the copy that the first run
  // stored.
  r = apptest::RunSortie(kMission + prefs + " --remote-config " + testhttp::UnreachableUrl(), dir);
  EXPECT_NE(r.err.find("origin cached"), std::string::npos) << r.err;

  // With the cached copy deleted and the address still unreachable, the built-in defaults are the
  // last source left.
  fs::remove(dir / "remote-settings.json");
  r = apptest::RunSortie(kMission + prefs + " --remote-config " + testhttp::UnreachableUrl(), dir);
  EXPECT_NE(r.err.find("origin default"), std::string::npos) << r.err;
}

TEST(ServicesRunTest, TimedAdsAndFailingNetworks) {
  struct Case {
    const char* what;
    // An empty string means that no such file is written and the run goes without it.
    std::string remote, services;
    const char* logLine;
    bool adsShown;
  };
  const Case cases[] = {
      {"timed ads", R"({"isRandomAds": true, "randomAdsTime": 600})", "", "In Random Ads", false},
      {"both networks fill nothing", "", R"({"networks": {"admob": {"fillRate": 0}, "orvel": {"fillRate": 0}}})",
       "No Ad", false},
      {"AdMob fills nothing", "", R"({"networks": {"admob": {"fillRate": 0}}})", "Showing Ad", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder name is the same for all cases, as it is made from the process and the test name.
    // ScratchDir empties it, so no settings file or analytics line carries over from the previous
    // case.
    const fs::path dir = apptest::ScratchDir("services");
    if (!c.remote.empty()) std::ofstream(dir / "remote.json") << c.remote;
    // No option names this file. The run has to find it in the folder of the preferences file, so
    // its name and place matter.
    if (!c.services.empty()) std::ofstream(dir / "services.json") << c.services;
    std::string args = kMission + " --prefs " + (dir / "p.db").string();
    if (!c.remote.empty()) args += " --remote-config file://" + (dir / "remote.json").string();
    const apptest::Run r = apptest::RunSortie(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: victory"), std::string::npos) << "the flow goes on";
    EXPECT_NE(r.err.find(c.logLine), std::string::npos);
    const auto s = Summary(Lines(dir / "analytics.jsonl"));
    // Comparing the start of the string accepts a show event from either network, which the last
    // case needs, since there AdMob fills nothing and ads must still appear.
    const bool shown = std::any_of(s.begin(), s.end(), [](const std::string& e) { return e.rfind("ad show", 0) == 0; });
    EXPECT_EQ(shown, c.adsShown);
  }
}

}  // namespace

namespace {

// In a recorded run the ads are screens over the game: the pause screen's
// interstitial, the top banner in play, the mission-over interstitial and the
// double-reward video, each closed or watched by the bot, which still wins
// and is paid the video's three rewards.
TEST(ServicesRunTest, RecordedRunShowsTheAdScreens) {
  const fs::path dir = apptest::ScratchDir("services");
  const fs::path shots = dir / "shots";
  const apptest::Run r = apptest::RunSortie(
      "--autoplay --mode 0 --episode 0 --mission 0 --seed 1 --watch-ads --seconds 300 --prefs " + (dir / "p.db").string() +
          " --screens " + shots.string(),
      dir, "SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int coins = Coins(r.out, ", coins");
  // Missing labels cannot pass by accident: both reads would give -1, and -1 is not 3 * -1 = -3.
  EXPECT_EQ(Coins(r.out, "video coins"), 3 * coins) << r.out;
  // Picture names begin with a number that depends on the opening order, so the screens are looked
  // for anywhere in the name and their order is left open.
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(shots)) names.push_back(f.path().filename().string());
  for (const char* screen : {"ad-interstitial", "ad-rewarded-video", "ad-banner"})
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [screen](const std::string& n) { return n.find(screen) != std::string::npos; }))
        << screen;
}

}  // namespace

namespace {

// A career through the menu: the hub's play event before each mission, the
// two missions' start and win, the store's purchase.
TEST(ServicesRunTest, CareerThroughTheMenu) {
  const fs::path dir = apptest::ScratchDir("services");
  const apptest::Run r = apptest::RunSortie(
      "--headless --autoplay --missions 2 --seed 1 --seconds 900 --log-level warning --prefs " + (dir / "p.db").string(),
      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Ad events are dropped first, because one landing between the play button and the mission start
  // would break the check for direct neighbours below.
  std::vector<std::string> s;
  for (const std::string& e : Summary(Lines(dir / "analytics.jsonl")))
    if (e.rfind("ad ", 0) != 0) s.push_back(e);
  const int play1 = Index(s, "design Play_Button");
  const int won1 = Index(s, "progression Mode0_Env1_Complete_Level_1");
  // Starting at the first win skips the first press, so this finds the press that leads to the
  // second mission.
  const int play2 = Index(s, "design Play_Button", won1);
  ASSERT_EQ(Index(s, "design Open_First"), 0);
  ASSERT_GT(play1, 0);
  EXPECT_EQ(Index(s, "progression Mode0_Env1_Start_Level_1"), play1 + 1);
  ASSERT_GT(won1, play1);
  ASSERT_GT(play2, won1);
  // A missing completion gives -1, which is greater than no index and so fails.
  EXPECT_GT(Index(s, "progression Mode0_Env1_Complete_Level_2"), Index(s, "progression Mode0_Env1_Start_Level_2"));
  // The event name continues after this prefix, so a purchase of any gun counts.
  EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const std::string& e) { return e.rfind("design Gun_Buy", 0) == 0; }));
}

}  // namespace
