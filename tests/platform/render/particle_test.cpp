// Particle systems simulated on game time, without a renderer.
#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/render/particle_system.h"

namespace {
using namespace eng;

struct EmissionCase {
  const char* name;
  float rate;
  int burst;
  float duration;
  bool looping;
  float lifetime;
  int frames;  // of 0.05 s
  int expectedAlive;
  bool expectedPlaying;
};
void PrintTo(const EmissionCase& c, std::ostream* os) { *os << c.name; }

class EmissionTest : public testing::TestWithParam<EmissionCase> {};

TEST_P(EmissionTest, CountsFollowRateBurstsCyclesAndLifetimes) {
  const EmissionCase& c = GetParam();
  World w;
  w.time().fixedDeltaTime = 0.05f;
  auto* ps = w.CreateObject("fx")->AddComponent<ParticleSystem>();
  // The settings are made after the component is added but before the first step, so the expected
  // counts rely on adding it emitting nothing by itself.
  ps->emissionRate = c.rate;
  ps->burstCount = c.burst;
  ps->duration = c.duration;
  ps->looping = c.looping;
  ps->startLifetime = c.lifetime;
  for (int i = 0; i < c.frames; ++i) w.Step(0.05f);
  EXPECT_EQ(ps->particleCount(), c.expectedAlive);
  EXPECT_EQ(ps->isPlaying(), c.expectedPlaying);
}

// Time is frames * 0.05 s. The one-shot after 10 frames is at 0.5 s: past its 0.2 s of emission
// but within the 1 s lifetime, so all 8 live and it still counts as playing. After 30 frames, at
// 1.5 s, they are gone. The burst case runs 21 frames, one more than 1 s, so that its third cycle
// has surely begun.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionTest,
    testing::Values(
        // 20/s for 1 s: 20 alive (each lives 5 s).
        EmissionCase{"rate", 20, 0, 2, true, 5, 20, 20, true},
        // A burst at the start of each 0.5 s cycle: three cycles begun in 1.05 s.
        EmissionCase{"bursts_per_cycle", 0, 10, 0.5f, true, 5, 21, 30, true},
        // Lifetimes end: a constant stream of 0.5 s particles at 10/s holds 5.
        EmissionCase{"lifetime", 10, 0, 1, true, 0.5f, 40, 5, true},
        // One-shot: emits for its duration, then stops playing once the last dies.
        EmissionCase{"one_shot_still_alive", 0, 8, 0.2f, false, 1, 10, 8, true},
        EmissionCase{"one_shot_finished", 0, 8, 0.2f, false, 1, 30, 0, false}),
    [](const testing::TestParamInfo<EmissionCase>& i) { return std::string(i.param.name); });

TEST(ParticleTest, StopPlayEmitAndMaxParticles) {
  World w;
  SceneObject* o = w.CreateObject("fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->emissionRate = 100;
  ps->startLifetime = 0.3f;
  ps->maxParticles = 12;
  // playOnAwake was cleared only after the component had been added, so it is taken through
  // disable and enable once for the new value to count.
  ps->OnDisable();
  ps->OnEnable();  // as when the object is shown again
  w.Step(0.1f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5) << "Emit works without playing";
  ps->Play();
  // In 0.25 s a rate of 100/s would add 25 to the 5 already there. None of those has reached 0.3 s
  // yet, so it is the cap and not dying particles that holds the count at 12.
  for (int i = 0; i < 5; ++i) w.Step(0.05f);
  EXPECT_EQ(ps->particleCount(), 12) << "capped";
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "stopped emitting, particles still alive";
  // Eight frames are 0.4 s, longer than the 0.3 s lifetime, so even the youngest particle has died
  // by the end.
  for (int i = 0; i < 8; ++i) w.Step(0.05f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(o->GetComponent<ParticleSystem>()->CallOperation("Emit", 3)) << "reachable by name";
  EXPECT_EQ(ps->particleCount(), 3);
  // No step follows before the count is read: the particles must go as part of hiding the object,
  // not at the next update.
  o->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0) << "hidden systems lose their particles";
}

TEST(ParticleTest, MotionFollowsConeGravityAndSpace) {
  World w;
  SceneObject* o = w.CreateObject("fx");
  o->transform().SetPosition({0, 10, 0});
  o->transform().SetRotation(EulerDeg(-90, 0, 0));  // forward = up
  auto* ps = o->AddComponent<ParticleSystem>();
  // No steady rate and a single cycle leave one burst, so the 50 particles share one age and can
  // be held to the same limits. Their 10 s lifetime outlasts the test's steps.
  ps->emissionRate = 0;
  ps->burstCount = 50;
  ps->looping = false;
  ps->duration = 5;
  ps->startSpeed = 4;
  ps->shapeAngle = 10;
  ps->startLifetime = 10;
  ps->gravityModifier = 1;
  w.Step(0.01f);
  ASSERT_EQ(ps->particleCount(), 50);
  for (const Particle& p : ps->particles()) {
    const Vec3 dir = glm::normalize(p.velocity);
    // The extra half degree allows for gravity in the first step: it takes about 0.1 m/s off the
    // upward speed, which widens a 10 degree path to about 10.25.
    EXPECT_GE(dir.y, std::cos(10.5f * kDeg2Rad)) << "inside the cone about the object's forward";
  }
  for (int i = 0; i < 100; ++i) w.Step(0.01f);
  // After ~1 s under gravity from 4 m/s upwards: v ~ 4 - 9.81.
  for (const Particle& p : ps->particles()) EXPECT_LT(p.velocity.y, -5.0f);

  // Local-space particles ride along with their emitter.
  ps->worldSpace = false;
  ps->gravityModifier = 0;
  // Drops the burst made in world space, so that particles()[0] is the one emitted under the new
  // settings.
  ps->Clear();
  ps->Emit(1);
  const Vec3 before = ps->WorldPosition(ps->particles()[0]);
  // The world is not stepped between the two readings, so the whole shift of 5 comes from the
  // emitter and none from the particle's own speed.
  o->transform().SetPosition({5, 10, 0});
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x - before.x, 5, 1e-4f);
}

TEST(ParticleTest, EffectsLeaveTheGamesRandomSequenceAlone) {
  // Both runs start from the same seed, and the values are drawn after the steps. A single draw by
  // the particle system from the world's generator would shift the sequence and make the two
  // results differ.
  auto draws = [](bool withParticles) {
    World w(77);
    if (withParticles) {
      auto* ps = w.CreateObject("fx")->AddComponent<ParticleSystem>();
      ps->emissionRate = 200;
    }
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    return std::vector<float>{w.random().Value(), w.random().Value(), w.random().Value()};
  };
  EXPECT_EQ(draws(true), draws(false));
}

}  // namespace
