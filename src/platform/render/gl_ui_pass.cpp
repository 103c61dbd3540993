/*
 * Turns a list of UI items into one triangle list and draws it in item order with few draw calls.
 * Draw sends each visible item to AddImage or AddText, which work out its corners and texture,
 * open or continue a batch through BeginBatch and append vertices through Quad; then the vertices
 * are uploaded together and each non-empty batch becomes one call. Init must have succeeded before
 * that, and UploadFonts and SyncAtlas supply the textures the batches refer to. Text layouts are
 * kept between frames, while vertices and batches are rebuilt for each Draw.
 */
#include "platform/render/gl_ui_pass.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/render/gl_shaders.h"

namespace eng::gl {

namespace {
void ToBytes(const Color& c, std::uint8_t out[4]) {
  // Clamped before scaling, since a byte would wrap: 1.2 would give 306 and be stored as 50.
  // Rounding takes 0.5 to 128.
  out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
  out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
  out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
  out[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
}

Vec2 Rotate(Vec2 p, Vec2 pivot, float deg) {
  if (deg == 0) return p;
  const float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  const Vec2 d = p - pivot;
  // Counter-clockwise, as y points up: (10, 0) turned by 90 degrees about the origin lands on (0,
  // 10).
  return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

// Point of the quad at (s, t): s along bottom-left -> bottom-right, t up.
Vec2 At(const Vec2 c[4], float s, float t) { return c[0] + (c[3] - c[0]) * s + (c[1] - c[0]) * t; }
}  // namespace

UiPass::~UiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (atlasTex_) glDeleteTextures(1, &atlasTex_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
}

bool UiPass::Init(std::string* error) {
  // The radial-fill variant waits for the first radial fill (a cool-down
  // ring): many screens never show one, and a software renderer holds a
  // megabyte or more for each program it keeps.
  plain_ = Program("ui", shaders::kUiVertex,
                   (std::string("#version 330 core\n#define RADIAL 0\n") + shaders::kUiFragment).c_str());
  if (!plain_.ok()) {
    if (error) *error = "the UI shader failed to build (see the log)";
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised, so bytes 0..255 reach the shader as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, fill)));
  // The vertex array now remembers the buffer and its layout. Draw gives the same buffer new
  // storage each time, so these pointers stay valid.
  glBindVertexArray(0);

