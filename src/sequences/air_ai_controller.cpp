/*
 * Steers an enemy aircraft with a state machine that Update runs each frame, and does nothing
 * without the FlightSystem that Start looks up. Patrol leads to Attacking once a target is locked.
 * A close pass, or too long with the nose off the target, leads to TurnPosition, which times out
 * back into Attacking. Straying from the centre in either of those two drops the target and goes
 * through Idle to Patrol. The states steer by writing PositionTarget, and SetState stamps the time
 * their timeouts count from.
 */
#include "sequences/air_ai_controller.h"

#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/waypoint_follower.h"
#include "platform/kits/weapon_launcher.h"
#include "sequences/flight_system.h"

namespace AirStrike {

float AIController::Now() const { return static_cast<float>(gameObject().world().time().time); }

void AIController::SetState(AIState s) {
  AIstate = s;
  timestatetemp = Now();
}

void AIController::Start() {
  timetolockcount = Now();
  timestatetemp = timetolockcount;
  flight.Reset(GetComponent<FlightSystem>());
  if (FlightSystem* f = flight.get()) {
    f->AutoPilot = true;
    if (f->PositionTarget == eng::Vec3(0)) f->PositionTarget = transform().position() + transform().forward() * 100.0f;
    f->positionTarget = f->PositionTarget;
  }
  if (!CenterOfBattle) CenterOfBattle.Reset(gameObject().world().FindObjectOfType<BattleCenter>());
}

void AIController::PickWeapon() {
  const FlightSystem* f = flight.get();
  const eng::WeaponLauncher* launcher = f ? f->WeaponControl.get() : nullptr;
  const int n = launcher ? launcher->WeaponCount() : 0;
  WeaponSelected = n > 0 ? gameObject().world().random().Range(0, n) : 0;
}

bool AIController::ShootTarget(const eng::Vec3& at) {
  FlightSystem* f = flight.get();
  if (!f) return false;
  const eng::Vec3 to = at - transform().position();
  const float distance = glm::length(to);
  dot = distance > 1e-4f ? glm::dot(transform().forward(), to / distance) : 1.0f;
  // Out of range also returns true, so the off-nose timeout in Update does not cut short an
  // approach.
  if (distance > DistanceAttack) {
    f->SpeedUp();
    return true;
  }
  // The test is on the cosine: the default 0.5 allows 60 degrees off the nose, so a target at 70
  // degrees (0.34) is refused and a weapon is drawn again.
  if (dot < AttackDirection) {
    PickWeapon();
    return false;
  }
  attacking = true;
  if (gameObject().world().random().Range(0, 100) <= AttackRate)
    if (eng::WeaponLauncher* launcher = f->WeaponControl.get()) launcher->LaunchWeapon(WeaponSelected);
  // With the default 300 the run breaks off inside 100 units. The state changes here, yet the
  // result stays true, so Update does not turn a second time.
  if (distance < DistanceAttack / 3) TurnPosition();
  return true;
}

void AIController::TurnPosition() {
  eng::RandomSource& rnd = gameObject().world().random();
  const float x = static_cast<float>(rnd.Range(-1, 2));
  const float y = static_cast<float>(rnd.Range(-1, 2));
  const float z = static_cast<float>(rnd.Range(-1, 2));
  directionTurn = eng::Vec3(x, y, z);
  SetState(AIState::TurnPosition);
  attacking = false;
}

void AIController::GoToCenter() {
  if (FlightSystem* f = flight.get()) f->PositionTarget = BattlePosition;
  Target.Reset();
  SetState(AIState::Idle);
}

void AIController::Patrol() {
  FlightSystem* f = flight.get();
  const eng::Vec3 me = transform().position();
  const bool mayLock = Now() - timetolockcount >= TimeToLock;
  float nearest = DistanceLock;
  eng::RandomSource& rnd = gameObject().world().random();
  for (const std::string& tag : TargetTag) {
    for (eng::SceneObject* o : gameObject().world().FindObjectsWithTag(tag)) {
      if (o == &gameObject()) continue;
      if (auto* hp = o->GetComponent<eng::DamageManager>(); hp && hp->dead()) continue;
      const eng::Vec3 at = o->transform().position();
      const float d = eng::Distance(me, at);
      // Needs an empty Target, so a held lock is not replaced, and a draw above 80, so a candidate
      // in range may be passed over and tried again next frame.
      if (mayLock && d < nearest && !Target && rnd.Range(0, 100) > 80) {
        nearest = d;
        Target.Reset(o);
        f->FollowTarget = true;
        SetState(AIState::Attacking);
        PickWeapon();
      }
      // Patrolling aircraft also shoot at tagged objects they have not locked. A close one can
      // switch the state to TurnPosition, and the route below is then skipped.
      ShootTarget(at);
    }
  }
  // With nothing locked, the patrol route says where to fly.
  if (AIstate == AIState::Patrol)
    if (auto* route = GetComponent<eng::WaypointFollower>()) {
      eng::Vec3 p;
      if (route->Current(p)) {
        f->PositionTarget = p;
        f->FollowTarget = true;
        route->Advance(me);
      }
    }
}

void AIController::Update() {
  FlightSystem* f = flight.get();
  if (!f) return;
  if (const BattleCenter* c = CenterOfBattle.get()) BattlePosition = c->transform().position();
  if (const eng::SceneObject* t = Target.get()) {
    const eng::Vec3 p = t->transform().position();
    // Compares with the position stored last: a height change from 10 to 10.6 is Flying, from 10
    // to 10.2 Moving.
    if (p == targetpositionTemp) targetHavior = TargetBehavior::Static;
    else targetHavior = std::abs(p.y - targetpositionTemp.y) > 0.5f ? TargetBehavior::Flying : TargetBehavior::Moving;
    targetpositionTemp = p;
  }
  if (const BattleCenter* c = CenterOfBattle.get(); c && c->FixedFloor)
    f->PositionTarget.y = std::max(f->PositionTarget.y, BattlePosition.y);
  const eng::Vec3 me = transform().position();
  const bool strayed = eng::Distance(me, BattlePosition) > FlyDistance;
  switch (AIstate) {
    case AIState::Idle:
      if (eng::Distance(f->PositionTarget, me) < FlyDistance) SetState(AIState::Patrol);
      break;
    case AIState::Patrol:
      Patrol();
      break;
    case AIState::Attacking:
      if (eng::SceneObject* t = Target.get(); t && t->activeInHierarchy()) {
        f->PositionTarget = t->transform().position();
        // With the nose off the target, the state may last 7 seconds, or 5 once attacking is set,
        // which holds until the next TurnPosition.
        if (!ShootTarget(f->PositionTarget) && Now() - timestatetemp > (attacking ? 5.0f : 7.0f)) TurnPosition();
      } else {
        Target.Reset();
        SetState(AIState::Patrol);
      }
      if (strayed) GoToCenter();
      break;
    case AIState::TurnPosition: {
      // A turn begun on patrol may have no Target; Attacking then finds none and falls back to
      // Patrol.
      if (Now() - timestatetemp > 7) SetState(AIState::Attacking);
      if (strayed) {
        GoToCenter();
        // Leaving here keeps the centre as the aim; the code below would overwrite it.
        break;
      }
      eng::Vec3 turn = directionTurn;
      if (targetHavior == TargetBehavior::Static) turn.y = 0;
      const eng::Vec3 dir = transform().forward() + turn;
      const float speed = f->Speed;
      // With speed 100, the nose along z and a turn of (1, 0, 0), the aim is (100, 50, 100) from
      // the aircraft. The nose's own pitch is left out, and half the speed is added as climb.
      f->PositionTarget = me + eng::Vec3(dir.x, turn.y, dir.z) * speed + eng::Vec3(0, speed * 0.5f, 0);
      break;
    }
  }
}

SORTIE_REGISTER_AS(BattleCenter, "AirStrike.BattleCenter", SORTIE_FIELD(FixedFloor))
SORTIE_REGISTER_AS(AIController, "AirStrike.AIController", SORTIE_FIELD(TargetTag), SORTIE_FIELD(Target),
                   SORTIE_FIELD(TimeToLock), SORTIE_FIELD(AttackDirection), SORTIE_FIELD(DistanceLock),
                   SORTIE_FIELD(DistanceAttack), SORTIE_FIELD(CenterOfBattle), SORTIE_FIELD(BattlePosition),
                   SORTIE_FIELD(FlyDistance), SORTIE_FIELD(AIstate), SORTIE_FIELD(WeaponSelected),
                   SORTIE_FIELD(AttackRate), SORTIE_FIELD(timestatetemp), SORTIE_FIELD(timetolockcount),
                   SORTIE_FIELD(flight), SORTIE_FIELD(attacking), SORTIE_FIELD(directionTurn),
                   SORTIE_FIELD(targetHavior), SORTIE_FIELD(targetpositionTemp), SORTIE_FIELD(dot))

}  // namespace AirStrike
