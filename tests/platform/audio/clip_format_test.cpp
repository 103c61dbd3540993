/*
 * Builds small WAV files byte by byte, feeds them to the clip format readers and checks the frame
 * count, rate and channels, or the error text. One case table serves both the in-memory reader and
 * the file reader, and the two must agree, so a case added to WavCases is tested both ways. The
 * Ogg tests instead read committed music files, whole and then damaged. The helpers write whatever
 * sizes and fields they are given, right or wrong, which is how the malformed cases are made.
 */
#include "platform/audio/clip_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/scene.h"

using namespace eng;

namespace {

using Bytes = std::vector<unsigned char>;

// WAV numbers are little-endian, low byte first: 22050 is 0x5622 and is written as 22 56.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The default size is a marker for "use the real size". It is 0xFFFFFFFE so that a case can still
// pass 0xFFFFFFFF, which means an unset size, and have it written as it stands.
Bytes Chunk(const char* id, const Bytes& body, std::uint32_t declaredSize = 0xFFFFFFFEu) {
  Bytes b(id, id + 4);
  Put32(b, declaredSize == 0xFFFFFFFEu ? static_cast<std::uint32_t>(body.size()) : declaredSize);
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets. The pad byte is not part of the declared size: a 3-byte
  // body declares 3 but takes up 12 bytes with its header.
  if (body.size() % 2) b.push_back(0);
  return b;
}

Bytes Fmt(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits, int align = -1) {
  Bytes b;
  // The block size is normally derived, for example 2 channels * 24 bits / 8 = 6. Cases where this
  // would give zero or round down, or which need a wrong value, pass their own.
  const std::uint32_t blockAlign = align >= 0 ? static_cast<std::uint32_t>(align) : channels * bits / 8;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * blockAlign);
  Put16(b, blockAlign);
  Put16(b, bits);
  return Chunk("fmt ", b);
}

// WAVE_FORMAT_EXTENSIBLE with the given sub-format tag.
Bytes FmtExtensible(std::uint32_t subTag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
  Bytes b;
  Put16(b, 0xFFFE);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  // The 22 bytes that follow are 2 for the valid bits, 4 for the channel mask and 16 for the GUID,
  // whose first two bytes carry the sub-format tag.
  Put16(b, 22);    // extension size
  Put16(b, bits);  // valid bits
  Put32(b, 0x4);   // channel mask
  Put16(b, subTag);
  // These are filler values, not a real GUID tail. The float case must still load, so the reader
  // has to go by the tag alone.
  for (int i = 0; i < 14; ++i) b.push_back(static_cast<unsigned char>(i));  // rest of the GUID
  return Chunk("fmt ", b);
}

Bytes Data(std::size_t bytes, std::uint32_t declaredSize = 0xFFFFFFFEu) { return Chunk("data", Bytes(bytes, 0x11), declaredSize); }

Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The RIFF size counts "WAVE" and the chunks but not the 8 bytes of the RIFF header itself.
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The sizes declared inside the bytes stay as they were, so the result looks like a file that was
// cut off. Dropping more than there is gives an empty file.
Bytes Cut(const Bytes& b, std::size_t dropAtEnd) {
  return Bytes(b.begin(), b.end() - static_cast<std::ptrdiff_t>(std::min(dropAtEnd, b.size())));
}

struct WavCase {
  const char* what;
  Bytes bytes;
  std::int64_t frames;  // -1: must be refused
  int frequency = 0;
  int channels = 0;
  const char* error = "";
};

