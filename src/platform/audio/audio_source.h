#pragma once
// A sound emitter on a scene object. It plays one clip of its own (Play,
// Stop, Pause/UnPause, `time`) and any number of fire-and-forget one-shots
// over it (PlayOneShot), which neither stop nor restart that clip.
//
// Playback runs on the game clock: a sound advances by the frame's scaled
// game time times `pitch`, from the frame after it started, and not at all
// while the listener is paused; a 1 s clip played at time scale 1 stops
// playing after 1 s of game time, at time scale 0.5 after 2 s. Stopping the
// source (or disabling it, or deactivating its object) stops every sound of
// it. Music is a looping source.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace eng {

class AudioSource : public Component {
  SORTIE_COMPONENT(AudioSource, eng::Component)
 public:
  AudioClip* clip = nullptr;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 0 holds the sound where it is
  bool loop = false;
  bool mute = false;    // plays on, unheard
  bool playOnAwake = true;
  // 0: heard the same everywhere; 1: fades with distance from the listener
  // (full within minDistance, silent beyond maxDistance).
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // Plays `clip` from the start (restarting it if it plays).
  void Play();
  // Plays `shot` once over whatever plays, at volume x volumeScale. A source
  // holds up to 4096 one-shots; past that the oldest one ends.
  void PlayOneShot(AudioClip* shot, float volumeScale = 1.0f);
  void Stop();
  // Holds every sound of the source where it is; isPlaying is false meanwhile.
  void Pause();
  void UnPause();

  // True while the clip or any one-shot plays (and the source is not paused).
  bool isPlaying() const;
  // Position in the clip in seconds; setting it moves the clip's playback
  // position (the desktop output keeps playing where it was).
  float time() const;
  void SetTime(float seconds);

  // The gain a sound of this source reaches the output with (0..1).
  float OutputGain(float volumeScale = 1.0f) const;
  // Sounds in progress (the clip and one-shots), paused or not.
  std::size_t soundCount() const { return (main_.clip ? 1 : 0) + shots_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct Sound {
    AudioClip* clip = nullptr;
    double position = 0;      // seconds into the clip
    float volumeScale = 1.0f;
    bool loop = false;
    bool paused = false;
    std::uint64_t startFrame = 0;
    VoiceId voice = 0;
    std::uint64_t backend = 0;  // the backend generation the voice belongs to
    VoiceParams sent;           // last parameters the backend got
  };
  Sound Begin(AudioClip* c, float volumeScale, bool looping);
  void End(Sound& s);
  bool Audible() const;

  Sound main_;  // clip == nullptr when the source's own clip is not playing
  std::vector<Sound> shots_;
  bool tracked_ = false;  // in the audio system's list of sounding sources
};

}  // namespace eng
