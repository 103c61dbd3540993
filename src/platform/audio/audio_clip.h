#pragma once
// Sound assets. An AudioClip is a named sound: assets/audio/NAME.wav or
// NAME.ogg, read once and kept for the life of the process (so a clip pointer
// never dangles), or a clip made in code with only a length. Components hold
// clips as `AudioClip*` fields; scene files name them: "fireSound": "rifle_shot".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip_format.h"
#include "platform/engine/reflection.h"

namespace eng {

class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, const ClipFormat& format)
      : name_(std::move(name)), file_(std::move(file)), format_(format) {}

  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(format_.seconds()); }
  int frequency() const { return format_.frequency; }
  int channels() const { return format_.channels; }
  std::int64_t samples() const { return format_.frames; }  // frames per channel
  const ClipFormat& format() const { return format_; }
  // The file the sound comes from; empty for a clip made in code.
  const std::filesystem::path& file() const { return file_; }

 private:
  friend class AudioClips;
  std::string name_;
  std::filesystem::path file_;
  ClipFormat format_;
};

// The process-wide set of clips by name.
class AudioClips {
 public:
  AudioClips() = delete;

  // The clip `name`, read from the clip folder on first use (NAME.wav, then
  // NAME.ogg). Null, after one warning, when there is no readable file.
  static AudioClip* Get(std::string_view name);
  // A clip with no sound data, only a length (tests, placeholders). Defining
  // an existing name again changes that clip in place.
  static AudioClip* Create(std::string_view name, float lengthSeconds, int frequency = 22050, int channels = 1);
  // Where Get looks: `<asset root>/audio` unless set.
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();
  // The names of every clip file in the folder, sorted.
  static std::vector<std::string> Available();
};

namespace reflect {
// A clip field in a scene file: a clip name, or null for none. An unknown
// name fails the load.
template <>
struct Codec<AudioClip*> {
  static void Load(AudioClip*& v, const DataValue& j, LoadContext& ctx);
  static void Remap(AudioClip*&, const Remapper&) {}
};
}  // namespace reflect

}  // namespace eng
