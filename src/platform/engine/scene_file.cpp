#include "platform/engine/scene_file.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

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
    return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < e.byte && i < text.size(); ++i)
      if (text[i] == '\n') ++line;
    std::string what = e.what();
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    throw SceneLoadError(file + ": line " + std::to_string(line) + ": " + what);
  }
}

// A component's class: "class" when given (then "type" is an ordinary
// field, as on images and lights), else "type".
std::string ClassKey(const Json& c) {
  const char* k = c.contains("class") ? "class" : "type";
  if (!c.contains(k) || !c[k].is_string()) return {};
  return c[k].get<std::string>();
}

// One load: expands templates, builds staged objects, resolves references.
class Loader : public LoadContext {
 public:
  Loader(World& w, std::string file) : world_(w) { where_.file = std::move(file); }

  // ---- expansion
  Json LoadTemplateDesc(const std::string& name) {
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
      Throw(where_, "template '" + name + "' includes itself");
    std::string file, text;
    if (!world_.scenes().ReadTemplate(name, file, text)) Throw(where_, "unknown template '" + name + "'");
    Json desc = ParseText(file, text);
    if (!desc.is_object()) throw SceneLoadError(file + ": a template file holds one object");
    templateStack_.push_back(name);
    Where saved = where_;
    where_.file = file;
    Json out = Expand(desc, file);
    where_ = saved;
    templateStack_.pop_back();
    return out;
  }

  static void MarkFile(Json& d, const std::string& file) {
    if (!d.contains("__file")) d["__file"] = file;
    if (d.contains("children"))
      for (auto& c : d["children"]) MarkFile(c, file);
  }

  Json Expand(const Json& desc, const std::string& file) {
    if (!desc.is_object()) Throw(where_, "an object description must be a JSON object");
    Json base;
    if (desc.contains("template")) {
      if (!desc["template"].is_string()) Throw(where_, "\"template\" must be a template name");
      base = LoadTemplateDesc(desc["template"].get<std::string>());
      base["__template"] = true;
    } else {
      base = Json::object();
    }
    Json over = desc;
    over.erase("template");
    MarkFile(over, file);
    Merge(base, over, file);
    return base;
  }

