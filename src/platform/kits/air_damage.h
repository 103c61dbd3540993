#pragma once
// Hit points of an aircraft (or anything else the air weapons can hit). It
// answers the named message "ApplyDamage" with a damage package: the
// package's Damage comes off HP and its Owner is remembered as the latest
// hitter. The package that takes HP to 0 or below destroys the aircraft:
// the explosion template (when set) is made where it was, the named message
// "OnAircraftDestroyed" with the killer (the Owner of that package, possibly
// null) goes to the aircraft's own object, once, and the object is removed
// at the end of the frame. Packages arriving after that, in the same frame,
// change nothing.
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

namespace eng {

// Whether the air weapons and wrecks make their sounds (the game follows its
// sound switch here); on by default.
struct AirSounds {
  static inline WorldStatic<bool> on{true};
  // Plays the clip of the AudioSource on `effect`, when sounds are on.
  static void PlayEffect(SceneObject& effect);
};

struct DamagePackage {
  int Damage = 0;
  SceneObject* Owner = nullptr;  // who dealt it (an aircraft, the scenery hit)
};

class DamageManager : public Component {
  SORTIE_COMPONENT(DamageManager, eng::Component)
 public:
  int HP = 100;
  int HPmax = 0;                    // 0: taken from HP when it wakes
  Ref<SceneObject> Effect;          // explosion template
  float EffectLifetime = 4;         // seconds the explosion stays
  Ref<SceneObject> LatestHit;       // Owner of the latest package

  void Awake() override;
  void ApplyDamage(DamagePackage package);
  bool dead() const { return dead_; }

 private:
  bool dead_ = false;
};

}  // namespace eng
