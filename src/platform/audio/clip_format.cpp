#include "platform/audio/clip_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace eng {
namespace {

using Bytes = std::span<const unsigned char>;

std::uint32_t U16(Bytes b, std::size_t at) { return b[at] | (std::uint32_t(b[at + 1]) << 8); }
std::uint32_t U32(Bytes b, std::size_t at) {
  return b[at] | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint64_t U64(Bytes b, std::size_t at) { return U32(b, at) | (std::uint64_t(U32(b, at + 4)) << 32); }
bool Tag(Bytes b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

bool Fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

constexpr std::uint32_t kWavePcm = 1, kWaveFloat = 3, kWaveExtensible = 0xFFFE;

// ---- Ogg pages

// CRC-32 of Ogg pages: polynomial 0x04c11db7, no reflection, zero start.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

struct OggPage {
  std::size_t at = 0;
  std::size_t headerSize = 0;
  std::size_t bodySize = 0;
  std::uint8_t flags = 0;
  std::int64_t granule = 0;
  std::uint32_t serial = 0;
};

// The page starting at `at`, if a whole page with a matching checksum is there.
bool ReadPage(Bytes b, std::size_t at, OggPage& page) {
  if (!Tag(b, at, "OggS") || at + 27 > b.size() || b[at + 4] != 0) return false;
  const std::size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return false;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
  const std::size_t header = 27 + segments;
  if (at + header + body > b.size()) return false;
  const auto& table = CrcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < header + body; ++i) {
    const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : b[at + i];  // the checksum field counts as zero
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  if (crc != U32(b, at + 22)) return false;
  page.at = at;
  page.headerSize = header;
  page.bodySize = body;
  page.flags = b[at + 5];
  page.granule = static_cast<std::int64_t>(U64(b, at + 6));
  page.serial = U32(b, at + 14);
  return true;
}

}  // namespace

namespace {

// Where the WAV walk reads its bytes: a buffer held whole, or a file read
// piece by piece (its chunk headers and format chunk, never the samples).
struct BufferSource {
  Bytes b;
  std::size_t size() const { return b.size(); }
  bool Read(std::size_t at, std::size_t n, unsigned char* out) const {
    std::memcpy(out, b.data() + at, n);
    return true;
  }
};

// A WAV file keeps its chunk headers near the start: the first block is read
// once and anything past it (a chunk after the samples) read where it is.
class FileSource {
 public:
  static constexpr std::size_t kBlock = 4096;
  FileSource(int fd, std::size_t size) : fd_(fd), size_(size) {
    headSize_ = std::min(size_, kBlock);
    headOk_ = ReadAt(0, headSize_, head_);
  }
  bool ok() const { return headOk_; }
  std::size_t size() const { return size_; }
  bool Read(std::size_t at, std::size_t n, unsigned char* out) const {
    if (n == 0) return true;  // an empty file's buffer may be no buffer at all
    if (at + n <= headSize_) {
      std::memcpy(out, head_ + at, n);
      return true;
    }
    return ReadAt(at, n, out);
  }
  Bytes head() const { return {head_, headSize_}; }

 private:
  bool ReadAt(std::size_t at, std::size_t n, unsigned char* out) const {
    while (n > 0) {
      const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += static_cast<std::size_t>(got);
      out += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }
  int fd_;
  std::size_t size_;
  std::size_t headSize_ = 0;
  bool headOk_ = false;
  unsigned char head_[kBlock];
};

struct ReadFailed {};  // a file that could not be read where the walk looked

template <typename Source>
bool WavFormat(const Source& src, ClipFormat& out, std::string& error) {
  const auto read = [&src](std::size_t at, std::size_t n, unsigned char* to) {
    if (!src.Read(at, n, to)) throw ReadFailed{};
  };
  unsigned char riff[12];
  if (src.size() < 12) return Fail(error, "not a RIFF/WAVE file");
  read(0, 12, riff);
  if (!Tag(riff, 0, "RIFF") || !Tag(riff, 8, "WAVE")) return Fail(error, "not a RIFF/WAVE file");
  bool haveFmt = false, haveData = false;
  std::uint32_t formatTag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
  std::uint64_t dataBytes = 0;
  std::size_t at = 12;
  while (at + 8 <= src.size()) {
    unsigned char header[8];
    read(at, 8, header);
    const std::uint32_t size = U32(header, 4);
    const std::size_t body = at + 8;
    const std::size_t available = src.size() - body;
    if (Tag(header, 0, "fmt ")) {
      if (size < 16 || available < 16) return Fail(error, "WAV format chunk is too short");
      unsigned char f[40];
      const Bytes fmt(f, std::min<std::size_t>(available, sizeof f));
      read(body, fmt.size(), f);
      formatTag = U16(fmt, 0);
      channels = U16(fmt, 2);
      rate = U32(fmt, 4);
      blockAlign = U16(fmt, 12);
      bits = U16(fmt, 14);
      if (formatTag == kWaveExtensible) {
        if (size < 40 || available < 40) return Fail(error, "WAV extensible format chunk is too short");
        formatTag = U16(fmt, 24);  // the sub-format GUID starts with the plain tag
      }
      haveFmt = true;
    } else if (Tag(header, 0, "data")) {
      // A writer that could not seek back leaves the size unset: take the rest.
      dataBytes = (size == 0xFFFFFFFFu || size > available) ? available : size;
      haveData = true;
    }
    if (size > available) break;
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFmt) return Fail(error, "WAV file has no format chunk");
  if (!haveData) return Fail(error, "WAV file has no data chunk");
  if (formatTag != kWavePcm && formatTag != kWaveFloat)
    return Fail(error, "unsupported WAV encoding " + std::to_string(formatTag) + " (only PCM and float)");
  if (channels < 1 || channels > 8) return Fail(error, "WAV channel count " + std::to_string(channels) + " out of range");
  if (rate < 1000 || rate > 384000) return Fail(error, "WAV sample rate " + std::to_string(rate) + " out of range");
  const bool bitsOk = formatTag == kWaveFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) return Fail(error, "unsupported WAV sample size " + std::to_string(bits));
  if (blockAlign != channels * bits / 8) return Fail(error, "WAV block size does not match channels and sample size");
  out.encoding = formatTag == kWaveFloat ? ClipEncoding::Float : ClipEncoding::Pcm;
  out.frequency = static_cast<int>(rate);
  out.channels = static_cast<int>(channels);
  out.bitsPerSample = static_cast<int>(bits);
  out.frames = static_cast<std::int64_t>(dataBytes / blockAlign);
  return true;
}

}  // namespace

bool ReadWavFormat(Bytes b, ClipFormat& out, std::string& error) { return WavFormat(BufferSource{b}, out, error); }

bool ReadOggVorbisFormat(Bytes b, ClipFormat& out, std::string& error) {
  OggPage first;
  if (!ReadPage(b, 0, first)) return Fail(error, "not an Ogg stream (no valid first page)");
  if (!(first.flags & 0x02)) return Fail(error, "Ogg stream does not begin with a first page");
  // The identification header: type 1, "vorbis", version, channels, rate.
  const std::size_t p = first.at + first.headerSize;
  if (first.bodySize < 16 || b[p] != 0x01 || std::memcmp(b.data() + p + 1, "vorbis", 6) != 0)
    return Fail(error, "Ogg stream is not Vorbis");
  if (U32(b, p + 7) != 0) return Fail(error, "unsupported Vorbis version");
  const std::uint32_t channels = b[p + 11];
  const std::uint32_t rate = U32(b, p + 12);
  if (channels < 1 || channels > 8) return Fail(error, "Vorbis channel count " + std::to_string(channels) + " out of range");
  if (rate < 1000 || rate > 384000) return Fail(error, "Vorbis sample rate " + std::to_string(rate) + " out of range");

  // The length is the granule position (frames decoded so far) of the last
  // page of the stream: search back from the end for a valid one.
  std::int64_t frames = -1;
  for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    OggPage page;
    if (b[at] == 'O' && ReadPage(b, at, page) && page.serial == first.serial && page.granule >= 0) {
      frames = page.granule;
      break;
    }
    if (at == 0) break;
  }
  if (frames < 0) return Fail(error, "Ogg stream has no page with a position");
  out.encoding = ClipEncoding::Vorbis;
  out.frequency = static_cast<int>(rate);
  out.channels = static_cast<int>(channels);
  out.bitsPerSample = 0;
  out.frames = frames;
  return true;
}

bool ReadClipFormat(Bytes b, ClipFormat& out, std::string& error) {
  if (Tag(b, 0, "RIFF")) return ReadWavFormat(b, out, error);
  if (Tag(b, 0, "OggS")) return ReadOggVorbisFormat(b, out, error);
  return Fail(error, "neither a WAV file nor an Ogg stream");
}

bool ReadClipFormatFile(const std::filesystem::path& file, ClipFormat& out, std::string& error) {
  // Only what the headers need is read: a scene looks up dozens of clips at
  // load, and reading each file whole (its samples too) cost more than the
  // rest of the look-up.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open " + file.string());
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } close{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return Fail(error, "cannot read " + file.string());
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  const FileSource src(fd, size);
  if (!src.ok()) return Fail(error, "cannot read " + file.string());
  bool ok = false;
  try {
    if (Tag(src.head(), 0, "RIFF")) {
      ok = WavFormat(src, out, error);
    } else {
      // An Ogg stream's length is on its last page: read it whole.
      std::vector<unsigned char> bytes(size);
      if (!src.Read(0, size, bytes.data())) return Fail(error, "cannot read " + file.string());
      ok = ReadClipFormat(bytes, out, error);
    }
  } catch (const ReadFailed&) {
    return Fail(error, "cannot read " + file.string());
  }
  if (!ok) error = file.string() + ": " + error;
  return ok;
}

}  // namespace eng
