#pragma once
// Graphics quality: three levels, 0 "LOW", 1 "MEDIUM", 2 "HIGH", each
// trading what costs most on a phone's GPU (render resolution, shadow maps,
// multisampling), and the player's shadows switch, which can only take
// shadows away. One per world (world.Sys<QualitySettings>()); the static
// calls reach the current world's. The renderer reads the current profile
// each frame; the settings screen and the mission set the level here.
#include "platform/engine/world.h"

namespace eng {

struct QualityProfile {
  const char* name = "HIGH";
  float renderScale = 1;  // 3D scene resolution relative to the screen; UI stays sharp
  bool shadows = true;
  int shadowMapSize = 2048;
  float shadowDistance = 60;  // metres from the camera that shadows reach
  bool softShadows = true;    // soft lights filter their shadow edges; otherwise all are hard
  int msaaSamples = 4;
  bool smoothTextures = true;  // trilinear texture filtering; else the nearer mip level
  bool edgeSmoothing = false;  // a post pass smooths edges (where multisampling would cost too much)
};

class QualitySettings : public WorldSystem {
 public:
  static constexpr int kLevelCount = 3;
  explicit QualitySettings(World&) {}

  int level() const { return level_; }
  // Out-of-range levels are ignored (the level stays).
  void SetLevel(int level);
  bool shadowsEnabled() const { return shadows_; }
  void SetShadowsEnabled(bool on) { shadows_ = on; }
  // The level's profile with the shadows switch applied.
  QualityProfile current() const;

  static const char* LevelName(int level);  // "LOW", "MEDIUM", "HIGH"; "" outside 0..2
  static QualityProfile Profile(int level);  // clamped to 0..2

  // The current world's.
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  static bool shadows();
  static void SetShadows(bool on);

 private:
  int level_ = 2;
  bool shadows_ = true;
};

}  // namespace eng