  glGenTextures(1, &fontTex_);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  const std::uint8_t none = 0;
  // One empty texel makes the texture complete until UploadFonts replaces it. The swizzle and
  // filters below belong to the texture object, so they survive that replacement.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
  // Coverage reads as white with that alpha, so one shader serves text and sprites.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Just the name; SyncAtlas gives it storage once the atlas size is known.
  glGenTextures(1, &atlasTex_);
  return CheckErrors("UI pass set-up");
}

void UiPass::UploadFonts(const FontAtlas& fonts) {
  if (!fonts.loaded()) return;
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  // Rows are packed bytes. With the default alignment of 4, a width of 510 would be read as rows
  // of 512 and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts.width(), fonts.height(), 0, GL_RED, GL_UNSIGNED_BYTE, fonts.coverage().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void UiPass::SyncAtlas(SpriteAtlas& atlas) {
  // An unchanged version means the texture is up to date, so calling this each frame costs little.
  if (atlas.version() == atlasVersion_) return;
  atlasVersion_ = atlas.version();
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  for (const SpriteAtlas::Upload& u : atlas.TakeUploads()) {
    const Pixmap& img = u.pixels;
    if (!atlasSized_) {
      // The first hand-over is the whole atlas; the texture keeps its size.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlasSized_ = true;
    } else {
      // Later uploads replace a rectangle at (u.x, u.y), which has to lie inside the size set by
      // the first one.
      glTexSubImage2D(GL_TEXTURE_2D, 0, u.x, u.y, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    }
  }
}

// Continues the last batch when the item needs the same state, else starts a new one. Earlier
// batches are not searched, because joining one would change the drawing order that blending
// depends on: sprite, text, sprite takes three batches.
void UiPass::BeginBatch(GLuint tex, const UIDrawItem& item, bool radial) {
  if (!batches_.empty()) {
    const Batch& b = batches_.back();
    if (b.texture == tex && b.radial == radial && b.opaque == opaqueItem_ && b.clipped == item.clipped &&
        (!item.clipped || b.clip == item.clip))
      return;
  }
  // The batch starts at the current end of the vertex list with no vertices. It may stay empty
  // when the item turns out to have nothing to show; Draw skips such batches.
  batches_.push_back({tex, radial, opaqueItem_, item.clipped, item.clip, vertices_.size(), 0});
}

// Corners run bottom-left, top-left, top-right, bottom-right; the uvs and local positions are
// spread over them from two opposite corners. BeginBatch must come first, as the vertices are
// counted into the last batch.
void UiPass::Quad(const Vec2 c[4], Vec2 uvBl, Vec2 uvTr, const Color& color, const Vec4& fill, Vec2 localBl, Vec2 localTr) {
  Vertex v[4];
  const Vec2 uvs[4] = {uvBl, {uvBl.x, uvTr.y}, uvTr, {uvTr.x, uvBl.y}};
  const Vec2 locals[4] = {localBl, {localBl.x, localTr.y}, localTr, {localTr.x, localBl.y}};
  for (int i = 0; i < 4; ++i) {
    v[i].pos[0] = c[i].x;
    v[i].pos[1] = c[i].y;
    v[i].uv[0] = uvs[i].x;
    v[i].uv[1] = uvs[i].y;
    ToBytes(color, v[i].color);
    v[i].local[0] = locals[i].x;
    v[i].local[1] = locals[i].y;
    std::memcpy(v[i].fill, &fill.x, sizeof v[i].fill);
  }
  // Two triangles sharing the diagonal from bottom-left to top-right.
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  batches_.back().count += 6;
}

// Picks the texture first: an atlas sprite by name, then a camera's texture, then the atlas's
// white sprite. After that it cuts the quad by aspect, fill or borders.
void UiPass::AddImage(const UIDrawItem& item, const SpriteAtlas& atlas, const TextureLookup& targets) {
  const UIImageDraw& im = item.image;
  GLuint tex = atlasTex_;
  Vec2 uvBl, uvTr;
  Vec2 spriteSize(1, 1);
  Vec4 border(0);
  const SpriteInfo* sprite = im.sprite.empty() ? nullptr : atlas.Find(im.sprite);
  if (sprite) {
    const Vec4 uv = sprite->uv();
    // Atlas rows run downwards, so the sprite's bottom edge is the second v, w. Camera textures,
    // drawn by GL, have v pointing up and need no flip.
    uvBl = {uv.x, uv.w};
    uvTr = {uv.z, uv.y};
    spriteSize = Vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
    border = sprite->border;
  } else if (GLuint rt = im.sprite.empty() ? 0 : targets(im.sprite)) {
    tex = rt;
    uvBl = {0, 0};
    uvTr = {1, 1};
  } else {
    if (!im.sprite.empty() && !warnedSprites_[im.sprite]) {
      warnedSprites_[im.sprite] = true;
      log::Warn("UI: no sprite or camera texture named '", im.sprite, "'; drawn as a plain quad");
    }
    const SpriteInfo* white = atlas.Find("white");
    const Vec4 uv = white ? white->uv() : Vec4(0);
    // Both uv corners sit at the middle of the white sprite, so filtering cannot pull in its
    // neighbours and the quad shows the item's plain colour.
    uvBl = uvTr = Vec2((uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f);
  }
  const bool radial = im.type == ImageType::Filled && im.fillMethod == FillMethod::Radial360;
  BeginBatch(tex, item, radial);

  Vec2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
  const float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
  // A collapsed quad shows nothing, and the divisions by w and h below rely on this check.
  if (w <= 0 || h <= 0) return;
  if (im.preserveAspect && sprite) {
    // Shrinks the longer direction around the centre. A square sprite in a 200x100 quad has want 1
    // and have 2, so sw is 0.5 and s runs from 0.25 to 0.75: a 100x100 picture.
    const float want = spriteSize.x / spriteSize.y, have = w / h;
    float sw = 1, sh = 1;
    if (have > want) sw = want / have;
    else sh = have / want;
    const Vec2 n[4] = {At(c, 0.5f - sw / 2, 0.5f - sh / 2), At(c, 0.5f - sw / 2, 0.5f + sh / 2), At(c, 0.5f + sw / 2, 0.5f + sh / 2),
                       At(c, 0.5f + sw / 2, 0.5f - sh / 2)};
    std::copy(n, n + 4, c);
  }
  const Vec4 noFill(0);
  if (im.type == ImageType::Filled) {
    const float amount = Clamp01(im.fillAmount);
    if (amount <= 0) return;
    if (im.fillMethod == FillMethod::Radial360) {
      // Radial fills keep the whole quad; the fragment shader discards pixels beyond the angle, so
      // 0.25 leaves a quarter turn.
      Quad(c, uvBl, uvTr, item.color, Vec4(1, amount, static_cast<float>(im.fillOrigin), im.fillClockwise ? 1.0f : 0.0f));
      return;
    }
    // Cut the quad (and its uvs) to the filled part.
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    const bool fromFar = im.fillOrigin == FillOrigin::Origin1;
    // Moves one edge: 0.3 from the far side gives s0 = 0.7 and s1 = 1, the right-hand 30 percent.
    if (im.fillMethod == FillMethod::Horizontal) (fromFar ? s0 : s1) = fromFar ? 1 - amount : amount;
    else (fromFar ? t0 : t1) = fromFar ? 1 - amount : amount;
    const Vec2 n[4] = {At(c, s0, t0), At(c, s0, t1), At(c, s1, t1), At(c, s1, t0)};
    const Vec2 du = uvTr - uvBl;
    // The uvs are cut by the same fractions, so the fill uncovers the picture instead of squeezing
    // it.
    Quad(n, uvBl + du * Vec2(s0, t0), uvBl + du * Vec2(s1, t1), item.color, noFill, {s0, t0}, {s1, t1});
    return;
  }
  if (border == Vec4(0)) {
    Quad(c, uvBl, uvTr, item.color, noFill);
    return;
  }
  // Nine-slice: borders keep their pixel size (shrunk when the quad is smaller).
  const float k = std::min({1.0f, w / std::max(border.x + border.z, 1e-3f), h / std::max(border.y + border.w, 1e-3f)});
  const float ss[4] = {0, border.x * k / w, 1 - border.z * k / w, 1};
  const float ts[4] = {0, border.y * k / h, 1 - border.w * k / h, 1};
  // Cuts in the sprite use the full border, without k: a shrunk border still shows all of its
  // picture.
  const float us[4] = {0, border.x / spriteSize.x, 1 - border.z / spriteSize.x, 1};
  const float vs[4] = {0, border.y / spriteSize.y, 1 - border.w / spriteSize.y, 1};
  const Vec2 du = uvTr - uvBl;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Leaves out cells without area, such as a missing border's, or the middle column in the
      // example above, where both inner cuts fall on 0.5.
      if (ss[i + 1] <= ss[i] || ts[j + 1] <= ts[j]) continue;
      const Vec2 n[4] = {At(c, ss[i], ts[j]), At(c, ss[i], ts[j + 1]), At(c, ss[i + 1], ts[j + 1]), At(c, ss[i + 1], ts[j])};
      Quad(n, uvBl + du * Vec2(us[i], vs[j]), uvBl + du * Vec2(us[i + 1], vs[j + 1]), item.color, noFill);
    }
}

// Returns the cached layout for the item's text and settings, making it on first use. AddText is
// done with the reference before another layout is made.
const TextLayout& UiPass::Layout(const UIDrawItem& item, const FontAtlas& fonts) {
  const UITextDraw& t = item.text;
  std::string key;
  key.reserve(t.text.size() + 48);
  key.append(t.text);
  char buf[128];
  // Each setting passed to LayoutText has to be in the key, or a change to it would return the old
  // layout. Position, rotation and colour are left out because AddText applies them afterwards, so
  // moving or fading text reuses its layout.
  std::snprintf(buf, sizeof buf, "|%g|%d|%d|%d|%d|%g|%g|%g|%g|%g", t.fontSize, static_cast<int>(t.alignment),
                static_cast<int>(t.style), t.wrap, t.bestFit, t.bestFitMin, t.bestFitMax, t.lineSpacing, item.rect.width,
                item.rect.height);
  key.append(buf);
  auto it = textCache_.find(key);
  if (it != textCache_.end()) {
    // Marks the layout as used, which keeps it from being dropped in Draw.
    it->second.frame = frame_;
    return it->second.layout;
  }
  TextStyle style;
  style.size = t.fontSize;
  style.bold = t.style == FontStyle::Bold || t.style == FontStyle::BoldAndItalic;
  style.italic = t.style == FontStyle::Italic || t.style == FontStyle::BoldAndItalic;
  style.alignment = t.alignment;
  style.wrap = t.wrap;
  style.lineSpacing = t.lineSpacing;
  style.bestFit = t.bestFit;
  style.minSize = t.bestFitMin;
  style.maxSize = t.bestFitMax;
  // Laid out from a zero origin, which makes the result independent of where the item stands.
  TextBox box{0, 0, item.rect.width, item.rect.height};
  auto& slot = textCache_[key];
  slot.layout = LayoutText(fonts, t.text, style, box);
  slot.frame = frame_;
  return slot.layout;
}

void UiPass::AddText(const UIDrawItem& item, const FontAtlas& fonts) {
  if (item.text.text.empty() || !fonts.loaded()) return;
  const TextLayout& layout = Layout(item, fonts);
  BeginBatch(fontTex_, item);
  // Layout heights run down from the top of the box and screen heights run up, hence the
  // subtraction from top below.
  const float left = item.rect.x, top = item.rect.y + item.rect.height;
  const Vec4 noFill(0);
  for (const PlacedGlyph& g : layout.glyphs) {
    // The top and bottom edges shift sideways separately, which lets a glyph slant.
    Vec2 c[4] = {{left + g.x0 + g.bottomShift, top - g.y1},
                 {left + g.x0 + g.topShift, top - g.y0},
                 {left + g.x1 + g.topShift, top - g.y0},
                 {left + g.x1 + g.bottomShift, top - g.y1}};
    // Corners turn about the item's pivot, not the glyph's own middle, so a rotated line stays in
    // one piece.
    for (Vec2& p : c) p = Rotate(p, item.pivot, item.rotation);
    Quad(c, {g.u0, g.v1}, {g.u1, g.v0}, item.color, noFill);
  }
}

// Builds the frame's vertices, draws them and returns the number of draw calls.
int UiPass::Draw(const std::vector<UIDrawItem>& items, Vec2 screen, const SpriteAtlas& atlas, const FontAtlas& fonts,
                 const TextureLookup& targets, bool firstOpaque) {
  ++frame_;
  vertices_.clear();
  batches_.clear();
  for (const UIDrawItem& item : items) {
    // Opaque applies to the very first item of the list; if that one is skipped below, no other
    // takes its place.
    opaqueItem_ = firstOpaque && &item == &items.front();
    if (item.color.a <= 0) continue;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
    if (item.kind == UIDrawKind::Text) AddText(item, fonts);
    else AddImage(item, atlas, targets);
  }
  // Forget layouts not used for a while.
  if (frame_ % 120 == 0)
    for (auto it = textCache_.begin(); it != textCache_.end();)
      it = frame_ - it->second.frame > 120 ? textCache_.erase(it) : std::next(it);
  // Returns before any drawing state is changed.
  if (vertices_.empty()) return 0;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends by alpha, while the target's alpha builds up as coverage: 0.5 over 0.5 gives
  // 0.75. Using the colour factors for alpha too would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  bool radialWanted = false;
  for (const Batch& b : batches_) radialWanted = radialWanted || (b.radial && b.count);
  if (radialWanted && !radialTried_) {
    radialTried_ = true;  // one that fails says so once (BuildProgram logs it); its fills are then not drawn
    radial_ = Program("ui radial", shaders::kUiVertex,
                      (std::string("#version 330 core\n#define RADIAL 1\n") + shaders::kUiFragment).c_str());
  }
  // Uniforms belong to a program, so each one used needs them. The plain program comes last
  // because it must be the one in use when the batch loop starts with radial false.
  for (const Program* p : {&radial_, &plain_}) {
    if (!p->ok() || (p == &radial_ && !radialWanted)) continue;
    p->Use();
    p->Set("uScreen", screen);
    p->Set("uTex", 0);
  }
  bool radial = false;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // One upload holds all batches. Fresh storage spares the driver from waiting for draws still
  // reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  int calls = 0;
  for (const Batch& b : batches_) {
    if (!b.count || (b.radial && !radial_.ok())) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // The scissor box counts whole pixels from the bottom-left, like the vertices: x 10.6 with
      // width 20.2 becomes 10 and 21.
      glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Switches programs just where the kind of batch changes.
    if (b.radial != radial) {
      radial = b.radial;
      (radial ? radial_ : plain_).Use();
    }
    // An opaque batch overwrites what is below it, which spares reading the target back for each
    // pixel.
    if (b.opaque) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++calls;
  }
  // A scissor left on would also clip later clears and blits.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return calls;
}

}  // namespace eng::gl
