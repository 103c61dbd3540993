#pragma once
// Simple billboard particles: emitted from the object along its forward
// inside a cone, moving in a straight line under optional gravity, growing
// or shrinking and changing colour over their lifetime. Simulated on game
// time by ParticleSimulation, so effects behave the same with or without a
// window.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace eng {

struct Particle {
  Vec3 position{0, 0, 0};  // world space, or local to the emitter when not worldSpace
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
  SORTIE_COMPONENT(ParticleSystem, eng::Component)
 public:
  float duration = 1;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the component becomes active
  float startLifetime = 1;
  float startSpeed = 5;
  float speedVariation = 0;  // 0..1: speeds drawn from startSpeed x [1 - v, 1]
  float startSize = 0.2f;
  float endSize = 0.2f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;  // multiples of 9.81 m/s^2 downwards
  float emissionRate = 10;    // particles per second while playing
  int burstCount = 0;         // particles at the start of each cycle
  int maxParticles = 1000;
  float shapeAngle = 25;  // cone half-angle in degrees; 180 emits all round
  float shapeRadius = 0;  // particles start this far from the centre, inside the cone's base
  bool worldSpace = true;
  bool additive = false;

  void Play();
  void Stop();  // stops emitting; live particles finish their lives
  void Clear();
  void Emit(int count);

  // True from Play until emission has ended (Stop, or the end of a
  // non-looping cycle) and every particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Advances the system by `dt` game seconds.
  void Simulate(float dt, RandomSource& rng);
  Vec3 WorldPosition(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Spawn(int count, RandomSource& rng);
  std::vector<Particle> particles_;
  float time_ = 0;
  float emitCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
};

// Steps every enabled particle system after Update, on game time, with a
// random source of its own so visual effects never shift the game's random
// sequence.
class ParticleSimulation : public WorldSystem {
 public:
  explicit ParticleSimulation(World& world);
  void OnAfterUpdate() override;
  RandomSource& random() { return random_; }

 private:
  World& world_;
  RandomSource random_;
};

}  // namespace eng
