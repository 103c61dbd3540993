/*
 * Runs one soldier's fight: what it sees, what it decides, and how it moves, hides and shoots. At
 * each thinkInterval Update lets Perceive choose a target and Decide change the state; every frame
 * Act carries the current state out. Noises and hits arrive between those steps and write the same
 * memory, lastKnown_ and lastSeen_, which steers the hunt once the target is out of sight. State
 * changes go through SetState, which gives up cover, ends a peek and starts the timers. A dead
 * soldier is skipped by Update and not registered again.
 */
#include "platform/kits/tactical_soldier.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/kits/combat_noise.h"
#include "platform/kits/soldier_gun.h"
#include "platform/kits/soldier_health.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace eng {
namespace {

constexpr float kEyeHeight = 1.6f;
constexpr float kShoutRadius = 18;

// The result has length 1, or 0 when the input has no level part. Callers test for a length under
// 0.5 to catch the second case.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// In these two states the soldier turns itself towards the enemy; SetState takes turning away from
// the agent for them.
bool Fighting(SoldierState s) { return s == SoldierState::Engage || s == SoldierState::InCover; }

}  // namespace

const char* SoldierStateName(SoldierState s) {
  switch (s) {
    case SoldierState::Idle: return "Idle";
    case SoldierState::Investigate: return "Investigate";
    case SoldierState::Engage: return "Engage";
    case SoldierState::TakeCover: return "TakeCover";
    case SoldierState::InCover: return "InCover";
    case SoldierState::Chase: return "Chase";
    case SoldierState::Dead: return "Dead";
  }
  return "?";
}

// ---- Life cycle -----------------------------------------------------------

void TacticalSoldier::Awake() {
  agent_ = GetComponent<NavMeshAgent>();
  animator_ = GetComponent<Animator>();
  health_ = GetComponent<SoldierHealth>();
  gun_ = GetComponent<SoldierGun>();
  audio_ = GetComponent<AudioSource>();
  home_ = transform().position();
  // Of the colliders tagged HitBox, the one highest in the world at this moment becomes the point
  // bodyCentre reports.
  float best = -1e9f;
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
    if (!c->gameObject().CompareTag("HitBox")) continue;
    const float y = c->transform().position().y;
    if (y > best) {
      best = y;
      chest_.Reset(c);
    }
  }
}

Vec3 TacticalSoldier::bodyCentre() const {
  // Until that collider is registered, a fixed height stands in for it, lower when crouched.
  if (Collider* c = chest_.get(); c && c->registered()) return c->worldShape().position();
  return transform().position() + Vec3(0, crouch_ ? 0.8f : 1.2f, 0);
}

void TacticalSoldier::OnEnable() {
  if (state_ == SoldierState::Dead) return;
  gameObject().world().Sys<SoldierRegistry>().Add(*this);
  registered_ = true;
}

// OnDestroy calls this as well, so a second run must do no harm: registered_ guards the removal,
// and ReleaseCover returns at once when no cover is held.
void TacticalSoldier::OnDisable() {
  if (registered_) gameObject().world().Sys<SoldierRegistry>().Remove(*this);
  registered_ = false;
  ReleaseCover();
}

void TacticalSoldier::OnDestroy() { OnDisable(); }

void TacticalSoldier::Start() {
  World& w = gameObject().world();
  // Taken again after Awake, so that a move made in between counts as the new home for wandering.
  home_ = transform().position();
  if (agent_) {
    agent_->speed = walkSpeed;
    agent_->stoppingDistance = 0.2f;
  }
  // Spread the soldiers' looks over the frames.
  nextThink_ = w.time().time + w.random().Range(0.0f, thinkInterval);
  stateSince_ = w.time().time;
  nextIdleGoal_ = w.time().time;
}

void TacticalSoldier::Update() {
  if (state_ == SoldierState::Dead) return;
  World& w = gameObject().world();
  const float dt = w.time().deltaTime;
  // A soldier switched off this way stays in the registry, so others can still target it. It only
  // stands still with the trigger released while its animator keeps running.
  if (!aiActive) {
    StopMoving();
    if (gun_) gun_->Release();
    UpdateAnimator(dt);
    return;
  }
  // Thinking comes before acting, so a new state is carried out in the same frame. The next time
  // is counted from now, so a long frame does not lead to a burst of catch-up thoughts.
  if (w.time().time >= nextThink_) {
    nextThink_ = w.time().time + thinkInterval;
    Think();
  }
  Act(dt);
  UpdateAnimator(dt);
  UpdateFootsteps(dt);
}

// ---- Operations -------------------------------------------------------------

void TacticalSoldier::StopAI() {
  aiActive = false;
  StopMoving();
  if (gun_) gun_->Release();
}

void TacticalSoldier::SetIdleBehaviourId(int behaviour) {
  // The cast gets a value from 0 to 3 whatever comes in: 7 becomes 3 and -1 becomes 0.
  idleBehaviour = static_cast<IdleBehaviour>(std::clamp(behaviour, 0, 3));
}

