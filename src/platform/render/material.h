#pragma once
// Surface materials of meshes: a fixed list of names, each a tiling texture
// drawn by our own generator (value noise, cellular noise and simple
// patterns; no image files). A mesh names its material in its `material`
// field; its `color` then tints the texture (white shows the material as
// drawn, so a red container is "container" in red). Index 0 is the plain
// surface of an empty name: the colour alone.
//
// Textures are drawn in sRGB, RGBA8, `size` x `size`, and tile: the pixel
// right of the last column is the first column, and below the last row the
// first row, with no seam (every noise is periodic over the tile).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/pixmap.h"

namespace eng {

inline constexpr int kMaterialTextureSize = 256;

// The named materials, in index order from 1.
const std::vector<std::string>& MaterialNames();
// Named materials plus the plain one.
int MaterialCount();
// 0 for "", 1.. for a known name, -1 for an unknown one.
int FindMaterial(std::string_view name);
// "sand, grass, ..." for error messages.
std::string MaterialList();
// Metres of surface one repeat of the texture covers (0 for the plain one).
float MaterialTileMetres(int index);

// Draws material `index`'s texture (the plain one is white). The same index
// and size always give the same pixels.
Pixmap GenerateMaterialTexture(int index, int size = kMaterialTextureSize);

// The version of the drawings: a cache made by another version is stale.
inline constexpr std::uint32_t kMaterialGeneratorVersion = 1;

}  // namespace eng
