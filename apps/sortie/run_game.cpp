// The game loop: headless on a fixed frame step, or in a window on real time.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/direct_entry.h"
#include "core/splash_screen_handler.h"
#include "options.h"
#include "player/playercontroller.h"
#include "platform/audio/audio.h"
#include "platform/engine/data_cache.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/world.h"
#include "platform/input/sdl_input.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_recorder.h"
#include "platform/render/touch_controls.h"
#include "platform/services/game_services.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/storage/prefs.h"
#include "platform/storage/prefs_path.h"
#include "run_journal.h"
#include "sequences/flight_controls.h"
#include "session.h"

namespace app {
namespace {

constexpr const char* kStartupScene = "Startup";

// Stops the loop on the first limit reached. The seconds are game time plus
// the real time of frames in which the game stood still (paused, or a result
// screen that stops it), so a run with a limit always ends.
struct Limits {
  std::int64_t frames;
  double seconds;
  double stood = 0;
  std::uint64_t counted = 0;  // frames looked at
  bool Reached(const eng::World& w) {
    const eng::TimeState& t = w.time();
    if (frames >= 0 && static_cast<std::int64_t>(t.frameCount) >= frames) return true;
    if (seconds < 0) return false;
    if (t.frameCount != counted) {
      counted = t.frameCount;
      if (t.deltaTime < 0.01f * t.unscaledDeltaTime) stood += t.unscaledDeltaTime;
    }
    return t.time + stood + 1e-9 >= seconds;
  }
};

bool HaveDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;  // offscreen, kmsdrm, ...: the user chose
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void StartScene(eng::World& world, const Options& o) {
  if (o.mode >= 0) {
    if (!core::EnterMission(world, o.mode, o.episode, o.mission))
      throw std::runtime_error("no mission for --mode " + std::to_string(o.mode) + " --episode " +
                               std::to_string(o.episode));
    return;
  }
  world.LoadScene(o.scene.empty() ? kStartupScene : o.scene);
}

int RunHeadless(eng::World& world, const Options& o, Session& session) {
  Limits limits{o.frames, o.seconds};
  const float dt = static_cast<float>(o.dt);
  while (!limits.Reached(world) && !eng::DeviceApp::quitRequested() && !session.Finished()) session.Step(world, dt);
  return session.Report(world);
}

// After an autoplay result, a run that records its screens goes on this long
// (frame time) so the banner and result screens that follow open and settle.
constexpr double kResultScreensSeconds = 10;

// Screenshots and screen records are reproducible: the fixed step, like a
// headless run; frames are drawn only when a picture is taken.
int RunRecorded(eng::World& world, const Options& o, Session& session, eng::Renderer& renderer) {
  const float dt = static_cast<float>(o.dt);
  eng::ScreenRecorder* screens = o.screens.empty() ? nullptr : &world.Sys<eng::ScreenRecorder>();
  if (!o.screenshot.empty()) {
    while (static_cast<std::int64_t>(world.time().frameCount) < o.atFrame) {
      renderer.PumpEvents();
      session.Step(world, dt);
      if (screens) screens->AfterFrame();
    }
    std::string error;
    if (!renderer.Screenshot(o.screenshot, &error)) throw std::runtime_error("screenshot failed: " + error);
    eng::log::Info("wrote ", o.screenshot, " (frame ", o.atFrame, ")");
    if (screens) screens->Finish();
    return 0;
  }
  Limits limits{o.frames, o.seconds};
  double resultAt = -1;  // real time of the autoplay result
  while (!limits.Reached(world) && !eng::DeviceApp::quitRequested()) {
    if (session.Finished()) {
      if (resultAt < 0) resultAt = world.time().unscaledTime;
      if (world.time().unscaledTime - resultAt >= kResultScreensSeconds) break;
    }
    renderer.PumpEvents();
    session.Step(world, dt);
    screens->AfterFrame();
  }
  screens->Finish();
  return session.Report(world);
}

// Frames per second a screen needs (0: the display's rate). A paused game
// and the result screens hold the scene still (time scale near 0), so their
// panels animate well enough at half the rate; a minimised window needs
// hardly any.
double FrameRate(const eng::World& world, const eng::Window& window) {
  if (window.unseen()) return 10;
  if (world.time().timeScale < 0.01f) return 30;
  return 0;
}

// The start-up scene's backdrop: the window opens in it, so the first picture
// and the splash that follows it are one.
constexpr eng::Color kSplashBackground{0.16f, 0.2f, 0.13f, 1};

// Logs (info) how long after launch the first frame was on screen and the
// main menu was first drawn: what a player waits for at every start.
class StartupMilestones {
 public:
  void AfterFrame(const eng::World& world, const eng::Renderer& renderer) {
    if (!firstFrame_) {
      firstFrame_ = true;
      eng::log::Info("start-up: first frame on screen ", std::lround(renderer.firstFrameShownAt() * 1000),
                     " ms after launch, first scene frame ", Ms(), " ms");
    }
    if (!menu_ && world.activeScene().name == SplashScreenHandlerScript::kMenuScene) {
      menu_ = true;
      eng::log::Info("start-up: main menu on screen ", Ms(), " ms after launch");
    }
  }