void TacticalSoldier::HearNoise(const Vec3& position, SceneObject* source, bool comrade) {
  if (!alive() || !aiActive) return;
  if (target_ && targetVisible_) return;  // busy with what it sees
  World& w = gameObject().world();
  // A comrade's noise leaves lastKnown_ alone, since it tells where a friend is and not where the
  // enemy is.
  if (comrade) {
    // A comrade fighting or shouting: go and help, unless already on the hunt.
    if (state_ == SoldierState::Idle) {
      moveGoal_ = RandomPointNear(position, 3);
      SetState(SoldierState::Investigate);
    }
    return;
  }
  lastKnown_ = position;
  hasLastKnown_ = true;
  // A noise counts as a sighting one second old, which keeps Decide from forgetting it at once. At
  // time 100, a last sighting at 80 moves up to 99, while one at 99.5 stays.
  lastSeen_ = std::max(lastSeen_, w.time().time - 1.0);
  if (state_ == SoldierState::Idle || state_ == SoldierState::Investigate) {
    moveGoal_ = RandomPointNear(position, 3);
    SetState(SoldierState::Investigate);
  } else if (state_ == SoldierState::Engage) {
    SetState(SoldierState::Chase);
  }
}

// The flinch applies even with the AI switched off. The search for the shooter runs only when the
// AI is on and no target is in sight, so a hit does not pull the soldier off an enemy it is
// watching.
void TacticalSoldier::OnHurt(float amount, SceneObject* shooter, const Vec3& direction) {
  if (!alive()) return;
  World& w = gameObject().world();
  const double now = w.time().time;
  if (health_ && amount >= health_->staggerDamage) {
    holdFireUntil_ = now + flinchTime;
    if (animator_) animator_->SetTrigger("Hit");
    PlayOne(hurtSounds, 0.8f);
    // Hit in the open: dodge aside now and then.
    if (state_ == SoldierState::Engage && w.random().Range(0, 2) == 0) PickSideStep();
  }
  if (!aiActive || (target_ && targetVisible_)) return;
  // Where did that come from? The shooter when known, else the nearest of the other side.
  SceneObject* from = nullptr;
  // The shooter may be given as a child object, so the soldier above it is taken when there is
  // one.
  if (shooter) {
    if (auto* s = shooter->GetComponentInParent<TacticalSoldier>()) from = &s->gameObject();
    else from = shooter;
  }
  if (!from) {
    w.Sys<SoldierRegistry>().Hostiles(team, scratch_);
    float best = 1e9f;
    const Vec3 me = transform().position();
    for (const CombatTarget& c : scratch_) {
      // The score is the distance plus 50 for anyone standing where the shot was heading. An enemy
      // 20 away on that side scores 70 and loses to one 60 away on the side the shot came from,
      // but still wins when there is nobody better.
      float d = glm::length(c.aimPoint - me);
      // A hit travelling along `direction` came from behind it.
      if (glm::length(direction) > 1e-4f && glm::dot(glm::normalize(c.aimPoint - me), direction) > 0) d += 50;
      if (d < best) {
        best = d;
        from = c.object;
      }
    }
  }
  if (from) {
    target_.Reset(from);
    targetSoldier_ = from->GetComponent<TacticalSoldier>();
    targetOther_ = !targetSoldier_ && w.Sys<SoldierRegistry>().HasOther(*from);
    lastKnown_ = SoldierRegistry::AimPointOf(*from);
    hasLastKnown_ = true;
  } else if (glm::length(direction) > 1e-4f) {
    // With no candidate at all, guess a point 10 units back along the path of the shot.
    lastKnown_ = transform().position() - glm::normalize(direction) * 10.0f;
    hasLastKnown_ = true;
  }
  lastSeen_ = now;
  nextThink_ = now;  // look round at once
  CombatNoise::Report(w, transform().position(), kShoutRadius, team, &gameObject());
  // Soldiers already fighting or running for cover keep their state; the next Decide judges it
  // against the new memory.
  if (!Fighting(state_) && state_ != SoldierState::TakeCover && hasLastKnown_) {
    if (PickCover()) SetState(SoldierState::TakeCover);
    else SetState(SoldierState::Chase);
  }
}

void TacticalSoldier::OnDeath() {
  if (state_ == SoldierState::Dead) return;
  PlayOne(deathSounds, 1.0f);
  // This has to happen while the agent is still enabled, because StopMoving resets the path only
  // on an enabled agent.
  StopMoving();
  if (gun_) {
    gun_->Stop();
    gun_->SetEnabled(false);
  }
  ReleaseCover();
  SetState(SoldierState::Dead);
  if (agent_) agent_->SetEnabled(false);
  if (animator_) {
    animator_->SetBool("Aim", false);
    animator_->SetBool("Crouch", false);
    animator_->SetFloat("Speed", 0);
  }
  target_.Reset();
  SetEnabled(false);  // the brain is stopped for good (and leaves the registry)
}

// ---- Senses -------------------------------------------------------------------

Vec3 TacticalSoldier::eyePosition() const {
  if (SceneObject* e = eyes.get()) return e->transform().position();
  return transform().position() + Vec3(0, crouch_ ? 1.0f : kEyeHeight, 0);
}

