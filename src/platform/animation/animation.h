#pragma once
// Animation: plays named clips (AnimationClip) on its object and its
// children: Play, CrossFade, Stop, IsPlaying. Clips come from the `clips`
// list, each an asset name (assets/animations/NAME.json) or an inline clip
// object, or from AddClip. With playAutomatically the clip named `clip` plays
// whenever the component is enabled. Steps on game time after Update (a clip
// of 1 s at time scale 0.5 plays for 2 real seconds) unless ignoreTimeScale.
//
// Scene: {"type": "Animation", "clip": "idle", "clips": ["idle", {"name": "fire", "length": 0.2, ...}]}
//
// Play on a clip that is already playing does not rewind it; a clip that has
// ended (Once) starts again from the beginning. A clip's events call
// operations by name on this object as playback passes them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_state.h"
#include "platform/engine/component.h"

namespace eng {

class Animation : public Component {
  SORTIE_COMPONENT(Animation, eng::Component)
 public:
  std::vector<ClipSource> clips;
  std::string clip;  // the default clip
  bool playAutomatically = true;
  bool ignoreTimeScale = false;

  Animation();
  ~Animation() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // False (and logged) for an unknown clip.
  bool Play();
  bool Play(std::string_view name);
  // Fades `name` in and every other playing clip out over fadeLength seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  AnimationState* GetState(std::string_view name);
  const AnimationState* GetState(std::string_view name) const;
  float ClipLength(std::string_view name) const;  // 0 for an unknown clip
  int GetClipCount() const;
  // Adds (or replaces) a clip, under its own name unless one is given.
  void AddClip(std::shared_ptr<const AnimationClip> c, std::string name = {});

  // Applies the playing clips' pose at their current times.
  void Sample();
  // Steps the playing clips by dt seconds (the animation system calls this).
  void Advance(float dt);

 private:
  friend class AnimationSystem;
  struct Accum;
  struct Stepped;
  void EnsureStates() const;
  AnimationState* Find(std::string_view name) const;
  AnimationState* Need(std::string_view name);
  void Start(AnimationState& s);
  void Halt(AnimationState& s);
  float SampleTime(const AnimationState& s) const;
  void Accumulate(AnimationState& s, std::vector<Accum>& acc);
  void Apply(const std::vector<Accum>& acc);
  void ResolveBinding(AnimationState& s, std::size_t curve);
  void WarnOnce(const std::string& what);

  mutable std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<Stepped> stepped_;
  std::vector<Accum> acc_;
  bool advancing_ = false;
  mutable std::size_t loadedSources_ = 0;
  std::vector<std::string> warned_;
  int systemSlot_ = -1;
};

}  // namespace eng
