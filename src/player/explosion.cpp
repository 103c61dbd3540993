#include "player/explosion.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_hit_box.h"
#include "player/camera_feel.h"
#include "player/explosives.h"
#include "player/grenade_support.h"
#include "player/raycastfire.h"

namespace {

template <typename T>
bool Contains(const std::vector<eng::Ref<T>>& list, const T* x) {
  return std::any_of(list.begin(), list.end(), [&](const eng::Ref<T>& r) { return r.get() == x; });
}

// Each component replaced by a uniform draw in [-|c|, |c|].
eng::Vec3 Scatter(eng::Vec3 v, eng::RandomSource& random) {
  for (int i = 0; i < 3; ++i) v[i] = random.Range(-std::abs(v[i]), std::abs(v[i]));
  return v;
}

}  // namespace

void explosionForce::Start() {
  transform().SetRotation(eng::EulerDeg(myrotation));
  gameObject().world().Destroy(&gameObject(), waitTime);
  PlaySound();
  Blast();
  // The view shakes with a blast nearby: hardest at the centre, none from
  // four radii out.
  if (const eng::Camera* cam = eng::Camera::main()) {
    const float d = glm::length(cam->transform().position() - transform().position());
    const float near = 1 - d / (4 * radius);
    if (near > 0) CameraShake::Shake(gameObject().world(), kShakeSeconds * near, kShakeAmount * near);
  }
}

void explosionForce::PlaySound() {
  const int count = static_cast<int>(explodeSounds.size());
  if (count < 2) return;
  const int k = gameObject().world().random().Range(1, count);
  player::PlayPitchedOneShot(myaudio.get(), explodeSounds[static_cast<std::size_t>(k)], gameObject().world().random());
  std::swap(explodeSounds[static_cast<std::size_t>(k)], explodeSounds[0]);
}

namespace {

// The soldier a collider belongs to: its highest ancestor still on the enemy layer.
eng::SceneObject* EnemyRoot(eng::SceneObject& part) {
  eng::SceneObject* r = &part;
  while (eng::SceneObject* p = r->transform().parent()) {
    if (p->layer() != raycastfire::kEnemyLayer) break;
    r = p;
  }
  return r;
}

}  // namespace

void explosionForce::Blast() {
  eng::World& w = gameObject().world();
  const eng::Vec3 centre = transform().position();
  // Gather first: a hit may kill a soldier and change its colliders. Each
  // soldier is hurt once, from its part nearest the blast, however many of
  // its parts are in reach; each explosive in reach goes off once.
  struct Target {
    eng::Ref<eng::SceneObject> root, part;
    float distance;
  };
  std::vector<eng::Ref<eng::Rigidbody>> bodies;
  std::vector<Target> targets;
  std::vector<eng::Ref<ExplosiveBarrel>> barrels;
  std::vector<eng::Ref<LandMineHandler>> mines;
  for (eng::Collider* c : eng::Physics::OverlapSphere(centre, radius)) {
    if (eng::Rigidbody* body = c->attachedRigidbody(); body && !Contains(bodies, body)) bodies.emplace_back(body);
    eng::SceneObject* o = &c->gameObject();
    if (auto* barrel = o->GetComponentInParent<ExplosiveBarrel>(); barrel && !Contains(barrels, barrel))
      barrels.emplace_back(barrel);
    if (auto* mine = o->GetComponentInParent<LandMineHandler>(); mine && !Contains(mines, mine)) mines.emplace_back(mine);
    if (o->layer() != raycastfire::kEnemyLayer) continue;
    eng::SceneObject* root = EnemyRoot(*o);
    const float d = glm::length(c->worldShape().position() - centre);
    auto it = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.root.get() == root; });
    if (it == targets.end()) targets.push_back({root, o, d});
    else if (d < it->distance) *it = {root, o, d};
  }
  eng::log::Debug("explosion at ", centre.x, " ", centre.y, " ", centre.z, ": ", targets.size(), " enemies, ",
                  bodies.size(), " bodies, ", barrels.size() + mines.size(), " explosives in reach");
  for (const auto& b : bodies)
    if (eng::Rigidbody* body = b.get()) body->AddExplosionForce(power, centre, radius, kUpwardsModifier);
  // The player's explosives (a grenade, a barrel or mine set off) are the
  // player's kills, as a shot would be.
  const raycastfire* firer = w.FindObjectOfType<raycastfire>();
  for (const Target& t : targets) {
    eng::SceneObject* o = t.part.get();
    if (!o) continue;
    if (firer)
      if (auto* box = o->GetComponent<eng::SoldierHitBox>())
        if (eng::SoldierHealth* health = box->myScript.get()) health->hitBy = firer->playerID;
    o->SendMessageUpwards("Damage", eng::Arg(damage));
  }
  for (const auto& b : barrels)
    if (ExplosiveBarrel* barrel = b.get()) barrel->Damage(damage);
  for (const auto& m : mines)
    if (LandMineHandler* mine = m.get()) mine->DoDamage(damage);
}

void AddForce::Start() {
  auto* body = GetComponent<eng::Rigidbody>();
  if (!body) return;
  eng::RandomSource& random = gameObject().world().random();
  if (RandomForce) Force = Scatter(Force, random);
  body->AddForce(Force);
  if (RandomTurque) TurqueForce = Scatter(TurqueForce, random);
  body->AddTorque(TurqueForce);
}

SORTIE_REGISTER(explosionForce, SORTIE_FIELD(radius), SORTIE_FIELD(power), SORTIE_FIELD(waitTime),
                SORTIE_FIELD(damage), SORTIE_FIELD(explodeSounds), SORTIE_FIELD(myrotation), SORTIE_FIELD(myaudio))
SORTIE_REGISTER(AddForce, SORTIE_FIELD(Force), SORTIE_FIELD(RandomForce), SORTIE_FIELD(TurqueForce),
                SORTIE_FIELD(RandomTurque))
