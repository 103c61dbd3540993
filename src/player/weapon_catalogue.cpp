/*
 * Loads the weapon table from a data file and answers lookups by id, tag, category, price and
 * ownership. Read checks the entries and sorts them by id, the order ById's binary search depends
 * on. Data errors leave FromText as CatalogueError. Lookups return pointers into the catalogue's
 * own list, so they must not outlive it. Ownership is not kept here: IsOwned reads the saved
 * preferences on each call.
 */
#include "player/weapon_catalogue.h"

#include <algorithm>

#include "platform/engine/data_reader.h"
#include "platform/engine/scene.h"
#include "platform/storage/prefs.h"

namespace player {

namespace {

float Stat(const eng::DataNode& j, const char* key) {
  // A missing stat reads as 0 and passes the range check.
  const float v = j.Number(key, 0.0f);
  if (v < 0 || v > 1) j.Member(key).Fail("a stat bar lies within 0..1");
  return v;
}

void Read(const eng::DataNode& doc, std::vector<WeaponEntry>& entries) {
  doc.Keys({"weapons"});
  if (!doc.Has("weapons")) doc.Fail("needs a \"weapons\" array");
  const eng::DataNode list = doc.Member("weapons");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const eng::DataNode j = list.At(i);
    j.Keys({"id", "name", "tag", "alsoOwnedBy", "price", "category", "kind", "power", "damage", "range", "grip",
            "description", "template"});
    if (!j.Has("id")) j.Fail("has no id");
    WeaponEntry e;
    e.id = j.Int("id", 0);
    // The same node with the id added to its path, so that errors from here on name the weapon as
    // well as its place in the list.
    const eng::DataNode entry(j.value(), j.file(), j.path() + " (id " + std::to_string(e.id) + ")");
    if (e.id < 0 || e.id >= WeaponCatalogue::kWeaponCount)
      entry.Fail("id outside 0.." + std::to_string(WeaponCatalogue::kWeaponCount - 1));
    for (const WeaponEntry& other : entries)
      if (other.id == e.id) entry.Fail("id used twice");
    e.name = entry.String("name", "");
    if (e.name.empty()) entry.Fail("has no name");
    e.tag = entry.String("tag", "");
    e.alsoOwnedBy = entry.Strings("alsoOwnedBy");
    e.price = entry.Int("price", 0);
    if (e.price < 0) entry.Fail("negative price");
    e.category = entry.Int("category", 0);
    e.kind = entry.String("kind", "");
    e.power = Stat(entry, "power");
    e.damage = Stat(entry, "damage");
    e.range = Stat(entry, "range");
    e.grip = Stat(entry, "grip");
    e.description = entry.String("description", "");
    e.templateName = entry.String("template", "");
    // Tags must be unique because ByTag returns the first match; empty tags may repeat.
    if (!e.tag.empty())
      for (const WeaponEntry& other : entries)
        if (other.tag == e.tag) entry.Fail("tag '" + e.tag + "' is already weapon " + std::to_string(other.id) + "'s");
    entries.push_back(std::move(e));
  }
  // The file may list weapons in whatever order it likes; ById relies on this sort.
  std::sort(entries.begin(), entries.end(), [](const WeaponEntry& a, const WeaponEntry& b) { return a.id < b.id; });
}

}  // namespace

WeaponCatalogue WeaponCatalogue::FromText(const std::string& text, const std::string& file) {
  WeaponCatalogue cat;
  try {
    const eng::DataDocument doc = eng::ParseData(file, text);
    Read(eng::DataNode(doc.root(), file, ""), cat.entries_);
  } catch (const eng::DataError& e) {
    throw CatalogueError(e.what());
  }
  return cat;
}

WeaponCatalogue WeaponCatalogue::FromFile(const std::string& path) {
  std::string text;
  if (!eng::ReadTextFile(path, text)) throw CatalogueError(path + ": cannot be read");
  return FromText(text, path);
}

const WeaponCatalogue& WeaponCatalogue::Default() {
  // Loaded on the first call and shared afterwards. If loading throws, the static stays unset and
  // the next call tries again.
  static const WeaponCatalogue cat = FromFile(eng::DefaultAssetRoot() + "/data/weapons.json");
  return cat;
}

const WeaponEntry* WeaponCatalogue::ById(int id) const {
  // lower_bound gives the first id not below the wanted one, so equality still needs a test: among
  // 1, 3 and 5, a search for 4 lands on 5 and returns null.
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
  // A weapon without a tag has no key to look up and counts as owned from the start.
  if (e->tag.empty()) return true;
  if (eng::Prefs::GetInt(e->tag) != 0) return true;
  return std::any_of(e->alsoOwnedBy.begin(), e->alsoOwnedBy.end(),
                     [](const std::string& k) { return eng::Prefs::GetInt(k) != 0; });
}

std::string WeaponCatalogue::PercentText(float stat) {
  // The cast cuts off the fraction instead of rounding: 0.857 gives "85%".
  return std::to_string(static_cast<int>(stat * 100)) + "%";
}

std::string WeaponCatalogue::PriceText(int coins) {
  // Widened before the sign is flipped, since the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : coins);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the digits left are a multiple of three: "12345" gets it at i = 2,
    // giving "12,345". The test i > 0 keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return coins < 0 ? "-" + out : out;
}

}  // namespace player