std::vector<WavCase> WavCases() {
  // Frames are data bytes divided by block size: 600 / 6 = 100 for 24-bit stereo. In the case cut
  // short, the header declares 1000 bytes but 500 remain, so it counts 500 / 2 = 250. Tag 0x55
  // appears as 85 because the message prints it in decimal.
  return {
      {"16-bit mono", Riff({Fmt(1, 1, 22050, 16), Data(22050 * 2)}), 22050, 22050, 1},
      {"24-bit stereo", Riff({Fmt(1, 2, 44100, 24), Data(600)}), 100, 44100, 2},
      {"float by extensible format", Riff({FmtExtensible(3, 1, 48000, 32), Data(4000)}), 1000, 48000, 1},
      {"odd-sized chunk before the format is padded", Riff({Chunk("LIST", Bytes(3, 'x')), Fmt(1, 1, 8000, 8), Data(80)}),
       80, 8000, 1},
      {"data before format", Riff({Data(400), Fmt(1, 2, 11025, 16)}), 100, 11025, 2},
      {"data cut short counts what is there", Cut(Riff({Fmt(1, 1, 22050, 16), Data(1000)}), 500), 250, 22050, 1},
      {"unset data size takes the rest", Riff({Fmt(1, 1, 22050, 16), Data(64, 0xFFFFFFFFu)}), 32, 22050, 1},
      {"no format chunk", Riff({Data(100)}), -1, 0, 0, "no format chunk"},
      {"no data chunk", Riff({Fmt(1, 1, 22050, 16)}), -1, 0, 0, "no data chunk"},
      {"compressed encoding", Riff({Fmt(2, 1, 22050, 4, 256), Data(512)}), -1, 0, 0, "unsupported WAV encoding 2"},
      {"extensible with a compressed sub-format", Riff({FmtExtensible(0x55, 1, 22050, 16), Data(8)}), -1, 0, 0,
       "unsupported WAV encoding 85"},
      {"block size disagrees", Riff({Fmt(1, 2, 22050, 16, 2), Data(8)}), -1, 0, 0, "block size"},
      {"zero channels", Riff({Fmt(1, 0, 22050, 16, 2), Data(8)}), -1, 0, 0, "channel count"},
      {"odd sample size", Riff({Fmt(1, 1, 22050, 12, 2), Data(8)}), -1, 0, 0, "sample size"},
      {"format chunk cut short", Cut(Riff({Fmt(1, 1, 22050, 16)}), 6), -1, 0, 0, "too short"},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, -1, 0, 0, "not a RIFF/WAVE"},
      {"empty", Bytes{}, -1, 0, 0, "not a RIFF/WAVE"},
  };
}

