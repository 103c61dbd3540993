#pragma once
// The HUD's health-kit button: how many kits the player owns (the saved
// keys::haveHealthKit), a radial cool-down fill and a blocker, like the grenade
// button. A kit heals over real time while the player cannot be hurt: story
// and environment missions add 5 health every 0.05 s (100 a second) up to
// 1000, team deathmatch 50 a tick up to 250; at the target health fills to
// the maximum and the player can be hurt again. The health bars are tinted
// green meanwhile. The player's own regeneration runs alongside.
//
// Called by the HUD button and by the held weapon when the "Melee" control
// is released while the player is hurt.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "player/grenade_support.h"

class MMDataPersistenceHolderScript;
class playercontroller;

class HealthKitHandlerScript : public eng::Component {
  SORTIE_COMPONENT(HealthKitHandlerScript, eng::Component)
 public:
  static constexpr float kHealTick = 0.05f;  // real seconds
  static constexpr eng::Color kHealTint{0.2f, 1, 0.3f, 1};

  int healthKitCounter = 5;  // replaced at Awake by the saved keys::haveHealthKit
  eng::Ref<eng::Selectable> btnHealthKit;
  eng::Ref<eng::Image> filler;  // radial cool-down fill
  eng::Ref<eng::Text> healthKitCounterTM;
  std::vector<eng::Ref<eng::Image>> playerHealthBar;  // tinted during a heal
  eng::Ref<eng::SceneObject> healthFullMessage;
  eng::Ref<playercontroller> playerHandler;
  eng::Ref<eng::SceneObject> insulinBlocker;
  eng::Ref<eng::SceneObject> insulinPickUpEffect;  // shown when kits are added
  eng::Ref<MMDataPersistenceHolderScript> statsHolder;  // found at Awake
  float amountToAdd = 0;  // health per heal tick, set by the mode when a heal starts

  void Awake() override;
  void OnDisable() override;

  // Uses a kit: at full health only the full-health message shows; during a
  // heal nothing happens. Otherwise one kit fewer on the button; while the
  // button's count was not yet below 0 the heal starts and the saved count
  // drops (a stale button at 0 goes below 0 and heals nothing). The button is
  // blocked, and freed by a 10 s real-time cool-down while kits remain.
  void OnHealthKitClick();
  // Reloads the count after kits were added (pickups, rewards).
  void RefreshInsulinStatus();
  // Shows the full-health message when the player's health is full.
  void CheckMediKit();

  bool healing() const { return healing_; }

 private:
  player::ItemButton Parts() const { return {btnHealthKit, filler, insulinBlocker}; }
  eng::Routine Heal();
  void EndHeal();
  eng::RoutineId cooldown_{};
  bool healing_ = false;
  std::vector<eng::Color> barColours_;  // the bars' own colours, back after a heal
};