bool TacticalSoldier::ClearLine(SceneObject& object, const Vec3& point) const {
  const Vec3 eye = eyePosition();
  Vec3 d = point - eye;
  const float dist = glm::length(d);
  if (dist < 1e-4f) return true;
  d /= dist;
  // The first hit that is neither this soldier nor a living comrade settles the matter: part of
  // the object means a clear line, anything else blocks it. This relies on the hits coming nearest
  // first. The extra 0.3 carries the ray slightly past the aim point.
  for (const RaycastHit& h : Physics::RaycastAll(eye, d, dist + 0.3f, sightMask, QueryTriggerInteraction::Ignore)) {
    if (!h.object) continue;
    if (h.object->transform().IsChildOf(gameObject())) continue;
    if (h.object->transform().IsChildOf(object)) return true;
    if (const TacticalSoldier* s = h.object->GetComponentInParent<TacticalSoldier>())
      if (s->team == team && s->alive()) continue;  // comrades do not block the view
    return false;
  }
  return true;
}

bool TacticalSoldier::CanSee(SceneObject& object, const Vec3& point) const {
  const Vec3 eye = eyePosition();
  const Vec3 to = point - eye;
  const float dist = glm::length(to);
  if (dist > sightRange) return false;
  // Within closeSenseRange facing does not matter, though the line must still be clear. Farther
  // out the angle is compared on the ground plane, so height is ignored: a viewAngle of 120 allows
  // 60 degrees to either side.
  if (dist > closeSenseRange) {
    const Vec3 f = Flat(transform().forward());
    const Vec3 t = Flat(to);
    if (glm::dot(f, t) < std::cos(viewAngle * 0.5f * kDeg2Rad)) return false;
  }
  return ClearLine(object, point);
}

bool TacticalSoldier::ComradeInLine(const Vec3& point) const {
  const Vec3 eye = eyePosition();
  const Vec3 seg = point - eye;
  const float len2 = glm::dot(seg, seg);
  if (len2 < 1e-6f) return false;
  for (TacticalSoldier* s : gameObject().world().Sys<SoldierRegistry>().soldiers()) {
    if (s == this || s->team != team || !s->alive()) continue;
    const Vec3 c = s->transform().position() + Vec3(0, 1.0f, 0);
    // t is how far along the line of fire the comrade stands, 0 at the eye and 1 at the target;
    // those behind the shooter or past the target are skipped. With a target 10 units ahead, a
    // comrade 5 ahead and 0.3 to the side gives t of about 0.5 and blocks the shot, but one 0.6 to
    // the side does not.
    const float t = glm::dot(c - eye, seg) / len2;
    if (t <= 0 || t >= 1) continue;
    const Vec3 off = c - (eye + seg * t);
    // A body is about a metre wide and two high.
    if (off.x * off.x + off.z * off.z < 0.5f * 0.5f && std::abs(off.y) < 1.0f) return true;
  }
  return false;
}

// The order matters: Decide works from the visibility and memory that Perceive has just brought up
// to date.
void TacticalSoldier::Think() {
  Perceive();
  Decide();
}

void TacticalSoldier::Perceive() {
  World& w = gameObject().world();
  const double now = w.time().time;
  // A target that died or left play is dropped.
  if (target_) {
    SceneObject* t = target_.get();
    // Death shows in different ways. A soldier is asked directly, while one of the registry's
    // others counts as gone once it is no longer listed. The player is neither, so only leaving
    // play drops it.
    const bool gone = !t->activeInHierarchy() || t->destroyed() || (targetSoldier_ && !targetSoldier_->alive()) ||
                      (targetOther_ && !w.Sys<SoldierRegistry>().HasOther(*t));
    if (gone) {
      target_.Reset();
      targetSoldier_ = nullptr;
      targetOther_ = false;
      targetVisible_ = false;
      firstSeen_ = -1;
    }
  } else {
    // The ref can turn null by itself, so the raw soldier pointer beside it is cleared here before
    // anything follows it.
    targetSoldier_ = nullptr;
    targetOther_ = false;
  }

  w.Sys<SoldierRegistry>().Hostiles(team, scratch_);
  const Vec3 eye = eyePosition();
  // best points into scratch_, so nothing may refill that list until the last use of best below.
  const CombatTarget* best = nullptr;
  float bestScore = 1e9f;
  for (const CombatTarget& c : scratch_) {
    const float dist = glm::length(c.aimPoint - eye);
    if (dist > sightRange) continue;
    // Keep to the current target unless another is clearly nearer.
    const float score = dist - (c.object == target_.get() ? 6.0f : 0.0f);
    // Sight is tested only for a candidate that would win, which saves raycasts. A current target
    // at 20 scores 14, so a rival has to be nearer than 14 to replace it.
    if (score >= bestScore) continue;
    if (!CanSee(*c.object, c.aimPoint)) continue;
    best = &c;
    bestScore = score;
  }
  if (best) {
    // A new target, or the same one coming back into view, restarts firstSeen_ and with it the
    // reaction delay in TryFire.
    if (best->object != target_.get() || !targetVisible_) {
      if (best->object != target_.get()) {
        target_.Reset(best->object);
        targetSoldier_ = best->soldier;
        targetOther_ = !best->soldier && w.Sys<SoldierRegistry>().HasOther(*best->object);
        lastTargetPos_ = best->aimPoint;
      }
      firstSeen_ = now;
    }
    // This needs the previous lastSeen_, so it must run before that is overwritten below. A target
    // that moved 1 unit in 0.25 s gets a speed of 4. The floor of a millisecond prevents a
    // division by zero, and a new target starts at speed 0 because its last position was just set
    // to its current one.
    const double span = std::max(1e-3, now - lastSeen_);
    if (targetVisible_) targetSpeed_ = glm::length(best->aimPoint - lastTargetPos_) / static_cast<float>(span);
    else targetSpeed_ = 0;
    lastTargetPos_ = best->aimPoint;
    targetVisible_ = true;
    lastSeen_ = now;
    lastKnown_ = best->aimPoint;
    hasLastKnown_ = true;
  } else {
    // lastKnown_ and lastSeen_ stay as they are, and the soldier hunts by them from here on.
    targetVisible_ = false;
    firstSeen_ = -1;
  }
}

