/*
 * Turns the spine from its remembered pose by the rotation that brings the muzzle's forward axis
 * onto the target, limits the result per local axis and blends it with the rotation of the
 * previous frame. When aiming is not allowed, AimStep eases the spine back to the remembered pose
 * at twice the rate. Init has to come first: it supplies the owner, without which Activate and
 * ShouldAim refuse, and the base pose.
 */
#include "ai/target_manager.h"

#include "ai/base_enemy.h"
#include "ai/gun_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace TarvokAI {

// Wrapping comes before the limit test so that angles given as 0 to 360 compare correctly: with a
// limit of 40, 350 becomes -10 and is kept, while 60 gives 0 and not 40.
float TargetManager::ResetIfTooHigh(float angle, float limit) {
  while (angle > 180) angle -= 360;
  while (angle <= -180) angle += 360;
  if (angle > limit || angle < -limit) return 0;
  return angle;
}

void TargetManager::Init(BaseEnemy& owner) {
  owner_ = &owner;
  if (eng::SceneObject* spine = spineBone.get()) {
    animatedLocal_ = spine->transform().localRotation();
    spineRotationLastFrame = spine->transform().rotation();
  }
}

void TargetManager::Activate() {
  GunManager* gun = owner_ ? owner_->gunManager.get() : nullptr;
  if (!gun || !gun->CanFire) return;
  // Blending restarts from where the spine is now; an older stored rotation would make it jump on
  // the first aimed frame.
  if (eng::SceneObject* spine = spineBone.get()) spineRotationLastFrame = spine->transform().rotation();
  isEnabled = true;
}

void TargetManager::Deactivate() { isEnabled = false; }

void TargetManager::SetTargetTransform(eng::SceneObject* t) { targetTransform = t; }

void TargetManager::OnCharacterDeath() { isEnabled = false; }

bool TargetManager::ShouldAim() const {
  if (!owner_ || !owner_->isEnemyInsight || !isEnabled || stopForCover) return false;
  eng::SceneObject* target = targetTransform.get();
  eng::SceneObject* spine = spineBone.get();
  if (!target || !spine) return false;
  // A target exactly at minDistToAim still counts as too close.
  if (eng::Distance(spine->transform().position(), target->transform().position()) <= minDistToAim) return false;
  const GunManager* gun = owner_->gunManager.get();
  // Reloading suspends aiming, but a soldier without a gun manager may still aim.
  return !(gun && gun->isReloading);
}

void TargetManager::AimStep() {
  eng::SceneObject* spineObj = spineBone.get();
  if (!spineObj) return;
  eng::Transform& spine = spineObj->transform();
  const float dt = eng::Time::deltaTime();
  // Each frame starts from the pose the animation gives the spine.
  spine.SetLocalRotation(animatedLocal_);
  eng::SceneObject* muzzle = bulletSpawnTransform.get();
  if (ShouldAim() && muzzle) {
    const eng::Vec3 aimPoint = targetTransform->transform().position() + eng::Vec3(0, BaseEnemy::kSightRaise, 0);
    const eng::Vec3 toTarget = aimPoint - muzzle->transform().position();
    // A target point on the muzzle has no direction, and normalizing a zero vector would put
    // invalid numbers into the spine.
    if (glm::length(toTarget) > 1e-5f) {
      const eng::Quat turn = glm::rotation(glm::normalize(muzzle->transform().forward()), glm::normalize(toTarget));
      // The turn is measured in world space, so it multiplies the world rotation from the left.
      spine.SetRotation(turn * spine.rotation());
    }
    eng::Vec3 e = spine.localEulerAngles();
    // Each axis is judged alone: with the default limits, (30, 50, 350) becomes (30, 0, -10).
    for (int i = 0; i < 3; ++i) e[i] = ResetIfTooHigh(e[i], maximumRotationAngles[i]);
    tempSpineLocalEulerAngles = e;
    spine.SetLocalEulerAngles(e);
    targetRot = spine.rotation();
    // The clamp stops the blend at the goal on long frames: at speed 5, a frame of 0.02 s covers
    // 0.1 of the way, and one of 0.2 s or more covers all of it.
    const eng::Quat smoothed = glm::slerp(spineRotationLastFrame, targetRot, eng::Clamp01(dt * rotationSpeed));
    spine.SetRotation(smoothed);
    spineRotationLastFrame = smoothed;
    if (ShowLogs) eng::log::Debug("Aim at Target");
  } else {
    const eng::Quat animated = spine.rotation();
    // The same blend towards the unaimed pose, with the fraction doubled: 0.2 for a frame of 0.02
    // s at speed 5.
    const eng::Quat smoothed = glm::slerp(spineRotationLastFrame, animated, eng::Clamp01(dt * rotationSpeed * 2));
    spine.SetRotation(smoothed);
    spineRotationLastFrame = smoothed;
    if (ShowLogs) eng::log::Debug("Target Disabled");
  }
}

SORTIE_REGISTER(TargetManager, SORTIE_FIELD(spineBone), SORTIE_FIELD(bulletSpawnTransform),
                SORTIE_FIELD(targetTransform), SORTIE_FIELD(maximumRotationAngles), SORTIE_FIELD(rotationSpeed),
                SORTIE_FIELD(minDistToAim), SORTIE_FIELD(maxIterations), SORTIE_FIELD(minAngle),
                SORTIE_FIELD(stopForCover), SORTIE_FIELD(isEnabled), SORTIE_FIELD(tempSpineLocalEulerAngles),
                SORTIE_FIELD(spineRotationLastFrame), SORTIE_FIELD(targetRot), SORTIE_FIELD(ShowLogs),
                SORTIE_OP(Activate), SORTIE_OP(Deactivate), SORTIE_OP(SetTargetTransform),
                SORTIE_OP(OnCharacterDeath))

}  // namespace TarvokAI
