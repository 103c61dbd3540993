#pragma once
// Reads what a sound file holds (rate, channels, length) from its headers,
// without decoding it: WAV (PCM or float) and Ogg Vorbis. The silent backend
// knows every clip's length this way, so playback timing does not depend on
// an audio device.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace eng {

enum class ClipEncoding { Pcm, Float, Vorbis };

struct ClipFormat {
  ClipEncoding encoding = ClipEncoding::Pcm;
  int frequency = 0;      // sample frames per second
  int channels = 0;
  int bitsPerSample = 0;  // 0 for compressed data
  std::int64_t frames = 0;

  double seconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

// Each returns false and says why in `error` when the bytes are not a file of
// that kind it can read. A data chunk or stream cut short counts what is there.
bool ReadWavFormat(std::span<const unsigned char> bytes, ClipFormat& out, std::string& error);
bool ReadOggVorbisFormat(std::span<const unsigned char> bytes, ClipFormat& out, std::string& error);
// Either kind, told apart by the file's first bytes.
bool ReadClipFormat(std::span<const unsigned char> bytes, ClipFormat& out, std::string& error);
bool ReadClipFormatFile(const std::filesystem::path& file, ClipFormat& out, std::string& error);

}  // namespace eng
