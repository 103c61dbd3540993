#pragma once
// The one reader of the game's JSON data files (scenes and templates, animator
// controllers and clips, the weapon catalogue). Parsing allows comments and
// refuses what no real file holds (nesting deeper than kMaxDataDepth, numbers
// beyond a double); every error is a DataError whose message names the file,
// the path inside it ("weapons[3].price") and what was wrong, so a bad file
// never stops the game with a bare library message. This header is the only
// place the JSON library is included from (for the small JSON of the
// services; data files read into DataDocument's compact values).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <stdexcept>
#include <string>
#include <utility>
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

// A value of a parsed data file: 16 bytes, its strings, array items and
// object members in the arena of the DataDocument that read it (or in any
// storage that outlives it: a value never owns what it points to). Object
// members are sorted by key, a repeated key keeping its last value, so a
// lookup is a binary search and members iterate in one fixed order.
struct DataMember;
class DataValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Int, Uint, Float, String, Array, Object };

  DataValue() : i_(0) {}
  static DataValue Bool(bool b) { DataValue v(Kind::Bool, 0); v.b_ = b; return v; }
  static DataValue Int(std::int64_t i) { DataValue v(Kind::Int, 0); v.i_ = i; return v; }
  static DataValue Uint(std::uint64_t u) { DataValue v(Kind::Uint, 0); v.u_ = u; return v; }
  static DataValue Float(double d) { DataValue v(Kind::Float, 0); v.d_ = d; return v; }
  // `s` and `items`/`members` are not copied: they must outlive the value.
  static DataValue String(std::string_view s) {
    DataValue v(Kind::String, static_cast<std::uint32_t>(s.size()));
    v.s_ = s.data();
    return v;
  }
  static DataValue Array(const DataValue* items, std::size_t n) {
    DataValue v(Kind::Array, static_cast<std::uint32_t>(n));
    v.a_ = items;
    return v;
  }
  // `members` sorted by key, no key twice.
  static DataValue Object(const DataMember* members, std::size_t n) {
    DataValue v(Kind::Object, static_cast<std::uint32_t>(n));
    v.m_ = members;
    return v;
  }

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Bool; }
  bool is_number() const { return kind_ == Kind::Int || kind_ == Kind::Uint || kind_ == Kind::Float; }
  // Whole numbers as written (1, -3), not 1.0.
  bool is_number_integer() const { return kind_ == Kind::Int || kind_ == Kind::Uint; }
  bool is_number_unsigned() const { return kind_ == Kind::Uint; }
  bool is_number_float() const { return kind_ == Kind::Float; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  bool boolean() const { return b_; }
  std::int64_t integer() const { return i_; }    // Int
  std::uint64_t unsigned_integer() const { return u_; }  // Uint
  // Any number as a double.
  double number() const {
    return kind_ == Kind::Float ? d_ : kind_ == Kind::Uint ? static_cast<double>(u_) : static_cast<double>(i_);
  }
  std::string_view str() const { return {s_, size_}; }  // a String
  // Items of an array, members of an object (0 for other kinds).
  std::size_t size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? size_ : 0; }
  bool empty() const { return size() == 0; }
  const DataValue& operator[](std::size_t i) const { return a_[i]; }  // an array's item
  const DataValue* begin() const { return kind_ == Kind::Array ? a_ : nullptr; }
  const DataValue* end() const { return kind_ == Kind::Array ? a_ + size_ : nullptr; }
  // An object's members in key order (empty for other kinds).
  const DataMember* members_begin() const { return kind_ == Kind::Object ? m_ : nullptr; }
  const DataMember* members_end() const;
  // A member of an object; nullptr when absent or not an object.
  const DataValue* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // A member of an object, null when absent.
  const DataValue& at(std::string_view key) const;

  // As JSON text (numbers as the JSON library writes them), for messages.
  std::string dump() const;

 private:
  DataValue(Kind k, std::uint32_t n) : kind_(k), size_(n), i_(0) {}
  Kind kind_ = Kind::Null;
  std::uint32_t size_ = 0;
  union {
    bool b_;
    std::int64_t i_;
    std::uint64_t u_;
    double d_;
    const char* s_;
    const DataValue* a_;
    const DataMember* m_;
  };
};

