/*
 * Drives the HUD item buttons through a cycle of use, block, timed refill and release, and plays
 * sounds at a varied pitch. The caller keeps the routine id that Use returns and passes it back as
 * running, so that an old cool-down can be stopped.
 */
#include "player/grenade_support.h"

#include <algorithm>
#include <string>

#include "platform/storage/prefs.h"
#include "player/weapon_support.h"

namespace player {

void ItemButton::SetFree(bool free) const {
  if (eng::Selectable* b = button.get()) b->SetInteractable(free);
  if (eng::Image* f = fill.get()) f->SetFillAmount(free ? 1.0f : 0.0f);
  if (eng::SceneObject* o = blocker.get()) o->SetActive(!free);
}

// Takes the button by value, so the routine holds its own references across the waits.
eng::Routine ItemButton::Cooldown(ItemButton b) {
  for (int tick = 1; tick <= kCooldownTicks; ++tick) {
    co_await eng::WaitRealtime(kCooldownTick);
    if (eng::Image* f = b.fill.get()) f->SetFillAmount(static_cast<float>(tick) / kCooldownTicks);
  }
  b.SetFree(true);
}

int ItemButton::Load(std::string_view key, const eng::Ref<eng::Text>& text) const {
  const int count = eng::Prefs::GetInt(key);
  if (count <= 0) SetFree(false);
  ShowCount(text, count);
  return count;
}

eng::RoutineId ItemButton::Use(eng::Component& owner, eng::RoutineId running, int remaining) const {
  // An old cool-down left running would free the button too early.
  if (running) owner.StopCoroutine(running);
  SetFree(false);
  return remaining > 0 ? owner.StartCoroutine(Cooldown(*this)) : eng::RoutineId{};
}

int ItemButton::Reload(eng::Component& owner, eng::RoutineId running, std::string_view key, const eng::Ref<eng::Text>& text,
                       const eng::Ref<eng::SceneObject>& effect) const {
  if (running) owner.StopCoroutine(running);
  const int count = Load(key, text);
  // Load only ever blocks the button, so freeing it is done here.
  SetFree(count > 0);
  if (eng::SceneObject* fx = effect.get()) fx->SetActive(true);
  return count;
}

void ShowCount(const eng::Ref<eng::Text>& text, int count) {
  if (eng::Text* t = text.get()) t->SetText(std::to_string(std::max(0, count)));
}

void PlayPitchedOneShot(eng::AudioSource* src, eng::AudioClip* clip, eng::RandomSource& random) {
  const float pitch = 0.9f + 0.1f * random.Value();
  if (!src || !clip || !src->isActiveAndEnabled() || !WeaponSoundOn()) return;
  src->pitch = pitch;
  src->PlayOneShot(clip);
}

}  // namespace player
