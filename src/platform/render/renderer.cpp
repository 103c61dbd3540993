#include "platform/render/renderer.h"

#include "platform/render/sdl_library.h"

#include <algorithm>
#include <future>
#include <map>
#include <utility>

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
#include "platform/render/material.h"
#include "platform/render/material_cache.h"
#include "platform/render/render_registry.h"
#include "platform/render/scene_still.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/touch_controls.h"
#include "platform/services/device_app.h"
#include "platform/services/quality_settings.h"
#include "platform/storage/prefs_path.h"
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
  gl::EdgeSmoothing edgeSmoothing;
  std::map<std::string, gl::Target, std::less<>> cameraTargets;
  std::unique_ptr<SdlInput> input;
  UIDrawList drawList;
  FrameReport report;
  bool quit = false;
  double firstShownAt = -1;  // seconds after launch of the first picture in the window

  // The font and sprite atlases are drawn on worker threads while the window
  // opens, the shaders build and the first scene loads (they are the longest
  // part of a start, and need no GL); the first frame that draws, or anyone
  // asking for them, waits for them. Declared after the atlases, so a
  // renderer that fails to start waits for its workers before they go.
  mutable std::future<std::string> fontsReady;  // "" or why there is no font
  mutable std::future<void> spritesReady;
  // The material textures: read from the cache folder, or drawn there on
  // the first run, beside the other atlases; uploaded by the first frame.
  std::future<MaterialTextures> materialsReady;
  bool fontsUploaded = false;
  void WaitForAtlases() const {
    if (fontsReady.valid()) {
      const std::string why = fontsReady.get();
      if (!why.empty()) log::Error("renderer: no UI font (", why, "); text will not show");
    }
    if (spritesReady.valid()) spritesReady.get();
  }
  // One fence per frame handed to the driver. A driver may queue frames
  // without bound (Mesa's software renderer on a virtual display returns
  // from every present at once): the loop would run ahead of what is drawn,
  // the queue would grow, and input would show up ever later on screen.
  static constexpr int kFramesInFlight = 2;
  GLsync inFlight[kFramesInFlight] = {};
  int nextFence = 0;
  // Frames until the heap's free pages go back to the system: a new set of
  // material layers frees the old texture once the frames in flight are
  // drawn, a hole of megabytes the allocator would otherwise keep resident.
  int trimAfterFrames = 0;
  void ReleaseFences() {
    for (GLsync& f : inFlight)
      if (f) glDeleteSync(std::exchange(f, nullptr));
  }

  // What the last shown frame drew, to tell whether the next one would
  // show anything new (see Render).
  std::vector<UIDrawItem> shownItems;
  Vec2 shownScreen{0, 0};
  std::uint64_t shownSprites = 0;
  bool shownStill = false;
  std::uint64_t framesShown = 0;

  // The picture of a 3D scene that holds still (a menu's backdrop), before
  // the UI went over it, and the scene key it shows. It is taken on the
  // second frame of a still scene, whose shadows were drawn from that scene
  // too (the map is sampled a frame late), and shown again, with the UI
  // drawn over it, for as long as the scene stays the same.
  SceneStill sceneStill;
  gl::Target backdrop;
  std::uint64_t backdropKey = 0;
  std::uint64_t texturesKey = 0;  // the scene the texture cameras' targets hold

  // `exact`: this frame's shadows, not last frame's (pictures).
  // `skipUnchanged`: draw nothing and return false when the frame would
  // show exactly what the last one showed.
  bool Render(bool exact = false, bool skipUnchanged = false);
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
  impl_->ReleaseFences();
  std::unique_ptr<Window> window = std::move(impl_->window);
  impl_.reset();
}

