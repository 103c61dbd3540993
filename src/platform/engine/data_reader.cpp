#include "platform/engine/data_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <iterator>
#include <string_view>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

std::string LineOf(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return "line " + std::to_string(line);
}

// Character classes the reader's inner loops test with one look-up.
struct CharClasses {
  bool space[256] = {};
  bool plain[256] = {};  // in a string, copied as it is (not '"', '\\', a control byte or beyond ASCII)
  bool token[256] = {};  // neither whitespace nor the start of a comment
  constexpr CharClasses() {
    for (int c = 0x21; c < 0x100; ++c) token[c] = c != '/';
    space[static_cast<unsigned char>(' ')] = space[static_cast<unsigned char>('\n')] = true;
    space[static_cast<unsigned char>('\r')] = space[static_cast<unsigned char>('\t')] = true;
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr CharClasses kChars;

// The scans below look at 16 bytes a time where the processor has the
// instructions for it (a third of a data file is indentation, most of the
// rest strings) and byte by byte at the end of the text and elsewhere; both
// stop at the same byte.

// The end of the run of whitespace starting at `p`.
const char* SpaceRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), newline = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, newline)),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, cr)));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
    if (other) return p + __builtin_ctz(other);
    p += 16;
  }
#endif
  while (p != end && kChars.space[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// The end of the run of plain string characters starting at `p`.
const char* PlainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x20);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Compared as signed bytes, those beyond ASCII are below 0x20 too.
    const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                      _mm_cmplt_epi8(v, control));
    const unsigned at = static_cast<unsigned>(_mm_movemask_epi8(stop));
    if (at) return p + __builtin_ctz(at);
    p += 16;
  }