  void Merge(Json& base, const Json& over, const std::string& file) {
    for (auto it = over.begin(); it != over.end(); ++it) {
      const std::string& k = it.key();
      if (!kObjectKeys.count(k)) {
        where_.object = over.value("name", base.value("name", std::string("?")));
        Throw(where_, "unknown key '" + k + "'");
      }
      if (k == "components") {
        if (!it->is_array()) Throw(where_, "\"components\" must be an array");
        Json& comps = base["components"];
        if (!comps.is_array()) comps = Json::array();
        for (const Json& c : *it) {
          if (!c.is_object() || ClassKey(c).empty())
            Throw(where_, "each component needs a \"type\" (or \"class\" when it has a field named type)");
          Json* target = nullptr;
          for (Json& bc : comps)
            if (ClassKey(bc) == ClassKey(c)) target = &bc;
          if (target) target->update(c);
          else comps.push_back(c);
        }
      } else if (k == "children") {
        if (!it->is_array()) Throw(where_, "\"children\" must be an array");
        Json& kids = base["children"];
        if (!kids.is_array()) kids = Json::array();
        for (const Json& c : *it) {
          Json expanded = Expand(c, file);
          Json* target = nullptr;
          if (!c.contains("template") && expanded.contains("name"))
            for (Json& bk : kids)
              if (bk.value("name", std::string()) == expanded["name"]) target = &bk;
          if (target) Merge(*target, expanded, file);
          else kids.push_back(std::move(expanded));
        }
      } else if (k == "overrides") {
        if (!it->is_object()) Throw(where_, "\"overrides\" must map child paths to changes");
        for (auto o = it->begin(); o != it->end(); ++o) {
          Json* node = FindChildDesc(base, o.key());
          if (!node) {
            where_.object = base.value("name", std::string("?"));
            Throw(where_, "override names no child '" + o.key() + "'");
          }
          Merge(*node, *o, file);
        }
      } else if (k == "__file") {
        if (!base.contains("__file")) base["__file"] = *it;
      } else {
        base[k] = *it;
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
        if (c.value("name", std::string()) == part) next = &c;
      if (!next) return nullptr;
      cur = next;
    }
    return cur;
  }

  // ---- building
  SceneObject* Build(const Json& d, SceneObject* parent, SceneObject* templateRoot) {
    const std::string file = d.value("__file", where_.file);
    Where w;
    w.file = file;
    if (!d.contains("name") || !d["name"].is_string()) {
      w.object = parent ? parent->Path() + "/?" : "?";
      Throw(w, "object without a \"name\"");
    }
    SceneObject* o = world_.NewStagedObject(d["name"].get<std::string>());
    staged_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    w.object = o->Path();
    if (d.value("__template", false)) templateRoot = o;
    auto readVec = [&](const char* key, Vec3& out) {
      if (!d.contains(key)) return false;
      where_ = w;
      where_.field = key;
      reflect::LoadFloats(&out.x, 3, d[key], *this, "[x, y, z]");
      return true;
    };
    Vec3 v;
    if (readVec("position", v)) o->transform().SetLocalPosition(v);
    if (readVec("rotation", v)) o->transform().SetLocalRotation(EulerDeg(v));
    if (readVec("scale", v)) o->transform().SetLocalScale(v);
    if (d.contains("active")) {
      if (!d["active"].is_boolean()) Throw(w, "\"active\" must be true or false");
      o->SetActive(d["active"].get<bool>());
    }
    if (d.contains("tag")) {
      if (!d["tag"].is_string()) Throw(w, "\"tag\" must be a string");
      o->SetTag(d["tag"].get<std::string>());
    }
    if (d.contains("layer")) {
      if (!d["layer"].is_number_integer() || d["layer"].get<int>() < 0 || d["layer"].get<int>() > 31)
        Throw(w, "\"layer\" must be a whole number 0..31");
      o->SetLayer(d["layer"].get<int>());
    }
    if (d.contains("components")) {
      for (const Json& c : d["components"]) {
        const std::string type = ClassKey(c);
        const char* classKey = c.contains("class") ? "class" : "type";
        Where cw = w;
        cw.component = type;
        const ClassInfo* cls = ClassRegistry::Find(type);
        if (!cls) Throw(cw, "unknown component type");
        if (!cls->create) Throw(cw, "component type cannot be created (abstract)");
        Component* comp = o->AddComponent(*cls);
        for (auto f = c.begin(); f != c.end(); ++f) {
          if (f.key() == classKey) continue;
          cw.field = f.key();
          if (f.key() == "enabled") {
            if (!f->is_boolean()) Throw(cw, "expected true or false");
            comp->SetEnabled(f->get<bool>());
            continue;
          }
          const FieldInfo* fi = cls->FindField(f.key());
          if (!fi) Throw(cw, "unknown field");
          where_ = cw;
          fieldStack.clear();
          current_ = o;
          currentTemplateRoot_ = templateRoot;
          fi->load(comp, *f, *this);
        }
      }
    }
    if (d.contains("children"))
      for (const Json& c : d["children"]) Build(c, o, templateRoot);
    return o;
  }

  void DeferObject(const std::string& path, std::function<void(SceneObject*)> assign) override {
    Where w = where_;
    if (!fieldStack.empty()) {
      for (const auto& s : fieldStack) w.field += s;
    }
    refs_.push_back({path, std::move(assign), w, current_, currentTemplateRoot_, fieldStack});
  }

  [[noreturn]] void Fail(const std::string& what) override {
    Where w = where_;
    for (const auto& s : fieldStack) w.field += s;
    Throw(w, what);
  }

  SceneObject* Resolve(const std::string& path, SceneObject* holder, SceneObject* templateRoot) {
    if (path.empty()) return nullptr;
    if (path[0] == '@') return world_.Template(path.substr(1));
    if (path == "." || path.rfind("./", 0) == 0 || path.rfind("..", 0) == 0)
      return holder->transform().Find(path);
    if (path == "~") return templateRoot;
    if (path.rfind("~/", 0) == 0) return templateRoot ? templateRoot->transform().Find(path.substr(2)) : FindAbsolute(path.substr(2));
    return FindAbsolute(path);
  }

  SceneObject* FindAbsolute(std::string path) {
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (SceneObject* r : roots_)
      if (r->name() == first) return slash == std::string::npos ? r : r->transform().Find(path.substr(slash + 1));
    // Objects of scenes already loaded (an additive scene may reach them).
    for (const auto& s : world_.loadedScenes())
      for (SceneObject* r : s->roots)
        if (r->name() == first) return slash == std::string::npos ? r : r->transform().Find(path.substr(slash + 1));
    return nullptr;
  }

  void ResolveAll() {
    for (std::size_t i = 0; i < refs_.size(); ++i) {
      auto& r = refs_[i];
      SceneObject* o = Resolve(r.path, r.holder, r.templateRoot);
      if (!o && !r.path.empty()) Throw(r.where, "broken reference '" + r.path + "'");
      // r.where already names the nested field; assign may fail with it.
      where_ = r.where;
      fieldStack.clear();
      r.assign(o);
    }
  }

  std::unique_ptr<StagedScene> BuildScene(const Json& doc) {
    auto staged = std::make_unique<StagedScene>();
    staged->file = where_.file;
    try {
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        Throw(where_, "a scene file holds { \"objects\": [ ... ] }");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") Throw(where_, "unknown key '" + it.key() + "'");
      std::vector<Json> expanded;
      for (const Json& d : doc["objects"]) expanded.push_back(Expand(d, where_.file));
      for (const Json& d : expanded) roots_.push_back(Build(d, nullptr, nullptr));
      ResolveAll();
    } catch (...) {
      std::vector<SceneObject*> rootsOnly;
      for (SceneObject* o : staged_)
        if (!o->transform().parent()) rootsOnly.push_back(o);
      world_.DiscardStaged(rootsOnly);
      throw;
    }
    staged->roots = roots_;
    return staged;
  }

  SceneObject* BuildTemplate(const Json& desc) {
    try {
      Json d = Expand(desc, where_.file);
      d["__template"] = true;
      SceneObject* root = Build(d, nullptr, nullptr);
      roots_.push_back(root);
      ResolveAll();
      return root;
    } catch (...) {
      std::vector<SceneObject*> rootsOnly;
      for (SceneObject* o : staged_)
        if (!o->transform().parent()) rootsOnly.push_back(o);
      world_.DiscardStaged(rootsOnly);
      throw;
    }
  }

 private:
  struct PendingRef {
    std::string path;
    std::function<void(SceneObject*)> assign;
    Where where;
    SceneObject* holder;
    SceneObject* templateRoot;
    std::vector<std::string> stack;
  };
  World& world_;
  Where where_;
  std::vector<std::string> templateStack_;
  std::vector<SceneObject*> staged_;
  std::vector<SceneObject*> roots_;
  std::vector<PendingRef> refs_;
  SceneObject* current_ = nullptr;
  SceneObject* currentTemplateRoot_ = nullptr;
};

}  // namespace

