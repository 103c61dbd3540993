#include "platform/engine/scene_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <deque>
#include <sstream>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/data_cache.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {
namespace {

// The keys of an object description. "__file" and "__template" are the marks
// expansion leaves (the file an object comes from, the root of a template
// instance); a file may write them too.
enum class ObjectKey { Unknown, Name, Template, Active, Tag, Layer, Position, Rotation, Scale, Components, Children,
                       Overrides, File, TemplateMark };

ObjectKey KeyOf(std::string_view k) {
  static const std::pair<std::string_view, ObjectKey> kKeys[] = {
      {"name", ObjectKey::Name},         {"template", ObjectKey::Template},     {"active", ObjectKey::Active},
      {"tag", ObjectKey::Tag},           {"layer", ObjectKey::Layer},           {"position", ObjectKey::Position},
      {"rotation", ObjectKey::Rotation}, {"scale", ObjectKey::Scale},           {"components", ObjectKey::Components},
      {"children", ObjectKey::Children}, {"overrides", ObjectKey::Overrides},   {"__file", ObjectKey::File},
      {"__template", ObjectKey::TemplateMark}};
  for (const auto& [name, key] : kKeys)
    if (name == k) return key;
  return ObjectKey::Unknown;
}

struct Where {
  std::string file;
  std::string object;
  std::string component;
  std::string field;
};

// Where a field being built stands; put into words only when something fails.
struct Spot {
  const std::string* file = nullptr;
  const SceneObject* object = nullptr;
  std::string_view component;
  std::string_view field;
};

[[noreturn]] void Throw(const Where& w, const std::string& what) {
  std::string msg = w.file;
  if (!w.object.empty()) msg += ": object '" + w.object + "'";
  if (!w.component.empty()) msg += ", component '" + w.component + "'";
  if (!w.field.empty()) msg += ", field '" + w.field + "'";
  msg += ": " + what;
  throw SceneLoadError(msg);
}

// The document's strings may point into `text`, which the expansion keeps.
DataDocument ParseText(World& world, const std::string& file, const std::string& text) {
  try {
    return data_cache::Parse(world.scenes().assetRoot(), file, text);
  } catch (const DataError& e) {
    throw SceneLoadError(e.what());
  }
}

// Nesting of objects (each level of children, each template a template draws
// on) that no real scene comes near; deeper descriptions are refused before the
// recursive expansion and build could exhaust the stack.
constexpr int kMaxObjectDepth = 64;
// Templates drawing on templates drawing on templates...
constexpr std::size_t kMaxTemplateChain = 16;

// An object description's "name", or `def` when it has none that is a string.
std::string NameOf(const DataValue& d, const std::string& def = {}) {
  const DataValue* n = d.find("name");
  return n && n->is_string() ? std::string(n->str()) : def;
}

// A component as expanded: its members ("type" or "class", "enabled" and
// the fields) sorted by key. Those of a component written once point into
// its file's parsed values; a component merged over another gets a list of
// its own.
struct ComponentDesc {
  const DataMember* members = nullptr;
  std::size_t size = 0;
  const DataMember* begin() const { return members; }
  const DataMember* end() const { return members + size; }
  const DataValue* find(std::string_view key) const {
    for (const DataMember& m : *this)
      if (m.key == key) return &m.value;
    return nullptr;
  }
};

// A component's class: "class" when given (then "type" is an ordinary
// field, as on images and lights), else "type".
const DataValue* ClassMember(const ComponentDesc& c) {
  const DataValue* k = c.find("class");
  return k ? k : c.find("type");
}
std::string_view ClassKey(const ComponentDesc& c) {
  const DataValue* k = ClassMember(c);
  return k && k->is_string() ? k->str() : std::string_view();
}

struct Expansion;

// An object as expanded: a template instance is the template's expanded
// root with the instance's changes over it. Descriptions are shared, never
// copied whole: an instance shares every part of its template it leaves as
// it is (and the kept template expansion with every other instance), and
// copies only the objects on the way to what it changes (copy on write; an
// object belongs to the expansion that made it, and only that one changes it).
struct ObjectDesc {
  const Expansion* owner = nullptr;
  bool hasFile = false;
  const std::string* file = nullptr;  // null: the file of the load
  const DataValue* templateMark = nullptr;
  const DataValue* name = nullptr;
  const DataValue* active = nullptr;
  const DataValue* tag = nullptr;
  const DataValue* layer = nullptr;
  const DataValue* position = nullptr;
  const DataValue* rotation = nullptr;
  const DataValue* scale = nullptr;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc*> children;
};

std::string NameOf(const ObjectDesc& d, const std::string& def = {}) {
  return d.name && d.name->is_string() ? std::string(d.name->str()) : def;
}

std::vector<std::pair<const ClassInfo*, LoadCheck>>& LoadChecks() {
  static std::vector<std::pair<const ClassInfo*, LoadCheck>> checks;
  return checks;
}

// Expanded descriptions. Within one load (with the templates it builds on
// the way, for references to them) a template is expanded once, however many
// instances draw on it. Across loads they are kept for the life of the
// process unless KeepExpandedFiles(false) said otherwise: a scene or a
// template read again with the same text, and the same text of every template
// it draws on, is then neither parsed nor expanded again.
// File texts are shared, not copied, between the loads that read them and
// the expansions that must know them again.
using Text = std::shared_ptr<const std::string>;
bool SameText(const Text& a, const Text& b) { return a == b || *a == *b; }
struct Source {
  std::string name;  // template name
  std::string file;
  Text text;
};
struct Expansion {
  std::string file;
  Text text;                      // of the file itself
  std::vector<Source> templates;  // every template it draws on, nested ones too, once each
  DataDocument doc;               // the file's parsed values, which the descriptions point into
  DataArena arena{4096};          // merged component member lists
  std::deque<ObjectDesc> objects;
  std::deque<std::string> files;  // "__file" names written in the file
  // The expansions of the templates whose descriptions this one shares.
  std::vector<std::shared_ptr<const Expansion>> shares;
  const ObjectDesc* root = nullptr;      // a template
  std::vector<const ObjectDesc*> roots;  // a scene
};
using ExpansionCache = std::unordered_map<std::string, std::shared_ptr<const Expansion>>;
// A template file as read by the loads at work.
struct Read {
  bool found = false;
  std::string file;
  Text text;
};
struct KeptExpansions {
  bool keep = true;
  int loads = 0;  // loaders at work (a load builds templates it refers to with loaders of their own)
  ExpansionCache templates, scenes;
  // Each template file is read once while loads are at work: a load and the
  // loads of the templates it builds on the way share what they read.
  std::unordered_map<std::string, Read> reads;
};
KeptExpansions& Kept() {
  static KeptExpansions k;
  return k;
}

const DataValue kTrue = DataValue::Bool(true);

// One load: expands templates, builds staged objects, resolves references.
class Loader : public LoadContext {
 public:
  Loader(World& w, std::string file) : world_(w) {
    where_.file = std::move(file);
    ++Kept().loads;
  }
  ~Loader() override {
    if (--Kept().loads > 0) return;
    Kept().reads.clear();
    // The cache file's contents go with the kept expansions they rebuild.
    data_cache::Save(/*release=*/!Kept().keep);
    if (!Kept().keep) {
      Kept().templates.clear();
      Kept().scenes.clear();
    }
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // ---- reading (each template file once per load)
  const Read& ReadTemplate(const std::string& name) {
    auto [it, fresh] = Kept().reads.try_emplace(name);
    if (fresh) {
      std::string text;
      it->second.found = world_.scenes().ReadTemplate(name, it->second.file, text);
      it->second.text = std::make_shared<const std::string>(std::move(text));
    }
    return it->second;
  }
  bool Current(const Expansion& e) {
    for (const Source& s : e.templates) {
      const Read& r = ReadTemplate(s.name);
      if (!r.found || r.file != s.file || !SameText(r.text, s.text)) return false;
    }
    return true;
  }

  // ---- expansion
  // Counts the nesting of the recursion it guards and refuses one too deep.
  struct DepthGuard {
    DepthGuard(Loader& l, const Where& w) : loader(l) {
      if (++loader.depth_ > kMaxObjectDepth)
        Throw(w, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    ~DepthGuard() { --loader.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    Loader& loader;
  };

  std::shared_ptr<const Expansion> TemplateExpansion(const std::string& name) {
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
      Throw(where_, "template '" + name + "' includes itself");
    if (templateStack_.size() >= kMaxTemplateChain)
      Throw(where_, "template '" + name + "' is the " + std::to_string(kMaxTemplateChain + 1) +
                        "th of a chain of templates drawing on each other (at most " +
                        std::to_string(kMaxTemplateChain) + ")");
    const Read& r = ReadTemplate(name);
    if (!r.found) Throw(where_, "unknown template '" + name + "'");
    ExpansionCache& cache = Kept().templates;
    if (auto it = cache.find(r.file); it != cache.end() && SameText(it->second->text, r.text) && Current(*it->second)) {
      Uses(name, r, it->second);
      return it->second;
    }
    auto e = std::make_shared<Expansion>();
    e->file = r.file;
    e->text = r.text;
    e->doc = ParseText(world_, r.file, *e->text);
    if (!e->doc.root().is_object()) throw SceneLoadError(r.file + ": a template file holds one object");
    templateStack_.push_back(name);
    making_.push_back(e.get());
    Where saved = where_;
    where_.file = r.file;
    e->root = Expand(e->doc.root(), &e->file);
    where_ = saved;
    making_.pop_back();
    templateStack_.pop_back();
    cache[r.file] = e;
    Uses(name, r, e);
    return e;
  }

  // The expansion being made draws on template `name` (and what it draws on).
  void Uses(const std::string& name, const Read& r, const std::shared_ptr<const Expansion>& e) {
    if (making_.empty()) return;
    Expansion& into = *making_.back();
    if (std::find(into.shares.begin(), into.shares.end(), e) == into.shares.end()) into.shares.push_back(e);
    std::vector<Source>& list = into.templates;
    auto add = [&list](const std::string& n, const std::string& file, const Text& text) {
      for (const Source& s : list)
        if (s.name == n) return;
      list.push_back({n, file, text});
    };
    add(name, r.file, r.text);
    for (const Source& s : e->templates) add(s.name, s.file, s.text);
  }

  // A new description, or a copy of `from`, belonging to the expansion being made.
  ObjectDesc* NewObject(const ObjectDesc* from = nullptr) {
    Expansion& e = *making_.back();
    ObjectDesc& d = from ? e.objects.emplace_back(*from) : e.objects.emplace_back();
    d.owner = &e;
    return &d;
  }
  // `slot`, made the expansion's own first if it shares it.
  ObjectDesc* Own(ObjectDesc*& slot) {
    if (slot->owner != making_.back()) slot = NewObject(slot);
    return slot;
  }

  // `desc` over the template it names (if any). Objects are marked with the
  // file they come from (for messages), a template's with its own.
  ObjectDesc* Expand(const DataValue& desc, const std::string* file) {
    if (!desc.is_object()) Throw(where_, "an object description must be a JSON object");
    const DepthGuard guard(*this, where_);
    const DataValue* name = desc.find("name");
    if (name && !name->is_string()) {
      where_.object = expanding_.empty() ? "?" : expanding_ + "/?";
      Throw(where_, "\"name\" must be a string, not " + DescribeValue(*name));
    }
    // The path of names being expanded, for messages.
    const std::size_t pathLength = expanding_.size();
    if (pathLength) expanding_ += '/';
    if (name) expanding_ += name->str();
    else expanding_ += '?';
    struct Restore {
      std::string& path;
      std::size_t length;
      ~Restore() { path.resize(length); }
    } restore{expanding_, pathLength};
    ObjectDesc* base;
    if (const DataValue* t = desc.find("template")) {
      if (!t->is_string()) Throw(where_, "\"template\" must be a template name");
      base = NewObject(TemplateExpansion(std::string(t->str()))->root);
      base->templateMark = &kTrue;
    } else {
      base = NewObject();
    }
    Merge(*base, desc, file, /*skipTemplate=*/true);
    if (!base->hasFile) {
      base->hasFile = true;
      base->file = file;
    }
    return base;
  }

  // `over`'s members over `c`'s, in a list of the expansion's own.
  ComponentDesc MergeFields(const ComponentDesc& c, const DataMember* over, std::size_t n) {
    DataMember* out =
        static_cast<DataMember*>(making_.back()->arena.Allocate(sizeof(DataMember) * (c.size + n), alignof(DataMember)));
    std::size_t k = 0, i = 0, j = 0;
    while (i < c.size || j < n) {
      if (j == n || (i < c.size && c.members[i].key < over[j].key)) {
        out[k++] = c.members[i++];
      } else {
        if (i < c.size && c.members[i].key == over[j].key) ++i;
        out[k++] = over[j++];
      }
    }
    return {out, k};
  }

  // A component written over the list: merged into the last of its class, else added.
  void AddComponent(std::vector<ComponentDesc>& comps, const ComponentDesc& c, std::string_view cls) {
    ComponentDesc* target = nullptr;
    for (ComponentDesc& bc : comps)
      if (ClassKey(bc) == cls) target = &bc;
    if (target) *target = MergeFields(*target, c.members, c.size);
    else comps.push_back(c);
  }

  static ObjectDesc** FindChild(ObjectDesc& parent, std::string_view name) {
    ObjectDesc** found = nullptr;
    for (ObjectDesc*& c : parent.children)
      if (c->name && c->name->is_string() && c->name->str() == name) found = &c;
    return found;
  }

  // `over` (a change as written) applied to `base`.
  void Merge(ObjectDesc& base, const DataValue& over, const std::string* file, bool skipTemplate = false) {
    if (!over.is_object()) {
      where_.object = NameOf(base, "?");
      Throw(where_, "a change to an object must be a JSON object, not " + DescribeValue(over));
    }
    for (const DataMember* it = over.members_begin(); it != over.members_end(); ++it) {
      const DataValue& v = it->value;
      switch (KeyOf(it->key)) {
        case ObjectKey::Unknown:
          where_.object = NameOf(over, NameOf(base, "?"));
          Throw(where_, "unknown key '" + std::string(it->key) + "'");
        case ObjectKey::Template: break;  // read by Expand; a change cannot swap it
        case ObjectKey::Components:
          if (!v.is_array()) Throw(where_, "\"components\" must be an array");
          for (const DataValue& c : v) {
            const ComponentDesc cd{c.members_begin(), c.size()};
            const std::string_view cls = c.is_object() ? ClassKey(cd) : std::string_view();
            if (cls.empty())
              Throw(where_, "each component needs a \"type\" (or \"class\" when it has a field named type)");
            AddComponent(base.components, cd, cls);
          }
          break;
        case ObjectKey::Children:
          if (!v.is_array()) Throw(where_, "\"children\" must be an array");
          for (const DataValue& c : v) {
            const bool fromTemplate = c.is_object() && c.contains("template");
            ObjectDesc* expanded = Expand(c, file);
            ObjectDesc** target = !fromTemplate && expanded->name ? FindChild(base, NameOf(*expanded)) : nullptr;
            if (target) MergeExpanded(*Own(*target), *expanded);
            else base.children.push_back(expanded);
          }
          break;
        case ObjectKey::Overrides:
          if (!v.is_object()) Throw(where_, "\"overrides\" must map child paths to changes");
          for (const DataMember* o = v.members_begin(); o != v.members_end(); ++o) {
            ObjectDesc* node = FindChildDesc(base, o->key);
            if (!node) {
              where_.object = NameOf(base, "?");
              Throw(where_, "override names no child '" + std::string(o->key) + "'");
            }
            Merge(*node, o->value, file);
          }
          break;
        case ObjectKey::File:
          if (!base.hasFile) {
            base.hasFile = true;
            base.file = v.is_string() ? &making_.back()->files.emplace_back(v.str()) : nullptr;
          }
          break;
        case ObjectKey::TemplateMark: base.templateMark = &v; break;
        case ObjectKey::Name: base.name = &v; break;
        case ObjectKey::Active: base.active = &v; break;
        case ObjectKey::Tag: base.tag = &v; break;
        case ObjectKey::Layer: base.layer = &v; break;
        case ObjectKey::Position: base.position = &v; break;
        case ObjectKey::Rotation: base.rotation = &v; break;
        case ObjectKey::Scale: base.scale = &v; break;
      }
    }
  }

  // An expanded child written over the template's child of the same name:
  // what it sets replaces, its components merge by class, its children by name.
  void MergeExpanded(ObjectDesc& base, const ObjectDesc& over) {
    if (!base.hasFile && over.hasFile) {
      base.hasFile = true;
      base.file = over.file;
    }
    if (over.templateMark) base.templateMark = over.templateMark;
    for (ObjectDesc* c : over.children) {
      ObjectDesc** target = c->name ? FindChild(base, NameOf(*c)) : nullptr;
      if (target) MergeExpanded(*Own(*target), *c);
      else base.children.push_back(c);
    }
    for (const ComponentDesc& c : over.components) AddComponent(base.components, c, ClassKey(c));
    using Slot = std::pair<const DataValue**, const DataValue*>;
    for (auto [to, from] : {Slot{&base.name, over.name}, Slot{&base.active, over.active}, Slot{&base.tag, over.tag},
                            Slot{&base.layer, over.layer}, Slot{&base.position, over.position},
                            Slot{&base.rotation, over.rotation}, Slot{&base.scale, over.scale}})
      if (from) *to = from;
  }

  // The child at `path` ("A/B"), made the expansion's own on the way.
  ObjectDesc* FindChildDesc(ObjectDesc& root, std::string_view path) {
    ObjectDesc* cur = &root;
    // Parts between slashes; a slash at the end adds no empty part.
    std::size_t at = 0;
    while (at < path.size()) {
      const std::size_t slash = path.find('/', at);
      const std::string_view part = path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
      at = slash == std::string_view::npos ? path.size() : slash + 1;
      ObjectDesc** next = FindChild(*cur, part);
      if (!next) return nullptr;
      cur = Own(*next);
    }
    return cur;
  }

  // ---- building
  // `isTemplateRoot`: d is a template asset's own root (it has no template mark).
  SceneObject* Build(const ObjectDesc& d, SceneObject* parent, SceneObject* templateRoot, bool isTemplateRoot = false) {
    const std::string& file = d.file ? *d.file : where_.file;
    if (!d.name || !d.name->is_string())
      Throw({file, parent ? parent->Path() + "/?" : "?", {}, {}}, "object without a \"name\"");
    if (depth_ + 1 > kMaxObjectDepth)
      Throw({file, parent ? parent->Path() : std::string(d.name->str()), {}, {}},
            "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    SceneObject* o = world_.NewStagedObject(std::string(d.name->str()), parent, d.components.size(), d.children.size());
    staged_.push_back(o);
    if (isTemplateRoot) templateRoot = o;
    else if (d.templateMark && d.templateMark->is_boolean() && d.templateMark->boolean()) templateRoot = o;
    spot_ = {&file, o, {}, {}};
    current_ = o;
    currentTemplateRoot_ = templateRoot;
    auto readVec = [&](const DataValue* j, const char* key, Vec3& out) {
      if (!j) return false;
      spot_.field = key;
      fieldStack.clear();
      reflect::LoadFloats(&out.x, 3, *j, *this, "[x, y, z]");
      return true;
    };
    Vec3 v;
    if (readVec(d.position, "position", v)) o->transform().SetLocalPosition(v);
    if (readVec(d.rotation, "rotation", v)) o->transform().SetLocalRotation(EulerDeg(v));
    if (readVec(d.scale, "scale", v)) o->transform().SetLocalScale(v);
    spot_.field = {};
    if (const DataValue* j = d.active) {
      if (!j->is_boolean()) Throw(ObjectWhere(), "\"active\" must be true or false");
      o->SetActive(j->boolean());
    }
    if (const DataValue* j = d.tag) {
      if (!j->is_string()) Throw(ObjectWhere(), "\"tag\" must be a string");
      o->SetTag(std::string(j->str()));
    }
    if (const DataValue* j = d.layer) {
      long long layer = 0;
      if (!ToInteger(*j, 0, 31, layer)) Throw(ObjectWhere(), "\"layer\" must be a whole number 0..31, not " + j->dump());
      o->SetLayer(static_cast<int>(layer));
    }
    for (const ComponentDesc& c : d.components) {
      const DataValue* classKey = ClassMember(c);
      const std::string_view type = classKey && classKey->is_string() ? classKey->str() : std::string_view();
      spot_.component = type;
      spot_.field = {};
      const ClassInfo* cls = ClassRegistry::Find(type);
      if (!cls) Throw(SpotWhere(), "unknown component type");
      if (!cls->create) Throw(SpotWhere(), "component type cannot be created (abstract)");
      Component* comp = o->AddComponent(*cls);
      for (const DataMember& f : c) {
        if (&f.value == classKey) continue;
        spot_.field = f.key;
        if (f.key == "enabled") {
          if (!f.value.is_boolean()) Throw(SpotWhere(), "expected true or false");
          comp->SetEnabled(f.value.boolean());
          continue;
        }
        const FieldInfo* fi = cls->FindField(f.key);
        if (!fi) Throw(SpotWhere(), "unknown field");
        fieldStack.clear();
        fi->load(comp, f.value, *this);
      }
      spot_.field = {};
      for (const auto& [checked, check] : LoadChecks())
        if (cls->IsA(*checked))
          if (std::string why = check(*comp); !why.empty()) Throw(SpotWhere(), why);
    }
    for (const ObjectDesc* c : d.children) Build(*c, o, templateRoot);
    return o;
  }

  void DeferObject(const std::string& path, std::function<void(SceneObject*)> assign) override {
    PendingRef r{path, std::move(assign), spot_, {}, current_, currentTemplateRoot_};
    for (const auto& s : fieldStack) r.fieldSuffix += s;
    refs_.push_back(std::move(r));
  }

  [[noreturn]] void Fail(const std::string& what) override {
    Where w = SpotWhere();
    w.field += suffix_;
    for (const auto& s : fieldStack) w.field += s;
    Throw(w, what);
  }

  SceneObject* Resolve(const std::string& path, SceneObject* holder, SceneObject* templateRoot) {
    if (path.empty()) return nullptr;
    if (path[0] == '@') return world_.Template(path.substr(1));
    if (path == "." || path.rfind("./", 0) == 0 || path.rfind("..", 0) == 0)
      return holder->transform().Find(path);
    if (path == "~") return templateRoot;
    if (path.rfind("~/", 0) == 0)
      return templateRoot ? templateRoot->transform().Find(std::string_view(path).substr(2))
                          : FindAbsolute(std::string_view(path).substr(2));
    return FindAbsolute(path);
  }

  SceneObject* FindAbsolute(std::string_view path) {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_)
      if (r->name() == first) return slash == std::string_view::npos ? r : r->transform().Find(path.substr(slash + 1));
    // Objects of scenes already loaded (an additive scene may reach them).
    for (const auto& s : world_.loadedScenes())
      for (SceneObject* r : s->roots)
        if (r->name() == first) return slash == std::string_view::npos ? r : r->transform().Find(path.substr(slash + 1));
    return nullptr;
  }

  void ResolveAll() {
    for (std::size_t i = 0; i < refs_.size(); ++i) {
      auto& r = refs_[i];
      SceneObject* o = Resolve(r.path, r.holder, r.templateRoot);
      // The spot names the nested field; assign may fail with it.
      spot_ = r.spot;
      suffix_ = r.fieldSuffix;
      fieldStack.clear();
      if (!o && !r.path.empty()) Fail("broken reference '" + r.path + "'");
      r.assign(o);
    }
    suffix_.clear();
  }

  std::unique_ptr<StagedScene> BuildScene(const std::string& text) {
    auto staged = std::make_unique<StagedScene>();
    staged->file = where_.file;
    std::shared_ptr<const Expansion> e = SceneExpansion(text);
    try {
      for (const ObjectDesc* d : e->roots) roots_.push_back(Build(*d, nullptr, nullptr));
      ResolveAll();
    } catch (...) {
      Discard();
      throw;
    }
    staged->roots = roots_;
    return staged;
  }

  SceneObject* BuildTemplate(const std::string& name) {
    const Read& r = ReadTemplate(name);
    if (!r.found) throw SceneLoadError("no template named '" + name + "' (looked for " + r.file + ")");
    where_.file = r.file;
    std::shared_ptr<const Expansion> e = TemplateExpansion(name);
    try {
      SceneObject* root = Build(*e->root, nullptr, nullptr, /*isTemplateRoot=*/true);
      roots_.push_back(root);
      ResolveAll();
      return root;
    } catch (...) {
      Discard();
      throw;
    }
  }

 private:
  struct PendingRef {
    std::string path;
    std::function<void(SceneObject*)> assign;
    Spot spot;
    std::string fieldSuffix;  // nested field names below spot.field
    SceneObject* holder;
    SceneObject* templateRoot;
  };

  std::shared_ptr<const Expansion> SceneExpansion(const std::string& text) {
    ExpansionCache& cache = Kept().scenes;
    if (auto it = cache.find(where_.file); it != cache.end() && *it->second->text == text && Current(*it->second))
      return it->second;
    auto e = std::make_shared<Expansion>();
    e->file = where_.file;
    e->text = std::make_shared<const std::string>(text);
    e->doc = ParseText(world_, where_.file, *e->text);
    const DataValue& doc = e->doc.root();
    const DataValue* objects = doc.find("objects");
    if (!doc.is_object() || !objects || !objects->is_array())
      Throw(where_, "a scene file holds { \"objects\": [ ... ] }");
    for (const DataMember* it = doc.members_begin(); it != doc.members_end(); ++it)
      if (it->key != "objects") Throw(where_, "unknown key '" + std::string(it->key) + "'");
    making_.push_back(e.get());
    e->roots.reserve(objects->size());
    for (const DataValue& d : *objects) e->roots.push_back(Expand(d, &e->file));
    making_.pop_back();
    cache[where_.file] = e;
    return e;
  }

  Where SpotWhere() const {
    Where w;
    w.file = spot_.file ? *spot_.file : where_.file;
    if (spot_.object) w.object = spot_.object->Path();
    w.component = std::string(spot_.component);
    w.field = std::string(spot_.field);
    return w;
  }
  Where ObjectWhere() const {
    Where w = SpotWhere();
    w.component.clear();
    w.field.clear();
    return w;
  }

  void Discard() {
    std::vector<SceneObject*> rootsOnly;
    for (SceneObject* o : staged_)
      if (!o->transform().parent()) rootsOnly.push_back(o);
    world_.DiscardStaged(rootsOnly);
  }

  World& world_;
  Where where_;  // expansion errors
  Spot spot_;    // building: where the current field is
  std::string suffix_;
  std::vector<std::string> templateStack_;
  std::vector<Expansion*> making_;  // the expansions being made, innermost last
  std::vector<SceneObject*> staged_;
  int depth_ = 0;  // of the recursion DepthGuard counts
  std::string expanding_;  // names of the objects being expanded, "A/B"
  std::vector<SceneObject*> roots_;
  std::vector<PendingRef> refs_;
  SceneObject* current_ = nullptr;
  SceneObject* currentTemplateRoot_ = nullptr;
};

}  // namespace

void AddLoadCheck(const ClassInfo& cls, LoadCheck check) { LoadChecks().emplace_back(&cls, std::move(check)); }

void KeepExpandedFiles(bool keep) {
  Kept().keep = keep;
  if (!keep) {
    Kept().templates.clear();
    Kept().scenes.clear();
  }
}

std::unique_ptr<StagedScene> BuildSceneFromText(World& world, const std::string& file, const std::string& text) {
  Loader l(world, file);
  return l.BuildScene(text);
}

std::unique_ptr<StagedScene> BuildSceneFromLibrary(World& world, const std::string& name) {
  std::string file, text;
  if (!world.scenes().ReadScene(name, file, text))
    throw SceneLoadError("no scene named '" + name + "' (looked for " + file + ")");
  return BuildSceneFromText(world, file, text);
}

SceneObject* BuildTemplateFromLibrary(World& world, const std::string& name) {
  Loader l(world, {});
  return l.BuildTemplate(name);
}

// ---------------------------------------------------------------- library

SceneLibrary::SceneLibrary() = default;

void SceneLibrary::AddSceneJson(const std::string& name, std::string text) { sceneJson_[name] = std::move(text); }
void SceneLibrary::AddTemplateJson(const std::string& name, std::string text) { templateJson_[name] = std::move(text); }
void SceneLibrary::AddSceneBuilder(const std::string& name, Builder b) { builders_[name] = std::move(b); }

const SceneLibrary::Builder* SceneLibrary::FindBuilder(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

bool SceneLibrary::Read(const std::unordered_map<std::string, std::string>& mem, const std::string& dir,
                        const std::string& name, std::string& file, std::string& text) const {
  if (auto it = mem.find(name); it != mem.end()) {
    file = dir + "/" + name + ".json (in memory)";
    text = it->second;
    return true;
  }
  file = assetRoot_ + "/" + dir + "/" + name + ".json";
  // Names are plain: no path separators or parent steps.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return false;
  return ReadTextFile(file, text);
}

bool SceneLibrary::ReadScene(const std::string& name, std::string& file, std::string& text) const {
  return Read(sceneJson_, "scenes", name, file, text);
}
bool SceneLibrary::ReadTemplate(const std::string& name, std::string& file, std::string& text) const {
  return Read(templateJson_, "templates", name, file, text);
}
bool SceneLibrary::HasScene(const std::string& name) const {
  std::string f, t;
  return builders_.count(name) || ReadScene(name, f, t);
}

namespace {
bool HasScenes(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec);
}

// An installed game keeps its assets in <prefix>/share/sortie beside
// <prefix>/bin/sortie; found from the running program, so a moved or
// packaged prefix works without any setting.
const std::string& InstalledAssetRoot() {
  static const std::string root = [] {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "sortie";
    return HasScenes(dir) ? dir.string() : std::string();
  }();
  return root;
}
}  // namespace

std::string DefaultAssetRoot() {
  for (const char* name : {"SORTIE_ASSET_DIR", "SORTIE_ASSETS"})
    if (const char* e = std::getenv(name); e && *e) return e;
  if (const std::string& installed = InstalledAssetRoot(); !installed.empty()) return installed;
#ifdef SORTIE_SOURCE_ASSET_DIR
  if (HasScenes(SORTIE_SOURCE_ASSET_DIR)) return SORTIE_SOURCE_ASSET_DIR;
#endif
  return "assets";
}

}  // namespace eng
