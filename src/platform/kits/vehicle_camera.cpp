#include "platform/kits/vehicle_camera.h"

#include <cmath>

#include "platform/engine/world.h"

namespace eng {

void VehicleCamera::LateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  const Transform& tt = t->transform();
  // Behind along the target's heading on the level: a car on a slope or
  // rocking on its springs does not tip the view.
  Vec3 heading = tt.forward();
  heading.y = 0;
  heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : Vec3(0, 0, 1);
  const Vec3 wanted = tt.position() - heading * distance + Vec3(0, height, 0);
  Transform& self = transform();
  const float dt = gameObject().world().time().deltaTime;
  Vec3 at = wanted;
  if (!snap_) at = glm::mix(self.position(), wanted, 1.0f - std::exp(-followRate * std::max(dt, 0.0f)));
  snap_ = false;
  const Vec3 look = tt.position() + Vec3(0, lookHeight, 0) - at;
  if (glm::length(look) > 1e-4f) self.SetPositionAndRotation(at, LookRotation(look));
  else self.SetPosition(at);
}

SORTIE_REGISTER(VehicleCamera, SORTIE_FIELD(target), SORTIE_FIELD(distance), SORTIE_FIELD(height),
                SORTIE_FIELD(lookHeight), SORTIE_FIELD(followRate))

}  // namespace eng
