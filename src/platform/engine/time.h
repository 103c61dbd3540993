#pragma once
// Frame and game time. Game time is scaled by timeScale; real time is not.
// The world advances both once per frame (Step) and runs fixed steps of
// fixedDeltaTime game seconds as game time accumulates.
#include <cstdint>

namespace eng {

struct TimeState {
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // game time one frame may add at most
  float deltaTime = 0;                   // game seconds of this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0;           // real seconds of this frame
  double time = 0;                       // game seconds since start
  double fixedTime = 0;
  double unscaledTime = 0;               // real seconds since start (frame-based)
  double sceneLoadTime = 0;              // game time at the last whole-scene load
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Facade over the current world's time.
struct Time {
  static float timeScale();
  static void SetTimeScale(float s);
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static std::uint64_t frameCount();
};

}  // namespace eng
