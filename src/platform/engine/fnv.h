#pragma once
// FNV-1a, 64 bits, over the bytes of values: a cheap digest for cache keys
// and run checks (not for anything an attacker chooses).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

struct Fnv1a {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Trivially copyable values only (their bytes: a float that differs in its
  // last bit differs here).
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  // Length first, so "ab" + "c" and "a" + "bc" differ.
  void Text(std::string_view s) {
    Value(static_cast<std::uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
};

}  // namespace eng