void TacticalSoldier::Decide() {
  World& w = gameObject().world();
  const double now = w.time().time;
  CoverSystem& covers = w.Sys<CoverSystem>();
  if (target_ && targetVisible_) {
    switch (state_) {
      case SoldierState::Idle:
      case SoldierState::Investigate:
      case SoldierState::Chase:
        // Contact: tell the others, then get into cover or fight where it stands.
        if (state_ != SoldierState::Chase) CombatNoise::Report(w, transform().position(), kShoutRadius, team, &gameObject());
        if (PickCover()) SetState(SoldierState::TakeCover);
        else SetState(SoldierState::Engage);
        break;
      case SoldierState::Engage:
        // PickCover moves nextCoverSearch_ on by 3 s even when it fails, so a soldier in the open
        // does not search again on every thought.
        if (now >= nextCoverSearch_ && PickCover()) SetState(SoldierState::TakeCover);
        break;
      case SoldierState::TakeCover:
      case SoldierState::InCover:
        if (hasCover_ && !covers.Shelters(cover_, lastKnown_, sightMask)) {
          // Flanked: find other cover or fight in the open.
          if (PickCover()) SetState(SoldierState::TakeCover);
          else SetState(SoldierState::Engage);
        }
        break;
      case SoldierState::Dead: break;
    }
    return;
  }
  if (target_ || hasLastKnown_) {
    const double unseen = now - lastSeen_;
    // Memory runs out in steps: out of sight for over 1 s, a soldier in Engage gives chase; over 4
    // s, one in cover does too unless it is reloading; after loseTargetAfter all is forgotten.
    // Noises and hits renew lastSeen_ and so put this off.
    if (unseen > loseTargetAfter) {
      target_.Reset();
      targetSoldier_ = nullptr;
      hasLastKnown_ = false;
      if (state_ != SoldierState::Idle) SetState(SoldierState::Idle);
      return;
    }
    switch (state_) {
      case SoldierState::Engage:
        if (unseen > 1.0) SetState(SoldierState::Chase);
        break;
      case SoldierState::InCover:
        // It may come out on its own: give it a few peeks, then go looking.
        if (unseen > 4.0 && !(gun_ && gun_->reloading())) SetState(SoldierState::Chase);
        break;
      default: break;
    }
  }
}

// ---- Acting -------------------------------------------------------------------

void TacticalSoldier::Act(float dt) {
  const double now = gameObject().world().time().time;
  switch (state_) {
    case SoldierState::Idle: ActIdle(dt); break;
    case SoldierState::Investigate:
      // Arrived also answers true for a soldier that is not moving, so moving_ is asked first;
      // without it the soldier would never set out.
      if (FlatDistance(transform().position(), moveGoal_) > 1.2f && !(moving_ && Arrived(0.5f))) {
        MoveTo(moveGoal_, runSpeed);
      } else {
        StopMoving();
        // Look around a little before giving up.
        transform().Rotate(Vec3(0, 60.0f * dt, 0));
        if (now - stateSince_ > 12 || (!moving_ && now >= phaseUntil_)) SetState(SoldierState::Idle);
      }
      if (gun_) gun_->Release();
      break;
    case SoldierState::Engage: ActFight(dt); break;
    case SoldierState::TakeCover:
      SetCrouch(false);
      // Set out before asking Arrived: it is true while nothing moves, so the other order would
      // count the soldier as in cover on the spot where it started.
      MoveTo(cover_.position, runSpeed);
      if (Arrived(0.35f)) {
        SetState(SoldierState::InCover);
      } else if (targetVisible_ && FlatDistance(transform().position(), lastKnown_) < 10) {
        TryFire();  // close enough to shoot on the run
      } else if (gun_) {
        gun_->Release();
      }
      break;
    case SoldierState::InCover: ActCover(dt); break;
    case SoldierState::Chase:
      SetCrouch(false);
      if (hasLastKnown_) MoveTo(lastKnown_, runSpeed);
      // Measured on the ground plane because lastKnown_ is an aim point at body height. From here
      // the soldier searches around a random point within 6 units.
      if (hasLastKnown_ && FlatDistance(transform().position(), lastKnown_) < 1.5f) {
        moveGoal_ = RandomPointNear(lastKnown_, 6);
        phaseUntil_ = now + 3;
        SetState(SoldierState::Investigate);
      }
      if (gun_) gun_->Release();
      break;
    case SoldierState::Dead: break;
  }
}

