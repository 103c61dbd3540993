#include "sequences/car_script_things.h"

void CarScriptThings::Damage(float d) {
  if (destroyed) return;
  health -= d;
  if (health <= 0) destroyed = true;
}

SORTIE_REGISTER(CarScriptThings, SORTIE_FIELD(health), SORTIE_FIELD(destroyed), SORTIE_OP(Damage))
