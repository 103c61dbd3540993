/*
 * Reads an enumeration from data, given as a number or as a name whose position in the table is
 * the value.
 */
#include "platform/ui/ui_enum_codecs.h"

#include <string>

namespace eng::reflect {

void LoadNamedEnum(int& out, const DataValue& j, LoadContext& ctx, const char* const* names, int count) {
  if (j.is_number_integer()) {
    long long v = 0;
    // A table of four names accepts 0 to 3.
    if (!ToInteger(j, 0, count - 1, v)) ctx.Fail("value " + j.dump() + " is out of range 0.." + std::to_string(count - 1));
    out = static_cast<int>(v);
    return;
  }
  if (j.is_string()) {
    const std::string_view s = j.str();
    for (int i = 0; i < count; ++i)
      if (s == names[i]) {
        out = i;
        return;
      }
  }
  std::string expected = "one of";
  // The error lists the accepted names, as in: one of "Simple", "Filled".
  for (int i = 0; i < count; ++i) expected += std::string(i ? ", " : " ") + "\"" + names[i] + "\"";
  TypeError(ctx, expected.c_str(), j);
}

}  // namespace eng::reflect