void TacticalSoldier::ActIdle(float dt) {
  World& w = gameObject().world();
  const double now = w.time().time;
  RandomSource& rnd = w.random();
  SetCrouch(false);
  if (gun_) {
    gun_->Release();
    // When idle, a single missing round is enough to reload; in cover the soldier waits until the
    // clip is under a third.
    if (gun_->bulletsLeft < gun_->clipSize) gun_->StartReload();
  }
  switch (idleBehaviour) {
    case IdleBehaviour::Follow: {
      SceneObject* p = w.Sys<SoldierRegistry>().player();
      if (!p) break;
      const float d = FlatDistance(p->transform().position(), transform().position());
      // Two limits stop it from starting and stopping at the edge. With followDistance 5 it sets
      // off beyond 8, keeps going until it is within 5, and runs beyond 15.
      if (d > followDistance * 1.6f || (moving_ && d > followDistance)) {
        if (now >= nextIdleGoal_ || !moving_) {
          moveGoal_ = RandomPointNear(p->transform().position(), followDistance * 0.5f);
          nextIdleGoal_ = now + 1.5;
        }
        MoveTo(moveGoal_, d > followDistance * 3 ? runSpeed : walkSpeed * 1.5f);
      } else {
        StopMoving();
      }
      break;
    }
    case IdleBehaviour::Patrol: {
      SceneObject* route = patrolRoute.get();
      const int n = route ? route->transform().childCount() : 0;
      // Without any posts the setting itself is changed, so the soldier wanders from the next
      // frame on.
      if (n == 0) {
        idleBehaviour = IdleBehaviour::Wander;
        break;
      }
      // Each post takes two passes through here: the first stops and starts the pause, the second,
      // once the pause is over and the soldier stands still, moves on to the next post. With 3
      // posts the index wraps from 2 to 0.
      if (Arrived(0.8f) && now >= nextIdleGoal_) {
        if (moving_) {
          StopMoving();
          nextIdleGoal_ = now + rnd.Range(1.0f, 2.5f);  // a pause at each post
          break;
        }
        patrolIndex_ = (patrolIndex_ + 1) % n;
        MoveTo(route->transform().GetChild(patrolIndex_)->transform().position(), walkSpeed);
      } else if (moving_) {
        MoveTo(moveGoal_, walkSpeed);
      } else if (now >= nextIdleGoal_) {
        MoveTo(route->transform().GetChild(patrolIndex_ % n)->transform().position(), walkSpeed);
      }
      break;
    }
    case IdleBehaviour::Search:
    case IdleBehaviour::Wander: {
      // nextIdleGoal_ has two uses. While standing it is the end of the pause; while walking it
      // lies 4 to 8 s after the start, so with the 8 added here a walk that does not arrive is
      // given up after 12 to 16 s.
      if (moving_ && !Arrived(0.8f) && now < nextIdleGoal_ + 8) {
        MoveTo(moveGoal_, idleBehaviour == IdleBehaviour::Search ? walkSpeed * 1.4f : walkSpeed);
        break;
      }
      if (moving_) {
        StopMoving();
        nextIdleGoal_ = now + rnd.Range(1.0f, 3.0f);
        break;
      }
      if (now < nextIdleGoal_) {
        transform().Rotate(Vec3(0, 40.0f * dt, 0));  // looking around
        break;
      }
      Vec3 centre = home_;
      float radius = wanderRadius;
      if (idleBehaviour == IdleBehaviour::Search) {
        // It knows roughly where the other side is: somewhere over there.
        w.Sys<SoldierRegistry>().Hostiles(team, scratch_);
        float best = 1e9f;
        for (const CombatTarget& c : scratch_) {
          const float d = FlatDistance(c.aimPoint, transform().position());
          if (d < best) {
            best = d;
            centre = c.object->transform().position();
          }
        }
        // The farther the nearest enemy, the vaguer the guess: 20 away gives a radius of 7, 5 away
        // is raised to 3 and 50 away is cut to 10. With no enemy, best keeps its huge start value
        // and the soldier searches within 10 of home_.
        radius = std::clamp(best * 0.35f, 3.0f, 10.0f);
      }
      moveGoal_ = RandomPointNear(centre, radius);
      nextIdleGoal_ = now + rnd.Range(4.0f, 8.0f);
      MoveTo(moveGoal_, walkSpeed);
      break;
    }
  }
}

void TacticalSoldier::ActFight(float dt) {
  World& w = gameObject().world();
  const double now = w.time().time;
  const Vec3 me = transform().position();
  const Vec3 aim = TargetAimPoint();
  const float dist = FlatDistance(me, aim);
  // Distance comes first: close in when too far, back off when too near, and only in between take
  // side steps by the timer.
  if (dist > engageRangeMax) {
    MoveTo(aim, runSpeed);
  } else if (dist < engageRangeMin) {
    const Vec3 away = Flat(me - aim);
    MoveTo(RandomPointNear(me + away * 3.0f, 0.5f), walkSpeed);
  } else if (now >= nextSideStep_) {
    PickSideStep();
  } else if (moving_ && Arrived(0.4f)) {
    StopMoving();
  }
  SetCrouch(!moving_ && dist > 15);
  // The agent does not turn the body in this state, so it must be done here each frame, or AimedAt
  // would hold the fire.
  FaceTowards(aim, dt);
  TryFire();
}

