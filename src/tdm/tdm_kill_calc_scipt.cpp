/*
 * Keeps a running points label: showing it starts the sum, each further call adds a step and
 * restarts the hide timer.
 */
#include "tdm/tdm_kill_calc_scipt.h"

void TDMKillCalcScipt::OnEnable() {
  gainPoints = defaultAmount;
  if (eng::Text* t = damagePointTM.get()) t->SetText(std::to_string(defaultAmount) + "+");
  Invoke("HideSelf", kShowTime);
}

// An amount set before showing holds for that showing only; the next one starts from 50 again.
void TDMKillCalcScipt::OnDisable() { defaultAmount = kStep; }

void TDMKillCalcScipt::InCreaseDamagepoint() {
  CancelInvoke("HideSelf");
  gainPoints += kStep;
  if (eng::Text* t = damagePointTM.get()) t->SetText(std::to_string(gainPoints) + "+");
  Invoke("HideSelf", kShowTime);
}

void TDMKillCalcScipt::HideSelf() { gameObject().SetActive(false); }

SORTIE_REGISTER(TDMKillCalcScipt, SORTIE_FIELD(defaultAmount), SORTIE_FIELD(damagePointTM), SORTIE_FIELD(gainPoints),
                SORTIE_OP(InCreaseDamagepoint), SORTIE_OP(HideSelf))
