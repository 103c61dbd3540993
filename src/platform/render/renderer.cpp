#include "platform/render/renderer.h"

#include "platform/render/sdl_library.h"

#include <algorithm>
#include <map>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_scene_pass.h"
#include "platform/render/gl_targets.h"
#include "platform/render/gl_ui_pass.h"
#include "platform/render/gl_util.h"
#include "platform/render/render_registry.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/touch_controls.h"
#include "platform/services/device_app.h"
#include "platform/services/quality_settings.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

namespace eng {

struct Renderer::Impl {
  World* world = nullptr;
  std::unique_ptr<Window> window;
  FontAtlas fonts;
  SpriteAtlas sprites;
  gl::ScenePass scene;
  gl::UiPass ui;
  gl::Target sceneTarget, resolveTarget;
  std::map<std::string, gl::Target, std::less<>> cameraTargets;
  std::unique_ptr<SdlInput> input;
  UIDrawList drawList;
  FrameReport report;
  bool quit = false;

  // `exact`: this frame's shadows, not last frame's (pictures).
  void Render(bool exact = false);
  Pixmap ReadBack() const;
  GLuint CameraTexture(const std::string& name) const {
    auto it = cameraTargets.find(name);
    return it == cameraTargets.end() ? 0 : it->second.texture();
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
  if (!impl_) return;
  // The input source goes first (the input system must not poll it after).
  if (impl_->input)
    if (auto* in = impl_->world->FindSys<InputSystem>()) in->RemoveSource(*impl_->input);
  impl_->input.reset();
  // GL objects go while the context still exists; the window last.
  impl_->window->MakeCurrent();
  std::unique_ptr<Window> window = std::move(impl_->window);
  impl_.reset();
}

std::unique_ptr<Renderer> Renderer::Create(World& world, const WindowOptions& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->world = &world;
  impl->window = Window::Open(options, error);
  if (!impl->window) return nullptr;
  std::string why;
  if (!impl->fonts.BuildDefault(&why)) log::Error("renderer: no UI font (", why, "); text will not show");
  impl->sprites.BuildBuiltins();
  if (!impl->scene.Init(error) || !impl->ui.Init(impl->fonts, error)) return nullptr;
  impl->input = std::make_unique<SdlInput>(world);
  world.Sys<InputSystem>().AddSource(*impl->input);
  // Phones and tablets get the on-screen controls; desktops can switch them on.
  if (SDL_GetNumTouchDevices() > 0) world.Sys<TouchControls>().visible = true;
  std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
  r->impl_->input->SetScreenMapping(r->impl_->window->windowSize(), r->impl_->window->drawableSize());
  world.Sys<UISystem>().SetScreenSize(r->impl_->window->drawableSize());
  return r;
}

void Renderer::Impl::Render(bool exact) {
  World& w = *world;
  const Vec2 screen = window->drawableSize();
  UISystem& uiSys = w.Sys<UISystem>();
  if (uiSys.screenSize() != screen) uiSys.SetScreenSize(screen);
  RenderRegistry& reg = w.Sys<RenderRegistry>();
  const QualityProfile q = w.Sys<QualitySettings>().current();
  gl::FrameStats stats;

  std::vector<Camera*> cams = reg.cameras();
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const Camera* view = reg.mainCamera();
  if (!view)
    for (const Camera* c : cams)
      if (c->targetTexture.empty()) {
        view = c;
        break;
      }

  const gl::ShadowState shadow = scene.RenderShadows(reg, view, q, exact, stats);
  ui.SyncAtlas(sprites);
  const SpriteInfo* dot = sprites.Find("soft_dot");
  const SpriteInfo* white = sprites.Find("white");
  const Vec4 dotUv = dot ? dot->uv() : Vec4(0), whiteUv = white ? white->uv() : Vec4(0);

  // Cameras that draw into named textures, for UI images to show this frame.
  for (const Camera* c : cams) {
    if (c->targetTexture.empty()) continue;
    gl::Target& t = cameraTargets[c->targetTexture];
    t.Ensure(c->pixelWidth(), c->pixelHeight(), 0, true);
    t.Bind();
    scene.DrawCamera(reg, *c, {0, 0, t.width(), t.height()}, shadow, ui.atlasTexture(), dotUv, whiteUv, stats);
  }

  // Screen cameras: straight into the window at full size without
  // multisampling; otherwise into the scene target, resolved and scaled into
  // the window after (each full-screen copy costs a software renderer dearly).
  const int fw = static_cast<int>(screen.x), fh = static_cast<int>(screen.y);
  const int sw = std::max(1, static_cast<int>(std::lround(screen.x * q.renderScale)));
  const int sh = std::max(1, static_cast<int>(std::lround(screen.y * q.renderScale)));
  const bool direct = sw == fw && sh == fh && q.msaaSamples <= 1;
  if (direct) {
    sceneTarget.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    sceneTarget.Ensure(sw, sh, q.msaaSamples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo());
  }
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* c : cams) {
    if (!c->targetTexture.empty()) continue;
    const Vec4 r = c->rect;
    gl::Viewport vp{static_cast<int>(std::lround(r.x * static_cast<float>(sw))), static_cast<int>(std::lround(r.y * static_cast<float>(sh))),
                    std::max(1, static_cast<int>(std::lround(r.z * static_cast<float>(sw)))),
                    std::max(1, static_cast<int>(std::lround(r.w * static_cast<float>(sh))))};
    scene.DrawCamera(reg, *c, vp, shadow, ui.atlasTexture(), dotUv, whiteUv, stats);
  }
  if (!direct) {
    GLuint from = sceneTarget.fbo();
    if (sceneTarget.samples() > 1 && (sw != fw || sh != fh)) {
      // Multisampled copies cannot scale: resolve first.
      resolveTarget.Ensure(sw, sh, 0, false);
      gl::BlitColor(sceneTarget.fbo(), sw, sh, resolveTarget.fbo(), sw, sh);
      from = resolveTarget.fbo();
    }
    gl::BlitColor(from, sw, sh, 0, fw, fh);
  } else {
    resolveTarget.Release();
  }