#endif
  while (p != end && kChars.plain[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// Keys in the order string_view's < gives (bytes compared unsigned, a prefix
// first), told apart by their first byte where that is enough.
int CompareKeys(std::string_view a, std::string_view b) {
  if (!a.empty() && !b.empty() && a[0] != b[0])
    return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
  return a.compare(b);
}

// A reader of JSON with comments into a DataDocument's compact values. The
// scene files are most of a start-up, so it scans runs of plain characters
// and numbers in place, and the values, strings and member lists go into the
// document's arena in one piece each, not an allocation apiece. It accepts
// what the JSON library's parser accepts with comments on (and no more):
// strict UTF-8 in strings, no raw control characters, the last of repeated
// keys, numbers whole (signed or not) when they fit and doubles otherwise, a
// number beyond a double refused.
class Reader {
 public:
  Reader(const std::string& file, std::string_view text, DataArena& arena, bool inPlace)
      : file_(file), text_(text), p_(text.data()), end_(text.data() + text.size()), arena_(arena), inPlace_(inPlace) {}

  DataValue Document() {
    DataValue v = Value(0);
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

  // Whitespace and comments. Called before and after every token, most often
  // where there is none or one space: those are settled inline.
  [[gnu::always_inline]] void Skip() {
    if (p_ != end_ && kChars.token[static_cast<unsigned char>(*p_)]) return;
    if (end_ - p_ >= 2 && *p_ == ' ' && kChars.token[static_cast<unsigned char>(p_[1])]) {
      ++p_;
      return;
    }
    SkipMore();
  }

  [[gnu::noinline]] void SkipMore() {
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (kChars.space[c]) {
        // A line break and its indentation, mostly.
        ++p_;
        if (p_ != end_ && kChars.space[static_cast<unsigned char>(*p_)]) p_ = SpaceRunEnd(p_ + 1, end_);
      } else if (c == '/') {
        Comment();
      } else {
        return;
      }
    }
  }

  void Comment() {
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
  }

  DataValue Value(int depth) {
    Skip();
    if (p_ == end_) Fail("syntax error: unexpected end of input, expected a value");
    switch (*p_) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return DataValue::String(String());
      case 't': return Word("true", DataValue::Bool(true));
      case 'f': return Word("false", DataValue::Bool(false));
      case 'n': return Word("null", DataValue());
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
        Fail("syntax error: unexpected " + Describe() + ", expected a value");
    }
  }

  void Nest(int depth) const {
    if (depth > kMaxDataDepth) Fail("nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
  }

  DataValue Object(int depth) {
    Nest(depth);
    ++p_;
    Skip();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return DataValue::Object(nullptr, 0);
    }
    // The members gather on one stack shared by every depth (an inner
    // object's are taken off before the outer one goes on) and go into the
    // arena at the object's end, sorted.
    const std::size_t first = members_.size();
    for (;;) {
      Skip();
      if (p_ == end_ || *p_ != '"') Fail("syntax error: unexpected " + Describe() + ", expected a key in quotes");
      const std::string_view key = String();
      Skip();
      if (p_ == end_ || *p_ != ':') Fail("syntax error: unexpected " + Describe() + ", expected ':'");
      ++p_;
      const DataValue v = Value(depth);
      // Set field by field: a member built whole first would go through the
      // stack in halves the processor cannot forward to its copy.
      DataMember& m = members_.emplace_back();
      m.key = key;
      m.value = v;
      Skip();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == '}') {
        ++p_;
        const std::size_t n = SortMembers(first);
        const DataMember* m = arena_.Copy(members_.data() + first, n);
        members_.resize(first);
        return DataValue::Object(m, n);
      }
      Fail("syntax error: unexpected " + Describe() + ", expected ',' or '}'");
    }
  }

  // Sorts members_[first..] by key, keeping the last of a repeated key (the
  // sort is stable); returns how many are left. Most objects are short and
  // written nearly in order: an insertion sort, which also finds whether any
  // key repeats, does them without the buffer a merge sort takes.
  std::size_t SortMembers(std::size_t first) {
    DataMember* b = members_.data() + first;
    const std::size_t n = members_.size() - first;
    bool repeated = false;
    if (n <= 32) {
      for (std::size_t i = 1; i < n; ++i) {
        const std::string_view key = b[i].key;
        if (const int c = CompareKeys(b[i - 1].key, key); c <= 0) {
          repeated = repeated || c == 0;
          continue;
        }
        std::size_t j = i - 1;
        for (; j > 0; --j) {
          const int c = CompareKeys(key, b[j - 1].key);
          if (c >= 0) {
            repeated = repeated || c == 0;
            break;
          }
        }
        // Moved as bytes: a member copied through registers is stored in
        // halves and read back whole, which makes the processor wait.
        alignas(DataMember) unsigned char m[sizeof(DataMember)];
        std::memcpy(m, &b[i], sizeof m);
        std::memmove(static_cast<void*>(&b[j + 1]), &b[j], (i - j) * sizeof(DataMember));
        std::memcpy(static_cast<void*>(&b[j]), m, sizeof m);
      }
    } else {
      std::stable_sort(b, b + n, [](const DataMember& x, const DataMember& y) { return CompareKeys(x.key, y.key) < 0; });
      for (std::size_t i = 1; i < n && !repeated; ++i) repeated = b[i - 1].key == b[i].key;
    }
    if (!repeated) return n;
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (out > 0 && b[out - 1].key == b[i].key) b[out - 1] = b[i];
      else b[out++] = b[i];
    }
    return out;
  }

  DataValue Array(int depth) {
    Nest(depth);
    ++p_;
    Skip();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return DataValue::Array(nullptr, 0);
    }
    const std::size_t first = items_.size();
    for (;;) {
      const DataValue v = Value(depth);
      items_.push_back(v);
      Skip();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == ']') {
        ++p_;
        const std::size_t n = items_.size() - first;
        const DataValue* a = arena_.Copy(items_.data() + first, n);
        items_.resize(first);
        return DataValue::Array(a, n);
      }
      Fail("syntax error: unexpected " + Describe() + ", expected ',' or ']'");
    }
  }

  DataValue Word(std::string_view word, DataValue value) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      Fail("syntax error: unexpected " + Describe() + ", expected a value");
    p_ += word.size();
    return value;
  }

  DataValue Number() {
    const char* start = p_;
    const char* q = p_;
    // The digits gather into `m` on the way (up to 15 of them, which a double
    // holds exactly).
    std::uint64_t m = 0;
    int count = 0;
    auto digits = [&] {
      const char* d = q;
      for (; q != end_ && *q >= '0' && *q <= '9'; ++q)
        if (++count <= 15) m = m * 10 + static_cast<std::uint64_t>(*q - '0');
      return q - d;
    };
    const bool negative = q != end_ && *q == '-';
    if (negative) ++q;
    if (q == end_ || !(*q >= '0' && *q <= '9')) FailAt(q, "syntax error: a number needs a digit");
    if (*q == '0') {
      ++q;
      ++count;
    } else {
      digits();
    }
    bool whole = true, exponent = false;
    std::ptrdiff_t fraction = 0;
    if (q != end_ && *q == '.') {
      ++q;
      whole = false;
      fraction = digits();
      if (fraction == 0) FailAt(q, "syntax error: a number needs a digit after '.'");
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
      ++q;
      whole = false;
      exponent = true;
      if (q != end_ && (*q == '+' || *q == '-')) ++q;
      const int before = count;
      if (digits() == 0) FailAt(q, "syntax error: a number needs a digit in its exponent");
      count = before;
    }
    p_ = q;
    if (!exponent && count <= 15) {
      // Digits that fit a double exactly, divided by an exact power of ten,
      // give the correctly rounded value: the one from_chars gives.
      static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      if (whole) return negative ? DataValue::Int(-static_cast<std::int64_t>(m)) : DataValue::Uint(m);
      const double d = static_cast<double>(m) / kTens[fraction];
      return DataValue::Float(negative ? -d : d);
    }
    if (whole) {
      if (*start == '-') {
        std::int64_t v = 0;
        if (auto r = std::from_chars(start, q, v); r.ec == std::errc() && r.ptr == q) return DataValue::Int(v);
      } else {
        std::uint64_t v = 0;
        if (auto r = std::from_chars(start, q, v); r.ec == std::errc() && r.ptr == q) return DataValue::Uint(v);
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
    return DataValue::Float(d);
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

  // The string at p_, unescaped, in the arena.
  std::string_view String() {
    const char* open = p_;
    ++p_;
    // Most strings hold no escapes and no bytes beyond ASCII: copied in one go.
    {
      const char* q = PlainRunEnd(p_, end_);
      if (q != end_ && *q == '"') {
        std::string_view s(p_, static_cast<std::size_t>(q - p_));
        if (!inPlace_) s = arena_.CopyString(s);
        p_ = q + 1;
        return s;
      }
    }
    std::string& out = scratchString_;
    out.clear();
    for (;;) {
      // A run of plain characters goes in at once.
      const char* run = p_;
      p_ = PlainRunEnd(p_, end_);
      out.append(run, p_);
      if (p_ == end_) FailAt(open, "invalid string: missing closing quote");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return arena_.CopyString(out);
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
  std::string_view text_;
  const char* p_;
  const char* end_;
  DataArena& arena_;
  const bool inPlace_;
  std::vector<DataValue> items_;
  std::vector<DataMember> members_;
  std::string scratchString_;
};

nlohmann::json ToLibrary(const DataValue& v) {
  switch (v.kind()) {
    case DataValue::Kind::Null: return nullptr;
    case DataValue::Kind::Bool: return v.boolean();
    case DataValue::Kind::Int: return v.integer();
    case DataValue::Kind::Uint: return v.unsigned_integer();
    case DataValue::Kind::Float: return v.number();
    case DataValue::Kind::String: return std::string(v.str());
    case DataValue::Kind::Array: {
      Json a = Json::array();
      for (const DataValue& e : v) a.push_back(ToLibrary(e));
      return a;
    }
    case DataValue::Kind::Object: {
      Json o = Json::object();
      for (const DataMember* m = v.members_begin(); m != v.members_end(); ++m) o[std::string(m->key)] = ToLibrary(m->value);
      return o;
    }
  }
  return nullptr;
}

}  // namespace

void* DataArena::AllocateInNewBlock(std::size_t bytes, std::size_t align) {
  // A block of its own for anything larger than the next block would be.
  const std::size_t size = std::max(next_, bytes + align);
  blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
  at_ = blocks_.back().get();
  left_ = size;
  next_ = std::min<std::size_t>(next_ * 2, std::size_t(1) << 22);
  return Allocate(bytes, align);
}

const DataValue* DataValue::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  const DataMember* lo = m_;
  std::size_t n = size_;
  // Members are sorted by key.
  while (n > 0) {
    const std::size_t half = n / 2;
    if (lo[half].key < key) {
      lo += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return lo != m_ + size_ && lo->key == key ? &lo->value : nullptr;
}

const DataValue& DataValue::at(std::string_view key) const {
  static const DataValue kNull;
  const DataValue* v = find(key);
  return v ? *v : kNull;
}

std::string DataValue::dump() const { return ToLibrary(*this).dump(); }

DataDocument ParseDocument(const std::string& file, std::string_view text, bool inPlace) {
  DataDocument doc;
  // The values of a document take about its text's bytes (twice with the strings).
  doc.arena_ = DataArena(text.size() * (inPlace ? 1 : 2) + 256);
  doc.root_ = Reader(file, text, doc.arena_, inPlace).Document();
  return doc;
}

DataDocument ParseData(const std::string& file, std::string_view text) { return ParseDocument(file, text, false); }
DataDocument ParseDataInPlace(const std::string& file, std::string_view text) { return ParseDocument(file, text, true); }

Json ParseDataAsJson(const std::string& file, std::string_view text) { return ToLibrary(ParseData(file, text).root()); }

bool ReadTextFile(const std::string& path, std::string& text) {
  // Plain stdio: an ifstream costs more to open than a scene file takes to read.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  text.clear();
  // A regular file is read in one go into a string of its size; what a file
  // of no known size holds (a pipe) comes in blocks.
  struct stat st {};
  std::size_t n = 0;
  if (fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.resize(static_cast<std::size_t>(st.st_size));
    n = std::fread(text.data(), 1, text.size(), in);
    text.resize(n);
  }
  if (n == text.size()) {
    char buf[16384];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, got);
  }
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

std::string DescribeValue(const DataValue& j) {
  switch (j.kind()) {
    case DataValue::Kind::Null: return "null";
    case DataValue::Kind::Bool: return "a boolean";
    case DataValue::Kind::Int:
    case DataValue::Kind::Uint:
    case DataValue::Kind::Float: return "the number " + j.dump();
    case DataValue::Kind::String: return "the string " + j.dump();
    case DataValue::Kind::Array: return "an array";
    case DataValue::Kind::Object: return "an object";
  }
  return "an unexpected value";
}

bool ToInteger(const DataValue& j, long long lo, long long hi, long long& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.unsigned_integer();
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return false;
    out = static_cast<long long>(u);
    return out >= lo;
  }
  if (j.is_number_integer()) {
    out = j.integer();
    return out >= lo && out <= hi;
  }
  if (j.is_number_float()) {
    // 3.0 is a whole number; compare as doubles before converting (a cast of
    // a double beyond long long is undefined).
    const double d = j.number();
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::floor(d)) return false;
    out = static_cast<long long>(d);
    return out >= lo && out <= hi;
  }
  return false;
}

bool ToFloat(const DataValue& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.number();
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
  for (const DataMember* it = j_->members_begin(); it != j_->members_end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it->key == a;
    if (!ok) Fail("unknown key '" + std::string(it->key) + "'");
  }
  return *this;
}

bool DataNode::Has(const char* key) const { return j_->is_object() && j_->contains(key); }

DataNode DataNode::Member(const char* key) const {
  if (!j_->is_object()) Fail("expected an object, got " + DescribeValue(*j_));
  const DataValue* it = j_->find(key);
  if (!it) Fail(std::string("missing \"") + key + "\"");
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
  return std::string(j_->str());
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
  return j_->boolean();
}

Arg DataNode::AsArg() const {
  if (j_->is_boolean()) return Arg(j_->boolean());
  if (j_->is_number_integer()) return Arg(AsInt());
  if (j_->is_number()) return Arg(AsNumber());
  if (j_->is_string()) return Arg(std::string(j_->str()));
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
  if (!v.value().is_array() || v.value().size() != 3) v.Fail("expected [x, y, z], got " + DescribeValue(v.value()));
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
