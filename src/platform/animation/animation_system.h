#pragma once
// Steps every enabled Animator and Animation once per frame, after the
// components' Update: on game time, or on real time for unscaled ones. Holds
// the world's animation assets.
#include <cstddef>
#include <vector>

#include "platform/animation/animation_assets.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace eng {

class Animator;
class Animation;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;

  int order() const override { return 100; }
  void OnAfterUpdate() override;

  AnimationAssets& assets() { return assets_; }
  World& world() const { return world_; }

  // Called by the components as they are enabled and disabled.
  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(Animation& a);
  void Remove(Animation& a);
  std::size_t animatorCount() const { return liveAnimators_; }
  std::size_t animationCount() const { return liveAnimations_; }

 private:
  template <typename T>
  void AddTo(std::vector<Ref<T>>& list, T& c, std::size_t& live);
  template <typename T>
  void RemoveFrom(std::vector<Ref<T>>& list, T& c, std::size_t& live, bool& dirty);
  template <typename T>
  void Compact(std::vector<Ref<T>>& list, bool& dirty);

  World& world_;
  AnimationAssets assets_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
  std::size_t liveAnimators_ = 0;
  std::size_t liveAnimations_ = 0;
  bool animatorsDirty_ = false;
  bool animationsDirty_ = false;
};

}  // namespace eng
