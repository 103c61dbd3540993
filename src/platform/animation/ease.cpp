/*
 * Computes easing curves from closed formulas and converts eases to and from their names and
 * numbers. Evaluate clamps progress and settles both ends before choosing a curve, so the formulas
 * only handle values strictly between 0 and 1. The name table is shared by EaseName and ParseEase,
 * and the scene loader accepts either a name or an index.
 */
#include "platform/animation/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the Back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point, meeting at height 1. At t
// = 0.5 the second applies: t becomes about -0.045 and the result is 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// Two half-size curves joined at (0.5, 0.5). For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
// 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Must follow the order of the Ease enum, since a position here is the enum's value; changing one
// without the other makes names select different curves.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",     "InOutQuad",
    "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",   "InOutQuart",  "InQuint",
    "OutQuint",   "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",      "OutCirc",
    "InOutCirc",  "InElastic",  "OutElastic",   "InOutElastic", "InBack",   "OutBack",     "InOutBack",
    "InBounce",   "OutBounce",  "InOutBounce",  "Flash",      "InFlash",    "OutFlash",    "InOutFlash",
};

}  // namespace

float Evaluate(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Exact ends whatever the curve's arithmetic does there.
  if (t <= 0) return 0;
  // Without this OutExpo would end at 1 - 2^-10, about 0.999, and a tween would stop just short of
  // its target.
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
    case Ease::Flash: return t;
    case Ease::InSine:
    case Ease::InFlash: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
    case Ease::OutFlash: return std::sin(t * kPi / 2);
    case Ease::InOutSine:
    case Ease::InOutFlash: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      constexpr float c = 2 * kPi / 3;
      // A sine with a period of 0.3 in t under a growing envelope; the phase offset makes the sine
      // -1 at t = 1, so the curve arrives at 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    // The cubic and squared terms differ by exactly 1 in weight, so the curve reaches 1 at the end
    // while the squared term pulls it below 0 early on.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    // The out curve turned around in both time and height, so the small bounces come first.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a full bounce at double speed and half height: t = 0.25 uses OutBounce(0.5) =
    // 0.7656 and gives about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

std::string_view EaseName(Ease e) {
  const int i = static_cast<int>(e);
  return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<Ease> ParseEase(std::string_view name) {
  // Matches the whole name with case, so "outquad" is not found.
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace eng

void eng::reflect::Codec<eng::Ease>::Load(eng::Ease& v, const eng::DataValue& j, eng::LoadContext& ctx) {
  if (j.is_string()) {
    if (auto e = ParseEase(j.str())) {
      v = *e;
      return;
    }
    ctx.Fail("unknown ease " + j.dump());
  }
  // Numbers are limited to valid table positions, 0 to 34, and v is assigned only once a name or
  // number has been accepted.
  if (long long i = 0; ToInteger(j, 0, kEaseCount - 1, i)) {
    v = static_cast<Ease>(i);
    return;
  }
  TypeError(ctx, "an ease name such as \"OutQuad\"", j);
}
