// sortie: the game, in a window or headless, and its preference tool.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "core/direct_entry.h"
#include "options.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "prefs_command.h"
#include "session.h"

namespace {

// Numbers of the run limits: finite and within [lo, hi] (CLI11's own checks
// let "nan" through, and a count beyond int64 wrapped to "no limit").
CLI::Validator Finite(double lo, double hi, const char* name) {
  return CLI::Validator(
      [lo, hi](std::string& s) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // strtod must use up the whole text: "0.5s" leaves end at the s and is refused. Empty text
        // needs its own test, because end then points at the terminator. "1e400" overflows to
        // infinity, which isfinite turns away.
        if (s.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi)
          return "'" + s + "' is not a number from " + CLI::detail::to_string(lo) + " to " + CLI::detail::to_string(hi);
        return {};
      },
      name);
}

CLI::Validator Count() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        std::int64_t v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars takes no leading space or plus sign and reports an overflow instead of
        // wrapping: 9223372036854775808 sets r.ec. Refusing negatives keeps -1 free to mean no
        // limit in Options.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0)
          return "'" + s + "' is not a whole number from 0 to " + std::to_string(INT64_MAX);
        return {};
      },
      "COUNT");
}

// Options of the game that take a value (so "prefs" after one is that value).
bool TakesValue(std::string_view arg) {
  // Only the bare spelling matters here. In `--scene=x prefs dump` the value is already part of
  // the argument, so the prefs that follows is the command, while in `--scene prefs` it is the
  // scene's name.
  for (const char* o : {"--scene", "--frames", "--seconds", "--dt", "--seed", "--prefs", "--log-level", "--screenshot",
                        "--screens", "--at-frame", "--mode", "--episode", "--mission", "--size"})
    if (arg == o) return true;
  return false;
}

// `sortie [options] prefs VERB ARGS...`: what follows "prefs" is read here,
// not by the option parser, so a value may begin with '-' ("set k float -inf",
// "set k string -x"). --prefs FILE and --log-level L may still follow; "--"
// ends the options.
struct PrefsArgs {
  int at = -1;  // argv index of "prefs"; -1: not a prefs command
  // The verb first, then its arguments, as typed; RunPrefsCommand undoes the backslash escapes.
  std::vector<std::string> words;
  bool help = false;
  // Set when an option after prefs is the last argument and lacks its value; main then exits with
  // 2.
  std::string error;
};

// Sorts what follows the command word into options, written to o, and words. prefsGiven reports a
// --prefs that CLI11 does not see. For `prefs set k float -inf --prefs f.db` the words are set, k,
// float and -inf, and o.prefsFile is f.db.
PrefsArgs FindPrefsCommand(int argc, char** argv, app::Options& o, bool& prefsGiven) {
  PrefsArgs p;
  // The first match ends the search, so a later prefs is an ordinary word, such as a key.
  for (int i = 1; i < argc && p.at < 0; ++i)
    if (std::string_view(argv[i]) == "prefs" && !TakesValue(argv[i - 1])) p.at = i;
  if (p.at < 0) return p;
  bool options = true;
  for (int i = p.at + 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Tries the current argument as `name VALUE` or `name=VALUE`; the first form moves i on past
    // the value. True means the argument was this option, even when its value is lacking, so it is
    // not taken for a word.
    const auto value = [&](const char* name, std::string& out) {
      const std::string n = name;
      if (a == n) {
        if (i + 1 == argc) p.error = n + " needs a value";
        else out = argv[++i];
        return true;
      }
      if (a.rfind(n + "=", 0) == 0) {
        out = a.substr(n.size() + 1);
        return true;
      }
      return false;
    };
    // After the first -- each argument is a word, a second -- included. A string value spelled -h,
    // --help or --prefs can be set only that way.
    if (options && a == "--") options = false;
    else if (options && (a == "-h" || a == "--help")) p.help = true;
    else if (options && value("--prefs", o.prefsFile)) prefsGiven = true;
    else if (options && value("--log-level", o.logLevel)) {
    } else p.words.push_back(a);
  }
  return p;
}

}  // namespace

