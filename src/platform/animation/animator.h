#pragma once
// Animator: plays a controller's state machine on its object. Parameters
// drive transitions; states fire events (operations called by name on this
// object), move the object by root motion when applyRootMotion is on, and
// after each update the components of the object get OnAnimatorIK(0), in
// which they set IK goals, the look-at target and bone rotations.
//
// Scene: {"type": "Animator", "runtimeAnimatorController": "soldier",
//         "applyRootMotion": false, "speed": 1, "updateMode": "UnscaledTime"}
// The controller comes from assets/animators/NAME.json or from one registered
// with AnimationSystem::assets(). The animation system steps every enabled
// animator after Update, on game time (or real time with UnscaledTime).
// Disabling an animator resets it to its default state and parameter values
// when re-enabled, unless keepAnimatorStateOnDisable.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_ik.h"
#include "platform/animation/animator_state_machine.h"
#include "platform/engine/component.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;  // empty when there is no state
  float normalizedTime = 0;  // time / length; grows past 1 (loops count on)
  float length = 0;          // clip length, seconds
  float speed = 0;           // the state's speed (with its speed parameter)
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  SORTIE_COMPONENT(Animator, eng::Component)
 public:
  std::string runtimeAnimatorController;
  bool applyRootMotion = false;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- Controller
  // By name from the animation assets; false (and no controller) when unknown.
  bool SetController(const std::string& name);
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return sm_.controller(); }
  // Back to the default state with default parameter values.
  void Rebind();

  // ---- Parameters (an unknown name or a wrong type is logged once and ignored)
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // triggers too: whether set
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // Damped towards `value` with a smoothing time of dampTime seconds.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(std::string_view name) const;

  // ---- States
  bool HasState(std::string_view state) const;
  void Play(std::string_view state, float normalizedTime = 0);
  // Cross-fade of `duration` seconds; the state under way stays current until it ends.
  void CrossFade(std::string_view state, float duration, float normalizedTimeOffset = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;  // empty name unless in transition
  bool IsInTransition(int layer = 0) const { return sm_.inTransition(); }
  std::string GetCurrentStateName() const { return GetCurrentAnimatorStateInfo().name; }
  bool IsName(std::string_view state) const { return GetCurrentAnimatorStateInfo().IsName(state); }
  float normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }
  float currentClipLength() const { return GetCurrentAnimatorStateInfo().length; }

  // ---- Root motion of the latest update (world space; moved only with applyRootMotion)
  const Vec3& deltaPosition() const { return deltaPosition_; }
  const Quat& deltaRotation() const { return deltaRotation_; }
  const Vec3& velocity() const { return velocity_; }

  // ---- Inverse kinematics (meant for OnAnimatorIK)
  void SetIKPosition(AvatarIKGoal goal, const Vec3& p) { ik_.goal(goal).position = p; }
  void SetIKPositionWeight(AvatarIKGoal goal, float w) { ik_.goal(goal).positionWeight = Clamp01(w); }
  void SetIKRotation(AvatarIKGoal goal, const Quat& q) { ik_.goal(goal).rotation = q; }
  void SetIKRotationWeight(AvatarIKGoal goal, float w) { ik_.goal(goal).rotationWeight = Clamp01(w); }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_.goal(goal).position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_.goal(goal).positionWeight; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return ik_.goal(goal).rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_.goal(goal).rotationWeight; }
  void SetIKHintPosition(AvatarIKHint hint, const Vec3& p) { ik_.hint(hint).position = p; }
  void SetIKHintPositionWeight(AvatarIKHint hint, float w) { ik_.hint(hint).weight = Clamp01(w); }
  Vec3 GetIKHintPosition(AvatarIKHint hint) const { return ik_.hint(hint).position; }
  float GetIKHintPositionWeight(AvatarIKHint hint) const { return ik_.hint(hint).weight; }
  void SetLookAtPosition(const Vec3& p) { ik_.lookAt.position = p; }
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  // Sets the named bone's local rotation now and records it.
  void SetBoneLocalRotation(std::string_view bone, const Quat& rotation);
  const AnimatorIKFrame& ikFrame() const { return ik_; }

  // A bone: the first object of that name under the animator (depth first).
  SceneObject* GetBoneTransform(std::string_view name) const;

  // Steps by dt seconds: transitions, time, events, root motion, IK pass.
  // The animation system calls it each frame.
  void Advance(float dt);

 private:
  friend class AnimationSystem;
  bool EnsureController();
  int Param(std::string_view name, AnimatorParameterType want, bool anyFlag) const;
  int StateIndex(std::string_view state) const;
  void WarnOnce(const std::string& what) const;
  AnimatorStateInfo Info(const AnimatorStateMachine::Playhead& h) const;
  void DispatchEvents(const std::vector<CrossedEvent>& events);
  void RunIKPass();

  AnimatorStateMachine sm_;
  AnimatorStateMachine::Step step_;
  std::string resolvedName_;
  bool resolved_ = false;
  bool wasDisabled_ = false;
  Vec3 deltaPosition_{0, 0, 0};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  bool turnKept_ = false;  // turn_ is EulerDeg(turnEuler_)
  Vec3 turnEuler_{0, 0, 0};
  Quat turn_{1, 0, 0, 0};
  AnimatorIKFrame ik_;
  mutable std::vector<std::string> warned_;
  mutable std::vector<std::pair<std::string, Ref<SceneObject>>> boneCache_;
  int systemSlot_ = -1;
};

}  // namespace eng

template <>
struct eng::reflect::Codec<eng::AnimatorUpdateMode> {
  static void Load(eng::AnimatorUpdateMode& v, const eng::DataValue& j, eng::LoadContext& ctx);
  static void Remap(eng::AnimatorUpdateMode&, const eng::Remapper&) {}
};
