/*
 * Forwards the static time and random calls to the state of the current world, so the answer
 * belongs to whichever world is current when the call is made. World::Current() asserts that there
 * is one. RandomSource draws from its own generator, so the order of draws decides which caller
 * gets which number.
 */
#include "platform/engine/time.h"

#include "platform/engine/world.h"

namespace eng {

float Time::timeScale() { return World::Current().time().timeScale; }
// A negative scale becomes 0, so the scale cannot make Step run game time backwards.
void Time::SetTimeScale(float s) { World::Current().time().timeScale = s < 0 ? 0 : s; }
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::timeSinceLevelLoad() {
  const TimeState& t = World::Current().time();
  // Subtracted as doubles and narrowed last: the small difference keeps its precision however
  // large the two times are.
  return static_cast<float>(t.time - t.sceneLoadTime);
}
std::uint64_t Time::frameCount() { return World::Current().time().frameCount; }

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes its upper bound, hence the -1: Range(0, 3) gives 0, 1 or 2. The
  // return above covers the empty range, which the distribution does not accept, and uses up no
  // random number.
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(gen_);
}

float RandomSource::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(gen_);
}

float RandomSource::Value() { return Range(0.0f, 1.0f); }

int Random::Range(int min, int maxExclusive) { return World::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return World::Current().random().Range(min, max); }
float Random::value() { return World::Current().random().Value(); }
void Random::InitState(std::uint64_t seed) { World::Current().random().Seed(seed); }

}  // namespace eng
