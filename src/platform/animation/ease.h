#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased 0..1 (Back
// and Elastic overshoot on the way). Scene fields of type Ease take the name
// ("OutQuad") or its number.
#include <optional>
#include <string_view>

#include "platform/engine/reflection.h"

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // A single flash: these follow the sine curves.
  Flash, InFlash, OutFlash, InOutFlash,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Eased progress; t is clamped to 0..1. f(0) = 0 and f(1) = 1 for every curve.
float Evaluate(Ease e, float t);
std::string_view EaseName(Ease e);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace eng

template <>
struct eng::reflect::Codec<eng::Ease> {
  static void Load(eng::Ease& v, const eng::DataValue& j, eng::LoadContext& ctx);
  static void Remap(eng::Ease&, const eng::Remapper&) {}
};
