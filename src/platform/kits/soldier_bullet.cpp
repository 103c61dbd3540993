/*
 * Flies a bullet by casting a ray over each frame's travel, so a fast one does not skip thin
 * colliders, and delivers its hit to the first result that is not friendly. Update drives Step,
 * which moves the object, calls Hit on contact and redraws the tracer. Step may also be called
 * before Start has run, and then starts the bullet itself. After a hit, done_ blocks further steps
 * while the object stays briefly to show its last streak.
 */
#include "platform/kits/soldier_bullet.h"

#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_teams.h"
#include "platform/kits/tactical_soldier.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"

namespace eng {
namespace {

SceneObject* TaggedPlayerAbove(SceneObject& o) {
  for (SceneObject* p = &o; p; p = p->transform().parent())
    if (p->CompareTag(kPlayerTag)) return p;
  return nullptr;
}

}  // namespace

void SoldierBullet::Start() {
  if (started_) return;
  started_ = true;
  tail_ = transform().position();
  gameObject().world().Destroy(&gameObject(), maxLifeTime);
}

void SoldierBullet::Update() {
  if (done_) return;
  Step(speed * gameObject().world().time().deltaTime);
}

bool SoldierBullet::Friendly(SceneObject& hit) const {
  if (SceneObject* s = shooter.get())
    if (hit.transform().IsChildOf(*s)) return true;
  // A negative team has no comrades; only the shooter's own objects are spared.
  if (team < 0) return false;
  // A dead teammate is not friendly, so its body stops the bullet.
  if (const TacticalSoldier* t = hit.GetComponentInParent<TacticalSoldier>()) return t->team == team && t->alive();
  return team == kPlayerTeam && TaggedPlayerAbove(hit) != nullptr;
}

bool SoldierBullet::Step(float distance) {
  if (done_) return true;
  if (!started_) Start();
  Transform& t = transform();
  const Vec3 from = t.position();
  const Vec3 dir = t.forward();
  bool hitSomething = false;
  Vec3 to = from + dir * distance;
  if (distance > 0) {
    // All hits are fetched, not just one, so the bullet can pass friends and still strike what is
    // behind them. The loop stops at the first usable result and so relies on nearest-first order.
    for (const RaycastHit& h : Physics::RaycastAll(from, dir, distance, layerMask, QueryTriggerInteraction::Ignore)) {
      if (!h.object || Friendly(*h.object)) continue;
      to = h.point;
      t.SetPosition(to);
      hitSomething = true;
      Hit(*h.object, h.point, h.normal);
      if (h.rigidbody && !h.rigidbody->isKinematic) h.rigidbody->AddForceAtPosition(dir * bulletForce, h.point, ForceMode::Impulse);
      break;
    }
  }
  if (!hitSomething) t.SetPosition(to);
  if (auto* line = GetComponent<LineRenderer>()) {
    const Vec3 travelled = to - tail_;
    const float len = glm::length(travelled);
    // With a tracer length of 3, a bullet that has flown 10 draws its last 3; one that has flown 2
    // draws from its starting point, so the streak does not reach back behind it.
    const Vec3 start = len > tracerLength ? to - travelled * (tracerLength / len) : tail_;
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, start);
    line->SetPosition(1, to);
  }
  return hitSomething;
}

void SoldierBullet::Hit(SceneObject& hitObject, const Vec3& point, const Vec3& normal) {
  done_ = true;
  World& w = gameObject().world();
  // The hook and the messages run other code that may destroy the target, so this reference is
  // tested before each of the next three uses.
  Ref<SceneObject> target(&hitObject);
  SceneObject* shot = shooter.get();
  if (SceneObject* p = TaggedPlayerAbove(hitObject)) {
    if (const auto& hook = playerHitHook.in(w)) hook(*p, shot);
  }
  if (target) {
    if (SoldierHealth* h = hitObject.GetComponentInParent<SoldierHealth>()) h->NoteHitSource(shot, transform().forward());
  }
  if (target) hitObject.SendMessageUpwards("RecordhitByEnemyID", shooterId);
  if (target) hitObject.SendMessageUpwards("Damage", damage);
  const bool body = hitObject.CompareTag("HitBox") || hitObject.CompareTag("Headshot") || hitObject.CompareTag(kPlayerTag);
  if (!body && impactEffect) {
    SceneObject* fx = w.Instantiate(*impactEffect, point + normal * 0.01f, LookRotation(normal));
    w.Destroy(fx, impactEffectLife);
  }
  // Leave the last streak on screen for a moment.
  w.Destroy(&gameObject(), 0.04f);
}

SORTIE_REGISTER(SoldierBullet, SORTIE_FIELD(speed), SORTIE_FIELD(damage), SORTIE_FIELD(maxLifeTime),
                SORTIE_FIELD(bulletForce), SORTIE_FIELD(tracerLength), SORTIE_FIELD(layerMask),
                SORTIE_FIELD(impactEffect), SORTIE_FIELD(impactEffectLife), SORTIE_FIELD(shooterId), SORTIE_FIELD(team),
                SORTIE_FIELD(shooter))

}  // namespace eng
