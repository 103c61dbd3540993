/*
 * Turns each rigid body at or below this object into a tagged hit box wired to one health
 * component, on enable and on a key press. Existing boxes are reused, so repeated runs add no
 * duplicates.
 */
#include "ai/health_placer.h"

#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/physics/rigidbody.h"

void HealthPlacer::OnEnable() { Place(); }

void HealthPlacer::Update() {
  if (eng::Input::GetKeyDown("space")) Place();
}

int HealthPlacer::Place() {
  // A reference set beforehand wins over the parent search.
  if (!AIComponent) AIComponent = GetComponentInParent<eng::SoldierHealth>();
  int parts = 0;
  for (eng::Rigidbody* body : gameObject().GetComponentsInChildren<eng::Rigidbody>(true)) {
    body->isKinematic = true;
    eng::SceneObject& part = body->gameObject();
    auto* box = part.GetComponent<eng::SoldierHitBox>();
    if (!box) box = part.AddComponent<eng::SoldierHitBox>();
    box->myScript = AIComponent;
    part.SetTag(Tag);
    eng::log::Debug("Complete:", part.name());
    ++parts;
  }
  eng::log::Debug("Done");
  return parts;
}

SORTIE_REGISTER(HealthPlacer, SORTIE_FIELD(AIComponent), SORTIE_FIELD(Tag), SORTIE_OP(Place))
