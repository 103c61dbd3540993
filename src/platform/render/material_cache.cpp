/*
 * Loads all material textures as one block of RGBA8 layers, from a cache file where possible and
 * by drawing them otherwise. The file is a fixed header followed by the layers in index order;
 * header and checksum decide together whether its pixels count. LoadMaterialTextures reads
 * everything at once and, on a miss, draws the layers in parallel and writes the file back.
 * ReadMaterialLayers reads the same format one layer at a time and never draws or writes, so its
 * caller needs the other function to fall back on.
 */
#include "platform/render/material_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <system_error>

#include "platform/engine/fnv.h"
#include "platform/engine/log.h"
#include "platform/render/material.h"

namespace eng {

namespace {

constexpr char kMagic[8] = {'S', 'R', 'T', 'M', 'A', 'T', 'L', '1'};
constexpr std::uint32_t kFormat = 1;

// Written and read as raw memory, so the field order and widths are the file format. The fields
// add up to 40 bytes with no padding between them; changing them calls for a new kFormat, or old
// files would be misread.
struct Header {
  char magic[8];
  std::uint32_t format;
  std::uint32_t generator;
  std::uint32_t size;
  std::uint32_t count;
  std::uint64_t payloadBytes;
  std::uint64_t checksum;
};

std::uint64_t Checksum(const std::uint8_t* p, std::size_t n) {
  Fnv1a h;
  h.Bytes(p, n);
  return h.h;
}

// Four bytes per pixel: size 256 gives 262144. The casts come before the multiplication so that it
// runs in size_t, not int.
std::size_t LayerBytes(int size) { return static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4; }

// The file's header when it is one of this generator's for `size` and
// `count` layers; `in` is then at the pixels.
bool ReadHeader(std::ifstream& in, int size, int count, Header& h) {
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  const std::size_t want = LayerBytes(size) * static_cast<std::size_t>(count);
  return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.format == kFormat && h.generator == kMaterialGeneratorVersion &&
         h.size == static_cast<std::uint32_t>(size) && h.count == static_cast<std::uint32_t>(count) && h.payloadBytes == want;
}

// The file's pixels when it is whole and made by this generator; else false.
bool ReadFile(const std::filesystem::path& file, int size, int count, std::vector<std::uint8_t>& out, bool& present) {
  std::ifstream in(file, std::ios::binary);
  // Set as soon as the file opens, so that the caller can tell a rejected file (Regenerated) from
  // one that could not be opened (Generated).
  present = static_cast<bool>(in);
  if (!in) return false;
  Header h{};
  if (!ReadHeader(in, size, count, h)) return false;
  const std::size_t want = LayerBytes(size) * static_cast<std::size_t>(count);
  // The length comes from the caller's size and count, which the header has already matched, so a
  // damaged header cannot cause a huge allocation.
  out.resize(want);
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(want))) return false;
  if (in.peek() != std::ifstream::traits_type::eof()) return false;  // longer than it says
  return Checksum(out.data(), out.size()) == h.checksum;
}

void WriteFile(const std::filesystem::path& file, int size, int count, const std::vector<std::uint8_t>& pixels) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = file;
  // The process id separates processes and the counter separates calls within one. The name
  // extends the target's own path, so the rename stays inside one folder.
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.generator = kMaterialGeneratorVersion;
  h.size = static_cast<std::uint32_t>(size);
  h.count = static_cast<std::uint32_t>(count);
  h.payloadBytes = pixels.size();
  h.checksum = Checksum(pixels.data(), pixels.size());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // Closing flushes the last buffered bytes, so a full disk shows up in the stream state tested
    // next and not after the rename.
    out.close();
    if (!out) {
      log::Warn("materials: cannot write ", tmp.string(), "; they will be drawn again next start");
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    log::Warn("materials: cannot rename ", tmp.string(), ": ", ec.message());
    std::filesystem::remove(tmp, ec);
  }
}

}  // namespace

std::filesystem::path MaterialCacheFile(const std::filesystem::path& folder, int size) {
  return folder / ("materials-" + std::to_string(size) + ".bin");
}

MaterialTextures LoadMaterialTextures(const std::filesystem::path& folder, int size) {
  MaterialTextures t;
  t.size = size;
  t.count = MaterialCount();
  bool present = false;
  // An empty folder leaves this path empty, which switches off both the read here and the write at
  // the end.
  const std::filesystem::path file = folder.empty() ? std::filesystem::path() : MaterialCacheFile(folder, size);
  if (!file.empty() && ReadFile(file, size, t.count, t.pixels, present)) {
    t.status = MaterialCacheStatus::Loaded;
    return t;
  }
  t.status = present ? MaterialCacheStatus::Regenerated : MaterialCacheStatus::Generated;
  if (present) log::Info("materials: ", file.string(), " is stale or damaged; drawing them again");
  // One layer per task: the drawing is independent per material.
  const std::size_t layer = LayerBytes(size);
  // Also overwrites whatever a failed read left behind. The buffer gets its full size before any
  // task starts, because the tasks write through its pointer and a later resize would move it.
  // Each has its own slice: at size 256, layer 2 starts at byte 524288.
  t.pixels.assign(layer * static_cast<std::size_t>(t.count), 0);
  std::vector<std::future<void>> work;
  for (int i = 0; i < t.count; ++i)
    work.push_back(std::async(std::launch::async, [&t, i, size, layer] {
      const Pixmap img = GenerateMaterialTexture(i, size);
      std::memcpy(t.pixels.data() + layer * static_cast<std::size_t>(i), img.pixels.data(), layer);
    }));
  // Waits for each task and rethrows what it threw; the pixels are complete only after this loop.
  for (auto& w : work) w.get();
  if (!file.empty()) WriteFile(file, size, t.count, t.pixels);
  return t;
}

bool ReadMaterialLayers(const std::filesystem::path& folder, int size,
                        const std::function<void(int index, const std::uint8_t* pixels)>& layer) {
  if (folder.empty() || size <= 0) return false;
  std::ifstream in(MaterialCacheFile(folder, size), std::ios::binary);
  const int count = MaterialCount();
  Header h{};
  if (!in || !ReadHeader(in, size, count, h)) return false;
  std::vector<std::uint8_t> pixels(LayerBytes(size));
  // Hashes layer by layer; FNV-1a carries its state from byte to byte, so the sum equals that of
  // one pass over the whole payload.
  Fnv1a sum;
  for (int i = 0; i < count; ++i) {
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
    sum.Bytes(pixels.data(), pixels.size());
    layer(i, pixels.data());
  }
  return in.peek() == std::ifstream::traits_type::eof() && sum.h == h.checksum;
}

}  // namespace eng
