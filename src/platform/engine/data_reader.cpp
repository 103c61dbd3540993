#include "platform/engine/data_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <iterator>
#include <string_view>

namespace eng {
namespace {

std::string LineOf(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return "line " + std::to_string(line);
}

// A reader of JSON with comments, building the library's values directly.
// The library's own parser reads a character at a time through a token
// buffer; the scene files are most of a start-up, so this one scans runs of
// plain characters and numbers in place. It accepts what that parser accepts
// with comments on (and no more): strict UTF-8 in strings, no raw control
// characters, the last of repeated keys, numbers whole (signed or not) when
// they fit and doubles otherwise, a number beyond a double refused.
class Reader {
 public:
  Reader(const std::string& file, const std::string& text)
      : file_(file), text_(text), p_(text.data()), end_(text.data() + text.size()) {}

  Json Document() {
    Json v = Value(0);
    Skip();
    if (p_ != end_) Fail("syntax error: unexpected " + Describe() + " after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { FailAt(p_, what); }
  [[noreturn]] void FailAt(const char* at, const std::string& what) const {
    throw DataError(file_ + ": " + LineOf(text_, static_cast<std::size_t>(at - text_.data())) + ": " + what);
  }
  std::string Describe() const {
    if (p_ == end_) return "end of input";
    const unsigned char c = static_cast<unsigned char>(*p_);
    if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02x", c);
    return buf;
  }

  // Whitespace and comments.
  void Skip() {
    while (p_ != end_) {
      const char c = *p_;
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        ++p_;
      } else if (c == '/') {
        if (end_ - p_ >= 2 && p_[1] == '/') {
          p_ += 2;
          while (p_ != end_ && *p_ != '\n') ++p_;
        } else if (end_ - p_ >= 2 && p_[1] == '*') {
          const char* open = p_;
          p_ += 2;
          for (;;) {
            if (end_ - p_ < 2) FailAt(open, "syntax error: a comment /* ... is never closed");
            if (p_[0] == '*' && p_[1] == '/') break;
            ++p_;
          }
          p_ += 2;
        } else {
          Fail("syntax error: '/' that starts no comment");
        }
      } else {
        return;
      }
    }
  }

  Json Value(int depth) {
    Skip();
    if (p_ == end_) Fail("syntax error: unexpected end of input, expected a value");
    switch (*p_) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return Json(String());
      case 't': return Word("true", Json(true));
      case 'f': return Word("false", Json(false));
      case 'n': return Word("null", Json(nullptr));
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
        Fail("syntax error: unexpected " + Describe() + ", expected a value");
    }
  }

  void Nest(int depth) const {
    if (depth > kMaxDataDepth) Fail("nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
  }

  Json Object(int depth) {
    Nest(depth);
    ++p_;
    Json obj(Json::value_t::object);
    auto& members = obj.get_ref<Json::object_t&>();
    Skip();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return obj;
    }
    for (;;) {
      Skip();
      if (p_ == end_ || *p_ != '"') Fail("syntax error: unexpected " + Describe() + ", expected a key in quotes");
      std::string key = String();
      Skip();
      if (p_ == end_ || *p_ != ':') Fail("syntax error: unexpected " + Describe() + ", expected ':'");
      ++p_;
      members.insert_or_assign(std::move(key), Value(depth));
      Skip();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == '}') {
        ++p_;
        return obj;
      }
      Fail("syntax error: unexpected " + Describe() + ", expected ',' or '}'");
    }
  }

