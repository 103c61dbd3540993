#pragma once
// The own soldier's animator facade: every parameter name its controller
// must have, the hand-off between the navigation agent and root motion, and
// the hand inverse kinematics on the held weapon.
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace TarvokAI {

class AIAnimator : public eng::Component {
  SORTIE_COMPONENT(AIAnimator, eng::Component)
 public:
  eng::Ref<eng::Animator> anim;  // found on the same object when not set
  bool ikActive = false;
  eng::Ref<eng::SceneObject> rightHandObj;
  eng::Ref<eng::SceneObject> rightElbowObj;
  eng::Ref<eng::SceneObject> leftHandObj;

  void Awake() override;
  // Started by BaseEnemy.
  void Init();

  // Negative: the agent stops and the animation moves the body (root motion);
  // zero or more: the agent moves it. Float "Speed".
  void Anims_Run(float speed);
  void Anims_Stand();
  void Anims_Crouch(bool b);
  void Anims_Cover(bool b);
  void Anims_Jump();
  void Anims_JumpOverCover();
  void Anims_ChangeWeapon(int n);
  void Anims_Fire();
  void Anims_Reload(bool b);
  void Anims_Pickup();
  void Anims_Death();
  void Anims_Healing();
  void Activate();

  void OnAnimatorIK(int layer) override;

 private:
  eng::NavMeshAgent* Agent();
  eng::Ref<eng::NavMeshAgent> agent_;
};

}  // namespace TarvokAI
