#pragma once
// One clip of an Animation component as it plays: time, speed, weight and
// wrap mode, adjustable by game code (the fire clip's speed, say).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/object.h"

namespace eng {

class Component;
class SceneObject;
struct FieldInfo;

class AnimationState {
 public:
  std::string name;
  float time = 0;     // seconds; runs on past the end while looping
  float speed = 1;
  float weight = 0;
  WrapMode wrapMode = WrapMode::Once;
  bool enabled = false;  // playing

  float length() const { return clip_->length; }
  float normalizedTime() const { return time / clip_->length; }
  void SetNormalizedTime(float t) { time = t * clip_->length; }
  const AnimationClip& clip() const { return *clip_; }

 private:
  friend class Animation;
  struct Binding {
    bool resolved = false;
    Ref<SceneObject> object;
    Ref<Component> component;      // fields
    const FieldInfo* field = nullptr;
  };
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Binding> bindings_;
  float fadeTarget_ = 1;
  float fadeRate_ = 0;  // weight per second; 0 when not fading
  bool fresh_ = true;   // not stepped since it started
  std::uint64_t playId_ = 0;
};

}  // namespace eng
