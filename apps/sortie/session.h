#pragma once
// What one run of the game reports when it ends: the autoplay bot's result
// line, or a plain summary.
#include "options.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

class AutoplayBot;

namespace app {

class Session {
 public:
  // Attaches the autoplay bot when the options ask for it.
  Session(eng::World& world, const Options& o);
  // True once an autoplay mission has a result.
  bool Finished() const;
  // Prints the final line; returns the exit code (an autoplay run that did
  // not win exits 1).
  int Report(const eng::World& world) const;

 private:
  eng::Ref<AutoplayBot> bot_;
  bool autoplay_ = false;
};

}  // namespace app
