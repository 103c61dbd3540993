#include "platform/engine/reflection.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace eng {

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

namespace {
using ClassGetter = const ClassInfo& (*)();
// Hashed by name: a scene load looks a class up for every component it
// builds (thousands a mission), and a balanced tree of some 300 names paid a
// dozen string comparisons for each. The description is remembered once
// built, so a later look-up is the hash and one comparison.
struct Entry {
  ClassGetter get = nullptr;
  const ClassInfo* info = nullptr;
};
using Table = std::unordered_map<std::string_view, Entry, StringHash, std::equal_to<>>;
Table& Registry() {
  static Table r = [] {
    Table t;
    t.reserve(1024);
    return t;
  }();
  return r;
}
const ClassInfo& Built(Entry& e) {
  if (!e.info) e.info = &e.get();
  return *e.info;
}
}  // namespace

void ClassRegistry::Add(std::string_view name, const ClassInfo& (*get)()) { Registry()[name] = Entry{get, nullptr}; }

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  Table& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &Built(it->second);
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<std::pair<std::string_view, Entry*>> byName;
  byName.reserve(Registry().size());
  for (auto& [name, entry] : Registry()) byName.emplace_back(name, &entry);
  std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const ClassInfo*> out;
  out.reserve(byName.size());
  for (const auto& [name, entry] : byName) out.push_back(&Built(*entry));
  return out;
}

namespace reflect {

void TypeError(LoadContext& ctx, const char* expected, const DataValue& got) {
  ctx.Fail(std::string("expected ") + expected + ", got " + DescribeValue(got));
  std::abort();  // Fail never returns
}

void LoadFloats(float* out, int n, const DataValue& j, LoadContext& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) TypeError(ctx, what, j);
  for (int i = 0; i < n; ++i) {
    if (!ToFloat(j[static_cast<std::size_t>(i)], out[i])) TypeError(ctx, what, j);
  }
}

static int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Codec<Color>::Load(Color& v, const DataValue& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string_view s = j.str();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) ok = false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    TypeError(ctx, "a colour \"#rrggbb\" or [r, g, b, a]", j);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    LoadFloats(c, static_cast<int>(j.size()), j, ctx, "a colour [r, g, b] or [r, g, b, a]");
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  TypeError(ctx, "a colour \"#rrggbb\" or [r, g, b, a]", j);
}

void SplitRef(const std::string& text, std::string& path, std::string& typeName) {
  const auto hash = text.rfind('#');
  if (hash == std::string::npos) {
    path = text;
    typeName.clear();
  } else {
    path = text.substr(0, hash);
    typeName = text.substr(hash + 1);
  }
}

Component* PickComponent(SceneObject& obj, const ClassInfo& want, std::string_view typeName) {
  for (const auto& c : obj.components()) {
    const ClassInfo& ci = c->GetClass();
    if (!ci.IsA(want)) continue;
    if (!typeName.empty()) {
      bool match = false;
      for (const ClassInfo* k = &ci; k; k = k->base)
        if (k->name == typeName) match = true;
      if (!match) continue;
    }
    return c.get();
  }
  return nullptr;
}

void Fill(ClassInfo& info, const char* name, const ClassInfo* base, std::initializer_list<Member> members) {
  info.name = name;
  info.base = base;
  if (base) {
    info.fields = base->fields;
    info.ops = base->ops;
  }
  // A field of the class's own takes the place of a base's field of its
  // name; only the inherited ones are searched (a class with a hundred
  // fields searched its own list for each of them).
  const std::size_t inherited = info.fields.size();
  info.fields.reserve(inherited + members.size());
  for (const Member& m : members) {
    if (m.isField) {
      const auto end = info.fields.begin() + static_cast<std::ptrdiff_t>(inherited);
      auto it = std::find_if(info.fields.begin(), end, [&](const FieldInfo& f) { return f.name == m.field.name; });
      if (it != end) *it = m.field;
      else info.fields.push_back(m.field);
    } else {
      info.ops[m.op.name] = m.op;
    }
  }
}

}  // namespace reflect
}  // namespace eng