// The order matters: FindPrefsCommand splits off a prefs command, CLI11 parses the rest, checks
// that span several options follow, and then the prefs tool or the game runs. Exit code 2 stands
// for a wrong command line, 1 for a failure while running.
int main(int argc, char** argv) {
  app::Options o;
  CLI::App cli{"Sortie: a first-person commando shooter.\n"
               "Without options it opens a window at the start-up scene (with no display it plays a headless\n"
               "autoplay mission instead). `sortie prefs ...` reads and writes the saved game state.",
               "sortie"};
  cli.set_version_flag("--version", "sortie 0.1");
  CLI::Option* headless = cli.add_flag("--headless", o.headless, "Run without a window or sound, on the fixed frame step --dt");
  cli.add_option("--scene", o.scene, "Scene to start in (default: the start-up scene)");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(Count());
  cli.add_option("--seconds", o.seconds,
                 "Stop after S seconds of game time (time in which the game stands still, paused or on a result "
                 "screen, counts as real time, so the run always ends)")
      ->check(Finite(0, 1e12, "SECONDS"));
  // The lower bound stays above 0 because a --seconds limit adds up the frame steps: with steps of
  // 0 it would not be reached.
  cli.add_option("--dt", o.dt, "Headless frame step in seconds, 0.0001 to 1 (default 1/60)")
      ->check(Finite(1e-4, 1, "SECONDS"));
  cli.add_option("--seed", o.seed, "Seed of the random source (same seed and input, same run)");
  CLI::Option* prefsFile =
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
  cli.add_flag("--passive", o.passive,
               "With --autoplay: the bot stands still and never fires, so the mission is lost (the failed screen)");
  cli.add_option("--passive-after", o.passiveAfter,
                 "With --autoplay: the bot fights until the mission has N kills, then stops (a lost mission that pays)")
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--avoid-objective", o.avoidObjective,
               "With --autoplay: in a mission with an objective zone (bomb, flag, rescue) the bot keeps out of the "
               "zone and, once one enemy is left, spares it and runs from it, so the objective's timer runs out "
               "(a lost mission; a bomb goes off first)");
  cli.add_option("--missions", o.missions,
                 "With --autoplay: play N missions one after another (through the result screen's Next button; "
                 "without --mode, a career through the menu: home, store, mission selection)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--watch-ads", o.watchAds,
               "With --autoplay: press the result screen's double-reward button and watch the rewarded video to "
               "its end (without it the bot watches none)");
  cli.add_flag("--companion", o.companion,
               "With --autoplay: in a story mission the bot presses the HUD's companion call and watches its "
               "rewarded video, so the companion chosen on the menu's companion screen fights beside it (again "
               "after she falls); the result line ends in ', companion shots N'");
  cli.add_option("--remote-config", o.remoteConfig,
                 "Fetch the remote settings from this URL (http://, https:// or file://; default: remoteConfigUrl "
                 "of services.json beside the preference file, else none)")
      ->type_name("URL");
  cli.add_option("--now", o.now,
                 "The device clock stands at this local time for the run, as YYYY-MM-DDTHH:MM:SS (the daily "
                 "reward reads it)")
      ->check([](const std::string& v) { return app::ParseNow(v) ? std::string() : "expected YYYY-MM-DDTHH:MM:SS"; });
  // The range leaves out -1, the default, by which StartScene knows that no mission was asked for.
  // Once a mode is given, --scene has no effect.
  cli.add_option("--mode", o.mode, "Go straight into play: 0 story, 1 team deathmatch (through the match search), 2 environment")
      ->check(CLI::Range(0, 2));
  cli.add_option("--episode", o.episode, "With --mode: episode (0-based); with --mode 1 the battleground (0 or 1)")->check(CLI::NonNegativeNumber);
  cli.add_option("--mission", o.mission, "With --mode: mission (0-based)")->check(CLI::NonNegativeNumber);
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  cli.add_flag("--touch-controls", o.touchControls, "Draw the on-screen touch controls on the desktop too");
  cli.add_flag("--uncapped", o.uncapped,
               "Draw frames as fast as they come instead of at the display's rate (for measurements)");
  cli.add_option("--size", [&o](const CLI::results_t& r) {
       // One option fills two fields, so it has its own reader. Returning false makes CLI11 refuse
       // the value: "800" fills one number only, and "0x600" gives a width of 0.
       return r.size() == 1 && std::sscanf(r[0].c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 && o.height > 0;
     }, "Window size WxH (default 1280x720)");

  CLI::Option* record =
      cli.add_option("--record", o.record,
                     "Write a journal of the run (seed, options, saved state, every frame's duration and input) to FILE")
          ->type_name("FILE");
  // excludes with a name looks the option up at once and throws if it is not declared yet, so
  // these options have to stay above this one.
  cli.add_option("--replay", o.replay,
                 "Play a journal back (headless with --headless or without a display, else in a window); the saved "
                 "state comes from the journal and the real store is not touched")
      ->type_name("FILE")
      ->excludes(record)
      ->excludes(screens)
      ->excludes("--screenshot")
      ->excludes("--scene")
      ->excludes("--mode")
      ->excludes("--episode")
      ->excludes("--mission")
      ->excludes("--seed")
      ->excludes("--autoplay")
      ->excludes("--missions")
      ->excludes("--now")
      ->excludes("--frames")
      ->excludes("--seconds")
      ->excludes("--prefs");
  cli.add_flag("--state-hash", o.stateHash,
               "At the end, print a hash of the run's state (positions, health, counters, saved keys): a replay "
               "prints the recorded run's");

  std::string verb;
  std::vector<std::string> prefsArgs;
  // Declared for the help texts: its words are read by FindPrefsCommand, and the parser is stopped
  // before them.
  CLI::App* prefs = cli.add_subcommand("prefs", "Read or write the saved game state: dump | get KEY | set KEY TYPE VALUE");
  prefs->fallthrough();
  prefs->add_option("command", verb, "dump, get or set")->required();
  prefs->add_option("args", prefsArgs,
                    "KEY, or KEY int|float|string VALUE; a tab, newline, carriage return or backslash in a key or "
                    "string is written \\t, \\n, \\r, \\\\ (as dump prints them); values may begin with '-'");

  bool prefsGiven = false;
  const PrefsArgs prefsCommand = FindPrefsCommand(argc, argv, o, prefsGiven);
  // Help wins over a missing value and over mistakes in the options before prefs, which are not
  // parsed yet.
  if (prefsCommand.help) {
    std::cout << prefs->help();
    return 0;
  }
  if (!prefsCommand.error.empty()) {
    std::cerr << "sortie prefs: " << prefsCommand.error << "\n";
    return 2;
  }

  try {
    // The index of prefs doubles as the argument count: for `sortie --log-level debug prefs get k`
    // it is 3, and CLI11 sees only the first three arguments.
    cli.parse(prefsCommand.at < 0 ? argc : prefsCommand.at, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Help and version requests derive from ParseError too, so their handlers stand first. exit
    // prints the message here, but its own code gives way to 2.
    cli.exit(e);
    return 2;
  }

  // An empty name would silently mean the default store, which a script with an unset variable
  // could then overwrite. count covers --prefs before the prefs command, prefsGiven the one after
  // it.
  if ((prefsFile->count() > 0 || prefsGiven) && o.prefsFile.empty()) {
    std::cerr << "sortie: --prefs needs a file name (leave the option out for the default store)\n";
    return 2;
  }

  // Below 0 means not given, as the validators let no negative through; `--frames 0` therefore
  // counts as a limit.
  if (*screens && o.frames < 0 && o.seconds < 0 && !o.autoplay) {
    std::cerr << "sortie: --screens needs --frames, --seconds or --autoplay (a hidden window would run forever)\n";
    return 2;
  }

  eng::LogLevel level = o.interactive() ? eng::LogLevel::Warning : eng::LogLevel::Info;
  if (!o.logLevel.empty()) eng::log::ParseLevel(o.logLevel, level);
  eng::log::SetLevel(level);

  try {
    if (prefsCommand.at >= 0) {
      // Without any words the verb is empty, and RunPrefsCommand answers with its usage text.
      const std::vector<std::string>& w = prefsCommand.words;
      return app::RunPrefsCommand(o.prefsFile, w.empty() ? std::string() : w[0],
                                  w.empty() ? std::vector<std::string>() : std::vector<std::string>(w.begin() + 1, w.end()));
    }
    const int code = app::RunGame(o);
    // What must outlive a run (the preference store, the window, sound) is
    // closed by now. The process-wide caches (expanded scene and template
    // files, clips, class tables) go with the process instead of being taken
    // apart node by node, a tenth of a short headless run. Sanitized builds
    // exit the long way, so the leak check still sees everything.
#if !defined(__SANITIZE_ADDRESS__)
    std::cout.flush();
    std::cerr.flush();
    // _Exit runs no destructors or atexit handlers and may leave buffers unwritten; without these
    // flushes, output sent to a file or pipe could be lost.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
  } catch (const core::MissionChoiceError& e) {
    // Treated as a wrong command line, hence 2 and not the 1 of other exceptions.
    std::cerr << "sortie: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "sortie: " << e.what() << "\n";
    return 1;
  }
}
