#include "platform/render/sprite_atlas.h"

namespace eng {

namespace {
constexpr int kPad = 2;  // transparent (or edge-copied) pixels around each sprite
}

Vec4 SpriteInfo::uv() const {
  const float aw = static_cast<float>(atlasWidth), ah = static_cast<float>(atlasHeight);
  return {static_cast<float>(x) / aw, static_cast<float>(y) / ah, static_cast<float>(x + width) / aw,
          static_cast<float>(y + height) / ah};
}

SpriteAtlas::SpriteAtlas() : image_(kSize, kSize) {}

void SpriteAtlas::BuildBuiltins() {
  for (const std::string& name : BuiltinSpriteNames()) {
    Vec4 border(0);
    Pixmap img = DrawBuiltinSprite(name, &border);
    Add(name, img, border);
  }
}

bool SpriteAtlas::Add(const std::string& name, const Pixmap& img, Vec4 border) {
  if (img.empty() || sprites_.count(name)) return false;
  const int w = img.width + 2 * kPad, h = img.height + 2 * kPad;
  if (w > kSize || h > kSize) return false;
  if (shelfX_ + w > kSize) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > kSize) return false;
  const int ox = shelfX_ + kPad, oy = shelfY_ + kPad;
  // Copy with the edge pixels repeated into the padding, so filtering at a
  // sprite's edge never reads a neighbour: into the atlas while it is here;
  // once the texture holds it, into a block of its own that the next upload
  // places.
  Pixmap* dst = &image_;
  int bx = ox, by = oy;
  if (handedOver_) {
    pending_.push_back({shelfX_, shelfY_, Pixmap(w, h)});
    dst = &pending_.back().pixels;
    bx = by = kPad;
  }
  for (int y = -kPad; y < img.height + kPad; ++y)
    for (int x = -kPad; x < img.width + kPad; ++x) {
      const int sx = std::clamp(x, 0, img.width - 1), sy = std::clamp(y, 0, img.height - 1);
      const std::uint8_t* src = img.At(sx, sy);
      std::copy(src, src + 4, dst->At(bx + x, by + y));
    }
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  SpriteInfo info;
  info.name = name;
  info.x = ox;
  info.y = oy;
  info.width = img.width;
  info.height = img.height;
  info.border = border;
  info.opaque = true;
  for (std::size_t i = 3; i < img.pixels.size() && info.opaque; i += 4) info.opaque = img.pixels[i] == 255;
  info.atlasWidth = kSize;
  info.atlasHeight = kSize;
  sprites_.emplace(name, info);
  order_.push_back(name);
  ++version_;
  return true;
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const { return order_; }

std::vector<SpriteAtlas::Upload> SpriteAtlas::TakeUploads() {
  std::vector<Upload> out;
  if (!handedOver_) {
    handedOver_ = true;
    out.push_back({0, 0, std::move(image_)});
    image_ = Pixmap();
    return out;
  }
  out.swap(pending_);
  return out;
}

}  // namespace eng
