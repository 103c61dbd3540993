#pragma once
// The physics of one world (world.Sys<PhysicsSystem>()): a Bullet world of
// the colliders and rigid bodies of every loaded scene. Each whole-scene load
// builds it afresh; additive loads add to it. Layer settings and gravity
// survive loads.
//
// Frame: transforms sync at frame start, after Update and before each fixed
// step; each fixed step simulates, writes rigid bodies back to their
// transforms and then reports contacts.
//
// Contacts: OnTriggerEnter/Stay/Exit and OnCollisionEnter go to every
// component of the collider's object and, for a collider that is part of a
// rigid body, of the body's object. Triggers report overlaps with any
// collider when at least one of the two moves (a rigid body, a character
// controller, a trigger on a rigid body, or a collider whose transform has
// moved): two colliders that never move report nothing. Collisions are
// reported when a dynamic rigid body is involved. A collider that is disabled,
// deactivated or destroyed gets no further callbacks, and neither side gets
// an exit for it.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/world.h"
#include "platform/physics/layers.h"

namespace eng {

namespace phys {
class PhysicsScene;

struct Settings {
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::array<LayerMask, 32> matrix;  // bit b of matrix[a]: layers a and b collide
  Settings() { matrix.fill(kAllLayers); }
  bool Collide(int a, int b) const { return InMask(matrix[static_cast<std::size_t>(a & 31)], b); }
};
}  // namespace phys

class PhysicsSystem : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  // After the other systems: agents and animators have moved things by then.
  int order() const override { return 100; }
  void OnFrameStart() override;
  void OnFixedStep(float dt) override;
  void OnAfterUpdate() override;
  void OnSceneUnloading(Scene& scene) override;
  void OnSceneLoaded(Scene& scene) override;

  const phys::Settings& settings() const { return settings_; }
  void SetGravity(const Vec3& g);
  void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  // Brings every collider and body up to date with its transform now.
  void SyncTransforms();

  // The simulation itself; only the physics layer uses it.
  phys::PhysicsScene& scene() { return *scene_; }

  // Current system of the current world, or null when there is no world.
  static PhysicsSystem* Current();

 private:
  phys::Settings settings_;
  std::unique_ptr<phys::PhysicsScene> scene_;
};

}  // namespace eng
