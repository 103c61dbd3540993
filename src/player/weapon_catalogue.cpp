#include "player/weapon_catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/scene.h"
#include "platform/storage/prefs.h"

namespace player {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw CatalogueError(file + ": " + where + ": " + what);
}

template <typename T>
T Get(const Json& j, const char* key, const T& fallback, const std::string& file, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const Json::exception&) {
    Fail(file, where, std::string("field '") + key + "' has the wrong type");
  }
}

float Stat(const Json& j, const char* key, const std::string& file, const std::string& where) {
  const float v = Get<float>(j, key, 0.0f, file, where);
  if (v < 0 || v > 1) Fail(file, where, std::string("stat '") + key + "' must be within 0..1");
  return v;
}

}  // namespace

WeaponCatalogue WeaponCatalogue::FromText(const std::string& text, const std::string& file) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {
    Fail(file, "document", e.what());
  }
  auto list = doc.find("weapons");
  if (list == doc.end() || !list->is_array()) Fail(file, "document", "needs a \"weapons\" array");
  WeaponCatalogue cat;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& j = (*list)[i];
    std::string where = "weapons[" + std::to_string(i) + "]";
    if (!j.is_object()) Fail(file, where, "is not an object");
    if (!j.contains("id")) Fail(file, where, "has no id");
    WeaponEntry e;
    e.id = Get<int>(j, "id", 0, file, where);
    where += " (id " + std::to_string(e.id) + ")";
    if (e.id < 0 || e.id >= kWeaponCount) Fail(file, where, "id outside 0.." + std::to_string(kWeaponCount - 1));
    if (cat.ById(e.id)) Fail(file, where, "id used twice");
    e.name = Get<std::string>(j, "name", "", file, where);
    if (e.name.empty()) Fail(file, where, "has no name");
    e.tag = Get<std::string>(j, "tag", "", file, where);
    e.alsoOwnedBy = Get<std::vector<std::string>>(j, "alsoOwnedBy", {}, file, where);
    e.price = Get<int>(j, "price", 0, file, where);
    if (e.price < 0) Fail(file, where, "negative price");
    e.category = Get<int>(j, "category", 0, file, where);
    e.kind = Get<std::string>(j, "kind", "", file, where);
    e.power = Stat(j, "power", file, where);
    e.damage = Stat(j, "damage", file, where);
    e.range = Stat(j, "range", file, where);
    e.grip = Stat(j, "grip", file, where);
    e.description = Get<std::string>(j, "description", "", file, where);
    e.templateName = Get<std::string>(j, "template", "", file, where);
    if (!e.tag.empty())
      for (const WeaponEntry& other : cat.entries_)
        if (other.tag == e.tag) Fail(file, where, "tag '" + e.tag + "' is already weapon " + std::to_string(other.id) + "'s");
    cat.entries_.push_back(std::move(e));
    std::sort(cat.entries_.begin(), cat.entries_.end(), [](const WeaponEntry& a, const WeaponEntry& b) { return a.id < b.id; });
  }
  return cat;
}

WeaponCatalogue WeaponCatalogue::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CatalogueError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path);
}

const WeaponCatalogue& WeaponCatalogue::Default() {
  static const WeaponCatalogue cat = FromFile(eng::DefaultAssetRoot() + "/data/weapons.json");
  return cat;
}

const WeaponEntry* WeaponCatalogue::ById(int id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const WeaponEntry& e, int v) { return e.id < v; });
  return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

const WeaponEntry* WeaponCatalogue::ByTag(std::string_view tag) const {
  for (const WeaponEntry& e : entries_)
    if (!e.tag.empty() && e.tag == tag) return &e;
  return nullptr;
}

std::vector<const WeaponEntry*> WeaponCatalogue::InCategory(int category) const {
  std::vector<const WeaponEntry*> out;
  for (const WeaponEntry& e : entries_)
    if (e.category == category) out.push_back(&e);
  return out;
}

std::vector<const WeaponEntry*> WeaponCatalogue::ForSale() const {
  std::vector<const WeaponEntry*> out;
  for (const WeaponEntry& e : entries_)
    if (e.price > 0 && !e.tag.empty()) out.push_back(&e);
  return out;
}

bool WeaponCatalogue::IsOwned(int id) const {
  const WeaponEntry* e = ById(id);
  if (!e) return false;
  if (e->tag.empty()) return true;
  if (eng::Prefs::GetInt(e->tag) != 0) return true;
  return std::any_of(e->alsoOwnedBy.begin(), e->alsoOwnedBy.end(),
                     [](const std::string& k) { return eng::Prefs::GetInt(k) != 0; });
}

std::string WeaponCatalogue::PercentText(float stat) {
  return std::to_string(static_cast<int>(stat * 100)) + "%";
}

std::string WeaponCatalogue::PriceText(int coins) {
  std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : coins);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return coins < 0 ? "-" + out : out;
}

}  // namespace player
