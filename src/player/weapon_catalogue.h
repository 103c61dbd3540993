#pragma once
// The weapon catalogue: every weapon of the game by weapon ID (the in-play
// table index, which is also the store index and the value saved as
// keys::PrimaryWeaponID / keys::SecondaryWeaponID), with its display name, its
// ownership key (the saved key whose non-zero value means owned), price,
// the four stat bars of the store, category and kind. Read from
// assets/data/weapons.json; the in-mission shop and the menu store share it.
//
// {"weapons": [ {"id": 0, "name": "TOMMY RIFLE", "tag": "...", "price": 0,
//                "category": 0, "kind": "rifle", "power": 0.4, "damage": 0.35,
//                "range": 0.5, "grip": 0.6, "description": "...", "template": "weapon_0",
//                "alsoOwnedBy": ["..."]}, ... ]}
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct WeaponEntry {
  int id = 0;
  std::string name;
  std::string tag;                       // ownership key; empty: always owned (the knife)
  std::vector<std::string> alsoOwnedBy;  // further keys that also mark this weapon owned
  int price = 0;                         // coins; 0: not sold
  int category = 0;                      // 0 primary, 1 secondary, 2 neither (knife, bomb)
  std::string kind;                      // rifle, smg, pistol, shotgun, sniper, machinegun, launcher, knife, bomb
  float power = 0, damage = 0, range = 0, grip = 0;  // stat bars, 0..1
  std::string description;
  std::string templateName;  // the in-play template object
};

// A bad catalogue file: names the file and the entry.
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WeaponCatalogue {
 public:
  static constexpr int kWeaponCount = 32;

  // Parses a catalogue; throws CatalogueError. IDs must be unique and in 0..31.
  static WeaponCatalogue FromText(const std::string& text, const std::string& file = "weapons.json");
  static WeaponCatalogue FromFile(const std::string& path);
  // assets/data/weapons.json under the default asset root, read once.
  static const WeaponCatalogue& Default();

  const std::vector<WeaponEntry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  const WeaponEntry* ById(int id) const;
  const WeaponEntry* ByTag(std::string_view tag) const;
  // Entries of a category, in ID order.
  std::vector<const WeaponEntry*> InCategory(int category) const;
  // Entries with a price (what the shops sell), in ID order.
  std::vector<const WeaponEntry*> ForSale() const;

  // Whether the saved state marks weapon `id` owned (its tag or any alsoOwnedBy
  // key non-zero; no tag: always). An unknown ID is not owned.
  bool IsOwned(int id) const;

  // Store texts: a stat bar's percentage, (int)(stat x 100) + "%"; a price with
  // thousands separators ("1,200").
  static std::string PercentText(float stat);
  static std::string PriceText(int coins);

 private:
  std::vector<WeaponEntry> entries_;  // sorted by id
};

}  // namespace player
