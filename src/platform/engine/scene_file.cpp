#include "platform/engine/scene_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {
namespace {

const std::set<std::string> kObjectKeys = {"name",       "template", "active",   "tag",       "layer",   "position",
                                           "rotation",   "scale",    "components", "children", "overrides", "__file",
                                           "__template"};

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

Json ParseText(const std::string& file, const std::string& text) {
  try {
    return ParseData(file, text);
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
std::string NameOf(const Json& d, const std::string& def = {}) {
  if (!d.is_object()) return def;
  auto it = d.find("name");
  return it != d.end() && it->is_string() ? it->get<std::string>() : def;
}

// A component's class: "class" when given (then "type" is an ordinary
// field, as on images and lights), else "type".
std::string_view ClassKey(const Json& c) {
  auto it = c.find("class");
  if (it == c.end()) it = c.find("type");
  if (it == c.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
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
struct Source {
  std::string name;  // template name
  std::string file;
  std::string text;
};
struct Expansion {
  std::string file;
  std::string text;              // of the file itself
  std::vector<Source> templates;  // every template it draws on, nested ones too, once each
  Json desc;                      // a template: the object; a scene: the array of root objects
};
using ExpansionCache = std::unordered_map<std::string, std::shared_ptr<const Expansion>>;
struct KeptExpansions {
  bool keep = true;
  int loads = 0;  // loaders at work (a load builds templates it refers to with loaders of their own)
  ExpansionCache templates, scenes;
};
KeptExpansions& Kept() {
  static KeptExpansions k;
  return k;
}

// One load: expands templates, builds staged objects, resolves references.
class Loader : public LoadContext {
 public:
  Loader(World& w, std::string file) : world_(w) {
    where_.file = std::move(file);
    ++Kept().loads;
  }
  ~Loader() override {
    if (--Kept().loads == 0 && !Kept().keep) {
      Kept().templates.clear();
      Kept().scenes.clear();
    }
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // ---- reading (each template file once per load)
  struct Read {
    bool found = false;
    std::string file, text;
  };
  const Read& ReadTemplate(const std::string& name) {
    auto [it, fresh] = reads_.try_emplace(name);
    if (fresh) it->second.found = world_.scenes().ReadTemplate(name, it->second.file, it->second.text);
    return it->second;
  }
  bool Current(const Expansion& e) {
    for (const Source& s : e.templates) {
      const Read& r = ReadTemplate(s.name);
      if (!r.found || r.file != s.file || r.text != s.text) return false;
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
    if (auto it = cache.find(r.file); it != cache.end() && it->second->text == r.text && Current(*it->second)) {
      Uses(name, r, *it->second);
      return it->second;
    }
    Json desc = ParseText(r.file, r.text);
    if (!desc.is_object()) throw SceneLoadError(r.file + ": a template file holds one object");
    auto e = std::make_shared<Expansion>();
    e->file = r.file;
    e->text = r.text;
    templateStack_.push_back(name);
    sources_.push_back(&e->templates);
    Where saved = where_;
    where_.file = r.file;
    e->desc = Expand(std::move(desc), r.file);
    where_ = saved;
    sources_.pop_back();
    templateStack_.pop_back();
    cache[r.file] = e;
    Uses(name, r, *e);
    return e;
  }

  // The expansion being made draws on template `name` (and what it draws on).
  void Uses(const std::string& name, const Read& r, const Expansion& e) {
    if (sources_.empty()) return;
    std::vector<Source>& list = *sources_.back();
    auto add = [&list](const std::string& n, const std::string& file, const std::string& text) {
      for (const Source& s : list)
        if (s.name == n) return;
      list.push_back({n, file, text});
    };
    add(name, r.file, r.text);
    for (const Source& s : e.templates) add(s.name, s.file, s.text);
  }

  // `desc` over the template it names (if any). Objects are marked with the
  // file they come from ("__file", for messages), a template's with its own.
  // `desc` is used up: its parts are moved into the result, not copied (a
  // parsed file is read once and then thrown away).
  Json Expand(Json&& desc, const std::string& file) {
    if (!desc.is_object()) Throw(where_, "an object description must be a JSON object");
    const DepthGuard guard(*this, where_);
    if (desc.contains("name") && !desc["name"].is_string()) {
      where_.object = expanding_.empty() ? "?" : expanding_ + "/?";
      Throw(where_, "\"name\" must be a string, not " + DescribeValue(desc["name"]));
    }
    // The path of names being expanded, for messages.
    const std::size_t pathLength = expanding_.size();
    expanding_ += (pathLength ? "/" : "") + NameOf(desc, "?");
    struct Restore {
      std::string& path;
      std::size_t length;
      ~Restore() { path.resize(length); }
    } restore{expanding_, pathLength};
    Json base;
    if (desc.contains("template")) {
      if (!desc["template"].is_string()) Throw(where_, "\"template\" must be a template name");
      base = TemplateExpansion(desc["template"].get<std::string>())->desc;
      base["__template"] = true;
    } else {
      base = Json::object();
    }
    Merge(base, std::move(desc), file, /*skipTemplate=*/true);
    if (!base.contains("__file")) base["__file"] = file;
    return base;
  }

  // `over` is used up like Expand's `desc`.
  void Merge(Json& base, Json&& over, const std::string& file, bool skipTemplate = false) {
    if (!over.is_object()) {
      where_.object = NameOf(base, "?");
      Throw(where_, "a change to an object must be a JSON object, not " + DescribeValue(over));
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
      const std::string& k = it.key();
      if (skipTemplate && k == "template") continue;
      if (!kObjectKeys.count(k)) {
        where_.object = NameOf(over, NameOf(base, "?"));
        Throw(where_, "unknown key '" + k + "'");
      }
      if (k == "components") {
        if (!it->is_array()) Throw(where_, "\"components\" must be an array");
        Json& comps = base["components"];
        if (!comps.is_array()) comps = Json::array();
        for (Json& c : *it) {
          const std::string_view cls = c.is_object() ? ClassKey(c) : std::string_view();
          if (cls.empty())
            Throw(where_, "each component needs a \"type\" (or \"class\" when it has a field named type)");
          Json* target = nullptr;
          for (Json& bc : comps)
            if (ClassKey(bc) == cls) target = &bc;
          if (target) {
            for (auto f = c.begin(); f != c.end(); ++f) (*target)[f.key()] = std::move(*f);
          } else {
            comps.push_back(std::move(c));
          }
        }
      } else if (k == "children") {
        if (!it->is_array()) Throw(where_, "\"children\" must be an array");
        Json& kids = base["children"];
        if (!kids.is_array()) kids = Json::array();
        for (Json& c : *it) {
          const bool fromTemplate = c.is_object() && c.contains("template");
          Json expanded = Expand(std::move(c), file);
          Json* target = nullptr;
          if (!fromTemplate && expanded.contains("name")) {
            const std::string name = NameOf(expanded);
            for (Json& bk : kids)
              if (NameOf(bk) == name) target = &bk;
          }
          if (target) Merge(*target, std::move(expanded), file);
          else kids.push_back(std::move(expanded));
        }
      } else if (k == "overrides") {
        if (!it->is_object()) Throw(where_, "\"overrides\" must map child paths to changes");
        for (auto o = it->begin(); o != it->end(); ++o) {
          Json* node = FindChildDesc(base, o.key());
          if (!node) {
            where_.object = NameOf(base, "?");
            Throw(where_, "override names no child '" + o.key() + "'");
          }
          Merge(*node, std::move(*o), file);
        }
      } else if (k == "__file") {
        if (!base.contains("__file")) base["__file"] = std::move(*it);
      } else {
        base[k] = std::move(*it);
      }
    }
  }

  static Json* FindChildDesc(Json& root, const std::string& path) {
    Json* cur = &root;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
      if (!cur->contains("children")) return nullptr;
      Json* next = nullptr;
      for (Json& c : (*cur)["children"])
        if (NameOf(c) == part) next = &c;
      if (!next) return nullptr;
      cur = next;
    }
    return cur;
  }

  // ---- building
  static const Json* Member(const Json& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : &*it;
  }

  // `isTemplateRoot`: d is a template asset's own root (it has no "__template" mark).
  SceneObject* Build(const Json& d, SceneObject* parent, SceneObject* templateRoot, bool isTemplateRoot = false) {
    const Json* fileKey = Member(d, "__file");
    const std::string& file = fileKey && fileKey->is_string() ? fileKey->get_ref<const std::string&>() : where_.file;
    const Json* name = Member(d, "name");
    if (!name || !name->is_string()) Throw({file, parent ? parent->Path() + "/?" : "?", {}, {}}, "object without a \"name\"");
    const DepthGuard guard(*this, {file, parent ? parent->Path() : name->get<std::string>(), {}, {}});
    SceneObject* o = world_.NewStagedObject(name->get<std::string>());
    staged_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    if (isTemplateRoot) templateRoot = o;
    else if (const Json* t = Member(d, "__template"); t && t->is_boolean() && t->get<bool>()) templateRoot = o;
    spot_ = {&file, o, {}, {}};
    current_ = o;
    currentTemplateRoot_ = templateRoot;
    auto readVec = [&](const char* key, Vec3& out) {
      const Json* j = Member(d, key);
      if (!j) return false;
      spot_.field = key;
      fieldStack.clear();
      reflect::LoadFloats(&out.x, 3, *j, *this, "[x, y, z]");
      return true;
    };
    Vec3 v;
    if (readVec("position", v)) o->transform().SetLocalPosition(v);
    if (readVec("rotation", v)) o->transform().SetLocalRotation(EulerDeg(v));
    if (readVec("scale", v)) o->transform().SetLocalScale(v);
    spot_.field = {};
    if (const Json* j = Member(d, "active")) {
      if (!j->is_boolean()) Throw(ObjectWhere(), "\"active\" must be true or false");
      o->SetActive(j->get<bool>());
    }
    if (const Json* j = Member(d, "tag")) {
      if (!j->is_string()) Throw(ObjectWhere(), "\"tag\" must be a string");
      o->SetTag(j->get<std::string>());
    }
    if (const Json* j = Member(d, "layer")) {
      long long layer = 0;
      if (!ToInteger(*j, 0, 31, layer)) Throw(ObjectWhere(), "\"layer\" must be a whole number 0..31, not " + j->dump());
      o->SetLayer(static_cast<int>(layer));
    }
    if (const Json* comps = Member(d, "components")) {
      for (const Json& c : *comps) {
        const Json* classKey = Member(c, "class");
        if (!classKey) classKey = Member(c, "type");
        static const std::string kNone;
        const std::string& type = classKey && classKey->is_string() ? classKey->get_ref<const std::string&>() : kNone;
        spot_.component = type;
        spot_.field = {};
        const ClassInfo* cls = ClassRegistry::Find(type);
        if (!cls) Throw(SpotWhere(), "unknown component type");
        if (!cls->create) Throw(SpotWhere(), "component type cannot be created (abstract)");
        Component* comp = o->AddComponent(*cls);
        for (auto f = c.begin(); f != c.end(); ++f) {
          if (&*f == classKey) continue;
          spot_.field = f.key();
          if (f.key() == "enabled") {
            if (!f->is_boolean()) Throw(SpotWhere(), "expected true or false");
            comp->SetEnabled(f->get<bool>());
            continue;
          }
          const FieldInfo* fi = cls->FindField(f.key());
          if (!fi) Throw(SpotWhere(), "unknown field");
          fieldStack.clear();
          fi->load(comp, *f, *this);
        }
        spot_.field = {};
        for (const auto& [checked, check] : LoadChecks())
          if (cls->IsA(*checked))
            if (std::string why = check(*comp); !why.empty()) Throw(SpotWhere(), why);
      }
    }
    if (const Json* kids = Member(d, "children"))
      for (const Json& c : *kids) Build(c, o, templateRoot);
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
      for (const Json& d : e->desc) roots_.push_back(Build(d, nullptr, nullptr));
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
      SceneObject* root = Build(e->desc, nullptr, nullptr, /*isTemplateRoot=*/true);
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
    if (auto it = cache.find(where_.file); it != cache.end() && it->second->text == text && Current(*it->second))
      return it->second;
    Json doc = ParseText(where_.file, text);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      Throw(where_, "a scene file holds { \"objects\": [ ... ] }");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") Throw(where_, "unknown key '" + it.key() + "'");
    auto e = std::make_shared<Expansion>();
    e->file = where_.file;
    e->text = text;
    e->desc = Json::array();
    sources_.push_back(&e->templates);
    for (Json& d : doc["objects"]) e->desc.push_back(Expand(std::move(d), where_.file));
    sources_.pop_back();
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
  std::unordered_map<std::string, Read> reads_;
  std::vector<std::string> templateStack_;
  std::vector<std::vector<Source>*> sources_;  // the expansions being made, innermost last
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
