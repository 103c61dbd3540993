/*
 * Lets level objects react to the player walking into them, by switching objects on or off or
 * showing a message, with PlayerEntry deciding for the trigger handlers whether an entry counts;
 * ObjectMover needs no trigger.
 */
#include "mission/trigger_volumes.h"

#include <cmath>

#include "mission/gp_ui_manager.h"
#include "platform/engine/world.h"
#include "ui/ui_actions.h"

namespace {

// Whether this entry counts: the player's collider, and for a once-only
// volume its first such entry (`done` remembers it).
bool PlayerEntry(const eng::Collider& other, bool isOnce, bool& done) {
  if (!other.gameObject().CompareTag("Player")) return false;
  // done is recorded on repeatable volumes too, but is consulted only when isOnce is set.
  if (isOnce && done) return false;
  done = true;
  return true;
}

}  // namespace

void ObjectEnableOnTriggerScript::OnTriggerEnter(eng::Collider& other) {
  if (!PlayerEntry(other, isOnce, done_)) return;
  ui::SetAllActive(objectToEnable, toSet);
}

SORTIE_REGISTER(ObjectEnableOnTriggerScript, SORTIE_FIELD(objectToEnable), SORTIE_FIELD(isOnce), SORTIE_FIELD(toSet))

void DisableObjOnTriggerScript::OnTriggerEnter(eng::Collider& other) {
  if (!PlayerEntry(other, isOnce, done_)) return;
  // done_ outlives the hiding, so a once-only volume switched on again no longer reacts.
  gameObject().SetActive(false);
}

SORTIE_REGISTER(DisableObjOnTriggerScript, SORTIE_FIELD(isOnce))

void DisableObjOnDisableScript::OnDisable() { gameObject().SetActive(false); }

SORTIE_REGISTER(DisableObjOnDisableScript)

void TriggerPopUpOnTriggerScript::OnTriggerEnter(eng::Collider& other) {
  if (!PlayerEntry(other, isOnce, done_)) return;
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->TriggerPopUpMessage(message);
  ui::SetAllActive(objToEnable, true);
  ui::SetAllActive(objToDisable, false);
}

SORTIE_REGISTER(TriggerPopUpOnTriggerScript, SORTIE_FIELD(isOnce), SORTIE_FIELD(message), SORTIE_FIELD(objToEnable),
                SORTIE_FIELD(objToDisable))

void ObjectMover::Start() { startPos = transform().position(); }

void ObjectMover::Update() {
  // Uses world time, not time since Start, so movers with equal speed stay in step. At t = 0 the
  // offset is secondaryDir * range, not zero; mainDir (1, 0, 0) with range 2 swings x by 2 either
  // way.
  const float t = static_cast<float>(gameObject().world().time().time) * speed;
  transform().SetPosition(startPos + mainDir * (std::sin(t) * range) + secondaryDir * (std::cos(t) * range));
}

SORTIE_REGISTER(ObjectMover, SORTIE_FIELD(mainDir), SORTIE_FIELD(secondaryDir), SORTIE_FIELD(range),
                SORTIE_FIELD(speed), SORTIE_FIELD(startPos))
