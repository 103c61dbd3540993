#include "platform/engine/data_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace eng::data_cache {
namespace {

void ForgetRead();

// The file: a header, an index of entries, then each entry's values.
//   header: magic (8 bytes), format (u32), byte-order mark (u32), entries (u32), 0 (u32)
//   entry:  name length (u32), name, text length (u64), text digest (u64),
//           values offset in the file (u64), values length (u64), checksum (u64), root record (16 bytes)
// An entry's values are records of 16 bytes (kind u8, 3 zero bytes, count
// u32, payload u64) for array items, pairs of a key (offset u64, length u64)
// and a record for object members, and string bytes, laid out in the one
// order the walk below visits them: a container's slots first (at an offset
// that is a multiple of 8), then the contents of each slot in turn. Offsets
// are from the start of the entry's values. Numbers are stored as their bits
// in this machine's byte order (the mark refuses a file from another).
constexpr char kMagic[8] = {'S', 'R', 'T', 'V', 'A', 'L', 'S', '\n'};
// Changes with the layout, and with anything the reader gives differently for
// the same text (number types, member order, repeated keys).
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kByteOrderMark = 0x01020304;
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kRecordBytes = 16;
constexpr std::size_t kMemberBytes = 32;

static_assert(sizeof(DataValue) == kRecordBytes && std::is_trivially_copyable_v<DataValue>);
static_assert(sizeof(DataMember) == kMemberBytes && std::is_trivially_copyable_v<DataMember>);

// A digest of 16 bytes a step in two lanes (the texts are large and read on
// every start; byte-by-byte FNV would cost a good part of what the cache
// saves). Each step is invertible in the lane and in the word, so any one
// word changed changes the digest. For keys and checksums against accident,
// not against anyone choosing the bytes.
std::uint64_t Digest(const char* p, std::size_t n, std::uint64_t seed = 0) {
  constexpr std::uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull;
  auto rotl = [](std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
  std::uint64_t a = seed ^ k3, b = (seed + static_cast<std::uint64_t>(n)) ^ k2;
  for (; n >= 16; p += 16, n -= 16) {
    std::uint64_t w[2];
    std::memcpy(w, p, 16);
    a = rotl((a ^ w[0]) * k1, 31);
    b = rotl((b ^ w[1]) * k2, 29);
  }
  std::uint64_t w[2] = {0, 0};
  std::memcpy(w, p, n);
  a = rotl((a ^ w[0]) * k1, 31);
  b = rotl((b ^ w[1]) * k2, 29);
  std::uint64_t h = a ^ rotl(b, 17) ^ static_cast<std::uint64_t>(n);
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k3;
  return h ^ (h >> 32);
}

struct Record {
  std::uint8_t kind = 0;
  std::uint32_t count = 0;
  std::uint64_t payload = 0;
};

void PutRecord(char* at, const Record& r) {
  std::memset(at, 0, kRecordBytes);
  at[0] = static_cast<char>(r.kind);
  std::memcpy(at + 4, &r.count, 4);
  std::memcpy(at + 8, &r.payload, 8);
}
Record GetRecord(const char* at) {
  Record r;
  r.kind = static_cast<std::uint8_t>(at[0]);
  std::memcpy(&r.count, at + 4, 4);
  std::memcpy(&r.payload, at + 8, 8);
  return r;
}

// ---- writing an entry's values

class Writer {
 public:
  std::string out;

  Record Put(const DataValue& v) {
    Record r;
    r.kind = static_cast<std::uint8_t>(v.kind());
    switch (v.kind()) {
      case DataValue::Kind::Null: break;
      case DataValue::Kind::Bool: r.payload = v.boolean() ? 1 : 0; break;
      case DataValue::Kind::Int: r.payload = static_cast<std::uint64_t>(v.integer()); break;
      case DataValue::Kind::Uint: r.payload = v.unsigned_integer(); break;
      case DataValue::Kind::Float: {
        const double d = v.number();
        std::memcpy(&r.payload, &d, 8);
        break;
      }
      case DataValue::Kind::String:
        r.count = static_cast<std::uint32_t>(v.str().size());
        r.payload = Append(v.str());
        break;
      case DataValue::Kind::Array: {
        r.count = static_cast<std::uint32_t>(v.size());
        if (r.count == 0) break;
        const std::size_t slots = Slots(r.count * kRecordBytes);
        r.payload = slots;
        for (std::size_t i = 0; i < v.size(); ++i) {
          const Record item = Put(v[i]);
          PutRecord(out.data() + slots + i * kRecordBytes, item);
        }
        break;
      }
      case DataValue::Kind::Object: {
        r.count = static_cast<std::uint32_t>(v.size());
        if (r.count == 0) break;
        const std::size_t slots = Slots(r.count * kMemberBytes);
        r.payload = slots;
        std::size_t i = 0;
        for (const DataMember* m = v.members_begin(); m != v.members_end(); ++m, ++i) {
          const std::uint64_t key[2] = {Append(m->key), m->key.size()};
          const Record value = Put(m->value);
          char* slot = out.data() + slots + i * kMemberBytes;
          std::memcpy(slot, key, sizeof key);
          PutRecord(slot + 16, value);
        }
        break;
      }
    }
    return r;
  }

 private:
  std::uint64_t Append(std::string_view s) {
    const std::size_t at = out.size();
    out.append(s);
    return at;
  }
  std::size_t Slots(std::size_t bytes) {
    out.resize((out.size() + 7) & ~std::size_t(7));
    const std::size_t at = out.size();
    out.resize(at + bytes);
    return at;
  }
};

// ---- reading an entry's values back: each record checked against the
// layout's one order (so no two slots share bytes and nothing points outside
// the entry) and replaced in place by the value it stands for.

class Fixer {
 public:
  Fixer(char* base, std::size_t size) : base_(base), size_(size) {}

  bool Fix(const Record& r, DataValue& out, int depth) {
    const auto kind = static_cast<DataValue::Kind>(r.kind);
    if (kind == DataValue::Kind::Array || kind == DataValue::Kind::Object) return Container(r, out, depth);
    return Leaf(r, out);
  }

  bool AllUsed() const { return at_ == size_; }

 private:
  // A value that is neither an array nor an object (most of them: settled
  // without a call of its own).
  [[gnu::always_inline]] bool Leaf(const Record& r, DataValue& out) {
    switch (static_cast<DataValue::Kind>(r.kind)) {
      case DataValue::Kind::Null: out = DataValue(); return true;
      case DataValue::Kind::Bool:
        out = DataValue::Bool(r.payload == 1);
        return r.payload <= 1;
      case DataValue::Kind::Int: out = DataValue::Int(static_cast<std::int64_t>(r.payload)); return true;
      case DataValue::Kind::Uint: out = DataValue::Uint(r.payload); return true;
      case DataValue::Kind::Float: {
        double d;
        std::memcpy(&d, &r.payload, 8);
        out = DataValue::Float(d);
        return true;
      }
      case DataValue::Kind::String: {
        std::string_view s;
        if (!Take(r.payload, r.count, s)) return false;
        out = DataValue::String(s);
        return true;
      }
      default: return false;
    }
  }

  bool Container(const Record& r, DataValue& out, int depth) {
    if (depth > kMaxDataDepth) return false;
    const bool array = static_cast<DataValue::Kind>(r.kind) == DataValue::Kind::Array;
    if (r.count == 0) {
      out = array ? DataValue::Array(nullptr, 0) : DataValue::Object(nullptr, 0);
      return r.payload == 0;
    }
    const std::size_t stride = array ? kRecordBytes : kMemberBytes;
    char* slots = Region(r.payload, std::size_t(r.count) * stride);
    if (!slots) return false;
    for (char* slot = slots; slot != slots + std::size_t(r.count) * stride; slot += stride) {
      DataMember m;
      if (!array) {
        std::uint64_t key[2];
        std::memcpy(key, slot, sizeof key);
        if (!Take(key[0], key[1], m.key)) return false;
      }
      char* at = array ? slot : slot + 16;
      const Record item = GetRecord(at);
      const auto kind = static_cast<DataValue::Kind>(item.kind);
      if (kind == DataValue::Kind::Array || kind == DataValue::Kind::Object) {
        if (!Container(item, m.value, depth + 1)) return false;
      } else if (!Leaf(item, m.value)) {
        return false;
      }
      if (array) std::memcpy(slot, &m.value, kRecordBytes);
      else std::memcpy(static_cast<void*>(slot), &m, kMemberBytes);
    }
    out = array ? DataValue::Array(reinterpret_cast<const DataValue*>(slots), r.count)
                : DataValue::Object(reinterpret_cast<const DataMember*>(slots), r.count);
    return true;
  }

  // The string of `length` bytes that must come next.
  bool Take(std::uint64_t offset, std::uint64_t length, std::string_view& s) {
    if (length == 0) {
      s = {};
      return offset == at_ || offset == 0;
    }
    if (offset != at_ || length > size_ - at_) return false;
    s = std::string_view(base_ + at_, static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return true;
  }
  // The slots of `bytes` that must come next, at a multiple of 8.
  char* Region(std::uint64_t offset, std::size_t bytes) {
    const std::size_t aligned = (at_ + 7) & ~std::size_t(7);
    if (aligned > size_ || offset != aligned || bytes > size_ - aligned) return nullptr;
    at_ = aligned + bytes;
    return base_ + aligned;
  }

  char* base_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// ---- the file

struct Entry {
  std::uint64_t textSize = 0, textDigest = 0;
  Record root;
  std::uint64_t checksum = 0;
  std::string_view values;  // in the file read, or in `own`
  std::string own;          // values made by this process
};

std::uint64_t Checksum(const Entry& e) {
  char root[kRecordBytes];
  PutRecord(root, e.root);
  return Digest(e.values.data(), e.values.size(), Digest(root, sizeof root));
}

struct State {
  std::optional<std::filesystem::path> folder;
  bool loaded = false;  // the file's index is read (or found missing)
  std::string assets;   // whose file that is
  bool changed = false;
  std::unique_ptr<char[]> file;  // its bytes
  std::size_t fileSize = 0;
  std::unordered_map<std::string, Entry> entries;
  Counts counts;
};
State& S() {
  static State s;
  return s;
}

template <typename T>
bool Read(std::string_view bytes, std::size_t& at, T& v) {
  if (bytes.size() - at < sizeof v) return false;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

// The whole file into storage of its size, left unfilled before the read
// (the file is a few megabytes, read on every start).
bool ReadWhole(const std::filesystem::path& path, State& s) {
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return false;
  struct stat st {};
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (ok) {
    s.fileSize = static_cast<std::size_t>(st.st_size);
    s.file.reset(new char[s.fileSize]);
    ok = std::fread(s.file.get(), 1, s.fileSize, f) == s.fileSize;
  }
  std::fclose(f);
  return ok;
}

// The index of the cache file; false when it is not one of ours.
bool ReadIndex(State& s, const std::filesystem::path& path) {
  if (!ReadWhole(path, s)) return false;
  const std::string_view b(s.file.get(), s.fileSize);
  std::uint32_t format = 0, mark = 0, count = 0, zero = 0;
  std::size_t at = sizeof kMagic;
  if (b.size() < kHeaderBytes || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0 || !Read(b, at, format) ||
      !Read(b, at, mark) || !Read(b, at, count) || !Read(b, at, zero) || format != kFormat ||
      mark != kByteOrderMark || zero != 0)
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t nameSize = 0;
    if (!Read(b, at, nameSize) || b.size() - at < nameSize) return false;
    std::string name(b.substr(at, nameSize));
    at += nameSize;
    Entry e;
    std::uint64_t offset = 0, size = 0;
    char root[kRecordBytes];
    if (!Read(b, at, e.textSize) || !Read(b, at, e.textDigest) || !Read(b, at, offset) || !Read(b, at, size) ||
        !Read(b, at, e.checksum) || !Read(b, at, root) || offset > b.size() || size > b.size() - offset)
      return false;
    e.root = GetRecord(root);
    e.values = b.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    s.entries[std::move(name)] = std::move(e);
  }
  return true;
}

void Load(State& s, const std::string& assets) {
  if (s.loaded && s.assets == assets) return;
  if (s.loaded) Save(true);
  s.loaded = true;
  s.assets = assets;
  const std::filesystem::path path = FileFor(assets);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  if (!ReadIndex(s, path)) {
    log::Info("data cache: ", path.string(), " is not a cache file of this build; the data files are parsed again");
    s.entries.clear();
    s.file.reset();
    s.fileSize = 0;
    s.changed = true;
  }
}

// The entry's values as a document of their own, or nothing when they do not check out.
std::optional<DataDocument> Restore(const Entry& e) {
  if (Checksum(e) != e.checksum) return std::nullopt;
  std::unique_ptr<char[]> block(new char[e.values.size() + 1]);
  std::memcpy(block.get(), e.values.data(), e.values.size());
  Fixer fixer(block.get(), e.values.size());
  DataValue root;
  if (!fixer.Fix(e.root, root, 0) || !fixer.AllUsed()) return std::nullopt;
  DataArena arena;
  arena.Adopt(std::move(block), e.values.size());
  return DataDocument(std::move(arena), root);
}

void Write(State& s) {
  const std::filesystem::path dir = Folder();
  const std::filesystem::path path = FileFor(s.assets);
  std::string out(kMagic, sizeof kMagic);
  std::size_t total = kHeaderBytes;
  for (const auto& [name, e] : s.entries) total += name.size() + 68 + e.values.size() + 8;
  out.reserve(total);
  auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(kFormat);
  put(kByteOrderMark);
  put(static_cast<std::uint32_t>(s.entries.size()));
  put(std::uint32_t{0});
  // The index, its offsets filled in once the values' places are known.
  std::vector<std::pair<const Entry*, std::size_t>> offsets;
  for (const auto& [name, e] : s.entries) {
    put(static_cast<std::uint32_t>(name.size()));
    out += name;
    put(e.textSize);
    put(e.textDigest);
    offsets.emplace_back(&e, out.size());
    put(std::uint64_t{0});
    put(static_cast<std::uint64_t>(e.values.size()));
    put(e.checksum);
    char root[kRecordBytes];
    PutRecord(root, e.root);
    out.append(root, sizeof root);
  }
  for (const auto& [e, slot] : offsets) {
    out.resize((out.size() + 7) & ~std::size_t(7));
    const auto offset = static_cast<std::uint64_t>(out.size());
    std::memcpy(out.data() + slot, &offset, sizeof offset);
    out.append(e->values);
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  static int counter = 0;
  std::filesystem::path tmp = path;
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
  bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (ok) {
    std::filesystem::rename(tmp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    log::Info("data cache: cannot write ", path.string(), "; the data files will be parsed again next start");
    std::filesystem::remove(tmp, ec);
    return;
  }
  ++s.counts.writes;
}

}  // namespace

namespace {
void ForgetRead() {
  State& s = S();
  s.loaded = false;
  s.changed = false;
  s.assets.clear();
  s.entries.clear();
  s.file.reset();
  s.fileSize = 0;
}
}  // namespace

void SetFolder(std::filesystem::path folder) {
  ForgetRead();
  S().folder = std::move(folder);
}

const std::filesystem::path& Folder() {
  State& s = S();
  if (!s.folder) s.folder.emplace();
  return *s.folder;
}

std::filesystem::path FileFor(const std::string& assets) {
  char name[40];
  std::snprintf(name, sizeof name, "data-values-%016llx.bin",
                static_cast<unsigned long long>(Digest(assets.data(), assets.size())));
  return Folder() / name;
}

DataDocument Parse(const std::string& assets, const std::string& file, const std::string& text) {
  State& s = S();
  if (Folder().empty()) {
    ++s.counts.parsed;
    return ParseDataInPlace(file, text);
  }
  Load(s, assets);
  const std::uint64_t digest = Digest(text.data(), text.size());
  Entry* held = nullptr;
  if (auto it = s.entries.find(file); it != s.entries.end()) {
    Entry& e = it->second;
    if (e.textSize == text.size() && e.textDigest == digest) {
      if (std::optional<DataDocument> doc = Restore(e)) {
        ++s.counts.hits;
        return std::move(*doc);
      }
      ++s.counts.refused;
      log::Info("data cache: the entry of ", file, " is damaged; parsing it again");
    }
    held = &e;
  }
  DataDocument doc = ParseDataInPlace(file, text);
  ++s.counts.parsed;
  Entry& e = held ? *held : s.entries[file];
  e = Entry{};
  e.textSize = text.size();
  e.textDigest = digest;
  Writer w;
  w.out.reserve(doc.arena().bytes() + text.size() / 2);  // the values and about the strings they hold
  e.root = w.Put(doc.root());
  e.own = std::move(w.out);
  e.values = e.own;
  e.checksum = Checksum(e);
  s.changed = true;
  return doc;
}

void Save(bool release) {
  State& s = S();
  if (s.changed && s.loaded && !Folder().empty()) Write(s);
  s.changed = false;
  if (release) ForgetRead();
}

Counts counts() { return S().counts; }

}  // namespace eng::data_cache
