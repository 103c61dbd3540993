#pragma once
// Queries and settings of the current world's physics.
//
// Queries see colliders as of the last sync: the world syncs transforms at
// the start of each frame, before each fixed step and after Update, and at
// once after colliders or rigid bodies are added or removed. Call
// SyncTransforms() to make a query see transforms moved since.
#include <limits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace eng {

class Collider;

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  using QTI = QueryTriggerInteraction;

  // ---- Settings (they survive scene loads)
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Whether queries with UseGlobal see triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Layers a and b stop (or start again) colliding and touching triggers.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // The layers `layer` collides with.
  static LayerMask GetLayerCollisionMask(int layer);
  static void SyncTransforms();

  // ---- Rays. `direction` need not be unit; a zero direction hits nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, LayerMask layerMask = kDefaultRaycastLayers,
                       QTI q = QTI::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask layerMask = kDefaultRaycastLayers,
                       QTI q = QTI::UseGlobal);

  // ---- Sphere sweeps. SphereCast skips colliders the sphere already
  // overlaps at `origin`; SphereCastAll reports them first, at distance 0 with
  // point zero and the normal against the sweep, then the rest nearest first.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = kInfinity,
                                               LayerMask layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);

  // ---- Overlaps (touching counts).
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                              QTI q = QTI::UseGlobal);
  static bool CheckSphere(const Vec3& center, float radius, LayerMask layerMask = kDefaultRaycastLayers,
                          QTI q = QTI::UseGlobal);
};

}  // namespace eng
