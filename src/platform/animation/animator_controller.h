#pragma once
// An animator controller: parameters, states and the transitions between them,
// read from JSON (assets/animators/NAME.json or registered from code).
//
// {
//   "parameters": [ {"name": "Speed", "type": "float", "default": 0},
//                   {"name": "Fire", "type": "trigger"} ],           // float|int|bool|trigger
//   "defaultState": "Idle",                                         // else the first state
//   "states": [ {
//       "name": "Idle", "length": 1.0, "speed": 1, "speedParameter": "RunSpeed",
//       "loop": true, "rootMotion": [0, 0, 1.5], "rootRotation": [0, 90, 0],  // per second, local
//       "events": [ {"normalizedTime": 0.5, "function": "Step", "arg": 1} ],  // or "time" in seconds
//       "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ],
//                         "exitTime": 0.9, "duration": 0.25, "offset": 0} ] } ],
//   "anyState": [ {"to": "Dead", "conditions": [ {"parameter": "Die", "mode": "If"} ]} ]
// }
//
// Condition modes: If / IfNot (bool or trigger), Greater / Less (float, int),
// Equals / NotEqual (int, or float within 1e-6). A transition with "exitTime"
// (normalised) waits until the state has played that far (in every loop when
// below 1); one with neither conditions nor an exit time leaves at the end of
// the state (exit time 1). "duration" is the cross-fade in seconds.
// Any-state transitions never re-enter the current state unless
// "canTransitionToSelf" is true.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip_event.h"
#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;      // normalised
  float duration = 0;      // cross-fade, seconds
  float offset = 0;        // normalised start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
  std::string name;
  float length = 1;  // clip length, seconds
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying speed, -1 for none
  bool loop = false;
  Vec3 rootVelocity{0, 0, 0};         // local units per second
  Vec3 rootAngularVelocity{0, 0, 0};  // Euler degrees per second
  std::vector<ClipEvent> events;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultState = 0;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view paramName) const;

  // Throws AnimationDataError naming the file (when given), the controller and the place in it.
  static std::shared_ptr<const AnimatorController> FromJson(const std::string& name, const DataValue& doc,
                                                            const std::string& file = {});
  static std::shared_ptr<const AnimatorController> FromText(const std::string& name, const std::string& text,
                                                            const std::string& file = {});
};

}  // namespace eng
