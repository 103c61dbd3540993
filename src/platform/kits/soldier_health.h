#pragma once
// Health of a tactical soldier, on the soldier's root object. Every hit box
// of the soldier (SoldierHitBox, on a child collider) feeds it, and since a
// named message sent upward from a hit collider also reaches the root, it
// answers "Damage" itself too: a shot of d on a hit box of multiplier m costs
// d * (m + 1).
//
// A hit: shields and health go down (shields first when shieldsBlockDamage,
// else both by the full amount, shields not below 0), shield regeneration
// waits again, the soldier's brain hears of it (alert, flinch). The hit that
// takes health to 0 or below kills the soldier once: a death pose (the
// animator trigger "isDie0" or "isDie1") or, after a single hit above 2000 or
// with isAnimDie off, a rag-doll (every rigid body of the body made dynamic);
// the brain and the gun stop, this component disables itself, and the body
// is removed removeBodyAfter seconds later.
//
// After every hit that lowers health, through any entry, and also on hits
// of the dead soldier, the named message "OnSoldierDamaged" with the amount
// (float) goes to this object: the game's death report hangs on it and reads
// and writes the attribution fields below (hitBy, killPerson, killByTeamID,
// isOnceKill, once). This layer itself reports nothing to missions or teams.
#include "platform/engine/component.h"

namespace eng {

class SoldierHealth : public Component {
  SORTIE_COMPONENT(SoldierHealth, eng::Component)
 public:
  // A single hit above this many points throws the body as a rag-doll.
  static constexpr float kRagdollDamage = 2000;

  // ---- Scene values
  float health = 100;
  float shields = 0;
  float maxShields = 0;           // regeneration refills up to this
  bool shieldsBlockDamage = true; // shields absorb a hit before health does
  float shieldRegenDelay = 4;     // seconds without a hit before shields refill
  float shieldRegenRate = 10;     // shield points per second
  float staggerDamage = 30;       // a single hit of at least this makes the soldier flinch
  float removeBodyAfter = 5;      // seconds the body stays after death; below 0: it stays

  // ---- Attribution, read and written by the game's death report
  int hitBy = -1;        // id of the shooter of the last attributed hit (-1: none)
  int killPerson = 0;    // the victim's index in its team roster
  int killByTeamID = 0;  // 0: killed by team A, 1: by team B
  bool isOnceKill = false;  // the death has been reported
  bool once = false;        // the kill voice-over has been played
  bool isAnimDie = true;    // death pose (true) or rag-doll (false)
  bool isCompanion = false;
  Ref<Component> enemyWrapper;  // the game's soldier wrapper on this object (the game sets it when created)

  void Update() override;
  void LateUpdate() override;

  // The damage entry of the named message "Damage".
  void Damage(float amount);
  // The same entry under its other name.
  void ApplyDamage(float amount) { Damage(amount); }
  // The single-hit path spread damage (explosions through several hit boxes)
  // goes through once per frame: the same reduction and death, and the same
  // notice.
  void SingleHitDamage(float amount);
  // Spread damage from one part: summed over the frame, then taken once
  // through SingleHitDamage late in the frame.
  void AddSpreadDamage(float amount) { pendingSpread_ += amount; }
  // Kills at once, as a hit of the remaining health would.
  void Kill();

  bool dead() const { return dead_; }
  // Game time of the latest hit (-1 before any).
  double lastHitTime() const { return lastHitTime_; }

  // Called by the soldier's hit boxes and bullets: where the latest hit came
  // from (a shooter object when known) and which way it travelled.
  void NoteHitSource(SceneObject* shooter, const Vec3& direction);

 private:
  void Reduce(float amount);
  void Die(bool ragdoll);
  void Ragdoll();

  bool dead_ = false;
  float pendingSpread_ = 0;
  double lastHitTime_ = -1;
  Ref<SceneObject> lastShooter_;
  Vec3 lastHitDirection_{0, 0, 0};
};

}  // namespace eng
