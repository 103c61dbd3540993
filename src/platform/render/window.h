#pragma once
// The game window and its OpenGL 3.3 core context (SDL2; the GL functions
// come from the context through SDL (platform/render/gl_api.h), so GLX and
// EGL both work, including SDL_VIDEODRIVER=offscreen with no display
// server). Only engine types here.
#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace eng {

struct WindowOptions {
  int width = 1280;  // window size in points (the drawable may hold more pixels)
  int height = 720;
  std::string title = "Sortie";
  bool fullscreen = false;  // borderless at the desktop's size
  bool vsync = true;
  bool resizable = true;
  bool highDpi = true;  // draw at the display's full pixel density
  bool hidden = false;  // no visible window: an offscreen context (tests, screenshots)
  Color background{0, 0, 0, 1};  // shown the moment the window opens, before anything is drawn
};

class Window {
 public:
  // Opens the window and makes its context current; null with *error on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Vec2 drawableSize() const;  // pixels
  Vec2 windowSize() const;    // points, the unit of mouse and touch positions
  void SwapBuffers();
  bool SetFullscreen(bool on);
  bool fullscreen() const;
  // False when the driver cannot change it.
  bool SetVsync(bool on);
  // Whether the driver holds a swap interval (it may still ignore it: see
  // FramePacer).
  bool swapIntervalSet() const;
  // The display's refresh rate in Hz; 0 when it does not say.
  double refreshRate() const;
  // Minimised or hidden: nobody sees the frames.
  bool unseen() const;
  void SetTitle(const std::string& title);
  void MakeCurrent();

  const std::string& videoDriver() const;
  const std::string& glRenderer() const;  // "llvmpipe (LLVM ...)", say
  // The SDL_Window*, for the input mapping.
  void* nativeHandle() const;
  std::uint32_t windowId() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
