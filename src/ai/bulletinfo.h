#pragma once
// The record an own soldier's bullet carries with its "Damage" message.
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"

namespace TarvokAI {

class BaseEnemy;

struct bulletinfo {
  float damage = 0;
  eng::Ref<BaseEnemy> attacker;      // the soldier that fired; null for the player's shots
  eng::Ref<eng::SceneObject> hitter;  // what was hit
};

}  // namespace TarvokAI

#include "platform/engine/reflection.h"

namespace TarvokAI {

// The "Damage" operation of a receiver that takes both kinds of hit: the
// bullet record (calls onRecord) and a plain amount (calls onFloat, or takes
// it silently when onFloat is null).
template <typename C>
eng::OpInfo DamageOp(void (C::*onRecord)(const bulletinfo&), void (C::*onFloat)(float)) {
  eng::OpInfo op;
  op.name = "Damage";
  op.param = eng::Arg::Kind::Record;
  op.invoke = [onRecord, onFloat](eng::Component& c, const eng::Arg& a) {
    C& self = static_cast<C&>(c);
    bulletinfo info;
    if (a.To(info)) {
      (self.*onRecord)(info);
      return true;
    }
    if (a.kind() != eng::Arg::Kind::Float && a.kind() != eng::Arg::Kind::Int) return false;
    float amount = 0;
    a.To(amount);
    if (onFloat) (self.*onFloat)(amount);
    return true;
  };
  return op;
}

}  // namespace TarvokAI
