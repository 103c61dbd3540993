#include "session.h"

#include <cstdio>

#include "player/autoplay_bot.h"

namespace app {

Session::Session(eng::World& world, const Options& o) : autoplay_(o.autoplay) {
  if (autoplay_) bot_ = AutoplayBot::Attach(world);
}

bool Session::Finished() const { return autoplay_ && bot_ && bot_->result().finished(); }

int Session::Report(const eng::World& world) const {
  if (autoplay_) {
    if (!bot_) {
      std::printf("autoplay: no result (the bot is gone)\n");
      return 1;
    }
    const AutoplayResult& r = bot_->result();
    std::printf("%s\n", r.Line().c_str());
    return r.victory() ? 0 : 1;
  }
  std::printf("sortie: %llu frames, %.2f s of game time, scene %s\n",
              static_cast<unsigned long long>(world.time().frameCount), world.time().time,
              world.activeScene().name.c_str());
  return 0;
}

}  // namespace app
