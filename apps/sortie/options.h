#pragma once
// What the command line asked for.
#include <cstdint>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scene;           // empty: the start-up scene
  std::int64_t frames = -1;    // stop after this many frames (-1: no limit)
  double seconds = -1;         // stop after this much game time (-1: no limit)
  double dt = 1.0 / 60.0;      // headless frame step in real seconds
  std::uint64_t seed = 1;
  std::string prefsFile;       // empty: the default path
  std::string logLevel;        // empty: warning in an interactive window, else info
  std::string screenshot;      // write a PNG of frame `atFrame`, then stop
  std::int64_t atFrame = 1;
  std::string screens;         // folder for a picture of every screen that opens
  bool autoplay = false;
  std::string now;             // the device clock for this run ("2026-12-25T10:00:00"); empty: the system's
  bool passive = false;        // autoplay: the bot never fires (a run meant to lose)
  int passiveAfter = -1;       // autoplay: the bot stops fighting after this many kills
  bool avoidObjective = false;  // autoplay: the bot keeps out of the objective zone and spares the last enemy
  bool watchAds = false;        // autoplay: watch the result screen's rewarded video (double reward)
  bool companion = false;       // autoplay: call the story companion in through the HUD's video prompt
  std::string remoteConfig;    // remote settings URL (http://, https://, file://); empty: services.json's
  int missions = 1;            // autoplay: missions to play through the result screen's "Next"
  int mode = -1, episode = 0, mission = 0;  // direct entry into a mission (mode >= 0)
  bool fullscreen = false;
  bool touchControls = false;
  bool uncapped = false;       // frames as fast as they come: no swap interval, no frame limit
  int width = 1280, height = 720;
  std::string record;          // journal file to write
  std::string replay;          // journal file to play back
  bool stateHash = false;      // print the state hash at the end

  // A window a person plays in (not a headless or a recording run).
  bool interactive() const { return !headless && screenshot.empty() && screens.empty(); }
};

int RunGame(const Options& o);

}  // namespace app
