#include "platform/services/device_app.h"

#include "platform/engine/log.h"

namespace eng {
namespace {

struct AppState {
  bool quit = false;
  int sleepTimeout = DeviceApp::kSystemSetting;
  std::string identifier = "org.sortie.game";
};
AppState& App() {
  static AppState a;
  return a;
}

}  // namespace

void DeviceApp::Quit() {
  if (!App().quit) log::Info("application: quit requested");
  App().quit = true;
}
bool DeviceApp::quitRequested() { return App().quit; }
void DeviceApp::ClearQuit() { App().quit = false; }

void DeviceApp::SetSleepTimeout(int timeout) {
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

}  // namespace eng
