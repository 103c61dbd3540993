#pragma once
// What the components of an animator's object asked of its inverse-kinematics
// pass this frame: hand and foot goals, elbow and knee hints, the look-at
// target and bone rotations. Reset before each pass, so it holds exactly what
// was set during the latest one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

struct IKGoalState {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float positionWeight = 0;
  float rotationWeight = 0;
};

struct IKHintState {
  Vec3 position{0, 0, 0};
  float weight = 0;
};

struct IKLookAtState {
  Vec3 position{0, 0, 0};
  float weight = 0;
  float bodyWeight = 0;
  float headWeight = 1;
  float eyesWeight = 0;
  float clampWeight = 0.5f;
};

struct IKBoneRotation {
  std::string bone;
  Quat rotation{1, 0, 0, 0};
};

struct AnimatorIKFrame {
  std::array<IKGoalState, 4> goals;  // by AvatarIKGoal
  std::array<IKHintState, 4> hints;  // by AvatarIKHint
  IKLookAtState lookAt;
  std::vector<IKBoneRotation> bones;
  std::uint64_t frame = 0;  // world frame of the pass

  IKGoalState& goal(AvatarIKGoal g) { return goals[static_cast<std::size_t>(g)]; }
  const IKGoalState& goal(AvatarIKGoal g) const { return goals[static_cast<std::size_t>(g)]; }
  IKHintState& hint(AvatarIKHint h) { return hints[static_cast<std::size_t>(h)]; }
  const IKHintState& hint(AvatarIKHint h) const { return hints[static_cast<std::size_t>(h)]; }
  void Reset() {
    goals = {};
    hints = {};
    lookAt = {};
    bones.clear();
  }
};

}  // namespace eng