  Json Array(int depth) {
    Nest(depth);
    ++p_;
    Json arr(Json::value_t::array);
    Skip();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return arr;
    }
    // The items gather in this depth's scratch list and move into the array
    // at its end, so the array is allocated once at its size (most are
    // vectors of three numbers) instead of growing item by item.
    std::vector<Json>& items = scratch_[static_cast<std::size_t>(depth)];
    items.clear();
    for (;;) {
      items.push_back(Value(depth));
      Skip();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == ']') {
        ++p_;
        arr.get_ref<Json::array_t&>().assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.clear();
        return arr;
      }
      Fail("syntax error: unexpected " + Describe() + ", expected ',' or ']'");
    }
  }

  Json Word(std::string_view word, Json value) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      Fail("syntax error: unexpected " + Describe() + ", expected a value");
    p_ += word.size();
    return value;
  }

  Json Number() {
    const char* start = p_;
    const char* q = p_;
    if (q != end_ && *q == '-') ++q;
    auto digits = [&] {
      const char* d = q;
      while (q != end_ && *q >= '0' && *q <= '9') ++q;
      return q - d;
    };
    if (q == end_ || !(*q >= '0' && *q <= '9')) FailAt(q, "syntax error: a number needs a digit");
    if (*q == '0') {
      ++q;
    } else {
      digits();
    }
    bool whole = true;
    if (q != end_ && *q == '.') {
      ++q;
      whole = false;
      if (digits() == 0) FailAt(q, "syntax error: a number needs a digit after '.'");
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
      ++q;
      whole = false;
      if (q != end_ && (*q == '+' || *q == '-')) ++q;
      if (digits() == 0) FailAt(q, "syntax error: a number needs a digit in its exponent");
    }
    p_ = q;
    if (whole) {
      if (*start == '-') {
        std::int64_t v = 0;
        if (auto r = std::from_chars(start, q, v); r.ec == std::errc() && r.ptr == q) return Json(v);
      } else {
        std::uint64_t v = 0;
        if (auto r = std::from_chars(start, q, v); r.ec == std::errc() && r.ptr == q) return Json(v);
      }
    }
    double d = 0;
    const auto r = std::from_chars(start, q, d);
    if (r.ec == std::errc::result_out_of_range) {
      // Too small underflows to (nearly) zero, as the C library reads it;
      // too large is refused.
      const std::string copy(start, q);
      d = std::strtod(copy.c_str(), nullptr);
    }
    if (!std::isfinite(d)) FailAt(start, "number overflow parsing '" + std::string(start, q) + "'");
    return Json(d);
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  unsigned Code4() {
    if (end_ - p_ < 4) Fail("invalid string: '\\u' must be followed by 4 hex digits");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p_[i]);
      if (h < 0) Fail("invalid string: '\\u' must be followed by 4 hex digits");
      v = v * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return v;
  }
  static void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // The length of the well-formed UTF-8 sequence at p_ (a lead byte of 0x80
  // or more), 0 when it is not one.
  std::size_t Utf8Length() const {
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const std::size_t left = static_cast<std::size_t>(end_ - p_);
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return i < left && u[i] >= lo && u[i] <= hi;
    };
    const unsigned char c = u[0];
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  std::string String() {
    const char* open = p_;
    ++p_;
    std::string out;
    for (;;) {
      // A run of plain characters goes in at once.
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, p_);
      if (p_ == end_) FailAt(open, "invalid string: missing closing quote");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return out;
      }
      if (c < 0x20) Fail("invalid string: control character must be escaped");
      if (c >= 0x80) {
        const std::size_t n = Utf8Length();
        if (n == 0) Fail("invalid string: ill-formed UTF-8 byte");
        out.append(p_, n);
        p_ += n;
        continue;
      }
      ++p_;  // the backslash
      if (p_ == end_) FailAt(open, "invalid string: missing closing quote");
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = Code4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("invalid string: a low surrogate without a high one");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              Fail("invalid string: a high surrogate must be followed by a low one");
            p_ += 2;
            const unsigned lo = Code4();
            if (lo < 0xDC00 || lo > 0xDFFF) Fail("invalid string: a high surrogate must be followed by a low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          PutUtf8(out, cp);
          break;
        }
        default: FailAt(p_ - 1, "invalid string: forbidden character after backslash");
      }
    }
  }

  const std::string& file_;
  const std::string& text_;
  const char* p_;
  const char* end_;
  // One list per depth, sized once, so a deeper array never moves the list
  // an outer one is filling.
  std::vector<std::vector<Json>> scratch_ = std::vector<std::vector<Json>>(kMaxDataDepth + 1);
};

}  // namespace

Json ParseData(const std::string& file, const std::string& text) { return Reader(file, text).Document(); }