struct DataMember {
  std::string_view key;
  DataValue value;
};

inline const DataMember* DataValue::members_end() const { return kind_ == Kind::Object ? m_ + size_ : nullptr; }

// Bump storage for a document's values: a few large blocks instead of an
// allocation per value, member and string, all freed at once.
class DataArena {
 public:
  DataArena() = default;
  DataArena(DataArena&& o) noexcept { *this = std::move(o); }
  DataArena& operator=(DataArena&& o) noexcept {
    blocks_ = std::move(o.blocks_);
    at_ = std::exchange(o.at_, nullptr);
    left_ = std::exchange(o.left_, 0);
    next_ = o.next_;
    used_ = std::exchange(o.used_, 0);
    return *this;
  }
  DataArena(const DataArena&) = delete;
  DataArena& operator=(const DataArena&) = delete;
  // `hint`: the size of the first block (a document's values take about as
  // many bytes as its text).
  explicit DataArena(std::size_t hint) : next_(hint) {}

  // `align` a power of two.
  void* Allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
    const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(at_)) & (align - 1);
    if (pad + bytes > left_) return AllocateInNewBlock(bytes, align);
    char* p = at_ + pad;
    at_ = p + bytes;
    left_ -= pad + bytes;
    used_ += bytes;
    return p;
  }
  template <typename T>
  T* Copy(const T* from, std::size_t n) {
    if (n == 0) return nullptr;
    T* to = static_cast<T*>(Allocate(sizeof(T) * n, alignof(T)));
    std::copy(from, from + n, to);
    return to;
  }
  std::string_view CopyString(std::string_view s) {
    if (s.empty()) return {};
    return {Copy(s.data(), s.size()), s.size()};
  }
  std::size_t bytes() const { return used_; }
  // Takes `block` (of `size` bytes, filled by the caller) into the arena's
  // keeping; nothing more is allocated from it.
  void Adopt(std::unique_ptr<char[]> block, std::size_t size) {
    blocks_.push_back(std::move(block));
    used_ += size;
  }

 private:
  void* AllocateInNewBlock(std::size_t bytes, std::size_t align);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_ = 16384;
  std::size_t used_ = 0;
};

// A parsed file: its root value and the arena holding everything below it.
class DataDocument {
 public:
  DataDocument() = default;
  DataDocument(DataDocument&&) noexcept = default;
  DataDocument& operator=(DataDocument&&) noexcept = default;
  DataDocument(const DataDocument&) = delete;
  DataDocument& operator=(const DataDocument&) = delete;

  // A document of values already made, in `arena` (or in storage that outlives it).
  DataDocument(DataArena arena, DataValue root) : arena_(std::move(arena)), root_(root) {}

  const DataValue& root() const { return root_; }
  DataArena& arena() { return arena_; }

 private:
  friend DataDocument ParseDocument(const std::string& file, std::string_view text, bool inPlace);
  DataArena arena_;
  DataValue root_;
};

// Parses `text`; throws DataError("FILE: line N: ...").
DataDocument ParseData(const std::string& file, std::string_view text);
// The same, its strings that need no unescaping left in `text` rather than
// copied: `text` must outlive the document (and not change).
DataDocument ParseDataInPlace(const std::string& file, std::string_view text);
// The same read, as the JSON library's values (for the services' small
// files, which they keep and query as such).
Json ParseDataAsJson(const std::string& file, std::string_view text);
// The whole of a file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// What a value is, for messages: "the string \"x\"", "an array", ...
std::string DescribeValue(const DataValue& j);

// Whole numbers within [lo, hi] and finite numbers within float range; false
// for anything else (a wrong type, a fraction, out of range).
bool ToInteger(const DataValue& j, long long lo, long long hi, long long& out);
bool ToFloat(const DataValue& j, float& out);

// A value inside a document with where it stands, for readers of data files.
class DataNode {
 public:
  DataNode(const DataValue& j, std::string file, std::string path)
      : j_(&j), file_(std::move(file)), path_(std::move(path)) {}

  const DataValue& value() const { return *j_; }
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
  const DataValue* j_;
  std::string file_;
  std::string path_;
};

}  // namespace eng
