/*
 * Ties part of the HUD to the enabled state of its own object, through one method serving both
 * directions, where unset references are simply skipped.
 */
#include "player/knife_handler.h"

void KnifeHandler::OnEnable() { ShowKnife(true); }
void KnifeHandler::OnDisable() { ShowKnife(false); }

void KnifeHandler::ShowKnife(bool knife) {
  if (eng::CanvasGroup* cg = crossHairCG.get()) cg->alpha = knife ? 0.0f : 1.0f;
  for (const auto& o : objToDisable)
    if (eng::SceneObject* p = o.get()) p->SetActive(!knife);
  if (eng::SceneObject* k = knifObj.get()) k->SetActive(knife);
}

SORTIE_REGISTER(KnifeHandler, SORTIE_FIELD(crossHairCG), SORTIE_FIELD(knifObj), SORTIE_FIELD(objToDisable))
