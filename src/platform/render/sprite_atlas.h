#pragma once
// The UI's sprites by name, generated at start (no image files): shapes,
// icons, weapon silhouettes and flags, packed into one RGBA atlas. Shapes
// and icons are white so a colour tints them; flags carry their colours.
// Game code names them by the strings in BuiltinSpriteNames(); more can be
// added at run time with Add. The renderer takes the pixels to the GPU with
// TakeUploads, which frees the CPU copy (4 MB the process would otherwise
// carry for nothing); later additions go up one sprite at a time.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/pixmap.h"

namespace eng {

struct SpriteInfo {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas
  // Nine-slice borders in pixels: left, bottom, right, top (0: stretch whole).
  Vec4 border{0, 0, 0, 0};
  bool opaque = false;  // every pixel fully opaque: an untinted-alpha copy hides what lies under it
  Vec4 uv() const;  // u0, v0 (top-left), u1, v1 over the atlas
  int atlasWidth = 1, atlasHeight = 1;
};

// Every built-in sprite name.
const std::vector<std::string>& BuiltinSpriteNames();

class SpriteAtlas {
 public:
  static constexpr int kSize = 1024;
  SpriteAtlas();  // an empty atlas
  // Generates and packs every built-in sprite.
  void BuildBuiltins();
  // Packs `image` under `name` (replacing nothing: false when the name exists
  // or the atlas is full).
  bool Add(const std::string& name, const Pixmap& image, Vec4 border = {});
  const SpriteInfo* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;

  // The whole atlas; empty once TakeUploads has handed it over.
  const Pixmap& image() const { return image_; }
  // Grows with every Add: the renderer uploads when it changes.
  std::uint64_t version() const { return version_; }

  // Pixels for the GPU texture at (x, y), rows in the atlas's order.
  struct Upload {
    int x = 0, y = 0;
    Pixmap pixels;
  };
  // What the texture lacks: the first call hands over the whole atlas (at
  // 0, 0) and frees it here; later calls, each sprite added since with its
  // padding. Sprite positions and sizes stay known either way.
  std::vector<Upload> TakeUploads();

 private:
  Pixmap image_;
  bool handedOver_ = false;  // image_ went to TakeUploads; Add queues into pending_
  std::vector<Upload> pending_;
  std::unordered_map<std::string, SpriteInfo> sprites_;
  std::vector<std::string> order_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::uint64_t version_ = 0;
};

// Draws one built-in sprite by name into a new image (empty if unknown);
// `border` receives its nine-slice borders.
Pixmap DrawBuiltinSprite(std::string_view name, Vec4* border = nullptr);

}  // namespace eng
