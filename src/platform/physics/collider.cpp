#include "platform/physics/collider.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/scene_file.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace eng {

SORTIE_REGISTER_ABSTRACT(Collider, SORTIE_FIELD(isTrigger), SORTIE_FIELD(center))

namespace {
// Turns a capsule's local Y onto axis d of the collider's frame.
Quat AxisFromY(int d) {
  if (d == 0) return AngleAxisDeg(-90, Vec3(0, 0, 1));
  if (d == 2) return AngleAxisDeg(90, Vec3(1, 0, 0));
  return Quat(1, 0, 0, 0);
}

// No level reaches farther from the origin than this. Bullet's broadphase and
// the navigation baker's tile grid are not built for it (a box scaled to
// 1e9 m overran Recast's rasterizer, two boxes 4000 km apart overflowed its
// tile count), so a scene file with such a collider fails to load.
constexpr double kMaxReach = 100000;

std::string CheckReach(const Component& c) {
  const ColliderShape s = static_cast<const Collider&>(c).worldShape();
  double axis = 0;
  for (int i = 0; i < 3; ++i) axis = std::max(axis, static_cast<double>(glm::length(Vec3(s.world[i]))));
  const double extent = s.type == ColliderShapeType::Box ? glm::length(s.halfExtents)
                                                         : std::max(s.radius, 0.5f * s.height);
  const double reach = glm::length(s.position()) + extent * axis;
  if (reach <= kMaxReach) return {};
  char text[160];
  std::snprintf(text, sizeof text,
                "the collider reaches %.3g m from the origin (its position, size and scale); colliders stay within %.0f m",
                reach, kMaxReach);
  return text;
}

[[maybe_unused]] const bool kReachChecked = (AddLoadCheck(Collider::StaticClass(), CheckReach), true);

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  if (dynamic_cast<const CharacterController*>(this)) return nullptr;
  for (const SceneObject* o = &gameObject(); o; o = o->transform().parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

ColliderShape Collider::worldShape() const {
  const LocalShape ls = localShape();
  const Transform& t = transform();
  const Vec3 s = glm::abs(t.lossyScale());
  ColliderShape out;
  out.type = ls.type;
  out.layer = gameObject().layer();
  out.collider = this;
  out.object = &gameObject();
  Quat rot = ls.upright ? Quat(1, 0, 0, 0) : t.rotation();
  switch (ls.type) {
    case ColliderShapeType::Box:
      out.halfExtents = 0.5f * glm::abs(ls.size) * s;
      break;
    case ColliderShapeType::Sphere:
      out.radius = std::abs(ls.radius) * std::max({s.x, s.y, s.z});
      break;
    case ColliderShapeType::Capsule: {
      const int d = std::clamp(ls.direction, 0, 2);
      const float along = s[d], across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
      out.radius = std::abs(ls.radius) * across;
      out.height = std::max(std::abs(ls.height) * along, 2 * out.radius);
      rot = rot * AxisFromY(ls.upright ? 1 : d);
      break;
    }
  }
  out.world = glm::mat4_cast(rot);  // then the translation, written out
  out.world[3] = Vec4(t.TransformPoint(center), 1.0f);
  return out;
}

void Collider::OnEnable() {
  gameObject().world().Sys<PhysicsSystem>().scene().Register(*this);
}

void Collider::OnDisable() {
  if (auto* sys = gameObject().world().FindSys<PhysicsSystem>()) sys->scene().Unregister(*this);
}

}  // namespace eng
