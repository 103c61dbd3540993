#pragma once
// What one run of the game reports: the autoplay bot's result line for each
// mission as it is recorded, or a plain summary.
#include <cstddef>
#include <optional>
#include <string>

#include "options.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/services/device_clock.h"

class AutoplayBot;
class MenuAutoplay;

namespace app {

// The --now text ("2026-12-25T10:00:00") as a local date and time.
std::optional<eng::LocalDateTime> ParseNow(const std::string& text);

class Session {
 public:
  // Attaches the autoplay bot when the options ask for it.
  Session(eng::World& world, const Options& o);
  // Prints the result line of each mission the bot has recorded since the
  // last call; true once the bot has played every mission asked for.
  bool Finished();
  // Prints what is left to print; returns the exit code (an autoplay run
  // that did not win every mission exits 1).
  int Report(const eng::World& world);

 private:
  void PrintNewResults();

  eng::Ref<AutoplayBot> bot_;
  // A career run (--autoplay without --mode): the menu's part of the bot.
  eng::Ref<MenuAutoplay> menu_;
  bool autoplay_ = false;
  std::size_t printed_ = 0;
};

}  // namespace app
