/*
 * Forwards static query and settings calls to the current world's PhysicsSystem, looked up afresh
 * on each call so that no pointer to it is kept here. Queries fold their layer mask and trigger
 * choice into one QueryFilter and pass it to the system's scene, which does the geometry. With no
 * current system, setters do nothing, queries find nothing and getters return fixed defaults.
 */
#include "platform/physics/physics.h"

#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {
phys::QueryFilter Filter(const PhysicsSystem& s, LayerMask mask, QueryTriggerInteraction q) {
  phys::QueryFilter f;
  f.mask = mask;
  // Collide overrides the global setting; UseGlobal reads it at call time, so a change applies
  // from the next query on. Any other value leaves triggers out.
  f.triggers = q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && s.settings().queriesHitTriggers);
  return f;
}
}  // namespace

Transform* RaycastHit::transform() const {
  // The body comes first because the collider may sit on a child of the body's object.
  if (rigidbody) return &rigidbody->transform();
  return object ? &object->transform() : nullptr;
}

Transform* Collision::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return object ? &object->transform() : nullptr;
}

Vec3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->settings().gravity : Vec3(0, -9.81f, 0);
}
void Physics::SetGravity(const Vec3& g) {
  // Without a current system the value is dropped, not kept for a later one.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
  PhysicsSystem* s = PhysicsSystem::Current();
  return !s || s->settings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetQueriesHitTriggers(hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // The range check must precede Collide; a layer outside 0..31 reads as not ignored.
  return s && a >= 0 && a < 32 && b >= 0 && b < 32 && !s->settings().Collide(a, b);
}
LayerMask Physics::GetLayerCollisionMask(int layer) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // A bad layer collides with everything, in line with GetIgnoreLayerCollision. Checking first
  // also keeps a negative layer from becoming a huge index in the cast below.
  if (!s || layer < 0 || layer > 31) return kAllLayers;
  return s->settings().matrix[static_cast<std::size_t>(layer)];
}
void Physics::SyncTransforms() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask, QTI q) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s && s->scene().Raycast(origin, direction, maxDistance, Filter(*s, layerMask, q), nullptr);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QTI q) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // The scene fills `hit` only on success, so after a miss it keeps its old contents.
  return s && s->scene().Raycast(origin, direction, maxDistance, Filter(*s, layerMask, q), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask layerMask, QTI q) {
  std::vector<RaycastHit> out;
  if (PhysicsSystem* s = PhysicsSystem::Current())
    s->scene().RaycastAll(origin, direction, maxDistance, Filter(*s, layerMask, q), out);
  return out;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask layerMask, QTI q) {
  // The scene normalizes the direction, so the length has to go along as the distance limit: from
  // (0,0,0) to (3,0,4) the ray stops after 5 units. Equal endpoints give a zero direction and
  // return false.
  return Raycast(start, end - start, glm::length(end - start), layerMask, q);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask layerMask, QTI q) {
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, q);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QTI q) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // A radius of zero or less returns false; it does not turn into a ray.
  return s && s->scene().SphereCast(origin, radius, direction, maxDistance, Filter(*s, layerMask, q), &hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, LayerMask layerMask, QTI q) {
  std::vector<RaycastHit> out;
  if (PhysicsSystem* s = PhysicsSystem::Current())
    s->scene().SphereCastAll(origin, radius, direction, maxDistance, Filter(*s, layerMask, q), out);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask layerMask, QTI q) {
  std::vector<Collider*> out;
  if (PhysicsSystem* s = PhysicsSystem::Current())
    s->scene().OverlapSphere(center, radius, Filter(*s, layerMask, q), out);
  return out;
}

// The default mask here omits layer 2 while OverlapSphere's has every layer, so with defaults a
// collider on layer 2 is listed there but not noticed here.
bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask layerMask, QTI q) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s && s->scene().CheckSphere(center, radius, Filter(*s, layerMask, q));
}

}  // namespace eng
