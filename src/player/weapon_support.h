#pragma once
// Small helpers shared by the weapons: the sound switch, the collaborators
// reached by class name (the HUD's grenade and health-kit buttons), the
// field-of-view easing and the clip queries on an Animation.
#include <string>
#include <string_view>

#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"

namespace player {

// Whether weapon sounds may play: the sound player's switch, on without one.
bool WeaponSoundOn();

// The first component of class `className` in the world (on an object active
// in the hierarchy), or null. Only for collaborators whose class this build
// may not have (an analytics facade, a companion prompt); a class the code
// knows is found by type (World::FindObjectOfType), which a rename cannot break.
eng::Component* FindFirstOfClass(eng::World& world, std::string_view className);

// Calls `op` on the first component of class `className` in the world (an
// object active in the hierarchy). False when there is none.
bool CallOnFirst(eng::World& world, std::string_view className, std::string_view op, const eng::Arg& arg = {});

// Moves a camera's field of view toward `target` by the factor 2 x frame time.
void EaseFieldOfView(eng::Camera* cam, float target, float dt);

// Clip queries that treat an empty clip name as an absent clip.
bool ClipPlaying(const eng::Animation* anim, const std::string& clip);
bool HasClip(const eng::Animation* anim, const std::string& clip);

// The virtual controls a weapon answers to, read once per frame through one
// path. The touch controls also give "Fire1" and "Aim" as axes; the desktop
// mappings have them only as buttons, so a missing axis reads 0.
inline constexpr float kAxisHeld = 0.1f;  // a touch axis past this counts as pressed
struct WeaponControls {
  bool fireButton = false;  // "Fire1" held
  bool fire = false;        // "Fire1" held or its touch axis pressed
  bool aimButton = false;   // "Aim" held
  float aimAxis = 0;        // the touch axis "Aim"
  bool reload = false;      // "Reload" held
  bool grenadeReleased = false;  // "ThrowGrenade" released this frame
  bool meleeReleased = false;    // "Melee" released this frame
};
WeaponControls ReadWeaponControls();

// Plays `clip` on `src` as its own clip (not looping, volume 1) when sound is on.
void PlayOwnClip(eng::AudioSource* src, eng::AudioClip* clip);

}  // namespace player
