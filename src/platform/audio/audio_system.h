#pragma once
// The world's audio: advances every playing sound on the game clock once a
// frame (after LateUpdate), ends finished ones, and keeps the backend's
// voices in step with sources and listener (volume, mute, pauses, distance).
// Reached as world.Sys<AudioSystem>(); sources use it themselves.
#include <cstddef>
#include <vector>

#include "platform/engine/world.h"

namespace eng {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  int order() const override { return 900; }
  void OnLateUpdate() override;

  // Pushes every sound's current gain and pause state to the backend (each
  // frame does this too), starting again on a new backend what was playing.
  void Sync();

  // The listener 3D sounds are heard from: the first enabled one.
  AudioListener* listener() const;
  std::size_t soundingSources() const { return sources_.size(); }

  // Used by AudioSource and AudioListener.
  void Track(AudioSource& source);
  void AddListener(AudioListener& l);
  void RemoveListener(AudioListener& l);

 private:
  void Advance(float dt);

  World& world_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace eng
