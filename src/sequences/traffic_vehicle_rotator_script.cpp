/*
 * Adds one fixed turn per frame, not scaled by the frame's duration.
 */
#include "sequences/traffic_vehicle_rotator_script.h"

void TrafficVehicleRotatorScript::Update() {
  if (!isRotate) return;
  transform().Rotate(rotations);
}

SORTIE_REGISTER(TrafficVehicleRotatorScript, SORTIE_FIELD(rotations), SORTIE_FIELD(speed), SORTIE_FIELD(isRotate))
