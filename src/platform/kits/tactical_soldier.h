#pragma once
// The brain of a tactical soldier, on its root next to a NavMeshAgent, an
// Animator, a SoldierHealth and a SoldierGun.
//
// Unaware, it keeps to its idle behaviour: Search (closes in on where the
// other side roughly is, pausing to look around), Patrol (walks the children
// of patrolRoute in turn), Wander (strolls around where it started) or
// Follow (keeps near the player: companions). It sees hostiles in a view
// cone out to sightRange, and anyone very near, when a ray from its eyes
// reaches them; it hears shots and shouts (CombatNoise) and turns to where a
// hit came from.
//
// Aware of a target it fights: after a short reaction it takes the nearest
// cover that hides it from the target and peeks out (over low cover, round
// the side of high cover) to fire bursts, hides again to reload; without
// cover it fights in the open, crouching at long range and side-stepping now
// and then. It never fires with a comrade in the line of fire. A target out
// of sight is chased to where it was last seen, then searched for.
//
// Animator parameters it drives: float "Speed" (0 standing .. 1 running),
// bools "Crouch", "Aim", "Reload", triggers "Fire", "Hit"; its health sets
// the death trigger ("isDie0" or "isDie1").
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/kits/cover_point.h"
#include "platform/kits/soldier_teams.h"
#include "platform/physics/layers.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

class Animator;
class Collider;
class AudioSource;
class NavMeshAgent;
class SoldierGun;
class SoldierHealth;

enum class IdleBehaviour { Search = 0, Patrol = 1, Wander = 2, Follow = 3 };

enum class SoldierState {
  Idle,         // its idle behaviour
  Investigate,  // going to look at a noise or where a hit came from
  Engage,       // fighting in the open
  TakeCover,    // running to cover
  InCover,      // hiding and peeking out to fire
  Chase,        // going to where the target was last seen
  Dead,
};
const char* SoldierStateName(SoldierState s);

class TacticalSoldier : public Component {
  SORTIE_COMPONENT(TacticalSoldier, eng::Component)
 public:
  // ---- Side
  int team = kEnemyTeam;
  int shooterId = -1;  // the id its bullets carry ("RecordhitByEnemyID")

  // ---- Idle
  IdleBehaviour idleBehaviour = IdleBehaviour::Search;
  Ref<SceneObject> patrolRoute;  // its children, in order, are the waypoints
  float wanderRadius = 8;
  float followDistance = 5;  // Follow: stays about this far from the player

  // ---- Senses
  Ref<SceneObject> eyes;  // origin of sight (1.6 above the root when unset)
  float sightRange = 45;
  float viewAngle = 140;        // whole width of the view cone, degrees
  float closeSenseRange = 4;    // seen whichever way it faces
  float hearingRange = 40;
  float reactionTime = 0.45f;   // from first sight to the first shot
  float thinkInterval = 0.2f;   // seconds between looks around
  LayerMask sightMask = kDefaultRaycastLayers;

  // ---- Moving and fighting
  float walkSpeed = 1.8f;
  float runSpeed = 4.2f;
  float turnSpeed = 360;       // degrees per second while aiming
  float engageRangeMin = 5;    // backs away when nearer
  float engageRangeMax = 30;   // closes in when farther
  float coverSearchRadius = 14;
  float peekTimeMin = 1.4f, peekTimeMax = 2.6f;
  float hideTimeMin = 0.7f, hideTimeMax = 1.6f;
  float loseTargetAfter = 10;  // seconds unseen before the chase gives up
  float flinchTime = 0.35f;    // a hard hit holds its fire this long
  bool useCover = true;
  bool aiActive = true;  // false: stands still, sees nothing, fires nothing

  // ---- Sounds (one-shots on the soldier's AudioSource)
  std::vector<AudioClip*> hurtSounds;
  std::vector<AudioClip*> deathSounds;
  std::vector<AudioClip*> footstepSounds;
  float footstepEvery = 0.45f;  // seconds between steps at walking speed

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Operations (also by name)
  void StopAI();                 // stands down for good: no moving, seeing or firing
  void SetIdleBehaviourId(int behaviour);  // 0 Search, 1 Patrol, 2 Wander, 3 Follow
  // Heard something at `position`; `comrade` when one of its own side made it.
  void HearNoise(const Vec3& position, SceneObject* source, bool comrade);
  // Hurt by `amount`; the shooter when known, else the direction the hit travelled.
  void OnHurt(float amount, SceneObject* shooter, const Vec3& direction);
  void OnDeath();

