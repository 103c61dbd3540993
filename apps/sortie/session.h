#pragma once
// What one run of the game reports: the autoplay bot's result line for each
// mission as it is recorded, or a plain summary.
#include <cstddef>

#include "options.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

class AutoplayBot;

namespace app {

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
  bool autoplay_ = false;
  std::size_t printed_ = 0;
};

}  // namespace app