void TacticalSoldier::ActCover(float dt) {
  World& w = gameObject().world();
  const double now = w.time().time;
  RandomSource& rnd = w.random();
  FaceTowards(lastKnown_, dt);
  // Hiding and peeking take turns and share phaseUntil_ as the end of the current phase. Behind
  // low cover the soldier stands up where it is; otherwise it steps out to peekSpot_. A reload or
  // an empty gun ends the peek early.
  if (peeking_) {
    if (cover_.low()) {
      SetCrouch(false);
    } else {
      SetCrouch(false);
      MoveTo(peekSpot_, walkSpeed);
    }
    TryFire();
    if (now >= phaseUntil_ || (gun_ && (gun_->reloading() || gun_->empty()))) {
      peeking_ = false;
      phaseUntil_ = now + rnd.Range(hideTimeMin, hideTimeMax);
    }
    return;
  }
  // Hidden.
  SetCrouch(true);
  if (!cover_.low()) MoveTo(cover_.position, walkSpeed);
  else if (Arrived(0.3f)) StopMoving();
  if (gun_) {
    gun_->Release();
    if (gun_->bulletsLeft < gun_->clipSize / 3) gun_->StartReload();
  }
  if (now < phaseUntil_ || (gun_ && gun_->reloading())) return;
  peeking_ = true;
  phaseUntil_ = now + rnd.Range(peekTimeMin, peekTimeMax);
  // The fallback when none of the places tried below can be used.
  peekSpot_ = cover_.position;
  if (!cover_.low()) {
    // Round the side that gives a view.
    const Vec3 side = glm::cross(Vec3(0, 1, 0), cover_.toObstacle);
    NavigationSystem& nav = w.Sys<NavigationSystem>();
    SceneObject* t = target_.get();
    // A random sign picks which side is tried first. Both distances on that side come before the
    // other side: with -1 the offsets run -1.1, -1.7, 1.1, 1.7.
    const float sideSign = rnd.Range(0, 2) == 0 ? 1.0f : -1.0f;
    for (float k : {1.1f, 1.7f, -1.1f, -1.7f}) {
      Vec3 p = cover_.position + side * (k * sideSign);
      NavMeshHit hit;
      if (!nav.SamplePosition(p, 0.5f, hit)) continue;
      if (t) {
        // Look from there with the eyes it would have there.
        const Vec3 eyeThere = hit.position + Vec3(0, kEyeHeight, 0);
        const Vec3 aimAt = SoldierRegistry::AimPointOf(*t);
        const Vec3 d = aimAt - eyeThere;
        const float len = glm::length(d);
        bool clear = true;
        if (len > 1e-3f) {
          // The first hit that is not this soldier decides, again taking the hits as nearest
          // first. Unlike in ClearLine, a comrade in the way spoils the spot. Without a target no
          // view is needed, and the first reachable spot is taken.
          for (const RaycastHit& h :
               Physics::RaycastAll(eyeThere, d / len, len, sightMask, QueryTriggerInteraction::Ignore)) {
            if (!h.object || h.object->transform().IsChildOf(gameObject())) continue;
            clear = h.object->transform().IsChildOf(*t);
            break;
          }
        }
        if (!clear) continue;
      }
      peekSpot_ = hit.position;
      break;
    }
  }
}

void TacticalSoldier::TryFire() {
  if (!gun_) return;
  if (!target_ || !targetVisible_) {
    gun_->Release();
    return;
  }
  World& w = gameObject().world();
  const double now = w.time().time;
  // A negative firstSeen_ means no target in sight. The soldier also waits out its reaction time
  // after each new sighting, and the flinch that OnHurt sets.
  if (firstSeen_ < 0 || now - firstSeen_ < reactionTime || now < holdFireUntil_) return;
  const Vec3 aim = TargetAimPoint();
  if (!AimedAt(aim, 10) || ComradeInLine(aim)) {
    gun_->Release();
    return;
  }
  SoldierGun::Aim a;
  a.point = aim;
  a.targetSpeed = targetSpeed_;
  // Time on target since the reaction ended, not negative thanks to the check above. Seen at 10,
  // with a reaction time of 0.5, this is 1.5 at time 12.
  a.heldFor = static_cast<float>(now - firstSeen_ - reactionTime);
  a.shooterMoving = agent_ && glm::length(agent_->velocity()) > 0.6f;
  a.crouched = crouch_;
  gun_->Pull(a);
}

Vec3 TacticalSoldier::TargetAimPoint() const {
  // Visibility is renewed only by Perceive, but the point is read live, so the aim follows a
  // moving target between thoughts.
  if (SceneObject* t = target_.get(); t && targetVisible_) return SoldierRegistry::AimPointOf(*t);
  return lastKnown_;
}

