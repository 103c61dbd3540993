/*
 * Forwards the scaled hit to the vehicle; with no vehicle set, it is dropped.
 */
#include "ai/hit_boxx.h"

#include "sequences/car_script_things.h"

void HitBoxx::Damage(float d) {
  if (CarScriptThings* car = myScript.get()) car->Damage(d * damageMultiplyer);
}

SORTIE_REGISTER(HitBoxx, SORTIE_FIELD(damageMultiplyer), SORTIE_FIELD(myScript), SORTIE_OP(Damage))
