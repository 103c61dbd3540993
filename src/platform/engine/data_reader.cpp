#include "platform/engine/data_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace eng {
namespace {

std::string LineOf(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return "line " + std::to_string(line);
}

// The deepest bracket nesting of `text` outside strings and comments, checked
// before parsing: the parser and everything that walks a document recurse.
void CheckDepth(const std::string& file, const std::string& text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDataDepth)
        throw DataError(file + ": " + LineOf(text, i) + ": nested deeper than " + std::to_string(kMaxDataDepth) +
                        " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

}  // namespace

Json ParseData(const std::string& file, const std::string& text) {
  CheckDepth(file, text);
  try {
    return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    throw DataError(file + ": " + LineOf(text, e.byte) + ": " + what);
  } catch (const Json::exception& e) {
    // A number beyond a double, say ("number overflow parsing '1e400'"): the
    // library gives no place, so the line is that of the first such text.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    std::string where;
    if (auto open = what.find('\''), close = what.rfind('\''); open != std::string::npos && close > open + 1)
      if (auto at = text.find(what.substr(open + 1, close - open - 1)); at != std::string::npos)
        where = LineOf(text, at) + ": ";
    throw DataError(file + ": " + where + what);
  }
}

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
