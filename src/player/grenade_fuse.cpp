/*
 * Times a thrown grenade and shapes its bounces: Start launches the fuse routine, which ends in
 * Explode, while each collision corrects the body's velocity.
 */
#include "player/grenade_fuse.h"

#include "platform/engine/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "player/weapon_support.h"

void GrenadeFuse::Start() { StartCoroutine(Fuse()); }

eng::Routine GrenadeFuse::Fuse() {
  co_await eng::Wait(fuseTime);
  Explode();
}

void GrenadeFuse::Explode() {
  // Explode can also be called directly; the flag keeps the fuse from setting off a second
  // explosion.
  if (exploded_) return;
  exploded_ = true;
  eng::World& w = gameObject().world();
  if (eng::SceneObject* original = explosion.get()) w.Instantiate(*original, transform().position(), eng::Quat(1, 0, 0, 0));
  w.Destroy(&gameObject());
}

void GrenadeFuse::OnCollisionEnter(const eng::Collision& c) {
  // The speed it came in with along the normal (which points toward us).
  const float into = -glm::dot(c.relativeVelocity, c.normal);
  if (into <= 0) return;
  if (auto* body = GetComponent<eng::Rigidbody>()) {
    const eng::Vec3 v = body->velocity();
    // The part of the velocity along the surface. With the default fields, hitting flat ground at
    // 4 down and 2 sideways adds 1.4 upward and cuts the sideways speed to 1.
    const eng::Vec3 along = v - c.normal * glm::dot(v, c.normal);
    body->SetVelocity(v - along * impactFriction + c.normal * (into * bounciness));
  }
  if (into < kKnockSpeed) return;
  if (eng::AudioSource* s = audioSource.get(); s && bounceSound && player::WeaponSoundOn()) s->PlayOneShot(bounceSound);
}

SORTIE_REGISTER(GrenadeFuse, SORTIE_FIELD(fuseTime), SORTIE_FIELD(explosion), SORTIE_FIELD(bounciness), SORTIE_FIELD(impactFriction),
                SORTIE_FIELD(bounceSound), SORTIE_FIELD(audioSource), SORTIE_OP(Explode))
