#pragma once
// The HUD's grenade button: how many grenades the player owns (the saved
// keys::haveGrenades), shown on the button, with a radial cool-down fill and a
// blocker over the button while it cannot be pressed. The button holds the
// "ThrowGrenade" control like the key; the held weapon calls OnGrenadeClick
// when that control is released and it throws (the mission's own allowance,
// the selector's `grenade`, decides whether a grenade leaves the hand).
#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "player/grenade_support.h"

class GrenadeThrowHandlerScript : public eng::Component {
  SORTIE_COMPONENT(GrenadeThrowHandlerScript, eng::Component)
 public:
  int grenadeCounter = 5;  // replaced at Awake by the saved keys::haveGrenades
  eng::Ref<eng::Selectable> btnGrenade;
  eng::Ref<eng::Image> filler;  // radial cool-down fill
  eng::Ref<eng::Text> grenadeCounterTM;
  eng::Ref<eng::SceneObject> grenadeBlocker;
  eng::Ref<eng::SceneObject> grenadePickupEffect;  // shown when grenades are added

  void Awake() override;

  // A grenade was thrown: one fewer owned (saved at once), the button blocked,
  // and while some remain a cool-down frees it again after 10 s of real time.
  // With none owned nothing is spent (the throw came from the mission's
  // allowance alone) and the button stays blocked.
  void OnGrenadeClick();
  // Reloads the count after grenades were added (pickups, rewards).
  void RefreshGrenadeStatus();
  // Whether the button would take a press now: grenades owned and the
  // cool-down over. The key and the gamepad obey the same rule.
  bool ReadyToThrow() const;
  // Whether a throw from any control may go ahead in `world`: the first
  // button's ReadyToThrow, or true in a scene without one (the mission's own
  // allowance then decides alone).
  static bool ThrowAllowed(eng::World& world);

 private:
  player::ItemButton Parts() const { return {btnGrenade, filler, grenadeBlocker}; }
  eng::RoutineId cooldown_{};
};
