/*
 * Opens an SDL window with an OpenGL context and forwards the window's operations to SDL. Open
 * works in a fixed order, because each step needs the one before: SDL library, video subsystem, GL
 * attributes, window, context, GL functions. The handles belong to Impl, whose destructor releases
 * whatever had been made when a step failed. A Window exists only once all steps have succeeded,
 * so the other methods use the handles without testing them.
 */
#include "platform/render/window.h"

#include "platform/render/sdl_library.h"
#include "platform/render/gl_api.h"

#include "platform/engine/log.h"

namespace eng {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string driver;
  std::string renderer;
  bool fullscreen = false;
  // Releases in reverse order of creation: the context belongs to the window, and both need the
  // video subsystem.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL counts subsystem starts, so one quit answers the one start in Open. With neither handle
    // made, Open has already done it.
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
  // For steps whose reason SDL records. The two Load calls are given the error pointer themselves,
  // so their failures return null directly.
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (!sdl::Load(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  auto impl = std::make_unique<Impl>();
  // SDL may return null here, and a std::string must not be built from null.
  impl->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Full-size frames without multisampling draw straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                  std::max(1, o.height), flags);
  if (!impl->window) {
    // The destructor of Impl skips the quit when there is no window, so the start is balanced
    // here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  // The message is read from SDL before impl goes out of scope and tears the window down.
  if (!impl->context) return fail("cannot create an OpenGL 3.3 core context");
  if (!gl::Load(SDL_GL_GetProcAddress, error)) return nullptr;
  impl->fullscreen = o.fullscreen;
  // Needs a current context, which SDL_GL_CreateContext has provided, and the GL functions loaded
  // just above.
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  impl->renderer = r ? r : "";
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  // The result is ignored: a driver that refuses the swap interval does not stop the window from
  // opening.
  w->SetVsync(o.vsync);
  // The version is one number with the minor part as its last digit: 33 prints as 3.3.
  log::Info("window: ", w->impl_->driver, ", ", w->impl_->renderer, ", GL ", gl::Version() / 10, ".", gl::Version() % 10);
  return w;
}

// At least 1 in each direction, so a caller can divide by either, for an aspect ratio say.
Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

bool Window::SetFullscreen(bool on) {
  // The stored flag changes only after SDL accepts the switch, so fullscreen() keeps the last mode
  // that took effect.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  impl_->fullscreen = on;
  return true;
}

bool Window::fullscreen() const { return impl_->fullscreen; }

bool Window::SetVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive first (tears rather than stalls on a late frame), then plain.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Adaptive sync reports -1, which counts as set too.
bool Window::swapIntervalSet() const { return SDL_GL_GetSwapInterval() != 0; }

double Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  // SDL gives a negative index on error and a rate of 0 when unspecified; both end in the 0 below.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 0;
}

bool Window::unseen() const { return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }
const std::string& Window::videoDriver() const { return impl_->driver; }
const std::string& Window::glRenderer() const { return impl_->renderer; }
void* Window::nativeHandle() const { return impl_->window; }
std::uint32_t Window::windowId() const { return SDL_GetWindowID(impl_->window); }

}  // namespace eng
