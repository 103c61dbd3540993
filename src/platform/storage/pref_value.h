#pragma once
// What one preference holds: exactly one int, float or string.
#include <cstdint>
#include <string>
#include <variant>

namespace eng {

enum class PrefType { Int, Float, String };

// The alternatives are in PrefType order.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

// One stored preference as tools see it: only the field named by `type` is
// meaningful, the others are zero or empty.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  std::int32_t int_value = 0;
  float float_value = 0.0f;
  std::string string_value;
};

}  // namespace eng
