#include "platform/physics/physics_system.h"

#include "platform/engine/log.h"
#include "platform/physics/physics_scene.h"

namespace eng {

PhysicsSystem::PhysicsSystem(World&) : scene_(std::make_unique<phys::PhysicsScene>(settings_)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFrameStart() { scene_->Sync(); }
void PhysicsSystem::OnFixedStep(float dt) { scene_->Step(dt); }
void PhysicsSystem::OnAfterUpdate() { scene_->Sync(); }

// A whole load: the old objects leave an empty Bullet world (no removals one
// by one); survivors and the new scene fill it again at the next sync.
void PhysicsSystem::OnSceneUnloading(Scene&) { scene_->Rebuild(); }

// An additive load just adds its colliders.
void PhysicsSystem::OnSceneLoaded(Scene&) {}

void PhysicsSystem::SetGravity(const Vec3& g) {
  settings_.gravity = g;
  scene_->GravityChanged();
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Warn("IgnoreLayerCollision: layers ", a, " and ", b, " must be 0..31");
    return;
  }
  auto set = [&](int x, int y) {
    LayerMask& m = settings_.matrix[static_cast<std::size_t>(x)];
    m = ignore ? (m & ~LayerBit(y)) : (m | LayerBit(y));
  };
  set(a, b);
  set(b, a);
  scene_->LayersChanged();
}

void PhysicsSystem::SyncTransforms() { scene_->Sync(); }

PhysicsSystem* PhysicsSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->Sys<PhysicsSystem>() : nullptr;
}

}  // namespace eng
