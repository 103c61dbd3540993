#pragma once
// The application as the device sees it: the request to quit (the main loop
// reads it and ends the run), the screen-sleep timeout (the window layer
// keeps the screen awake for kNeverSleep and lets the system dim it
// otherwise) and the application identifier used in links to the game's own
// store page.
#include <string>

namespace eng {

class DeviceApp {
 public:
  DeviceApp() = delete;

  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  // Seconds of inactivity before the screen may dim, or one of the above.
  static void SetSleepTimeout(int timeout);
  static int sleepTimeout();

  static const std::string& identifier();
  static void SetIdentifier(std::string id);
  // "market://details?id=" followed by the identifier.
  static std::string StoreLink();

  // Real seconds since the process started (its start as the system recorded
  // it, so the program's loading counts too); start-up milestones use it.
  static double secondsSinceLaunch();

  // Hands the heap's free pages back to the system (where the allocator
  // can); the windowed game calls it between a scene load and that scene's
  // first frame.
  static void ReturnFreedMemory();
};

}  // namespace eng