bool ReadTextFile(const std::string& path, std::string& text) {
  // Plain stdio: an ifstream costs more to open than a scene file takes to read.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  text.clear();
  char buf[16384];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

std::string DescribeValue(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::string: return "the string " + j.dump();
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

bool ToInteger(const Json& j, long long lo, long long hi, long long& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return false;
    out = static_cast<long long>(u);
    return out >= lo;
  }
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return out >= lo && out <= hi;
  }
  if (j.is_number_float()) {
    // 3.0 is a whole number; compare as doubles before converting (a cast of
    // a double beyond long long is undefined).
    const double d = j.get<double>();
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::floor(d)) return false;
    out = static_cast<long long>(d);
    return out >= lo && out <= hi;
  }
  return false;
}

bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// ---------------------------------------------------------------- DataNode

std::string DataNode::Where() const {
  if (file_.empty()) return path_;
  if (path_.empty()) return file_;
  return file_ + ": " + path_;
}

void DataNode::Fail(const std::string& what) const {
  const std::string w = Where();
  throw DataError(w.empty() ? what : w + ": " + what);
}

const DataNode& DataNode::Keys(std::initializer_list<const char*> allowed) const {
  if (!j_->is_object()) Fail("expected an object, got " + DescribeValue(*j_));
  for (auto it = j_->begin(); it != j_->end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) Fail("unknown key '" + it.key() + "'");
  }
  return *this;
}

bool DataNode::Has(const char* key) const { return j_->is_object() && j_->contains(key); }

DataNode DataNode::Member(const char* key) const {
  if (!j_->is_object()) Fail("expected an object, got " + DescribeValue(*j_));
  auto it = j_->find(key);
  if (it == j_->end()) Fail(std::string("missing \"") + key + "\"");
  return DataNode(*it, file_, path_.empty() ? key : path_ + "." + key);
}

std::size_t DataNode::Size() const {
  if (!j_->is_array()) Fail("expected an array, got " + DescribeValue(*j_));
  return j_->size();
}

DataNode DataNode::At(std::size_t i) const {
  if (i >= Size()) Fail("has no element " + std::to_string(i));
  return DataNode((*j_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

std::string DataNode::AsString() const {
  if (!j_->is_string()) Fail("expected a string, got " + DescribeValue(*j_));
  return j_->get<std::string>();
}

float DataNode::AsNumber() const {
  float f = 0;
  if (!ToFloat(*j_, f))
    Fail(std::string(j_->is_number() ? "expected a number within float range" : "expected a number") + ", got " +
         DescribeValue(*j_));
  return f;
}

int DataNode::AsInt() const {
  long long v = 0;
  if (!ToInteger(*j_, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
    Fail(std::string(j_->is_number() ? "expected a whole number within int range" : "expected a whole number") +
         ", got " + DescribeValue(*j_));
  return static_cast<int>(v);
}

bool DataNode::AsBool() const {
  if (!j_->is_boolean()) Fail("expected true or false, got " + DescribeValue(*j_));
  return j_->get<bool>();
}

Arg DataNode::AsArg() const {
  if (j_->is_boolean()) return Arg(j_->get<bool>());
  if (j_->is_number_integer()) return Arg(AsInt());
  if (j_->is_number()) return Arg(AsNumber());
  if (j_->is_string()) return Arg(j_->get<std::string>());
  if (j_->is_null()) return Arg();
  Fail("an event argument is true/false, a number or a string");
}

std::string DataNode::String(const char* key) const { return Member(key).AsString(); }
std::string DataNode::String(const char* key, const std::string& def) const {
  return Has(key) ? Member(key).AsString() : def;
}
float DataNode::Number(const char* key, float def) const { return Has(key) ? Member(key).AsNumber() : def; }
int DataNode::Int(const char* key, int def) const { return Has(key) ? Member(key).AsInt() : def; }
bool DataNode::Bool(const char* key, bool def) const { return Has(key) ? Member(key).AsBool() : def; }

Vec3 DataNode::Vector3(const char* key, const Vec3& def) const {
  if (!Has(key)) return def;
  const DataNode v = Member(key);
  if (!v.json().is_array() || v.json().size() != 3) v.Fail("expected [x, y, z], got " + DescribeValue(v.json()));
  return {v.At(0).AsNumber(), v.At(1).AsNumber(), v.At(2).AsNumber()};
}

std::vector<std::string> DataNode::Strings(const char* key) const {
  std::vector<std::string> out;
  if (!Has(key)) return out;
  const DataNode list = Member(key);
  for (std::size_t i = 0; i < list.Size(); ++i) out.push_back(list.At(i).AsString());
  return out;
}

}  // namespace eng
