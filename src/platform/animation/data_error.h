#pragma once
// Reading animator controllers and clips from JSON: the error they throw and
// the small readers they share.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/engine/arg.h"
#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace eng {

// A bad controller or clip description; the message names where in it.
class AnimationDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace animjson {

[[noreturn]] void Fail(const std::string& where, const std::string& what);
// Fails on a key outside `allowed` (typos would otherwise be silently ignored).
void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed);
const Json& Object(const Json& j, const std::string& where);
std::string String(const Json& obj, const char* key, const std::string& where);  // required
float Number(const Json& obj, const char* key, float def, const std::string& where);
bool Bool(const Json& obj, const char* key, bool def, const std::string& where);
Vec3 Vector3(const Json& obj, const char* key, const Vec3& def, const std::string& where);
// A message argument: true/false, a whole number, a number or a string.
Arg ToArg(const Json& j, const std::string& where);

}  // namespace animjson
}  // namespace eng
