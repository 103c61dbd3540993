#pragma once
// One run of the game: steps the world (through the run's journal when it
// records or replays one) and reports: the autoplay bot's result line for
// each mission as it is recorded, or a plain summary, and the state hash
// when asked.
#include <cstddef>
#include <optional>
#include <string>

#include "options.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/services/device_clock.h"
#include "platform/storage/prefs_store.h"

class AutoplayBot;
class MenuAutoplay;

namespace app {

class RunJournal;

// The --now text ("2026-12-25T10:00:00") as a local date and time.
std::optional<eng::LocalDateTime> ParseNow(const std::string& text);

class Session {
 public:
  // Sets the clock, attaches the journal (null: none) and, when the options
  // ask for it, the autoplay bot. On a replay the bot still plays along (it
  // draws from the random source as it did), but its input is the journal's.
  Session(eng::World& world, const Options& o, const eng::PrefsStore& store, RunJournal* journal);
  // One frame of `dt` real seconds (a replay's own durations instead).
  void Step(eng::World& world, float dt);
  // Prints the result line of each mission the bot has recorded since the
  // last call; true once the bot has played every mission asked for, or a
  // replay has played every frame.
  bool Finished();
  // Ends the journal, prints what is left to print; returns the exit code
  // (an autoplay run that did not win every mission exits 1).
  int Report(const eng::World& world);

 private:
  void PrintNewResults();
  int ReportAutoplay();

  eng::Ref<AutoplayBot> bot_;
  // A career run (--autoplay without --mode): the menu's part of the bot.
  eng::Ref<MenuAutoplay> menu_;
  bool autoplay_ = false;
  bool stateHash_ = false;
  std::size_t printed_ = 0;
  const eng::PrefsStore& store_;
  RunJournal* journal_ = nullptr;
};

}  // namespace app