 private:
  static long Ms() { return std::lround(eng::DeviceApp::secondsSinceLaunch() * 1000); }
  bool firstFrame_ = false, menu_ = false;
};

int RunWindowed(eng::World& world, const Options& o, Session& session) {
  eng::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.hidden = !o.interactive();
  wo.vsync = !o.uncapped;
  wo.background = kSplashBackground;
  std::string error;
  auto renderer = eng::Renderer::Create(world, wo, &error);
  if (!renderer) throw std::runtime_error("cannot open the game window: " + error);
  // The on-screen controls take the mouse as a finger: it presses their
  // buttons and drags the look area, so the mouse does not steer the view.
  if (o.touchControls) world.Sys<eng::TouchControls>().visible = true;
  if (!o.screens.empty())
    world.Sys<eng::ScreenRecorder>().Start(o.screens, [r = renderer.get()] { return r->Capture(); });
  // In a window the expanded scene and template files are dropped after each
  // load: the loads happen behind the splash or the loading overlay, where
  // reading a file again goes unseen, and the ~20 MB the kept trees hold is
  // heap the graphics driver's buffers then reuse. Headless runs (autoplay,
  // replays, benchmarks) keep them: a load reads each file once.
  eng::KeepExpandedFiles(false);
  // The scene comes after the window, so its first screens are on record and
  // it lays out on the window's real size.
  StartScene(world, o);
  if (!o.interactive()) return RunRecorded(world, o, session, *renderer);
  eng::DeviceLinks::UseDesktop();
  Limits limits{o.frames, o.seconds};
  auto last = std::chrono::steady_clock::now();
  bool inPlay = false;
  StartupMilestones milestones;
  float sceneLoadedAt = -1;
  bool soundOn = false;
  // A picture at rest waits for input between its frames (see FramePacer).
  eng::FramePacer::Clock clock = eng::FramePacer::SystemClock();
  clock.waitEvent = [r = renderer.get(), now = clock.now](double until) { r->WaitForEvent(until - now()); };
  eng::FramePacer pacer(renderer->window().refreshRate(), renderer->window().swapIntervalSet(), o.uncapped, clock);
  while (renderer->PumpEvents() && !eng::DeviceApp::quitRequested() && !limits.Reached(world) && !session.Finished()) {
    // The mouse steers the view (or the jet) while a player is in play and the
    // game runs; menus, pause and result screens get a free cursor (Esc also frees it).
    if (world.time().frameCount % 15 == 0)
      inPlay = world.FindObjectOfType<playercontroller>() != nullptr || world.FindObjectOfType<PlayerController>() != nullptr;
    const bool look = inPlay && world.time().timeScale > 0.5f && !o.touchControls;
    if (look != renderer->input().mouseLook()) renderer->input().SetMouseLook(look);
    const auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (dt > 0.25f) dt = 0.25f;  // a stall (window drag, breakpoint) is not game time
    session.Step(world, dt);
    // A load frees its file text, parsed trees and staging in pieces all
    // over the heap, where the allocator keeps them resident; the new
    // scene's first frame then adds its textures and shader programs on top.
    // Handing the free pages back in between takes ~8 MB off the windowed
    // game's peak (measured: 157 -> 149 MB in a mission), for 1-4 ms of the load.
    if (world.time().sceneLoadTime != sceneLoadedAt) {
      sceneLoadedAt = world.time().sceneLoadTime;
      eng::DeviceApp::ReturnFreedMemory();
    }
    const std::uint64_t shownBefore = renderer->framesShown();
    renderer->RenderFrame();
    milestones.AfterFrame(world, *renderer);
    // Sound starts once the first frame is up: opening the audio device can
    // take a while, and what already plays starts on it then.
    if (!soundOn) {
      soundOn = true;
      eng::Audio::UseSdlMixer();
    }
    pacer.SetRate(FrameRate(world, renderer->window()));
    // Play never rests: what moves there must show at once.
    pacer.NotePicture(renderer->framesShown() != shownBefore, !inPlay || world.time().timeScale < 0.01f);
    pacer.FramePresented();
  }
  eng::Audio::UseSilent();
  return session.Report(world);
}

}  // namespace

int RunGame(const Options& given) {
  Options o = given;
  // Scene and template files read once are kept parsed in the cache folder.
  eng::data_cache::SetFolder(eng::DefaultCacheDir());
  std::unique_ptr<RunJournal> journal;
  if (!o.replay.empty()) {
    journal = RunJournal::Replay(o.replay, o);
    if (!o.headless && !HaveDisplay()) o.headless = true;  // a replay plays the same either way
  }
  if (!o.headless && o.screenshot.empty() && !HaveDisplay()) {
    eng::log::Warn("no display found; playing a headless autoplay mission instead");
    o.headless = true;
    o.autoplay = true;
    if (o.mode < 0) o.mode = 0;
    if (o.seconds < 0 && o.frames < 0) o.seconds = 600;
  }

  const std::filesystem::path prefsPath = o.prefsFile.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(o.prefsFile);
  // A replay starts from the saved state the recorded run started from, in
  // memory: playing a journal never changes the player's store.
  std::unique_ptr<eng::PrefsStore> store = journal          ? journal->StartingStore()
                                           : prefsPath.empty() ? std::make_unique<eng::PrefsStore>()
                                                               : eng::PrefsStore::Open(prefsPath);
  if (!o.record.empty()) journal = RunJournal::Record(o.record, o, *store);
  eng::Prefs::SetCurrent(store.get());
  struct Restore {
    ~Restore() { eng::Prefs::SetCurrent(nullptr); }
  } restore;

  eng::ServicesSetup services;
  services.dataDir = prefsPath.empty() ? std::string() : prefsPath.parent_path().string();
  services.remoteConfigUrl = o.remoteConfig;
  // An ad is a screen over the game until it is closed where someone looks
  // at it: a window a person plays in, a run that records its screens. A
  // headless run, and a journal's recording and replay (which must play the
  // same game), end an ad in the call that shows it.
  services.instantAds = !(o.interactive() && o.record.empty() && o.replay.empty()) && o.screens.empty();
  // The bot watches the videos it asks for to their end.
  services.watchRewarded = o.watchAds || o.companion;
  services.seed = o.seed;
  eng::GameServices::Configure(services);

  eng::World world(o.seed);
  eng::log::Info("assets from ", world.scenes().assetRoot());
  Session session(world, o, *store, journal.get());
  int code = 0;
  if (!o.headless) {
    code = RunWindowed(world, o, session);
  } else {
    StartScene(world, o);
    code = RunHeadless(world, o, session);
  }
  // main ends the process right after this returns.
  world.LeaveObjectsToProcessExit();
  return code;
}

}  // namespace app
