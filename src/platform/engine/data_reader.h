#pragma once
// The one reader of the game's JSON data files (scenes and templates, animator
// controllers and clips, the weapon catalogue). Parsing allows comments and
// refuses what no real file holds (nesting deeper than kMaxDataDepth, numbers
// beyond a double); every error is a DataError whose message names the file,
// the path inside it ("weapons[3].price") and what was wrong, so a bad file
// never stops the game with a bare library message. This header is the only
// place the JSON library is included from.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/math.h"

namespace eng {

using Json = nlohmann::json;

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused while parsing (the
// deepest shipped file nests 20); it keeps every recursive reader's stack small.
inline constexpr int kMaxDataDepth = 256;

// Parses `text`; throws DataError("FILE: line N: ...").
Json ParseData(const std::string& file, const std::string& text);
// The whole of a file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// What a value is, for messages: "the string \"x\"", "an array", ...
std::string DescribeValue(const Json& j);

// Whole numbers within [lo, hi] and finite numbers within float range; false
// for anything else (a wrong type, a fraction, out of range).
bool ToInteger(const Json& j, long long lo, long long hi, long long& out);
bool ToFloat(const Json& j, float& out);

// A value inside a document with where it stands, for readers of data files.
class DataNode {
 public:
  DataNode(const Json& j, std::string file, std::string path) : j_(&j), file_(std::move(file)), path_(std::move(path)) {}

  const Json& json() const { return *j_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  // "FILE: PATH" (either part left out when empty).
  std::string Where() const;
  [[noreturn]] void Fail(const std::string& what) const;

  // This value must be an object whose keys are all in `allowed`.
  const DataNode& Keys(std::initializer_list<const char*> allowed) const;
  bool Has(const char* key) const;
  DataNode Member(const char* key) const;  // fails when missing
  // This value must be an array.
  std::size_t Size() const;
  DataNode At(std::size_t i) const;

  // This value itself, checked.
  std::string AsString() const;
  float AsNumber() const;
  int AsInt() const;
  bool AsBool() const;
  Arg AsArg() const;  // true/false, a whole number, a number, a string or null

  // A member: `String(key)` is required, the others fall back to `def` when absent.
  std::string String(const char* key) const;
  std::string String(const char* key, const std::string& def) const;
  float Number(const char* key, float def) const;
  int Int(const char* key, int def) const;
  bool Bool(const char* key, bool def) const;
  Vec3 Vector3(const char* key, const Vec3& def) const;
  std::vector<std::string> Strings(const char* key) const;

 private:
  const Json* j_;
  std::string file_;
  std::string path_;
};

}  // namespace eng
