#pragma once
// Helpers shared by the grenade, explosion and health-kit components: the
// HUD item buttons (a count, a radial cool-down fill and a blocker) and a
// one-shot sound at a drawn pitch.
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace player {

// The widgets of one HUD item button.
struct ItemButton {
  eng::Ref<eng::Selectable> button;
  eng::Ref<eng::Image> fill;  // radial cool-down fill, 0 to 1
  eng::Ref<eng::SceneObject> blocker;  // shown while the button cannot be pressed

  // Free: interactable, blocker hidden, fill full. Blocked: the opposite, fill empty.
  void SetFree(bool free) const;
  // The fill grows by 1 / kCooldownTicks every kCooldownTick of real time (so
  // it runs on through pauses and slow motion); full, the button is free again.
  static eng::Routine Cooldown(ItemButton button);

  // The saved count `key`, shown on `text`; with none the button is blocked.
  int Load(std::string_view key, const eng::Ref<eng::Text>& text) const;
  // After a use: stops the cool-down `running` (of `owner`), blocks the
  // button and, while `remaining` > 0, starts a fresh cool-down, whose id it
  // returns.
  eng::RoutineId Use(eng::Component& owner, eng::RoutineId running, int remaining) const;
  // After items were added: stops the cool-down `running`, loads the count
  // (as Load), frees the button when there are some and shows `effect`.
  int Reload(eng::Component& owner, eng::RoutineId running, std::string_view key, const eng::Ref<eng::Text>& text,
             const eng::Ref<eng::SceneObject>& effect) const;

  static constexpr float kCooldownTick = 0.05f;
  static constexpr int kCooldownTicks = 200;  // 0.005 a tick: 10 s in all
};

// The count on a button (never below 0).
void ShowCount(const eng::Ref<eng::Text>& text, int count);

// Plays `clip` once on `src` at pitch 0.9 + 0.1 x a uniform draw, when weapon
// sounds are on. The draw is made either way, so the sound switch never
// changes the run.
void PlayPitchedOneShot(eng::AudioSource* src, eng::AudioClip* clip, eng::RandomSource& random);

}  // namespace player
