/*
 * Checked access to JSON members for animation data: each reader tests the type before converting
 * and reports a mismatch through Fail, which throws with the place in front of the message. The
 * optional readers return the caller's default only when the key is absent.
 */
#include "platform/animation/data_error.h"

namespace eng::animjson {

void Fail(const std::string& where, const std::string& what) { throw AnimationDataError(where + ": " + what); }

// Rejecting unknown keys exposes a misspelt optional one, which would otherwise silently leave its
// default in force.
void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) Fail(where, "unknown key '" + it.key() + "'");
  }
}

const Json& Object(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected an object");
  return j;
}

// Has no default, so the key is required.
std::string String(const Json& obj, const char* key, const std::string& where) {
  if (!obj.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
  if (!obj[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
  return obj[key].get<std::string>();
}

float Number(const Json& obj, const char* key, float def, const std::string& where) {
  // A key present with null is not absent: it fails the number test.
  if (!obj.contains(key)) return def;
  if (!obj[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  return obj[key].get<float>();
}

bool Bool(const Json& obj, const char* key, bool def, const std::string& where) {
  if (!obj.contains(key)) return def;
  if (!obj[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  return obj[key].get<bool>();
}

Vec3 Vector3(const Json& obj, const char* key, const Vec3& def, const std::string& where) {
  if (!obj.contains(key)) return def;
  const Json& v = obj[key];
  // The size is tested before the elements are indexed.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Arg ToArg(const Json& j, const std::string& where) {
  if (j.is_boolean()) return Arg(j.get<bool>());
  // Must precede the general number test, which also accepts integers: 1 becomes an int argument,
  // 1.0 a float.
  if (j.is_number_integer()) return Arg(j.get<int>());
  if (j.is_number()) return Arg(j.get<float>());
  if (j.is_string()) return Arg(j.get<std::string>());
  if (j.is_null()) return Arg();
  Fail(where, "an event argument is true/false, a number or a string");
}

}  // namespace eng::animjson
