/*
 * Holds one volume and one pause flag for the whole process, and keeps the component listed with
 * its world's AudioSystem while it is enabled.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/engine/world.h"

namespace eng {
namespace {
float g_volume = 1.0f;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
// std::clamp hands NaN back unchanged, so NaN is turned into silence first.
void AudioListener::SetVolume(float v) { g_volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool paused) { g_pause = paused; }

void AudioListener::OnEnable() { gameObject().world().Sys<AudioSystem>().AddListener(*this); }
void AudioListener::OnDisable() {
  if (auto* sys = gameObject().world().FindSys<AudioSystem>()) sys->RemoveListener(*this);
}

SORTIE_REGISTER(AudioListener)

}  // namespace eng
