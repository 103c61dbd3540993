#pragma once
// Tells whether the 3D scene a frame would draw is the one the last frames
// drew: a menu stands before a lit yard that never moves, and drawing it
// again every frame (sky, shadow map, lit and fogged meshes) costs a software
// renderer most of its processor time. The renderer keeps the picture of a
// scene that holds still and shows it again with the UI drawn over it.
//
// What the picture depends on goes into a key: every enabled camera that
// draws to the screen, mesh, light and the scene's lighting and fog, their
// poses and the fields the scene pass reads, the quality and the screen size.
// Lines and particles move with time, so a scene with any of them is never
// still. The key costs a pass over the meshes; in play the scene changes
// every frame, so after a change the key is not worked out again for a few
// frames.
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/services/quality_settings.h"

namespace eng {

class RenderRegistry;

class SceneStill {
 public:
  // Frames after a change in which the key is not looked at.
  static constexpr int kQuietFrames = 15;

  // Once per drawn frame: how many frames in a row, this one included, drew
  // the very same scene (1: this frame's scene is new or not known to be
  // the same). `eligible` false (no screen camera in view, or cameras that
  // draw into textures) counts as a change.
  int Observe(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen, bool eligible);
  // The key of the frame last observed (0: none).
  std::uint64_t key() const { return key_; }

 private:
  std::uint64_t key_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t keyFrame_ = 0;     // frame of key_
  std::uint64_t changedAt_ = 0;    // frame of the last change seen
  int run_ = 0;
};

// The key itself (0 when the scene cannot be still: lines or particles).
std::uint64_t SceneKey(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen);

}  // namespace eng