// ---- Moving -------------------------------------------------------------------

void TacticalSoldier::SetState(SoldierState s) {
  // Entering the current state again changes nothing, so its timers are not restarted.
  if (s == state_) return;
  const SoldierState was = state_;
  state_ = s;
  World& w = gameObject().world();
  stateSince_ = w.time().time;
  const bool coverState = s == SoldierState::TakeCover || s == SoldierState::InCover;
  // The claim survives the step from TakeCover to InCover and is given back on a change to any
  // other state. PickCover can therefore claim a spot before the state changes.
  if (!coverState) ReleaseCover();
  if (agent_) agent_->updateRotation = !Fighting(s);
  peeking_ = false;
  if (s == SoldierState::InCover) {
    StopMoving();
    // The first hide is half as long as later ones, so the soldier is soon up and shooting.
    phaseUntil_ = w.time().time + w.random().Range(hideTimeMin * 0.5f, hideTimeMax * 0.5f);
  }
  if (s == SoldierState::Engage) {
    nextSideStep_ = w.time().time + w.random().Range(1.5f, 3.5f);
    nextCoverSearch_ = w.time().time + 3;
    // Otherwise the run to the cover or to the last known place would carry on into the fight.
    if (was == SoldierState::TakeCover || was == SoldierState::Chase) StopMoving();
  }
  // A later end already set by the caller, as Chase does, is kept.
  if (s == SoldierState::Investigate && phaseUntil_ < w.time().time) phaseUntil_ = w.time().time + 3;
}

void TacticalSoldier::MoveTo(const Vec3& p, float speed) {
  if (!agent_ || !agent_->isActiveAndEnabled()) return;
  const double now = gameObject().world().time().time;
  agent_->speed = speed;
  agent_->isStopped = false;
  const Vec3 d = p - moveGoal_;
  // Callers repeat this every frame, so a new path is asked for only when standing, when the goal
  // has shifted by over 0.75, or after a second. The shift is measured from the last goal asked
  // for, so small moves add up: at 0.1 a frame the eighth call asks again. If the agent refuses,
  // moving_ stays false and the next call retries.
  if (!moving_ || glm::dot(d, d) > 0.75f * 0.75f || now >= nextRepath_) {
    moving_ = agent_->SetDestination(p);
    moveGoal_ = p;
    nextRepath_ = now + 1.0;
  }
}

void TacticalSoldier::StopMoving() {
  if (!moving_) return;
  moving_ = false;
  if (agent_ && agent_->isActiveAndEnabled()) agent_->ResetPath();
}

bool TacticalSoldier::Arrived(float within) const {
  // Having no usable agent counts as having arrived, so states that wait for arrival do not hang.
  if (!moving_ || !agent_ || !agent_->isActiveAndEnabled() || !agent_->isOnNavMesh()) return true;
  // Until the path is worked out, the remaining distance says nothing about arrival.
  if (agent_->pathPending()) return false;
  return agent_->remainingDistance() <= within;
}

void TacticalSoldier::FaceTowards(const Vec3& p, float dt) {
  const Vec3 to = Flat(p - transform().position());
  if (glm::length(to) < 0.5f) return;
  const Quat want = LookRotation(to);
  const Quat now = transform().rotation();
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  if (std::abs(glm::dot(now, want)) > 1 - 1e-6f) return;  // already facing it (and nothing to re-place)
  transform().SetRotation(RotateTowards(now, want, turnSpeed * dt));
}

// Only the heading is compared, so a target far above or below can still count as aimed at.
bool TacticalSoldier::AimedAt(const Vec3& p, float toleranceDeg) const {
  const Vec3 to = Flat(p - transform().position());
  if (glm::length(to) < 0.5f) return true;
  return AngleDeg(Flat(transform().forward()), to) <= toleranceDeg;
}

bool TacticalSoldier::PickCover() {
  World& w = gameObject().world();
  nextCoverSearch_ = w.time().time + 3;
  if (!useCover || !hasLastKnown_) return false;
  CoverSystem& covers = w.Sys<CoverSystem>();
  auto spot = covers.Find(transform().position(), lastKnown_, coverSearchRadius, engageRangeMin, engageRangeMax,
                          sightMask, this);
  if (!spot) return false;
  if (hasCover_ && spot->index == cover_.index) return true;
  // The old spot goes back before the new one is claimed, so a refused claim leaves the soldier
  // with no cover. When no spot is found, the return above keeps the old claim, and the callers'
  // change to another state releases it.
  ReleaseCover();
  if (!covers.Claim(spot->index, this)) return false;
  cover_ = *spot;
  hasCover_ = true;
  return true;
}

void TacticalSoldier::ReleaseCover() {
  if (!hasCover_) return;
  hasCover_ = false;
  if (CoverSystem* c = gameObject().world().FindSys<CoverSystem>()) c->Release(cover_.index, this);
}