std::unique_ptr<Renderer> Renderer::Create(World& world, const WindowOptions& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->world = &world;
  Impl* m = impl.get();
  m->fontsReady = std::async(std::launch::async, [m] {
    std::string why;
    return m->fonts.BuildDefault(&why) ? std::string() : why;
  });
  m->spritesReady = std::async(std::launch::async, [m] { m->sprites.BuildBuiltins(); });
  impl->materialsReady = std::async(std::launch::async, [] {
    MaterialTextures t = LoadMaterialTextures(DefaultCacheDir(), kMaterialTextureSize);
    log::Info("start-up: material textures ", t.status == MaterialCacheStatus::Loaded ? "read from the cache" : "drawn");
    return t;
  });
  impl->window = Window::Open(options, error);
  if (!impl->window) return nullptr;
  // Something in the window at once, in the colour the first screen opens on.
  glClearColor(options.background.r, options.background.g, options.background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  impl->window->SwapBuffers();
  impl->firstShownAt = DeviceApp::secondsSinceLaunch();
  if (!impl->scene.Init(error) || !impl->ui.Init(error)) return nullptr;
  impl->input = std::make_unique<SdlInput>(world);
  world.Sys<InputSystem>().AddSource(*impl->input);
  // Phones and tablets get the on-screen controls; desktops can switch them on.
  if (SDL_GetNumTouchDevices() > 0) world.Sys<TouchControls>().visible = true;
  std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
  r->impl_->input->SetScreenMapping(r->impl_->window->windowSize(), r->impl_->window->drawableSize());
  world.Sys<UISystem>().SetScreenSize(r->impl_->window->drawableSize());
  return r;
}

namespace {
constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

// The last item that paints every pixel of the screen opaquely (a plain or
// opaque-sprite image at full alpha, unrotated, unclipped, unfilled), or
// kNoItem.
std::size_t CoveringItem(const std::vector<UIDrawItem>& items, Vec2 screen, const SpriteAtlas& sprites) {
  for (std::size_t i = items.size(); i-- > 0;) {
    const UIDrawItem& it = items[i];
    if (it.kind != UIDrawKind::Image || it.color.a < 1 || it.rotation != 0 || it.clipped) continue;
    if (it.image.type == ImageType::Filled && it.image.fillAmount < 1) continue;
    if (!it.image.sprite.empty()) {
      const SpriteInfo* sprite = sprites.Find(it.image.sprite);
      if (!sprite || !sprite->opaque) continue;
    }
    float x0 = it.corners[0].x, x1 = x0, y0 = it.corners[0].y, y1 = y0;
    for (const Vec2& c : it.corners) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    if (x0 <= 0 && y0 <= 0 && x1 >= screen.x && y1 >= screen.y) return i;
  }
  return kNoItem;
}
}  // namespace

bool Renderer::Impl::Render(bool exact, bool skipUnchanged) {
  if (!fontsUploaded) {
    WaitForAtlases();
    ui.UploadFonts(fonts);
    fonts.ReleaseCoverage();  // the texture has it now
    fontsUploaded = true;
    if (materialsReady.valid()) scene.SetMaterialSource(materialsReady.get(), DefaultCacheDir());
  }
  World& w = *world;
  const Vec2 screen = window->drawableSize();
  UISystem& uiSys = w.Sys<UISystem>();
  if (uiSys.screenSize() != screen) uiSys.SetScreenSize(screen);
  RenderRegistry& reg = w.Sys<RenderRegistry>();
  const QualityProfile q = w.Sys<QualitySettings>().current();
  scene.SetMaterialFiltering(q.smoothTextures);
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

  // The UI first: an opaque picture over the whole screen (a menu's
  // background) hides the 3D scene and every widget under it, and on a
  // software renderer each hidden full-screen layer costs as much as a
  // visible one.
  BuildUIDrawList(w, drawList);
  const std::size_t cover = CoveringItem(drawList.items, screen, sprites);
  const bool sceneHidden = cover != kNoItem;
  if (sceneHidden) drawList.items.erase(drawList.items.begin(), drawList.items.begin() + static_cast<std::ptrdiff_t>(cover));
  bool textureCameras = false;
  for (const Camera* c : cams) textureCameras = textureCameras || !c->targetTexture.empty();
  // A still scene (see SceneStill) is drawn on its second frame, whose
  // late-sampled shadow map is then its own, and kept: the window's
  // picture before the UI goes over it, and what the texture cameras drew
  // (their textures simply keep it).
  const int stillRun =
      sceneStill.Observe(reg, q, screen, view && (!sceneHidden || textureCameras), w.time().timeScale < 0.01f);
  if (stillRun < 2) backdropKey = texturesKey = 0, backdrop.Release();
  const std::uint64_t key = sceneStill.key();
  const bool keepTextures = textureCameras && stillRun >= 2 && texturesKey == key;
  const bool reuseBackdrop = !sceneHidden && stillRun >= 2 && backdropKey == key;
  const bool takeBackdrop = !sceneHidden && stillRun >= 2 && !reuseBackdrop;
  // With no 3D scene on screen, or a still one, the UI alone decides the
  // picture: the same list of items, the same sprites and the same size
  // show the same pixels (a menu at rest costs no drawing at all).
  const bool still = (sceneHidden && !textureCameras) || stillRun >= 2;
  if (skipUnchanged) {
    if (still && shownStill && screen == shownScreen && sprites.version() == shownSprites && drawList.items == shownItems)
      return false;
    shownStill = still;
    shownScreen = screen;
    shownSprites = sprites.version();
    shownItems = drawList.items;
  } else {
    shownStill = false;  // a picture taken, not shown: the window's content is not known to match
  }

  // A scene of sky alone (a menu behind a see-through backdrop) has no
  // edges to smooth and nothing to cast shadows: it goes straight into the
  // window.
  const bool geometry = !reg.meshes().empty() || !reg.lines().empty() || !reg.particles().empty();
  const bool drawsScene = (!sceneHidden && !reuseBackdrop) || (textureCameras && !keepTextures);
  if (drawsScene && scene.SyncMaterials(reg, w.time().sceneLoadTime)) trimAfterFrames = kFramesInFlight + 1;
  const gl::ShadowState shadow = !drawsScene || reg.meshes().empty()
                                     ? gl::ShadowState{}
                                     : scene.RenderShadows(reg, view, q, exact, stats);
  ui.SyncAtlas(sprites);
  const SpriteInfo* dot = sprites.Find("soft_dot");
  const SpriteInfo* white = sprites.Find("white");
  const Vec4 dotUv = dot ? dot->uv() : Vec4(0), whiteUv = white ? white->uv() : Vec4(0);

  // Cameras that draw into named textures, for UI images to show this frame.
  for (const Camera* c : cams) {
    if (c->targetTexture.empty() || keepTextures) continue;
    gl::Target& t = cameraTargets[c->targetTexture];
    t.Ensure(c->pixelWidth(), c->pixelHeight(), 0, true);
    t.Bind();
    scene.DrawCamera(reg, *c, {0, 0, t.width(), t.height()}, shadow, ui.atlasTexture(), dotUv, whiteUv, stats);
  }

  // Screen cameras: straight into the window at full size without
  // multisampling; otherwise into the scene target, resolved and scaled into
  // the window after (each full-screen copy costs a software renderer dearly).
  const int fw = static_cast<int>(screen.x), fh = static_cast<int>(screen.y);
  int sw = std::max(1, static_cast<int>(std::lround(screen.x * q.renderScale)));
  int sh = std::max(1, static_cast<int>(std::lround(screen.y * q.renderScale)));
  const bool smooth = q.edgeSmoothing && q.msaaSamples <= 1;
  const bool direct = sceneHidden || reuseBackdrop || !geometry || (sw == fw && sh == fh && q.msaaSamples <= 1 && !smooth);
  if (direct) sw = fw, sh = fh;
  if (direct) {
    sceneTarget.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (reuseBackdrop) gl::BlitColor(backdrop.fbo(), fw, fh, 0, fw, fh);
  } else {
    sceneTarget.Ensure(sw, sh, q.msaaSamples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo());
  }
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  if (!reuseBackdrop) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* c : cams) {
    if (!c->targetTexture.empty() || sceneHidden || reuseBackdrop) continue;
    const Vec4 r = c->rect;
    gl::Viewport vp{static_cast<int>(std::lround(r.x * static_cast<float>(sw))), static_cast<int>(std::lround(r.y * static_cast<float>(sh))),
                    std::max(1, static_cast<int>(std::lround(r.z * static_cast<float>(sw)))),
                    std::max(1, static_cast<int>(std::lround(r.w * static_cast<float>(sh))))};
    scene.DrawCamera(reg, *c, vp, shadow, ui.atlasTexture(), dotUv, whiteUv, stats);
  }
  // Smoothing takes the scene target into the window; without its program
  // (it did not build: logged) the plain scaled copy does.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const bool smoothed = !direct && smooth && edgeSmoothing.Draw(sceneTarget.texture(), sw, sh, fw, fh);
  if (direct) {
    resolveTarget.Release();
  } else if (!smoothed) {
    GLuint from = sceneTarget.fbo();
    if (sceneTarget.samples() > 1 && (sw != fw || sh != fh)) {
      // Multisampled copies cannot scale: resolve first.
      resolveTarget.Ensure(sw, sh, 0, false);
      gl::BlitColor(sceneTarget.fbo(), sw, sh, resolveTarget.fbo(), sw, sh);
      from = resolveTarget.fbo();
    }
    gl::BlitColor(from, sw, sh, 0, fw, fh);
  }
  if (textureCameras && stillRun >= 2) texturesKey = key;
  if (takeBackdrop) {
    backdrop.Ensure(fw, fh, 0, false);
    gl::BlitColor(0, fw, fh, backdrop.fbo(), fw, fh);
    backdropKey = key;
  }

  // The UI (widgets, overlay, touch controls) at full resolution, over it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats.uiItems = static_cast<int>(drawList.items.size());
  stats.drawCalls += ui.Draw(drawList.items, screen, sprites, fonts, [this](const std::string& n) { return CameraTexture(n); },
                             sceneHidden);
  gl::CheckErrors("frame");
  report = {stats.drawCalls, stats.meshesDrawn, stats.shadowCasters, stats.uiItems, shadow.on, sceneTarget.samples(),
            Vec2(static_cast<float>(sw), static_cast<float>(sh)), smoothed, reuseBackdrop || keepTextures};
  return true;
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
  Impl& m = *impl_;
  if (!m.Render(false, true)) return;  // the window still shows this very picture
  m.window->SwapBuffers();
  ++m.framesShown;
  // Waits until the frame kFramesInFlight before this one is drawn: no more
  // than that many frames are ever queued.
  GLsync& fence = m.inFlight[m.nextFence];
  if (fence) {
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(fence);
  }
  fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  m.nextFence = (m.nextFence + 1) % Impl::kFramesInFlight;
  if (m.trimAfterFrames > 0 && --m.trimAfterFrames == 0) DeviceApp::ReturnFreedMemory();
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
    // The system may have lost what the window showed: draw the next frame.
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED))
      m.shownStill = false;
    m.input->Handle(e);
  }
  ApplyScreenSleep();
  return !m.quit;
}

void Renderer::WaitForEvent(double seconds) {
  const int ms = static_cast<int>(seconds * 1000);
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool Renderer::Screenshot(const std::string& path, std::string* error) { return WritePng(Capture(), path, error); }

Pixmap Renderer::Capture() {
  impl_->Render(true);
  return impl_->ReadBack();
}

void Renderer::WaitForGpu() { glFinish(); }

std::uint64_t Renderer::framesShown() const { return impl_->framesShown; }
Window& Renderer::window() { return *impl_->window; }
World& Renderer::world() { return *impl_->world; }
Vec2 Renderer::screenSize() const { return impl_->window->drawableSize(); }
SpriteAtlas& Renderer::sprites() {
  impl_->WaitForAtlases();
  return impl_->sprites;
}
const FontAtlas& Renderer::fonts() const {
  impl_->WaitForAtlases();
  return impl_->fonts;
}
double Renderer::firstFrameShownAt() const { return impl_->firstShownAt; }
SdlInput& Renderer::input() { return *impl_->input; }
const FrameReport& Renderer::lastFrame() const { return impl_->report; }
bool Renderer::quitRequested() const { return impl_->quit; }

}  // namespace eng
