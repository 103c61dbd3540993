/*
 * Keeps the process-wide table of sounds by name and fills it from the clip folder on demand. Get
 * tries the loaded clips, then the names known to be missing, and only then the disk; Create puts
 * clips without sound data into the same table. Scene loading goes through Get and turns an
 * unknown name into a load failure.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace eng {
namespace {

struct Registry {
  // Clips are held by pointer and not removed, so the addresses handed out stay valid as the map
  // grows.
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> missing;  // names already warned about
  std::filesystem::path folder;
  bool folderSet = false;
};

Registry& Reg() {
  static Registry r;
  return r;
}

constexpr const char* kExtensions[] = {".wav", ".ogg"};

}  // namespace

std::filesystem::path AudioClips::Folder() {
  Registry& r = Reg();
  // The default is worked out once: it looks at the environment and the
  // disk, and a scene load asks for every clip it has not met yet.
  if (!r.folderSet) {
    r.folder = std::filesystem::path(DefaultAssetRoot()) / "audio";
    r.folderSet = true;
  }
  return r.folder;
}

void AudioClips::SetFolder(std::filesystem::path folder) {
  Registry& r = Reg();
  r.folder = std::move(folder);
  r.folderSet = true;
  // Names missing in the old folder may exist in the new one. Clips already loaded stay and still
  // win over files there.
  r.missing.clear();
}

AudioClip* AudioClips::Get(std::string_view name) {
  Registry& r = Reg();
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second.get();
  if (r.missing.count(name)) return nullptr;
  const std::filesystem::path folder = Folder();
  std::string problems;
  // A name is a file name, never a path out of the folder.
  const bool plain = !name.empty() && name.find('/') == std::string_view::npos &&
                     name.find('\\') == std::string_view::npos && name != "." && name != "..";
  if (plain) {
    for (const char* ext : kExtensions) {
      // The extension is appended, not replaced, so a name with a dot works: "door.open" becomes
      // "door.open.wav".
      const std::filesystem::path file = folder / (std::string(name) + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      ClipFormat format;
      std::string error;
      if (ReadClipFormatFile(file, format, error)) {
        auto clip = std::make_unique<AudioClip>(std::string(name), file, format);
        AudioClip* raw = clip.get();
        r.clips.emplace(std::string(name), std::move(clip));
        return raw;
      }
      // An unreadable .wav does not end the search; the .ogg is still tried, and the reason goes
      // into the warning.
      problems += "; " + error;
    }
  }
  // Remembered so that later requests skip the disk and the warning. A file added afterwards is
  // not noticed until SetFolder clears the list.
  r.missing.emplace(name);
  log::Warn("audio: no clip '", name, "' in ", folder.string(), " (looked for .wav and .ogg", problems, ")");
  return nullptr;
}

AudioClip* AudioClips::Create(std::string_view name, float lengthSeconds, int frequency, int channels) {
  ClipFormat f;
  f.encoding = ClipEncoding::Pcm;
  f.frequency = std::max(1, frequency);
  f.channels = std::max(1, channels);
  f.bitsPerSample = 16;
  // Rounded to whole frames: 0.5 s at 22050 Hz gives 11025. A negative length counts as 0.
  f.frames = static_cast<std::int64_t>(std::llround(std::max(0.0f, lengthSeconds) * static_cast<double>(f.frequency)));
  Registry& r = Reg();
  r.missing.erase(std::string(name));
  if (auto it = r.clips.find(name); it != r.clips.end()) {
    // Changed in place, so components already holding the pointer see the new length; clearing the
    // path marks the clip as made in code.
    it->second->format_ = f;
    it->second->file_.clear();
    return it->second.get();
  }
  auto clip = std::make_unique<AudioClip>(std::string(name), std::filesystem::path(), f);
  AudioClip* raw = clip.get();
  r.clips.emplace(std::string(name), std::move(clip));
  return raw;
}

std::vector<std::string> AudioClips::Available() {
  // The set sorts the names and lists a sound once when it has both a .wav and an .ogg.
  std::set<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string ext = entry.path().extension().string();
    if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions))
      names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

void reflect::Codec<AudioClip*>::Load(AudioClip*& v, const DataValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) TypeError(ctx, "an audio clip name", j);
  const std::string name(j.str());
  v = AudioClips::Get(name);
  // Fails on each use of the name, even when Get stays quiet because it has warned before.
  if (!v) ctx.Fail("no audio clip '" + name + "' (" + (AudioClips::Folder() / name).string() + ".wav or .ogg)");
}

}  // namespace eng
