/*
 * Flattens a baked mesh into one block of bytes and rebuilds it from such a block. Saving gathers
 * the payload first, then fills in the header that describes it, and moves the finished file into
 * place. Loading checks before it reads on: the header, then the checksum over the payload, then
 * the bounds of each tile, and only then does Detour get copies of the tiles. Both directions walk
 * the same layout, so a change to one needs the same change in the other and a new kFormatVersion.
 */
#include "platform/navigation/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {
namespace {

constexpr char kMagic[8] = {'S', 'R', 'T', 'N', 'A', 'V', 'M', '\n'};
// Bumped whenever the layout below or the meaning of a bake changes.
constexpr std::uint32_t kFormatVersion = 1;

// Copied to and from the file as raw bytes, so the order and widths of the fields are the format,
// in the machine's byte order. 8 + 4 + 4 + 4 * 8 = 48 bytes leaves no padding inside.
struct Header {
  char magic[8];
  std::uint32_t format;
  std::uint32_t detourVersion;
  std::uint64_t key;
  std::uint64_t settingsHash;
  std::uint64_t payloadSize;
  std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48);

// Tile count, then per tile its size and its Detour data padded to 4 bytes.
struct PayloadStart {
  dtNavMeshParams params;
  std::int32_t stats[6];  // tilesX, tilesZ, tiles, polygons, vertices, partition
  std::uint32_t tileCount;
};

// A 64-bit checksum over whole words (the tail byte by byte): damage is
// what it has to catch, at a fraction of the cost of a byte-wise hash.
std::uint64_t Checksum(const unsigned char* p, std::size_t n) {
  std::uint64_t h = 0x243f6a8885a308d3ull ^ n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9e3779b97f4a7c15ull;
    // Multiplying carries a change only towards the high bits; the shift brings it back to the low
    // ones.
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h ^ (h >> 32);
}

std::size_t Pad4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The size Detour's own layout gives a tile with these counts: a tile whose
// data is smaller would be read past its end.
bool TileSizeFits(const unsigned char* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  const int counts[] = {h.vertCount,   h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // A negative count would turn into a huge size below, and the upper limit keeps the products and
  // their sum from overflowing a 64-bit size.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  // Detour aligns each array of a tile to 4 bytes, so each is rounded up by itself before it is
  // added.
  const auto n = [](int c, std::size_t each) { return Pad4(static_cast<std::size_t>(c) * each); };
  const std::size_t need = Pad4(sizeof(dtMeshHeader)) + n(h.vertCount, 12) + n(h.polyCount, sizeof(dtPoly)) +
                           n(h.maxLinkCount, sizeof(dtLink)) + n(h.detailMeshCount, sizeof(dtPolyDetail)) +
                           n(h.detailVertCount, 12) + n(h.detailTriCount, 4) + n(h.bvNodeCount, sizeof(dtBVNode)) +
                           n(h.offMeshConCount, sizeof(dtOffMeshConnection));
  return need <= size;
}

bool ReadWhole(const std::filesystem::path& file, std::vector<unsigned char>& out, NavMeshFileStatus& status) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    status = errno == ENOENT ? NavMeshFileStatus::Missing : NavMeshFileStatus::Unreadable;
    return false;
  }
  struct stat st{};
  // Opening a directory for reading can succeed, so the file type is checked as well.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < out.size()) {
      const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;  // shorter than it was a moment ago: judged below
      got += static_cast<std::size_t>(r);
    }
    out.resize(got);
  }
  ::close(fd);
  if (!ok) status = NavMeshFileStatus::Unreadable;
  return ok;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

template <typename T>
void Put(std::vector<unsigned char>& buf, const T& v) {
  const auto* b = reinterpret_cast<const unsigned char*>(&v);
  buf.insert(buf.end(), b, b + sizeof v);
}

}  // namespace

// Builds a mesh from tiles read back from a file (a friend of BakedNavMesh).
std::shared_ptr<const BakedNavMesh> MakeLoadedNavMesh(const dtNavMeshParams& params, const NavBakeStats& stats,
                                                      const NavBuildSettings& settings, std::uint64_t key,
                                                      const std::vector<std::pair<const unsigned char*, int>>& tiles) {
  auto mesh = std::shared_ptr<BakedNavMesh>(new BakedNavMesh());
  mesh->settings_ = settings;
  mesh->stats_ = stats;
  mesh->key_ = key;
  mesh->nav_ = dtAllocNavMesh();
  if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&params))) return nullptr;
  for (const auto& [data, size] : tiles) {
    // The tiles point into the caller's buffer, which goes away after loading, so each gets its
    // own copy. It comes from dtAlloc because DT_TILE_FREE_DATA has Detour release it with dtFree.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data, static_cast<std::size_t>(size));
    if (dtStatusFailed(mesh->nav_->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused tile was not taken over by the mesh, so the copy still has to be freed here.
      dtFree(copy);
      return nullptr;
    }
  }
  return mesh;
}

const char* ToString(NavMeshFileStatus status) {
  switch (status) {
    case NavMeshFileStatus::Loaded: return "loaded";
    case NavMeshFileStatus::Missing: return "missing";
    case NavMeshFileStatus::Unreadable: return "unreadable";
    case NavMeshFileStatus::Stale: return "stale";
    case NavMeshFileStatus::Corrupt: return "corrupt";
  }
  return "?";
}