Bytes ReadAsset(const std::string& name) {
  std::ifstream in(DefaultAssetRoot() + "/audio/" + name, std::ios::binary);
  // ASSERT can't be used in a function that returns a value. A missing file is recorded as a
  // failure here, and the caller goes on with empty bytes.
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ClipFormat, WavHeaders) {
  for (const WavCase& c : WavCases()) {
    SCOPED_TRACE(c.what);
    ClipFormat f;
    std::string error;
    const bool ok = ReadWavFormat(c.bytes, f, error);
    if (c.frames < 0) {
      EXPECT_FALSE(ok);
      // Matching a part of the message makes sure the file was refused for the intended reason and
      // not for some other flaw in the test bytes.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(f.frames, c.frames);
    EXPECT_EQ(f.frequency, c.frequency);
    EXPECT_EQ(f.channels, c.channels);
  }
}

// A clip file is read only as far as its headers need: what the file tells
// must be what the whole file in memory tells, chunks past the first block
// and a data size taken from the file's length included.
TEST(ClipFormat, FilesReadAsTheirBytesDo) {
  std::vector<WavCase> cases = WavCases();
  // The 10000-byte chunk moves the format and data chunks far into the file, so the reader has to
  // skip ahead to find them. 4000 bytes at 4 per frame give 1000.
  cases.push_back({"a long chunk before the format", Riff({Chunk("LIST", Bytes(10000, 'x')), Fmt(1, 2, 44100, 16), Data(4000)}),
                   1000, 44100, 2});
  // The first format and data chunks are valid on their own. The file must still be refused for
  // the 4-byte format chunk after them, so the reader can't stop once it has the samples.
  cases.push_back({"a chunk after long samples", Riff({Fmt(1, 1, 8000, 8), Data(9000), Chunk("fmt ", Bytes(4, 0))}), -1, 0,
                   0, "too short"});
  cases.push_back({"long samples of unset size", Riff({Fmt(1, 1, 22050, 16), Data(20000, 0xFFFFFFFFu)}), 10000, 22050, 1});
  // The last chunk takes 16 bytes, so cutting 13 leaves 3 bytes of its header. That scrap must be
  // ignored, and the 5000 frames before it still count.
  cases.push_back({"cut inside a chunk header past the first block",
                   Cut(Riff({Fmt(1, 1, 8000, 8), Data(5000), Chunk("LIST", Bytes(8, 'x'))}), 13), 5000, 8000, 1});
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("sortie-clip-format-" + std::to_string(::getpid()) + ".wav");
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block closes the stream, which flushes it, before the readers open the file.
      // Without it they might see only part of the bytes.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    ClipFormat fromBytes, fromFile;
    std::string bytesError, fileError;
    const bool bytesOk = ReadClipFormat(c.bytes, fromBytes, bytesError);
    const bool fileOk = ReadClipFormatFile(file, fromFile, fileError);
    EXPECT_EQ(fileOk, c.frames >= 0) << fileError;
    // Both results are used below, so the case can't go on if only one reader succeeded.
    ASSERT_EQ(fileOk, bytesOk) << fileError << " / " << bytesError;
    if (!fileOk) {
      // The file reader must give the same reason as the byte reader, with the path in front.
      EXPECT_EQ(fileError, file.string() + ": " + bytesError);
      continue;
    }
    EXPECT_EQ(fromFile.frames, c.frames);
    EXPECT_EQ(fromFile.frames, fromBytes.frames);
    EXPECT_EQ(fromFile.frequency, fromBytes.frequency);
    EXPECT_EQ(fromFile.channels, fromBytes.channels);
    EXPECT_EQ(fromFile.bitsPerSample, fromBytes.bitsPerSample);
    EXPECT_EQ(fromFile.encoding, fromBytes.encoding);
  }
  std::filesystem::remove(file);
  ClipFormat f;
  std::string error;
  // The file has just been removed, so this covers a path that doesn't exist.
  EXPECT_FALSE(ReadClipFormatFile(file, f, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The music loops are built from a whole number of steps, so their exact
// frame counts are known: 64 x 5512 and 64 x 4725.
TEST(ClipFormat, OggVorbisLengthComesFromTheLastPage) {
  struct Case {
    const char* file;
    std::int64_t frames;
  };
  for (const Case& c : {Case{"music_menu.ogg", 352768}, Case{"music_gameplay.ogg", 302400}}) {
    SCOPED_TRACE(c.file);
    ClipFormat f;
    std::string error;
    // This goes through the general reader, which gets no file name and has to tell Ogg from WAV
    // by the bytes alone.
    ASSERT_TRUE(ReadClipFormat(ReadAsset(c.file), f, error)) << error;
    EXPECT_EQ(f.encoding, ClipEncoding::Vorbis);
    EXPECT_EQ(f.frames, c.frames);
    EXPECT_EQ(f.frequency, 22050);
    EXPECT_EQ(f.channels, 1);
  }
}

TEST(ClipFormat, DamagedOggStreams) {
  const Bytes whole = ReadAsset("music_menu.ogg");
  ClipFormat full;
  std::string error;
  ASSERT_TRUE(ReadOggVorbisFormat(whole, full, error)) << error;

  // Cut in half: the length is that of the last complete page.
  ClipFormat half;
  ASSERT_TRUE(ReadOggVorbisFormat(Bytes(whole.begin(), whole.begin() + whole.size() / 2), half, error)) << error;
  EXPECT_GT(half.frames, 0);
  EXPECT_LT(half.frames, full.frames);

  // Bytes that look like a page header after the stream are not a page.
  Bytes junk = whole;
  // The long run of 0xFF sits where an Ogg page keeps its position, so a reader that trusted the
  // last "OggS" it found would report an enormous length.
  const Bytes fake = {'O', 'g', 'g', 'S', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  junk.insert(junk.end(), fake.begin(), fake.end());
  // The serial sits at offset 14 in a page header. Copying the real one means the fake page can't
  // be turned down just for belonging to another stream, so the reader must check more than that.
  std::copy(whole.begin() + 14, whole.begin() + 18, junk.end() - fake.size() + 14);  // the stream's serial
  ClipFormat withJunk;
  ASSERT_TRUE(ReadOggVorbisFormat(junk, withJunk, error)) << error;
  EXPECT_EQ(withJunk.frames, full.frames);

  // A WAV file, and the first page alone with its header mangled.
  EXPECT_FALSE(ReadOggVorbisFormat(ReadAsset("coin.wav"), withJunk, error));
  Bytes mangled = whole;
  // Flipping every bit guarantees that the byte changes. The later pages are intact, but one bad
  // byte in the first page must be enough to refuse the stream.
  mangled[30] ^= 0xFF;
  EXPECT_FALSE(ReadOggVorbisFormat(mangled, withJunk, error));
  EXPECT_NE(error.find("not an Ogg stream"), std::string::npos) << error;
}
