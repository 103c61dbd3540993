// The game loop: headless on a fixed frame step, or in a window.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "options.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/storage/prefs_path.h"

namespace app {
namespace {

constexpr const char* kStartupScene = "Startup";

// Stops the loop on the first limit reached.
struct Limits {
  std::int64_t frames;
  double seconds;
  bool Reached(const eng::World& w) const {
    if (frames >= 0 && static_cast<std::int64_t>(w.time().frameCount) >= frames) return true;
    if (seconds >= 0 && w.time().time + 1e-9 >= seconds) return true;
    return false;
  }
};

}  // namespace

int RunGame(const Options& o) {
  const std::filesystem::path prefsPath = o.prefsFile.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(o.prefsFile);
  std::unique_ptr<eng::PrefsStore> store =
      prefsPath.empty() ? std::make_unique<eng::PrefsStore>() : eng::PrefsStore::Open(prefsPath);
  eng::Prefs::SetCurrent(store.get());
  struct Restore {
    ~Restore() { eng::Prefs::SetCurrent(nullptr); }
  } restore;

  eng::World world(o.seed);
  const std::string scene = o.scene.empty() ? kStartupScene : o.scene;
  world.LoadScene(scene);

  const Limits limits{o.frames, o.seconds};
  const float dt = static_cast<float>(o.dt);
  while (!limits.Reached(world)) world.Step(dt);

  std::printf("sortie: %llu frames, %.2f s of game time, scene %s\n",
              static_cast<unsigned long long>(world.time().frameCount), world.time().time,
              world.activeScene().name.c_str());
  return 0;
}

}  // namespace app
