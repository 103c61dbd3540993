/*
 * Stateless helpers that the weapon code calls instead of repeating null checks. Lookups by class
 * name go through the class registry and then scan the world's objects, while the control reader
 * and the clip player query the engine's input and audio directly.
 */
#include "player/weapon_support.h"

#include "core/sound_manager.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"

namespace player {

bool WeaponSoundOn() {
  const SoundManagerScript* s = SoundManagerScript::Instance.get();
  return !s || s->isSound;
}

eng::Component* FindFirstOfClass(eng::World& world, std::string_view className) {
  const eng::ClassInfo* cls = eng::ClassRegistry::Find(className);
  if (!cls) return nullptr;
  eng::Component* found = nullptr;
  // The visit is not cut short, so once a match is stored the remaining objects return at once and
  // the first match stands.
  world.ForEachObject([&](eng::SceneObject& o) {
    if (found || !o.activeInHierarchy() || o.destroyed()) return;
    for (const auto& c : o.components())
      if (c->GetClass().IsA(*cls)) {
        found = c.get();
        return;
      }
  });
  return found;
}

bool CallOnFirst(eng::World& world, std::string_view className, std::string_view op, const eng::Arg& arg) {
  eng::Component* found = FindFirstOfClass(world, className);
  // Also false when the component exists but CallOperation returns false.
  return found && found->CallOperation(op, arg);
}

void EaseFieldOfView(eng::Camera* cam, float target, float dt) {
  // Each call covers part of the remaining gap: from 60 toward 30 with dt 0.02 the factor is 0.04,
  // giving 58.8.
  if (cam) cam->fieldOfView = eng::Lerp(cam->fieldOfView, target, 2 * dt);
}

bool ClipPlaying(const eng::Animation* anim, const std::string& clip) {
  return anim && !clip.empty() && anim->IsPlaying(clip);
}

bool HasClip(const eng::Animation* anim, const std::string& clip) {
  return anim && !clip.empty() && anim->GetState(clip) != nullptr;
}

WeaponControls ReadWeaponControls() {
  const eng::InputSystem& in = eng::World::Current().Sys<eng::InputSystem>();
  auto axis = [&](std::string_view name) { return in.HasAxis(name) ? in.GetAxis(name) : 0.0f; };
  WeaponControls c;
  c.fireButton = in.GetButton("Fire1");
  c.fire = c.fireButton || axis("Fire1") > kAxisHeld;
  c.aimButton = in.GetButton("Aim");
  c.aimAxis = axis("Aim");
  c.reload = in.GetButton("Reload");
  c.grenadeReleased = in.GetButtonUp("ThrowGrenade");
  c.meleeReleased = in.GetButtonUp("Melee");
  return c;
}

void PlayOwnClip(eng::AudioSource* src, eng::AudioClip* clip) {
  // The sound switch is read when a clip starts; this function does not stop one already playing.
  if (!src || !clip || !src->isActiveAndEnabled() || !WeaponSoundOn()) return;
  src->clip = clip;
  src->loop = false;
  src->volume = 1;
  src->Play();
}

}  // namespace player
