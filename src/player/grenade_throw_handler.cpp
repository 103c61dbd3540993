/*
 * Keeps a count in the component in step with the saved one: Awake and RefreshGrenadeStatus load
 * it, OnGrenadeClick lowers both, and ReadyToThrow tests the component's copy. The id in cooldown_
 * is handed from each Use to the next Use or Reload.
 */
#include "player/grenade_throw_handler.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

void GrenadeThrowHandlerScript::Awake() { grenadeCounter = Parts().Load(keys::haveGrenades, grenadeCounterTM); }

void GrenadeThrowHandlerScript::OnGrenadeClick() {
  if (grenadeCounter > 0) {
    grenadeCounter -= 1;
    // Lowers the saved value itself instead of copying grenadeCounter over it, and stops at 0.
    eng::Prefs::SetInt(keys::haveGrenades, std::max(0, eng::Prefs::GetInt(keys::haveGrenades) - 1));
  }
  cooldown_ = Parts().Use(*this, cooldown_, grenadeCounter);
  player::ShowCount(grenadeCounterTM, grenadeCounter);
}

bool GrenadeThrowHandlerScript::ReadyToThrow() const {
  const eng::Selectable* b = btnGrenade.get();
  // Without a button reference, cooldown_ stands in for the interactable flag.
  return grenadeCounter > 0 && (b ? b->interactable : !cooldown_);
}

bool GrenadeThrowHandlerScript::ThrowAllowed(eng::World& world) {
  const auto* button = world.FindObjectOfType<GrenadeThrowHandlerScript>();
  return !button || button->ReadyToThrow();
}

void GrenadeThrowHandlerScript::RefreshGrenadeStatus() {
  grenadeCounter = Parts().Reload(*this, cooldown_, keys::haveGrenades, grenadeCounterTM, grenadePickupEffect);
  cooldown_ = {};
}

SORTIE_REGISTER(GrenadeThrowHandlerScript, SORTIE_FIELD(grenadeCounter), SORTIE_FIELD(btnGrenade),
                SORTIE_FIELD(filler), SORTIE_FIELD(grenadeCounterTM), SORTIE_FIELD(grenadeBlocker),
                SORTIE_FIELD(grenadePickupEffect), SORTIE_OP(OnGrenadeClick), SORTIE_OP(RefreshGrenadeStatus))
