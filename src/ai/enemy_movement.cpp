/*
 * Steers a soldier toward Movetarget and decides from its distance whether it runs in, backs off
 * or stands and fires. SetTarget stores the target, shares it with the aiming component and reacts
 * at once through FaceToTarget; Step then repeats the decision each frame and sends the agent on
 * when the target has moved. Both paths end in ApplyBehaviour, which sets the animation and the
 * gun's firing flag. Init has to run before Step does anything.
 */
#include "ai/enemy_movement.h"

#include <cmath>

#include "ai/ai_animator.h"
#include "ai/base_enemy.h"
#include "ai/gun_manager.h"
#include "ai/target_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace TarvokAI {

// With a band of 5 to 20 the middle is 12.5: a distance of 21 gives 1, 12 gives -1, and 12.5 up to
// and including 20 gives 0.
int EnemyMovement::BandDecision(float distance, float minDistance, float maxDistance) {
  if (distance > maxDistance) return 1;
  if (distance < (maxDistance + minDistance) * 0.5f) return -1;
  return 0;
}

void EnemyMovement::Init(BaseEnemy& owner) {
  owner_ = &owner;
  // Emptied first, so a repeated Init does not list the route twice.
  waypoints.clear();
  if (eng::SceneObject* route = patrolRoute.get())
    for (eng::SceneObject* c : route->transform().children()) waypoints.emplace_back(c);
  if (!agent) agent = GetComponent<eng::NavMeshAgent>();
  if (eng::NavMeshAgent* a = agent.get()) a->speed = static_cast<float>(CharacterSpeed);
  InitializedAI = true;
}

void EnemyMovement::Step() {
  if (!InitializedAI || !owner_) return;
  if (!Movetarget) {
    if (AIAnimator* anim = owner_->aiAnimator.get()) anim->Anims_Stand();
    Idle = true;
    // Runs in each frame without a target. It may set Movetarget through SetTarget, which is why
    // the target is read again below.
    owner_->GetTargetToReach();
  }
  if (eng::SceneObject* t = Movetarget.get()) {
    // An exact comparison: the smallest movement of the target requests a new path, while a
    // resting target costs none.
    if (eng::Distance(t->transform().position(), targetlastPosition) != 0) SetToOrignalTarget();
  }
  GunManager* gun = owner_->gunManager.get();
  eng::SceneObject* t = Movetarget.get();
  // An unarmed soldier stops here and just keeps walking to its pickup; the band needs a gun.
  if (!gun || !gun->HaveWeapon || !t) return;
  const int move = BandDecision(DistancefrmTarget(t->transform().position()), owner_->minDistance, owner_->maxDistance);
  ApplyBehaviour(move, true);
  if (owner_->isEnemyInsight) TurnTowardTarget();
}

// Changes animation and firing state only; the agent's destination stays as it was. The log flag
// is true only for the call from Step, so lastLogged_ follows the frame decisions and a lasting
// behaviour is printed once.
void EnemyMovement::ApplyBehaviour(int move, bool log) {
  const bool changed = move != lastLogged_;
  forwardMove = move;
  AIAnimator* anim = owner_->aiAnimator.get();
  GunManager* gun = owner_->gunManager.get();
  if (move > 0) {
    if (log && changed && ShowLogs) eng::log::Debug("<color=red>Enemy Behviour</color> RunForward");
    if (anim) anim->Anims_Run(1);
    Idle = false;
    // Running in stops the fire. Backing away leaves isFiring as it was, so a soldier that was
    // shooting goes on shooting while it retreats.
    if (gun) gun->isFiring = false;
  } else if (move < 0) {
    if (log && changed && ShowLogs) eng::log::Debug("<color=red>Enemy Behviour</color> RunBackWard");
    if (anim) anim->Anims_Run(-1);
    Idle = false;
  } else {
    if (log && changed && ShowLogs) eng::log::Debug("<color=red>Enemy Behviour</color> Idle");
    if (anim) anim->Anims_Stand();
    Idle = true;
    // Standing in the band starts the fire only if the gun allows it; otherwise the flag is left
    // alone.
    if (gun && gun->CanFire) gun->isFiring = true;
  }
  if (log) lastLogged_ = move;
}