  // The UI (widgets, overlay, touch controls) at full resolution, over it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  BuildUIDrawList(w, drawList);
  stats.uiItems = static_cast<int>(drawList.items.size());
  stats.drawCalls += ui.Draw(drawList.items, screen, sprites, fonts, [this](const std::string& n) { return CameraTexture(n); });
  gl::CheckErrors("frame");
  report = {stats.drawCalls, stats.meshesDrawn, stats.shadowCasters, stats.uiItems, shadow.on, sceneTarget.samples(),
            Vec2(static_cast<float>(sw), static_cast<float>(sh))};
}

Pixmap Renderer::Impl::ReadBack() const {
  const Vec2 size = window->drawableSize();
  Pixmap img(static_cast<int>(size.x), static_cast<int>(size.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  img.FlipVertically();
  // The window's alpha is whatever blending left; pictures are opaque.
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

void Renderer::RenderFrame() {
  impl_->Render();
  impl_->window->SwapBuffers();
}

namespace {

// The screen-sleep setting: only "never sleep" keeps the screen on; any
// timeout leaves dimming to the system.
void ApplyScreenSleep() {
  const bool keepAwake = DeviceApp::sleepTimeout() == DeviceApp::kNeverSleep;
  if (keepAwake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
  if (keepAwake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

}  // namespace

bool Renderer::PumpEvents() {
  Impl& m = *impl_;
  m.input->SetScreenMapping(m.window->windowSize(), m.window->drawableSize());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) m.quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == m.window->windowId())
      m.quit = true;
    m.input->Handle(e);
  }
  ApplyScreenSleep();
  return !m.quit;
}


bool Renderer::Screenshot(const std::string& path, std::string* error) { return WritePng(Capture(), path, error); }

Pixmap Renderer::Capture() {
  impl_->Render(true);
  return impl_->ReadBack();
}

void Renderer::WaitForGpu() { glFinish(); }

Window& Renderer::window() { return *impl_->window; }
World& Renderer::world() { return *impl_->world; }
Vec2 Renderer::screenSize() const { return impl_->window->drawableSize(); }
SpriteAtlas& Renderer::sprites() { return impl_->sprites; }
const FontAtlas& Renderer::fonts() const { return impl_->fonts; }
SdlInput& Renderer::input() { return *impl_->input; }
const FrameReport& Renderer::lastFrame() const { return impl_->report; }
bool Renderer::quitRequested() const { return impl_->quit; }

}  // namespace eng
