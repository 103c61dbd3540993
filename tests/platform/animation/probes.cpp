/*
 * Registers the probe components with the operations and field that clips reach by name, and sets
 * hand, elbow, gaze and spine goals in the IK callback.
 */
#include "probes.h"

#include <algorithm>

namespace animtest {

SORTIE_REGISTER(AnimProbe, SORTIE_OP(Step), SORTIE_OP(Hit), SORTIE_OP(SetGlow), SORTIE_OP(TriggerThrow),
                SORTIE_OP(Release))
SORTIE_REGISTER(AlphaProbe, SORTIE_FIELD(alpha))
SORTIE_REGISTER(IKProbe)

int AnimProbe::Count(const std::string& op) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), op));
}

void IKProbe::OnAnimatorIK(int layer) {
  layers.push_back(layer);
  // The layer is recorded before this check, so an inactive probe still shows that the pass ran.
  if (!active) return;
  auto* a = GetComponent<eng::Animator>();
  a->SetIKPosition(eng::AvatarIKGoal::RightHand, handTarget);
  a->SetIKPositionWeight(eng::AvatarIKGoal::RightHand, 1);
  a->SetIKHintPosition(eng::AvatarIKHint::RightElbow, handTarget + eng::Vec3(0, -1, 0));
  a->SetIKHintPositionWeight(eng::AvatarIKHint::RightElbow, 1);
  a->SetLookAtPosition(handTarget);
  a->SetLookAtWeight(0.5f);
  a->SetBoneLocalRotation("Spine", spine);
}

}  // namespace animtest