void EnemyMovement::TurnTowardTarget() {
  eng::SceneObject* t = Movetarget.get();
  if (!t) return;
  eng::Vec3 look = t->transform().position() - transform().position();
  // Dropping the height keeps the body upright when the target stands higher or lower. A target
  // straight above or below then leaves no direction, hence the length test.
  look.y = 0;
  if (glm::length(look) < 1e-5f) return;
  const eng::Quat want = eng::LookRotation(glm::normalize(look));
  // The share of the remaining turn made this frame: rotationSpeed 5 at 0.02 s gives 0.1. The
  // clamp keeps a long frame from overshooting.
  const float k = eng::Clamp01(eng::Time::deltaTime() * rotationSpeed);
  transform().SetRotation(glm::slerp(transform().rotation(), want, k));
}

void EnemyMovement::SetTarget(eng::SceneObject* t) {
  // Null keeps the current target, so callers can pass on a failed search unchecked.
  if (!t) return;
  Movetarget = t;
  // Recording the position now keeps Step from asking for the same path again until the target
  // moves.
  targetlastPosition = CurrentPosiion = t->transform().position();
  if (owner_)
    if (TargetManager* aim = owner_->targetManager.get()) aim->targetTransform = t;
  FaceToTarget();
}

void EnemyMovement::FaceToTarget() {
  if (!owner_) return;
  GoToDestination(CurrentPosiion);
  eng::SceneObject* t = Movetarget.get();
  if (!t) return;
  GunManager* gun = owner_->gunManager.get();
  // Unarmed, the soldier walks all the way to its pickup: the firing band
  // is for a soldier with a gun.
  const bool armed = gun && gun->HaveWeapon;
  const int move =
      armed ? BandDecision(DistancefrmTarget(t->transform().position()), owner_->minDistance, owner_->maxDistance) : 1;
  ApplyBehaviour(move, false);
  if (owner_->isEnemyInsight) TurnTowardTarget();
}

void EnemyMovement::SetToOrignalTarget() {
  eng::SceneObject* t = Movetarget.get();
  if (!t) return;
  targetlastPosition = CurrentPosiion = t->transform().position();
  GoToDestination(CurrentPosiion);
}

void EnemyMovement::GoToDestination(const eng::Vec3& p) {
  // Holds the last destination asked for, whether or not the agent could take it or has arrived.
  LastReachedPosition = p;
  eng::NavMeshAgent* a = agent.get();
  if (a && a->isActiveAndEnabled()) a->SetDestination(p);
}

float EnemyMovement::DistancefrmTarget(const eng::Vec3& p) const { return eng::Distance(transform().position(), p); }

void EnemyMovement::OnCharacterDeath() {
  // Turns Step off, so no later step can restart the run animation or the firing.
  InitializedAI = false;
  if (eng::NavMeshAgent* a = agent.get()) {
    a->isStopped = true;
    a->updateRotation = false;  // the death pose turns the body
  }
}

SORTIE_REGISTER(EnemyMovement, SORTIE_FIELD(patrolRoute), SORTIE_FIELD(waypoints), SORTIE_FIELD(rotationSpeed),
                SORTIE_FIELD(CharacterSpeed), SORTIE_FIELD(characterSpeed), SORTIE_FIELD(maxDelay),
                SORTIE_FIELD(locationIndex), SORTIE_FIELD(currentDelay), SORTIE_FIELD(StartRandomly),
                SORTIE_FIELD(onceRandom), SORTIE_FIELD(NewPosition), SORTIE_FIELD(agent), SORTIE_FIELD(Idle),
                SORTIE_FIELD(Movetarget), SORTIE_FIELD(InitializedAI), SORTIE_FIELD(forwardMove),
                SORTIE_FIELD(targetlastPosition), SORTIE_FIELD(CurrentPosiion), SORTIE_FIELD(LastReachedPosition),
                SORTIE_FIELD(ShowLogs), SORTIE_OP(SetTarget), SORTIE_OP(FaceToTarget), SORTIE_OP(SetToOrignalTarget),
                SORTIE_OP(OnCharacterDeath))

}  // namespace TarvokAI
