/*
 * Steps a world's enabled Animation components and then its Animators, once per update. Both kinds
 * share one slot scheme: a component stores its index in the list, removal only empties that
 * entry, and the gaps are closed after both passes. So events and callbacks may enable or disable
 * components while a pass runs without shifting the entries still to come.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

namespace eng {

AnimationSystem::AnimationSystem(World& world) : world_(world), assets_(world) {}
AnimationSystem::~AnimationSystem() = default;

template <typename T>
void AnimationSystem::AddTo(std::vector<Ref<T>>& list, T& c, std::size_t& live) {
  // A slot of 0 or more means already listed, so a second Add neither duplicates the entry nor
  // counts it twice.
  if (c.systemSlot_ >= 0) return;
  c.systemSlot_ = static_cast<int>(list.size());
  list.emplace_back(&c);
  ++live;
}

template <typename T>
void AnimationSystem::RemoveFrom(std::vector<Ref<T>>& list, T& c, std::size_t& live, bool& dirty) {
  if (c.systemSlot_ < 0) return;
  list[static_cast<std::size_t>(c.systemSlot_)].Reset();
  c.systemSlot_ = -1;
  --live;
  dirty = true;
}

template <typename T>
void AnimationSystem::Compact(std::vector<Ref<T>>& list, bool& dirty) {
  if (!dirty) return;
  dirty = false;
  std::size_t w = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    T* c = list[i].get();
    if (!c) continue;
    c->systemSlot_ = static_cast<int>(w);
    // w never passes i, so entries only move down: A, gap, C leaves C in slot 1 and the size at 2.
    list[w++] = list[i];
  }
  list.resize(w);
}

void AnimationSystem::Add(Animator& a) { AddTo(animators_, a, liveAnimators_); }
void AnimationSystem::Remove(Animator& a) { RemoveFrom(animators_, a, liveAnimators_, animatorsDirty_); }
void AnimationSystem::Add(Animation& a) { AddTo(animations_, a, liveAnimations_); }
void AnimationSystem::Remove(Animation& a) { RemoveFrom(animations_, a, liveAnimations_, animationsDirty_); }

void AnimationSystem::OnAfterUpdate() {
  const TimeState& t = world_.time();
  // Components enabled during the pass (by an event, say) start next frame.
  const std::size_t nClips = animations_.size();
  for (std::size_t i = 0; i < nClips; ++i) {
    Animation* a = animations_[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
  }
  const std::size_t nAnimators = animators_.size();
  for (std::size_t i = 0; i < nAnimators; ++i) {
    Animator* a = animators_[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }
  Compact(animations_, animationsDirty_);
  Compact(animators_, animatorsDirty_);
}

}  // namespace eng