std::unique_ptr<StagedScene> BuildSceneFromText(World& world, const std::string& file, const std::string& text) {
  Loader l(world, file);
  return l.BuildScene(ParseText(file, text));
}

std::unique_ptr<StagedScene> BuildSceneFromLibrary(World& world, const std::string& name) {
  std::string file, text;
  if (!world.scenes().ReadScene(name, file, text))
    throw SceneLoadError("no scene named '" + name + "' (looked for " + file + ")");
  return BuildSceneFromText(world, file, text);
}

SceneObject* BuildTemplateFromLibrary(World& world, const std::string& name) {
  std::string file, text;
  if (!world.scenes().ReadTemplate(name, file, text))
    throw SceneLoadError("no template named '" + name + "' (looked for " + file + ")");
  Loader l(world, file);
  Json desc = ParseText(file, text);
  if (!desc.is_object()) throw SceneLoadError(file + ": a template file holds one object");
  return l.BuildTemplate(desc);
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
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

std::string DefaultAssetRoot() {
  if (const char* e = std::getenv("SORTIE_ASSETS"); e && *e) return e;
#ifdef SORTIE_ASSET_DIR
  {
    std::ifstream probe(std::string(SORTIE_ASSET_DIR) + "/scenes");
    (void)probe;
    return SORTIE_ASSET_DIR;
  }
#endif
  return "assets";
}

}  // namespace eng
