#pragma once
// Tells whether the 3D scene a frame would draw is the one the last frames
// drew: a menu stands before a lit yard that never moves, and drawing it
// again every frame (sky, shadow map, lit and fogged meshes) costs a software
// renderer most of its processor time. The renderer keeps the picture of a
// scene that holds still and shows it again with the UI drawn over it.
//
// What the picture depends on goes into a key: every enabled camera, mesh,
// light, line and live particle and the scene's lighting and fog, their
// poses and the fields the scene pass reads, the quality and the screen size.
// While the game stands still (a paused game runs at a time scale of 1e-5)
// soldiers and particles still move by millionths every frame: then the
// poses are compared with a tolerance instead, so steps nobody could see do
// not count as changes. The key costs a pass over the meshes; in play the
// scene changes every frame, so after a change the key is not worked out
// again for a few frames.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/quality_settings.h"

namespace eng {

class RenderRegistry;

class SceneStill {
 public:
  // Frames after a change in which the key is not looked at.
  static constexpr int kQuietFrames = 15;
  // How far (metres, matrix entries, colour channels) poses and particles
  // may drift while the game stands still: a millimetre, about a pixel at
  // arm's length (a paused soldier's arms take some 15 s to get there).
  static constexpr float kStillTolerance = 1e-3f;

  // Once per drawn frame: how many frames in a row, this one included, drew
  // the very same scene (1: this frame's scene is new or not known to be
  // the same). `eligible` false (nothing of the scene drawn) counts as a
  // change. `standsStill`: the game's time scale is near 0.
  int Observe(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen, bool eligible, bool standsStill = false);
  // The key of the frame last observed (0: none).
  std::uint64_t key() const { return key_; }

 private:
  std::uint64_t key_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t keyFrame_ = 0;   // frame of key_
  std::uint64_t changedAt_ = 0;  // frame of the last change seen
  int run_ = 0;
  std::vector<float> poses_, runPoses_;  // standing still: this frame's, and the run's first
};

// The key itself (never 0). With `poses`, the poses of lights and meshes, the
// points of lines and what the live particles show go there instead of into
// the key.
std::uint64_t SceneKey(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen, std::vector<float>* poses = nullptr);

}  // namespace eng
