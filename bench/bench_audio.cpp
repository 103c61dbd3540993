// What audio costs a frame: a world of sounding sources (a looping clip each,
// plus a gunshot one-shot every few frames) stepped at 60 frames a second on
// the silent backend, which is what the audio system itself adds to a frame.
// Also the one-off cost of reading a clip's length from its file header.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace {

void FrameWithSources(benchmark::State& state) {
  eng::Audio::UseSilent();
  eng::World world;
  eng::AudioClip* loop = eng::AudioClips::Create("bench_loop", 10.0f);
  eng::AudioClip* shot = eng::AudioClips::Create("bench_shot", 0.3f);
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = world.CreateObject("speaker")->AddComponent<eng::AudioSource>();
    s->clip = loop;
    s->loop = true;
    s->spatialBlend = 1;
    s->Play();
    sources.push_back(s);
  }
  world.CreateObject("ears")->AddComponent<eng::AudioListener>();
  std::size_t frame = 0;
  for (auto _ : state) {
    // A quarter of the sources fire each frame.
    for (std::size_t i = frame % 4; i < sources.size(); i += 4) sources[i]->PlayOneShot(shot, 0.8f);
    world.Step(1.0f / 60);
    ++frame;
  }
  state.counters["sources"] = static_cast<double>(sources.size());
}
BENCHMARK(FrameWithSources)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

std::vector<unsigned char> Asset(const char* name) {
  std::ifstream in(eng::DefaultAssetRoot() + "/audio/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReadHeader(benchmark::State& state, const char* file) {
  const std::vector<unsigned char> bytes = Asset(file);
  eng::ClipFormat f;
  std::string error;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::ReadClipFormat(bytes, f, error));
  }
  state.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK_CAPTURE(ReadHeader, wav_reload, "reload.wav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadHeader, ogg_music_menu, "music_menu.ogg")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
