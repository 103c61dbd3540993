// sortie: the game, in a window or headless, and its preference tool.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "options.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "prefs_command.h"

int main(int argc, char** argv) {
  app::Options o;
  CLI::App cli{"Sortie: a first-person commando shooter.\n"
               "Without options it opens a window at the start-up scene (with no display it plays a headless\n"
               "autoplay mission instead). `sortie prefs ...` reads and writes the saved game state.",
               "sortie"};
  cli.set_version_flag("--version", "sortie 0.1");
  CLI::Option* headless = cli.add_flag("--headless", o.headless, "Run without a window or sound, on the fixed frame step --dt");
  cli.add_option("--scene", o.scene, "Scene to start in (default: the start-up scene)");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", o.dt, "Headless frame step in seconds (default 1/60)")->check(CLI::PositiveNumber);
  cli.add_option("--seed", o.seed, "Seed of the random source (same seed and input, same run)");
  cli.add_option("--prefs", o.prefsFile, "Preference file (default $XDG_DATA_HOME/sortie/prefs.db)");
  cli.add_option("--log-level", o.logLevel,
                 "debug, info, warning, error or off (default: warning in a window, info otherwise); the log goes to "
                 "standard error, results to standard output")
      ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
  cli.add_option("--screenshot", o.screenshot,
                 "Render (hidden window; SDL_VIDEODRIVER=offscreen needs no display), write frame --at-frame to this "
                 "PNG, and exit")
      ->excludes(headless);
  CLI::Option* screens =
      cli.add_option("--screens", o.screens,
                     "Render on the fixed step in a hidden window (as --screenshot) and write DIR/NNN-<screen>.png "
                     "each time a screen or panel opens, once it has settled; needs --frames, --seconds or --autoplay")
          ->type_name("DIR")
          ->excludes(headless);
  cli.add_option("--at-frame", o.atFrame, "Frame to capture with --screenshot (default 1)")->check(CLI::PositiveNumber);
  cli.add_flag("--autoplay", o.autoplay, "Let the autoplay bot play, through the same virtual controls a player uses");
  cli.add_option("--missions", o.missions,
                 "With --autoplay: play N missions one after another, through the result screen's Next button")
      ->check(CLI::PositiveNumber);
  cli.add_option("--mode", o.mode, "Go straight into play: 0 story, 1 team deathmatch, 2 environment")
      ->check(CLI::Range(0, 2));
  cli.add_option("--episode", o.episode, "With --mode: episode (0-based)")->check(CLI::NonNegativeNumber);
  cli.add_option("--mission", o.mission, "With --mode: mission (0-based)")->check(CLI::NonNegativeNumber);
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  cli.add_flag("--touch-controls", o.touchControls, "Draw the on-screen touch controls on the desktop too");
  cli.add_option("--size", [&o](const CLI::results_t& r) {
       return r.size() == 1 && std::sscanf(r[0].c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 && o.height > 0;
     }, "Window size WxH (default 1280x720)");

  std::string verb;
  std::vector<std::string> prefsArgs;
  CLI::App* prefs = cli.add_subcommand("prefs", "Read or write the saved game state: dump | get KEY | set KEY TYPE VALUE");
  prefs->fallthrough();
  prefs->add_option("command", verb, "dump, get or set")->required();
  prefs->add_option("args", prefsArgs, "KEY, or KEY int|float|string VALUE");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }

  if (*screens && o.frames < 0 && o.seconds < 0 && !o.autoplay) {
    std::cerr << "sortie: --screens needs --frames, --seconds or --autoplay (a hidden window would run forever)\n";
    return 2;
  }

  eng::LogLevel level = o.interactive() ? eng::LogLevel::Warning : eng::LogLevel::Info;
  if (!o.logLevel.empty()) eng::log::ParseLevel(o.logLevel, level);
  eng::log::SetLevel(level);

  try {
    if (*prefs) return app::RunPrefsCommand(o.prefsFile, verb, prefsArgs);
    const int code = app::RunGame(o);
    // What must outlive a run (the preference store, the window, sound) is
    // closed by now. The process-wide caches (expanded scene and template
    // files, clips, class tables) go with the process instead of being taken
    // apart node by node, a tenth of a short headless run. Sanitized builds
    // exit the long way, so the leak check still sees everything.
#if !defined(__SANITIZE_ADDRESS__)
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
  } catch (const std::exception& e) {
    std::cerr << "sortie: " << e.what() << "\n";
    return 1;
  }
}
