#pragma once
// Layer masks: bit n stands for layer n (0..31).
#include <cstdint>
#include <initializer_list>

namespace eng {

using LayerMask = std::uint32_t;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Every layer but "ignore raycast": the default of ray and sphere queries.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);

constexpr LayerMask LayerBit(int layer) { return (layer >= 0 && layer < 32) ? LayerMask{1} << layer : 0u; }
constexpr LayerMask LayerBits(std::initializer_list<int> layers) {
  LayerMask m = 0;
  for (int l : layers) m |= LayerBit(l);
  return m;
}
constexpr bool InMask(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

}  // namespace eng
