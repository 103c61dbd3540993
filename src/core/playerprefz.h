#pragma once
// The companion switch kept in the preference store as "on" / "off".
#include <string>

#include "core/saved_keys.h"

class playerprefz {
 public:
  playerprefz() = delete;

  static inline const std::string f_companion{keys::f_companion};

  static void SetCompanion_ON(bool Value);
  // Reads the switch ("on" when never written).
  static bool GetCompanion();
};
