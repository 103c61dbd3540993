#include "session.h"

#include <cstdio>

#include "player/autoplay_bot.h"

namespace app {

Session::Session(eng::World& world, const Options& o) : autoplay_(o.autoplay) {
  if (!autoplay_) return;
  bot_ = AutoplayBot::Attach(world);
  bot_->missions = o.missions;
  // Every run visits the pause screen and its settings once, so a recorded
  // run (--screens) shows them and still plays the same game as a headless one.
  bot_->visitPause = true;
}

void Session::PrintNewResults() {
  const AutoplayBot* bot = bot_.get();
  if (!bot) return;
  for (; printed_ < bot->results().size(); ++printed_) {
    std::printf("%s\n", bot->results()[printed_].Line().c_str());
    std::fflush(stdout);
  }
}

bool Session::Finished() {
  if (!autoplay_ || !bot_) return false;
  PrintNewResults();
  return bot_->done();
}

int Session::Report(const eng::World& world) {
  if (autoplay_) {
    if (!bot_) {
      std::printf("autoplay: no result (the bot is gone)\n");
      return 1;
    }
    PrintNewResults();
    const AutoplayBot& bot = *bot_;
    // A run stopped by --frames or --seconds before the mission ended.
    if (!bot.done() && !bot.result().finished()) std::printf("%s\n", bot.result().Line().c_str());
    bool allWon = bot.done() && !bot.results().empty();
    for (const AutoplayResult& r : bot.results()) allWon = allWon && r.victory();
    return allWon ? 0 : 1;
  }
  std::printf("sortie: %llu frames, %.2f s of game time, scene %s\n",
              static_cast<unsigned long long>(world.time().frameCount), world.time().time,
              world.activeScene().name.c_str());
  return 0;
}

}  // namespace app
