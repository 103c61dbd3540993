#include "platform/audio/sdl_mixer_backend.h"

#include "platform/render/sdl_library.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"

namespace eng {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// The rate the device mixes at: the highest among the clip files (the
// game's are all 22,050 Hz), so no sound loses detail, and none is stored
// larger than it is: SDL_mixer keeps every decoded sound in the device's
// format, and at 44,100 Hz each would take twice the memory for the same
// sound. The system converts to the sound card's own rate as it plays.
int MixRate() {
  int rate = 0;
  for (const std::string& name : AudioClips::Available())
    if (const AudioClip* clip = AudioClips::Get(name)) rate = std::max(rate, clip->frequency());
  return rate > 0 ? std::clamp(rate, 22050, 48000) : 44100;
}

int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerBackend::Impl {
  bool sdlStarted = false;
  bool open = false;
  int channels = 0;
  // Each channel's current voice. A channel whose sound ended is reused for
  // a new voice; the old voice then no longer owns it and is left alone.
  std::vector<VoiceId> owner;
  std::unordered_map<VoiceId, int> channelOf;
  VoiceId nextVoice = 1;
  // Decoded sound per clip file; null for a file SDL_mixer could not decode.
  std::unordered_map<std::string, Mix_Chunk*> chunks;

  int ChannelOf(VoiceId v) const {
    auto it = channelOf.find(v);
    if (it == channelOf.end()) return -1;
    const int ch = it->second;
    return (ch >= 0 && ch < channels && owner[static_cast<std::size_t>(ch)] == v) ? ch : -1;
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    if (clip.file().empty()) return nullptr;
    const std::string key = clip.file().string();
    auto it = chunks.find(key);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) log::Warn("audio: cannot decode ", key, ": ", Mix_GetError());
    chunks.emplace(key, chunk);
    return chunk;
  }

  int FreeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 && channels < kMaxChannels) {
      const int before = channels;
      channels = Mix_AllocateChannels(std::min(kMaxChannels, channels * 2));
      owner.resize(static_cast<std::size_t>(channels), 0);
      if (channels > before) ch = before;
    }
    return ch;
  }

  void Close() {
    if (open) {
      Mix_HaltChannel(-1);
      for (auto& [key, chunk] : chunks)
        if (chunk) Mix_FreeChunk(chunk);
      chunks.clear();
      Mix_CloseAudio();
      Mix_Quit();
      open = false;
    }
    if (sdlStarted) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      sdlStarted = false;
    }
    owner.clear();
    channelOf.clear();
    channels = 0;
  }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}
SdlMixerBackend::~SdlMixerBackend() { impl_->Close(); }

bool SdlMixerBackend::Open(std::string* error) {
  if (impl_->open) return true;
  if (!sdl::Load(error)) return false;
  auto fail = [&](const char* step) {
    if (error) *error = std::string(step) + ": " + SDL_GetError();
    impl_->Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
  impl_->sdlStarted = true;
  // 512 frames at 22,050 Hz are as many milliseconds as 1,024 at 44,100.
  const int rate = MixRate();
  const int frames = rate <= 24000 ? 512 : 1024;
  // A machine with no sound output is told by SDL alone: SDL_mixer brings
  // some thirty libraries (decoders, a synthesizer and what they need,
  // about 3.5 MB resident), all for nothing there.
  {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(frames);
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) return fail("opening the audio device");
    SDL_CloseAudioDevice(probe);
  }
  if (!sdl::LoadMixer(error)) {
    impl_->Close();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, frames) != 0) return fail("opening the audio device");
  impl_->open = true;
  impl_->channels = Mix_AllocateChannels(kFirstChannels);
  impl_->owner.assign(static_cast<std::size_t>(impl_->channels), 0);
  return true;
}

bool SdlMixerBackend::isOpen() const { return impl_->open; }
int SdlMixerBackend::mixChannels() const { return impl_->channels; }

std::string SdlMixerBackend::Description() const {
  if (!impl_->open) return "SDL_mixer (closed)";
  int rate = 0, outChannels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &outChannels);
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL_mixer on ") + (driver ? driver : "?") + ", " + std::to_string(rate) + " Hz, " +
         std::to_string(outChannels) + " channels, " + std::to_string(impl_->channels) + " voices";
}

VoiceId SdlMixerBackend::Start(const AudioClip& clip, const VoiceParams& params) {
  if (!impl_->open) return 0;
  Mix_Chunk* chunk = impl_->Chunk(clip);
  if (!chunk) return 0;
  const int ch = impl_->FreeChannel();
  if (ch < 0) {
    log::Debug("audio: every mixer channel is busy; '", clip.name(), "' is not heard");
    return 0;
  }
  // Volume and pause are set before the channel can produce a sample.
  Mix_Volume(ch, params.paused ? 0 : MixVolume(params.gain));
  if (Mix_PlayChannel(ch, chunk, params.loop ? -1 : 0) < 0) {
    log::Debug("audio: cannot play '", clip.name(), "': ", Mix_GetError());
    return 0;
  }
  if (params.paused) {
    Mix_Pause(ch);
    Mix_Volume(ch, MixVolume(params.gain));
  }
  const VoiceId id = impl_->nextVoice++;
  if (VoiceId old = impl_->owner[static_cast<std::size_t>(ch)]) impl_->channelOf.erase(old);
  impl_->owner[static_cast<std::size_t>(ch)] = id;
  impl_->channelOf[id] = ch;
  return id;
}

void SdlMixerBackend::Update(VoiceId voice, const VoiceParams& params) {
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return;
  Mix_Volume(ch, MixVolume(params.gain));
  const bool paused = Mix_Paused(ch) != 0;
  if (params.paused && !paused) Mix_Pause(ch);
  if (!params.paused && paused) Mix_Resume(ch);
}

void SdlMixerBackend::Stop(VoiceId voice) {
  const int ch = impl_->ChannelOf(voice);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    impl_->owner[static_cast<std::size_t>(ch)] = 0;
  }
  impl_->channelOf.erase(voice);
}

VoiceStatus SdlMixerBackend::Status(VoiceId voice) const {
  VoiceStatus s;
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return s;
  s.sounding = Mix_Playing(ch) != 0;
  s.paused = Mix_Paused(ch) != 0;
  s.gain = static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
  return s;
}

}  // namespace eng