void TacticalSoldier::PickSideStep() {
  World& w = gameObject().world();
  RandomSource& rnd = w.random();
  // Set before anything can fail, so a step that comes to nothing also waits for the next turn.
  nextSideStep_ = w.time().time + rnd.Range(2.5f, 5.0f);
  const Vec3 me = transform().position();
  const Vec3 to = Flat(lastKnown_ - me);
  if (glm::length(to) < 0.5f) return;
  const Vec3 side = glm::cross(Vec3(0, 1, 0), to) * (rnd.Range(0, 2) == 0 ? 1.0f : -1.0f);
  Vec3 p = me + side * rnd.Range(1.5f, 3.5f);
  NavMeshHit hit;
  NavigationSystem& nav = w.Sys<NavigationSystem>();
  // A step that would cross the edge of the walkable area is cut short where it meets it.
  if (nav.Raycast(me, p, hit)) p = hit.position;
  MoveTo(p, walkSpeed);
}

Vec3 TacticalSoldier::RandomPointNear(const Vec3& centre, float radius) {
  World& w = gameObject().world();
  RandomSource& rnd = w.random();
  NavigationSystem& nav = w.Sys<NavigationSystem>();
  for (int attempt = 0; attempt < 4; ++attempt) {
    const float a = rnd.Range(0.0f, 6.2831853f);
    // The square root spreads the points evenly over the disc; without it they would crowd the
    // centre. A value of 0.25 lands at half the radius, which encloses a quarter of the area.
    const float r = radius * std::sqrt(rnd.Value());
    NavMeshHit hit;
    if (nav.SamplePosition(centre + Vec3(std::cos(a) * r, 0, std::sin(a) * r), 2.0f, hit)) return hit.position;
  }
  // After four misses the centre itself is returned, which need not be on the mesh.
  return centre;
}

void TacticalSoldier::SetCrouch(bool c) {
  if (crouch_ == c) return;
  // Besides the animation, this lowers the fallback heights used for the eyes and the body.
  crouch_ = c;
  if (animator_) animator_->SetBool("Crouch", c);
}

// ---- Body -----------------------------------------------------------------------

void TacticalSoldier::UpdateAnimator(float dt) {
  if (!animator_) return;
  const float v = agent_ && agent_->isActiveAndEnabled() ? glm::length(agent_->velocity()) : 0.0f;
  animator_->SetFloat("Speed", Clamp01(v / std::max(0.1f, runSpeed)));
  // The weapon is raised in a fight and on the run to cover, and lowered while the soldier hides
  // between peeks.
  animator_->SetBool("Aim", alive() && target_ && (Fighting(state_) || state_ == SoldierState::TakeCover) &&
                                (!inCover() || peeking_));
}

void TacticalSoldier::UpdateFootsteps(float dt) {
  if (footstepSounds.empty() || !audio_ || !agent_ || !agent_->isActiveAndEnabled()) return;
  const float v = glm::length(agent_->velocity());
  if (v < 0.5f) return;
  // Time is scaled by speed, so faster movement gives quicker steps: with footstepEvery at 0.5,
  // twice the walking speed sounds one every 0.25 s.
  stepTimer_ += dt * v / std::max(0.1f, walkSpeed);
  if (stepTimer_ < footstepEvery) return;
  stepTimer_ = 0;
  PlayOne(footstepSounds, 0.25f);
}

void TacticalSoldier::PlayOne(const std::vector<AudioClip*>& clips, float volume) {
  if (clips.empty() || !audio_) return;
  // The upper bound of the integer range is left out, so the index fits; the list must not be
  // empty, as checked above.
  AudioClip* c = clips[static_cast<std::size_t>(gameObject().world().random().Range(0, static_cast<int>(clips.size())))];
  if (c) audio_->PlayOneShot(c, volume);
}

SORTIE_REGISTER(TacticalSoldier, SORTIE_FIELD(team), SORTIE_FIELD(shooterId), SORTIE_FIELD(idleBehaviour),
                SORTIE_FIELD(patrolRoute), SORTIE_FIELD(wanderRadius), SORTIE_FIELD(followDistance), SORTIE_FIELD(eyes),
                SORTIE_FIELD(sightRange), SORTIE_FIELD(viewAngle), SORTIE_FIELD(closeSenseRange),
                SORTIE_FIELD(hearingRange), SORTIE_FIELD(reactionTime), SORTIE_FIELD(thinkInterval),
                SORTIE_FIELD(sightMask), SORTIE_FIELD(walkSpeed), SORTIE_FIELD(runSpeed), SORTIE_FIELD(turnSpeed),
                SORTIE_FIELD(engageRangeMin), SORTIE_FIELD(engageRangeMax), SORTIE_FIELD(coverSearchRadius),
                SORTIE_FIELD(peekTimeMin), SORTIE_FIELD(peekTimeMax), SORTIE_FIELD(hideTimeMin),
                SORTIE_FIELD(hideTimeMax), SORTIE_FIELD(loseTargetAfter), SORTIE_FIELD(flinchTime),
                SORTIE_FIELD(useCover), SORTIE_FIELD(aiActive), SORTIE_FIELD(hurtSounds), SORTIE_FIELD(deathSounds),
                SORTIE_FIELD(footstepSounds), SORTIE_FIELD(footstepEvery), SORTIE_OP(StopAI),
                SORTIE_OP(SetIdleBehaviourId), SORTIE_OP(OnDeath))

}  // namespace eng
