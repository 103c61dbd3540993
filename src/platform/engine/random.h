#pragma once
// The one seeded random source of a world: same seed, same run.
#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  std::uint64_t seed() const { return seed_; }
  // The next number the source would draw, without drawing it (a replay
  // compares it to tell whether the two runs drew alike).
  std::uint64_t Peek() const {
    std::mt19937_64 copy = gen_;
    return copy();
  }
  // Integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max].
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();

 private:
  std::uint64_t seed_ = 1;
  std::mt19937_64 gen_;
};

// Facade over the current world's random source.
struct Random {
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static void InitState(std::uint64_t seed);
};

}  // namespace eng
