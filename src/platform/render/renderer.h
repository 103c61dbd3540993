#pragma once
// Draws a world into a window: every enabled camera (render-texture cameras
// first, then screen cameras by depth), the sun's shadows at the current
// quality, the UI and the on-screen touch controls; pumps the window's
// events into the input system; takes screenshots. Public header: engine
// types only.
//
//   std::string error;
//   auto renderer = eng::Renderer::Create(world, {.width = 1280, .height = 720}, &error);
//   while (renderer->PumpEvents()) {
//     world.Step(dt);
//     renderer->RenderFrame();
//   }
//
// With SDL_VIDEODRIVER=offscreen (or WindowOptions::hidden) there is no
// visible window; frames still render and Screenshot works. Destroy the
// renderer before its world. Mouse look (relative mouse mode) is the app's
// call: renderer->input().SetMouseLook(true) when play starts.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/pixmap.h"
#include "platform/render/window.h"

namespace eng {

class FontAtlas;
class SdlInput;
class SpriteAtlas;
class World;

struct FrameReport {
  int drawCalls = 0;
  int meshesDrawn = 0;    // mesh instances over every camera
  int shadowCasters = 0;  // 0 when shadows are off
  int uiItems = 0;
  bool shadows = false;
  int msaaSamples = 0;
  Vec2 sceneSize{0, 0};   // pixels the 3D scene rendered at (quality's render scale)
  bool edgeSmoothing = false;  // the scene went to the window through the smoothing pass
  bool sceneReused = false;    // the 3D scene was the kept picture of a scene holding still
};

class Renderer {
 public:
  // Opens the window and builds the GPU resources, the font atlas and the
  // sprites; null with *error on failure (no display, no GL 3.3, no font).
  static std::unique_ptr<Renderer> Create(World& world, const WindowOptions& options = {}, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders the world as it stands and shows it. A 3D scene that holds still
  // (a menu's backdrop) is drawn once and its picture shown again under the
  // UI. A frame that would show exactly the picture already on screen (the
  // same scene, or none, and the same UI as last time: a menu at rest) is
  // not drawn again. No more than two frames are ever queued in the driver.
  void RenderFrame();
  // Handles pending window and device events; false once the window was
  // asked to close (and from then on).
  bool PumpEvents();
  // Sleeps until a window or device event arrives (left for PumpEvents) or
  // `seconds` have passed.
  void WaitForEvent(double seconds);
  // Renders a frame without showing it and returns its pixels, top row first.
  Pixmap Capture();
  // Captures a frame and writes it as a PNG.
  bool Screenshot(const std::string& path, std::string* error = nullptr);
  // Blocks until the GPU has finished every frame handed to it (benchmarks).
  void WaitForGpu();

  Window& window();
  World& world();
  // Drawable pixels; also the UI system's screen size.
  Vec2 screenSize() const;
  SpriteAtlas& sprites();
  const FontAtlas& fonts() const;
  // The keyboard, mouse, gamepad and touch mapping feeding the world's input.
  SdlInput& input();
  const FrameReport& lastFrame() const;
  // Frames RenderFrame drew and showed (not those it found unchanged).
  std::uint64_t framesShown() const;
  // When the window first showed something (its background colour, as soon
  // as it opened), in seconds after launch.
  double firstFrameShownAt() const;
  bool quitRequested() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