std::string NavMeshFileName(std::uint64_t key) {
  char name[32];
  // Zero-padded to 16 digits: key 0x2a gives navmesh-000000000000002a.bin, 28 characters, which
  // fits the buffer with its terminator.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

bool SaveNavMeshFile(const BakedNavMesh& mesh, const std::filesystem::path& file, std::string* error) {
  const dtNavMesh* nav = mesh.detour();
  PayloadStart start{};
  start.params = *nav->getParams();
  const NavBakeStats& s = mesh.stats();
  const std::int32_t stats[6] = {s.tilesX, s.tilesZ, s.tiles, s.polygons, s.vertices, static_cast<int>(s.partition)};
  std::memcpy(start.stats, stats, sizeof stats);
  // The count is stored ahead of the tiles, so it takes a pass of its own. Its test for a used
  // slot must agree with the one in the second pass, or loading finds too few or too many tiles.
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* t = nav->getTile(i);
    if (t && t->header && t->dataSize > 0) ++start.tileCount;
  }
  // Leaves room for the header, which is filled in last because it holds the size and checksum of
  // what follows.
  std::vector<unsigned char> buf(sizeof(Header));
  Put(buf, start);
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* t = nav->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    Put(buf, static_cast<std::uint32_t>(t->dataSize));
    buf.insert(buf.end(), t->data, t->data + t->dataSize);
    // Pads the whole buffer, while loading pads offsets within the payload; the two agree because
    // the header's 48 bytes are a multiple of 4.
    buf.resize(Pad4(buf.size()));
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.detourVersion = DT_NAVMESH_VERSION;
  h.key = mesh.key();
  h.settingsHash = HashSettings(mesh.settings());
  h.payloadSize = buf.size() - sizeof(Header);
  h.checksum = Checksum(buf.data() + sizeof(Header), h.payloadSize);
  std::memcpy(buf.data(), &h, sizeof h);

  // A name no other writer (process or thread) uses, in the same folder so
  // the rename stays on one file system.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const auto failed = [&](const char* what) {
    if (error) *error = std::string(what) + " " + tmp.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, buf.data(), buf.size());
  // close comes first in the test so that the descriptor is released even after a failed write,
  // and because some write errors only show up there.
  if (::close(fd) != 0 || !written) return failed("cannot write");
  if (::rename(tmp.c_str(), file.c_str()) != 0) return failed("cannot rename");
  return true;
}

std::shared_ptr<const BakedNavMesh> LoadNavMeshFile(const std::filesystem::path& file, std::uint64_t key,
                                                    const NavBuildSettings& settings, NavMeshFileStatus* statusOut) {
  NavMeshFileStatus status = NavMeshFileStatus::Loaded;
  const auto result = [&](NavMeshFileStatus st) -> std::shared_ptr<const BakedNavMesh> {
    if (statusOut) *statusOut = st;
    return nullptr;
  };
  // Owns the bytes that the tile list points into, so it has to live until MakeLoadedNavMesh has
  // copied them.
  std::vector<unsigned char> buf;
  if (!ReadWhole(file, buf, status)) return result(status);
  if (buf.size() < sizeof(Header)) return result(NavMeshFileStatus::Corrupt);
  Header h;
  std::memcpy(&h, buf.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return result(NavMeshFileStatus::Corrupt);
  // Compared before the checksum, so a whole file from another version or for other input counts
  // as Stale, not Corrupt.
  if (h.format != kFormatVersion || h.detourVersion != static_cast<std::uint32_t>(DT_NAVMESH_VERSION) ||
      h.key != key || h.settingsHash != HashSettings(settings))
    return result(NavMeshFileStatus::Stale);
  const unsigned char* p = buf.data() + sizeof(Header);
  const std::size_t n = buf.size() - sizeof(Header);
  if (h.payloadSize != n || Checksum(p, n) != h.checksum || n < sizeof(PayloadStart))
    return result(NavMeshFileStatus::Corrupt);

  PayloadStart start;
  std::memcpy(&start, p, sizeof start);
  NavBakeStats stats;
  stats.tilesX = start.stats[0];
  stats.tilesZ = start.stats[1];
  stats.tiles = start.stats[2];
  stats.polygons = start.stats[3];
  stats.vertices = start.stats[4];
  stats.partition = static_cast<NavPartition>(start.stats[5]);
  std::vector<std::pair<const unsigned char*, int>> tiles;
  std::size_t at = sizeof start;
  for (std::uint32_t i = 0; i < start.tileCount; ++i) {
    std::uint32_t size;
    // The offset never exceeds n here, so the subtraction cannot wrap. A tile count that is too
    // high ends in one of these checks, since each round uses up bytes.
    if (n - at < sizeof size) return result(NavMeshFileStatus::Corrupt);
    std::memcpy(&size, p + at, sizeof size);
    at += sizeof size;
    // The size is held against the bytes left before TileSizeFits reads any of them; the 1 << 30
    // limit lets it fit an int.
    if (size > n - at || size > (1u << 30) || !TileSizeFits(p + at, size)) return result(NavMeshFileStatus::Corrupt);
    tiles.emplace_back(p + at, static_cast<int>(size));
    // A tile of 101 bytes at offset 60 ends at 161, so the next size is read at 164.
    at = Pad4(at + size);
    if (at > n) return result(NavMeshFileStatus::Corrupt);
  }
  // Bytes left over after the last tile mean that the count and the data disagree.
  if (at != n) return result(NavMeshFileStatus::Corrupt);
  auto mesh = MakeLoadedNavMesh(start.params, stats, settings, key, tiles);
  if (!mesh) return result(NavMeshFileStatus::Corrupt);
  if (statusOut) *statusOut = NavMeshFileStatus::Loaded;
  return mesh;
}

}  // namespace eng
