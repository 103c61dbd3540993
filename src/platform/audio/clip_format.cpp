#include "platform/audio/clip_format.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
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

bool ReadWavFormat(Bytes b, ClipFormat& out, std::string& error) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return Fail(error, "not a RIFF/WAVE file");
  bool haveFmt = false, haveData = false;
  std::uint32_t formatTag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
  std::uint64_t dataBytes = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = b.size() - body;
    if (Tag(b, at, "fmt ")) {
      if (size < 16 || available < 16) return Fail(error, "WAV format chunk is too short");
      formatTag = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      blockAlign = U16(b, body + 12);
      bits = U16(b, body + 14);
      if (formatTag == kWaveExtensible) {
        if (size < 40 || available < 40) return Fail(error, "WAV extensible format chunk is too short");
        formatTag = U16(b, body + 24);  // the sub-format GUID starts with the plain tag
      }
      haveFmt = true;
    } else if (Tag(b, at, "data")) {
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
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return Fail(error, "cannot open " + file.string());
  // One read of the whole file (a character at a time was most of a scene's
  // clip lookups).
  const std::streamoff size = in.tellg();
  std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail(error, "cannot read " + file.string());
  if (!ReadClipFormat(bytes, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace eng
