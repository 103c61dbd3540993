#include "player/explosion.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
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
}

void explosionForce::PlaySound() {
  const int count = static_cast<int>(explodeSounds.size());
  if (count < 2) return;
  const int k = gameObject().world().random().Range(1, count);
  player::PlayPitchedOneShot(myaudio.get(), explodeSounds[static_cast<std::size_t>(k)], gameObject().world().random());
  std::swap(explodeSounds[static_cast<std::size_t>(k)], explodeSounds[0]);
}

void explosionForce::Blast() {
  const eng::Vec3 centre = transform().position();
  // Gather first: a hit may kill a soldier and change its colliders.
  std::vector<eng::Ref<eng::Rigidbody>> bodies;
  std::vector<eng::Ref<eng::SceneObject>> targets;
  for (eng::Collider* c : eng::Physics::OverlapSphere(centre, radius)) {
    if (eng::Rigidbody* body = c->attachedRigidbody(); body && !Contains(bodies, body)) bodies.emplace_back(body);
    eng::SceneObject* o = &c->gameObject();
    if (o->layer() == raycastfire::kEnemyLayer && !Contains(targets, o)) targets.emplace_back(o);
  }
  eng::log::Debug("explosion at ", centre.x, " ", centre.y, " ", centre.z, ": ", targets.size(), " enemy parts, ",
                  bodies.size(), " bodies in reach");
  for (const auto& b : bodies)
    if (eng::Rigidbody* body = b.get()) body->AddExplosionForce(power, centre, radius, kUpwardsModifier);
  for (const auto& t : targets)
    if (eng::SceneObject* o = t.get()) o->SendMessageUpwards("Damage", eng::Arg(damage));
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
