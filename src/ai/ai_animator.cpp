/*
 * Turns requests such as run, crouch, reload or die into parameters of one Animator, and settles
 * whether the navigation agent or root motion moves the body. Anims_Run and Anims_Stand set the
 * agent's isStopped and the animator's applyRootMotion together, so the two movers hand over in
 * one call. The flag ikActive is shared: reload, death and Activate write it, and OnAnimatorIK
 * reads it to decide whether the hands are placed on their targets. A missing animator makes a
 * request skip its parameters instead of failing.
 */
#include "ai/ai_animator.h"

namespace TarvokAI {

void AIAnimator::Awake() {
  if (!anim) anim = GetComponent<eng::Animator>();
  agent_ = GetComponent<eng::NavMeshAgent>();
}

// Running the lookup twice does no harm: an animator already set is kept, and only the agent is
// looked up again.
void AIAnimator::Init() { Awake(); }

// Looks again while the reference is empty, so an agent that was absent at Awake is still found.
// The result can be null, and callers check it.
eng::NavMeshAgent* AIAnimator::Agent() {
  if (!agent_) agent_ = GetComponent<eng::NavMeshAgent>();
  return agent_.get();
}

void AIAnimator::Anims_Run(float speed) {
  eng::NavMeshAgent* agent = Agent();
  // Speed -1 stops the agent and turns root motion on. Speed 0 does neither, so the agent stays
  // free to move, unlike after Anims_Stand.
  const bool animationMoves = speed < 0;
  if (agent) agent->isStopped = animationMoves;
  if (eng::Animator* a = anim.get()) {
    a->applyRootMotion = animationMoves;
    a->SetFloat("Speed", speed);
  }
}

void AIAnimator::Anims_Stand() {
  if (eng::NavMeshAgent* agent = Agent()) agent->isStopped = true;
  if (eng::Animator* a = anim.get()) {
    a->applyRootMotion = false;
    a->SetFloat("Speed", 0);
  }
}

void AIAnimator::Anims_Crouch(bool b) {
  if (eng::Animator* a = anim.get()) a->SetBool("Crouch", b);
}

void AIAnimator::Anims_Cover(bool b) { Anims_Crouch(b); }

void AIAnimator::Anims_Jump() {
  if (eng::Animator* a = anim.get()) {
    a->SetBool("Jump", true);
    a->SetTrigger("Jumptrigger");
  }
}

void AIAnimator::Anims_JumpOverCover() {
  if (eng::Animator* a = anim.get()) a->SetBool("JumpCover", true);
}

void AIAnimator::Anims_ChangeWeapon(int n) {
  if (eng::Animator* a = anim.get()) {
    a->SetTrigger("ChangeWeapon");
    a->SetInteger("Weapon", n);
  }
}

void AIAnimator::Anims_Fire() {
  if (eng::Animator* a = anim.get()) a->SetTrigger("Shooting");
}

void AIAnimator::Anims_Reload(bool b) {
  if (eng::Animator* a = anim.get()) a->SetBool("Reload", b);
  // The hands let go of their targets while reloading. Ending the reload turns the hand placement
  // on whatever it was before.
  ikActive = !b;
}

void AIAnimator::Anims_Pickup() {
  if (eng::Animator* a = anim.get()) a->SetTrigger("Pickup");
}

void AIAnimator::Anims_Death() {
  // Cleared outside the animator check, so the hands are released even when there is no animator.
  ikActive = false;
  if (eng::Animator* a = anim.get()) {
    // The death pose is played in place.
    a->applyRootMotion = true;
    a->SetBool("Die", true);
  }
}

void AIAnimator::Anims_Healing() {
  if (eng::Animator* a = anim.get()) a->SetTrigger("heal");
}

void AIAnimator::Activate() { ikActive = true; }

void AIAnimator::OnAnimatorIK(int layer) {
  eng::Animator* a = anim.get();
  if (!a || !ikActive) return;
  using eng::AvatarIKGoal;
  using eng::AvatarIKHint;
  auto goal = [a](AvatarIKGoal g, const eng::Ref<eng::SceneObject>& obj) {
    if (eng::SceneObject* o = obj.get()) {
      a->SetIKPositionWeight(g, 1);
      a->SetIKRotationWeight(g, 1);
      a->SetIKPosition(g, o->transform().position());
      a->SetIKRotation(g, o->transform().rotation());
    } else {
      // An empty target gets weight 0, so the goal has no pull and the hand follows the animation.
      a->SetIKPositionWeight(g, 0);
      a->SetIKRotationWeight(g, 0);
    }
  };
  goal(AvatarIKGoal::RightHand, rightHandObj);
  goal(AvatarIKGoal::LeftHand, leftHandObj);
  if (eng::SceneObject* elbow = rightElbowObj.get()) {
    a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
    a->SetIKHintPosition(AvatarIKHint::RightElbow, elbow->transform().position());
  } else {
    a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 0);
  }
}

SORTIE_REGISTER(AIAnimator, SORTIE_FIELD(anim), SORTIE_FIELD(ikActive), SORTIE_FIELD(rightHandObj),
                SORTIE_FIELD(rightElbowObj), SORTIE_FIELD(leftHandObj), SORTIE_OP(Anims_Run), SORTIE_OP(Anims_Stand),
                SORTIE_OP(Anims_Crouch), SORTIE_OP(Anims_Cover), SORTIE_OP(Anims_Jump), SORTIE_OP(Anims_JumpOverCover),
                SORTIE_OP(Anims_ChangeWeapon), SORTIE_OP(Anims_Fire), SORTIE_OP(Anims_Reload), SORTIE_OP(Anims_Pickup),
                SORTIE_OP(Anims_Death), SORTIE_OP(Anims_Healing), SORTIE_OP(Activate))

}  // namespace TarvokAI
