#pragma once
// Draws the UI draw list (widgets, then the overlay) and the touch-controls
// layer over the finished 3D frame: sprites from the atlas, nine-sliced where
// a sprite has borders, fills, text from the font atlas, camera textures by
// name, scissor clipping (private: includes GL).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/gl_util.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_draw_list.h"

namespace eng::gl {

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool Init(std::string* error);
  // The font atlas into its texture (until then text draws nothing).
  void UploadFonts(const FontAtlas& fonts);
  // Takes to the texture what the sprite atlas gained since the last call
  // (the first call: all of it, which frees the atlas's own copy).
  void SyncAtlas(SpriteAtlas& atlas);
  GLuint atlasTexture() const { return atlasTex_; }

  // Looks up camera target textures by name (0: none).
  using TextureLookup = std::function<GLuint(const std::string&)>;
  // Draws `items` into the bound framebuffer of `screen` pixels; returns draw
  // calls. `firstOpaque`: the first item paints every pixel it covers
  // opaquely, so it is drawn without blending (no read of what lies under).
  int Draw(const std::vector<UIDrawItem>& items, Vec2 screen, const SpriteAtlas& atlas, const FontAtlas& fonts,
           const TextureLookup& targets, bool firstOpaque = false);

 private:
  struct Vertex {
    float pos[2];
    float uv[2];
    std::uint8_t color[4];
    float local[2];
    float fill[4];
  };
  struct Batch {
    GLuint texture;
    bool radial;  // has radial fills (the program that cuts them)
    bool opaque;  // drawn without blending
    bool clipped;
    Rect clip;
    std::size_t first, count;
  };
  struct CachedText {
    TextLayout layout;
    std::uint64_t frame;
  };
  void BeginBatch(GLuint tex, const UIDrawItem& item, bool radial = false);
  void AddImage(const UIDrawItem& item, const SpriteAtlas& atlas, const TextureLookup& targets);
  void AddText(const UIDrawItem& item, const FontAtlas& fonts);
  const TextLayout& Layout(const UIDrawItem& item, const FontAtlas& fonts);
  // A quad from four screen corners (bl, tl, tr, br) with uvs at bl and tr.
  void Quad(const Vec2 c[4], Vec2 uvBl, Vec2 uvTr, const Color& color, const Vec4& fill, Vec2 localBl = {0, 0},
            Vec2 localTr = {1, 1});

  Program plain_, radial_;  // radial_ is built on the first frame with a radial fill
  bool radialTried_ = false;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint atlasTex_ = 0, fontTex_ = 0;
  std::uint64_t atlasVersion_ = ~0ull;
  bool atlasSized_ = false;  // the texture holds the whole atlas (later uploads are sprites)
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::unordered_map<std::string, CachedText> textCache_;
  std::uint64_t frame_ = 0;
  bool opaqueItem_ = false;  // the item being added is the opaque first one
  std::unordered_map<std::string, bool> warnedSprites_;
};

}  // namespace eng::gl