  // ---- State, for the game and tests
  SoldierState state() const { return state_; }
  SceneObject* target() const { return target_.get(); }
  bool targetVisible() const { return targetVisible_; }
  const Vec3& lastKnownTargetPosition() const { return lastKnown_; }
  bool crouching() const { return crouch_; }
  bool inCover() const { return state_ == SoldierState::InCover; }
  bool alive() const { return state_ != SoldierState::Dead; }
  Vec3 eyePosition() const;
  // Where others aim at it: the centre of its chest (its highest "HitBox").
  Vec3 bodyCentre() const;
  SoldierGun* gun() const { return gun_; }

  // Whether `point` on `object` can be seen from the eyes: the view cone (or
  // the close range) and a ray reaching it before anything else.
  bool CanSee(SceneObject& object, const Vec3& point) const;
  // Whether nothing but `object` (and this soldier) lies on the ray from the eyes to `point`.
  bool ClearLine(SceneObject& object, const Vec3& point) const;
  // Whether a soldier of its own side stands in the line of fire to `point`.
  bool ComradeInLine(const Vec3& point) const;

 private:
  void Think();
  void Perceive();
  void Decide();
  void Act(float dt);
  void ActIdle(float dt);
  void ActFight(float dt);
  void ActCover(float dt);
  void SetState(SoldierState s);
  void MoveTo(const Vec3& p, float speed);
  void StopMoving();
  bool Arrived(float within = 0.6f) const;
  void FaceTowards(const Vec3& p, float dt);
  bool AimedAt(const Vec3& p, float toleranceDeg) const;
  void TryFire();
  bool PickCover();
  void ReleaseCover();
  void PickSideStep();
  Vec3 RandomPointNear(const Vec3& centre, float radius);
  Vec3 TargetAimPoint() const;
  void UpdateAnimator(float dt);
  void UpdateFootsteps(float dt);
  void PlayOne(const std::vector<AudioClip*>& clips, float volume);
  void SetCrouch(bool c);

  NavMeshAgent* agent_ = nullptr;
  Animator* animator_ = nullptr;
  SoldierHealth* health_ = nullptr;
  SoldierGun* gun_ = nullptr;
  AudioSource* audio_ = nullptr;
  Ref<Collider> chest_;

  SoldierState state_ = SoldierState::Idle;
  double stateSince_ = 0;
  double nextThink_ = 0;
  Vec3 home_{0, 0, 0};

  // Target
  Ref<SceneObject> target_;
  TacticalSoldier* targetSoldier_ = nullptr;
  bool targetOther_ = false;  // the target is one of the registry's others
  bool targetVisible_ = false;
  double firstSeen_ = -1;   // start of the current sighting
  double lastSeen_ = -1;
  Vec3 lastKnown_{0, 0, 0};
  Vec3 lastTargetPos_{0, 0, 0};
  float targetSpeed_ = 0;
  bool hasLastKnown_ = false;
  double holdFireUntil_ = 0;

  // Movement
  Vec3 moveGoal_{0, 0, 0};
  bool moving_ = false;
  double nextRepath_ = 0;
  double nextIdleGoal_ = 0;
  int patrolIndex_ = 0;
  double nextSideStep_ = 0;
  bool crouch_ = false;
  float stepTimer_ = 0;

  // Cover
  CoverSpot cover_;
  bool hasCover_ = false;
  bool peeking_ = false;
  double phaseUntil_ = 0;  // end of the current hide or peek
  Vec3 peekSpot_{0, 0, 0};
  double nextCoverSearch_ = 0;

  std::vector<CombatTarget> scratch_;
  bool registered_ = false;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::IdleBehaviour, "Search", "Patrol", "Wander", "Follow")
