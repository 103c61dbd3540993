#pragma once
// The material textures kept on disk: drawn once per machine, then read
// from the cache folder ("materials-<size>.bin" in DefaultCacheDir(), beside
// the baked navigation meshes). A file is used only when its magic, format,
// generator version, size, count and checksum all match; a file that is
// missing, cut short, damaged or stale is drawn again and replaced (written
// to a temporary name and renamed, so processes drawing at once never see
// half a file). An unwritable folder only costs the next start the drawing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace eng {

enum class MaterialCacheStatus { Loaded, Generated, Regenerated };

struct MaterialTextures {
  int size = 0;
  int count = 0;                    // layers, the plain one first
  std::vector<std::uint8_t> pixels;  // count layers of size x size RGBA8, sRGB, rows top first
  MaterialCacheStatus status = MaterialCacheStatus::Generated;
};

// Every material's texture (MaterialCount() layers) from the file in
// `folder`, or drawn (and written there). An empty folder keeps nothing on disk.
MaterialTextures LoadMaterialTextures(const std::filesystem::path& folder, int size);
// The file's layers one at a time, in order, each handed to `layer` (index,
// size x size RGBA8 pixels, valid during the call), holding no more than one
// in memory. True when the file was whole and current: its checksum is only
// known at the end, so a false answer may come after some layers went out,
// and the caller then takes LoadMaterialTextures' instead.
bool ReadMaterialLayers(const std::filesystem::path& folder, int size,
                        const std::function<void(int index, const std::uint8_t* pixels)>& layer);
std::filesystem::path MaterialCacheFile(const std::filesystem::path& folder, int size);

}  // namespace eng
