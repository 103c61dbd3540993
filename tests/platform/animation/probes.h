#pragma once
// Components the animation tests put on animated objects: they record the
// operations events and curves call, and set IK goals.
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/engine/component.h"

namespace animtest {

// Receives events and curve operations.
class AnimProbe : public eng::Component {
  SORTIE_COMPONENT(AnimProbe, eng::Component)
 public:
  std::vector<std::string> calls;
  std::vector<int> hits;
  float glow = -1;
  std::function<void()> onThrow;  // run by TriggerThrow

  void Step() { calls.push_back("Step"); }
  void Hit(int v) {
    calls.push_back("Hit");
    hits.push_back(v);
  }
  void SetGlow(float v) { glow = v; }
  void TriggerThrow() {
    calls.push_back("TriggerThrow");
    if (onThrow) onThrow();
  }
  void Release() { calls.push_back("Release"); }
  int Count(const std::string& op) const;
};

// Stands in for a canvas group: a float field animated by name.
class AlphaProbe : public eng::Component {
  SORTIE_COMPONENT(AlphaProbe, eng::Component)
 public:
  float alpha = 1;
};

// Sets hand goals and a spine rotation from the IK pass while active.
class IKProbe : public eng::Component {
  SORTIE_COMPONENT(IKProbe, eng::Component)
 public:
  bool active = true;
  eng::Vec3 handTarget{1, 2, 3};
  eng::Quat spine{1, 0, 0, 0};
  std::vector<int> layers;

  void OnAnimatorIK(int layer) override;
};

}  // namespace animtest
