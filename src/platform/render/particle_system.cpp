/*
 * Emits, moves and retires particles on the game's clock. ParticleSimulation steps each system in
 * the render registry once per update and hands it a shared random source; OnEnable and OnDisable
 * put a system into that registry and take it out. Play and Stop only switch emission, and
 * Simulate does the rest: it ages the living particles first, then spawns new ones. A system
 * counts as playing until emission has ended and its last particle is gone.
 */
#include "platform/render/particle_system.h"

#include "platform/render/render_registry.h"

namespace eng {

SORTIE_REGISTER(ParticleSystem, SORTIE_FIELD(duration), SORTIE_FIELD(looping), SORTIE_FIELD(playOnAwake),
                SORTIE_FIELD(startLifetime), SORTIE_FIELD(startSpeed), SORTIE_FIELD(speedVariation),
                SORTIE_FIELD(startSize), SORTIE_FIELD(endSize), SORTIE_FIELD(startColor), SORTIE_FIELD(endColor),
                SORTIE_FIELD(gravityModifier), SORTIE_FIELD(emissionRate), SORTIE_FIELD(burstCount),
                SORTIE_FIELD(maxParticles), SORTIE_FIELD(shapeAngle), SORTIE_FIELD(shapeRadius),
                SORTIE_FIELD(worldSpace), SORTIE_FIELD(additive), SORTIE_OP(Play), SORTIE_OP(Stop), SORTIE_OP(Clear),
                SORTIE_OP(Emit))

void ParticleSystem::OnEnable() {
  World& w = gameObject().world();
  w.Sys<ParticleSimulation>();
  w.Sys<RenderRegistry>().Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* r = FindRenderRegistry(*this)) r->Remove(*this);
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
  // Does nothing during emission, but after Stop it starts a new cycle even while old particles
  // live on. The opening burst waits for the next Simulate.
  if (emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  burstDue_ = true;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Spawn(count, gameObject().world().Sys<ParticleSimulation>().random());
}

// Particles beyond maxParticles are dropped, not queued for later.
void ParticleSystem::Spawn(int count, RandomSource& rng) {
  const Transform& t = transform();
  const Quat rot = worldSpace ? t.rotation() : Quat(1, 0, 0, 0);
  const Vec3 origin = worldSpace ? t.position() : Vec3(0);
  // Equal steps in z cover equal areas of a sphere, so a uniform z between this cosine and 1
  // spreads directions evenly. An angle of 25 gives z from about 0.906; 180 gives -1, the whole
  // sphere.
  const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction uniform over the spherical cap around +Z.
    const float z = rng.Range(cosMax, 1.0f);
    const float phi = rng.Range(0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 dir(s * std::cos(phi), s * std::sin(phi), z);
    Vec3 offset(0);
    if (shapeRadius > 0) {
      // The square root keeps the density even over the disc: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the area.
      const float r = shapeRadius * std::sqrt(rng.Value());
      const float a = rng.Range(0.0f, 6.2831853f);
      offset = Vec3(r * std::cos(a), r * std::sin(a), 0);
    }
    Particle p;
    p.position = origin + rot * offset;
    const float speed = startSpeed * (1 - Clamp01(speedVariation) * rng.Value());
    p.velocity = rot * dir * speed;
    // Keeps the division by lifetime in SizeOf and ColorOf defined.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt, RandomSource& rng) {
  if (dt < 0) dt = 0;
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  // Local particles turn with the emitter, so gravity is turned back into its frame to keep
  // pulling down in the world.
  const Vec3 localGravity = worldSpace ? gravity : glm::inverse(transform().rotation()) * gravity;
  // Survivors move to the front in their old order, in place; w never passes i.
  std::size_t w = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += localGravity * dt;
    p.position += p.velocity * dt;
    particles_[w++] = p;
  }
  particles_.resize(w);

  if (emitting_) {
    if (burstDue_) {
      burstDue_ = false;
      Spawn(burstCount, rng);
    }
    float remaining = dt;
    const float cycle = std::max(duration, 1e-3f);
    while (remaining > 0 && emitting_) {
      // Cuts the time at the cycle's end: with duration 1, time 0.9 and dt 0.3, the steps are 0.1
      // and then 0.2 in the next cycle.
      const float step = std::min(remaining, cycle - time_);
      // Fractions carry over between steps: at rate 10, steps of 0.04 bring 0.4, 0.8, then 1.2,
      // which spawns one and keeps 0.2.
      emitCarry_ += emissionRate * step;
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Spawn(n, rng);
      time_ += step;
      remaining -= step;
      if (time_ >= cycle - 1e-6f) {
        if (looping) {
          time_ = 0;
          Spawn(burstCount, rng);
        } else {
          time_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return startSize + (endSize - startSize) * Clamp01(p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const { return LerpColor(startColor, endColor, p.age / p.lifetime); }

// Derived from the world's seed, so equal seeds give equal effects, yet without drawing from the
// world's own source.
ParticleSimulation::ParticleSimulation(World& world)
    : world_(world), random_(world.random().seed() ^ 0x9E3779B97F4A7C15ull) {}

void ParticleSimulation::OnAfterUpdate() {
  auto* reg = world_.FindSys<RenderRegistry>();
  if (!reg) return;
  const float dt = world_.time().deltaTime;
  for (ParticleSystem* p : reg->particles()) p->Simulate(dt, random_);
}

}  // namespace eng
