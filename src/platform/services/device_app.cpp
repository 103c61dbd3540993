/*
 * Holds the application's settings in one shared state behind static methods, and measures how
 * long the process has run. The quit request and the sleep timeout are just recorded here; other
 * code has to read them and act.
 */
#include "platform/services/device_app.h"

#include <time.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/engine/log.h"

namespace eng {
namespace {

struct AppState {
  bool quit = false;
  int sleepTimeout = DeviceApp::kSystemSetting;
  std::string identifier = "org.sortie.game";
};
// Created on the first call, so it is ready even for static initialisers in other files.
AppState& App() {
  static AppState a;
  return a;
}

}  // namespace

void DeviceApp::Quit() {
  // Repeated requests log once, until ClearQuit.
  if (!App().quit) log::Info("application: quit requested");
  App().quit = true;
}
bool DeviceApp::quitRequested() { return App().quit; }
void DeviceApp::ClearQuit() { App().quit = false; }

void DeviceApp::SetSleepTimeout(int timeout) {
  // The two named constants are -1 and -2, so -2 is the lowest value accepted; -3 is logged and
  // the old timeout stays.
  if (timeout < kSystemSetting) {
    log::Warn("application: sleep timeout ", timeout, " is not a number of seconds, never or system; ignored");
    return;
  }
  App().sleepTimeout = timeout;
}
int DeviceApp::sleepTimeout() { return App().sleepTimeout; }

const std::string& DeviceApp::identifier() { return App().identifier; }
void DeviceApp::SetIdentifier(std::string id) { App().identifier = std::move(id); }
std::string DeviceApp::StoreLink() { return "market://details?id=" + App().identifier; }

double DeviceApp::secondsSinceLaunch() {
  // Linux records the start in clock ticks since boot (field 22 of
  // /proc/self/stat, after the parenthesised command name); CLOCK_BOOTTIME
  // counts from the same origin. Elsewhere: since the first call.
  static const double startBoot = [] {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last parenthesis, because the command name may itself contain parentheses and spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
      if (i == 22) return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // Negative means unknown and selects the fallback below.
    return -1.0;
  }();
  static const auto firstCall = std::chrono::steady_clock::now();
  timespec now{};
  // A start at 250000 ticks with 100 ticks a second is 2500 seconds after boot; at 2503.5 the
  // result is 3.5.
  if (startBoot >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0)
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - startBoot;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - firstCall).count();
}

void DeviceApp::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // The 0 asks for no spare room to be kept at the top of the heap.
  malloc_trim(0);
#endif
}

}  // namespace eng
