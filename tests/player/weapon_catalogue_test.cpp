// The weapon catalogue file and the in-play weapon templates it names: every
// weapon ID has one, each is the kind of weapon the catalogue says, and the
// store's numbers read as the store shows them.
#include <cmath>
#include <set>

#include "game_support/game_fixture.h"
#include "platform/animation/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/prefs.h"
#include "player/generic_shooter.h"
#include "player/knife.h"
#include "player/shotgun.h"
#include "player/remoter.h"
#include "player/weapon_catalogue.h"
#include "player/weaponselector.h"

namespace {

using player::CatalogueError;
using player::WeaponCatalogue;
using player::WeaponEntry;

// Shared by the tests that check the shipped list; BadFilesNameTheEntry parses its own small texts
// with FromText instead.
const WeaponCatalogue& Cat() { return WeaponCatalogue::Default(); }

// The size check and the lookup of every ID from 0 up work together: as many entries as IDs, and
// none of the IDs without one, leaves no room for a gap or a stray extra.
TEST(WeaponCatalogueFile, HoldsEveryWeaponIDWithItsFixedPlaces) {
  ASSERT_EQ(Cat().size(), static_cast<std::size_t>(WeaponCatalogue::kWeaponCount));
  // ASSERT, not EXPECT, because the checks below dereference ById without looking at the pointer
  // again.
  for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) ASSERT_NE(Cat().ById(id), nullptr) << id;
  // Numbers the rest of the game relies on.
  const std::pair<int, const char*> fixed[] = {{2, "ITHACA"}, {3, "pdr"},   {7, "PDR"},    {9, "CARBINO"},
                                               {13, "SPECTRE-M4"}, {17, "AM-RIFLE"}, {24, "CQ-16"}, {0, "tommyrifle"}};
  // Tags are compared exactly, case included: weapon 3 must carry "pdr" and weapon 7 "PDR", which
  // are two separate ownership keys.
  for (const auto& [id, tag] : fixed) EXPECT_EQ(Cat().ById(id)->tag, tag) << "weapon " << id;
  EXPECT_EQ(Cat().ById(weaponselector::kKnifeID)->kind, "knife");
  EXPECT_EQ(Cat().ById(weaponselector::kRemoteBombID)->kind, "bomb");
  EXPECT_EQ(Cat().ById(0)->price, 0) << "the starting rifle is owned from the first run";
}

// Gathers tags and aliases in a single set, so a key may belong to one weapon only, whether as its
// tag or as an alias. The set is then compared with the list in both directions: every listed key
// must be used, and no other key may be.
TEST(WeaponCatalogueFile, UsesEveryOwnershipKeyOfTheSavedState) {
  const char* keys[] = {"ITHACA", "VECTOR", "MP-9", "SPECTRE-M4", "MP5K", "PDR", "CQ-16", "CARBINO", "QK",
                        "SCAR-RIFLE", "BARRETT-RIFLE", "CHARTER-ARM", "DOUBLE-GLOCK-PISTOL", "STRIKER", "THUMPER",
                        "AM-RIFLE", "L96-SNIPER", "WINDRUNNER-M96", "DAEWOO-K3", "M134-MINIGUN", "RPG", "tommyrifle",
                        "shotgun2", "smg3", "pdr", "doublepistol", "qkgun", "thumper", "sniper", "minigun", "rpg"};
  std::set<std::string> used;
  for (const WeaponEntry& e : Cat().entries()) {
    // An entry without a tag has no key of its own, and an empty string must not count as one.
    if (!e.tag.empty()) {
      // insert().second is false when the key is already in the set, which is how a key claimed
      // twice shows up.
      EXPECT_TRUE(used.insert(e.tag).second) << e.tag;
    }
    for (const std::string& k : e.alsoOwnedBy) EXPECT_TRUE(used.insert(k).second) << k;
  }
  for (const char* k : keys) EXPECT_EQ(used.count(k), 1u) << k;
  // With each listed key already found, equal sizes mean that the catalogue holds no key outside
  // the list. A weapon that brings a new key or alias therefore needs a line in keys as well.
  EXPECT_EQ(used.size(), std::size(keys));
}

TEST(WeaponCatalogueFile, ForSaleAndCategoriesSplitTheList) {
  for (const WeaponEntry* e : Cat().ForSale()) {
    EXPECT_GT(e->price, 0);
    EXPECT_FALSE(e->tag.empty());
  }
  // The 3 is a fixed count of entries that are not sold, so adding another unsold weapon means
  // changing it here.
  EXPECT_EQ(Cat().ForSale().size(), static_cast<std::size_t>(WeaponCatalogue::kWeaponCount) - 3)
      << "all but the starting rifle, the knife and the bomb";
  for (const WeaponEntry* e : Cat().InCategory(1)) EXPECT_EQ(e->kind, "pistol") << e->name;
  EXPECT_FALSE(Cat().InCategory(0).empty());
}

class WeaponOwnership : public gametest::GameTest {};

// The steps build on each other: each SetInt stays in force for the lines after it, so weapon 2
// has to be checked as not owned before its alias is written.
TEST_F(WeaponOwnership, AWeaponIsOwnedByItsKeyOrAnAlias) {
  EXPECT_TRUE(Cat().IsOwned(weaponselector::kKnifeID)) << "no key: always";
  EXPECT_FALSE(Cat().IsOwned(2));
  eng::Prefs::SetInt("smg3", 1);  // the reward box grants weapon 2 under this key
  EXPECT_TRUE(Cat().IsOwned(2));
  eng::Prefs::SetInt("PDR", 1);
  EXPECT_TRUE(Cat().IsOwned(7));
  // Weapon 7's key "PDR" was set just above; weapon 3 differs from it only in case and must stay
  // locked.
  EXPECT_FALSE(Cat().IsOwned(3)) << "\"pdr\" is another key";
  // An ID with no entry counts as not owned, unlike an entry without a key, which is always owned.
  EXPECT_FALSE(Cat().IsOwned(99));
}

// Percentages are cut, not rounded: 0.257 is 25.7 percent and reads "25%", and 0.999 stays at
// "99%", so only a full stat shows 100. Prices get a comma before each group of three digits
// counted from the right: 999 has none, 1234567 has two.
TEST(WeaponCatalogueText, StoreNumbers) {
  struct Pct {
    float stat;
    const char* text;
  };
  for (const Pct& c : {Pct{0.5f, "50%"}, Pct{0.0f, "0%"}, Pct{1.0f, "100%"}, Pct{0.257f, "25%"}, Pct{0.999f, "99%"}})
    EXPECT_EQ(WeaponCatalogue::PercentText(c.stat), c.text) << c.stat;
  struct Price {
    int coins;
    const char* text;
  };
  for (const Price& c : {Price{0, "0"}, Price{999, "999"}, Price{1200, "1,200"}, Price{45000, "45,000"},
                         Price{1234567, "1,234,567"}})
    EXPECT_EQ(WeaponCatalogue::PriceText(c.coins), c.text) << c.coins;
}

// Each text breaks one rule and must make FromText throw a CatalogueError whose message holds both
// the expected fragment and the file name passed in. An exception of another type is not caught
// here and fails the test.
TEST(WeaponCatalogueText, BadFilesNameTheEntry) {
  struct Bad {
    const char* text;
    const char* mentions;
  };
  // Misspelt keys such as "prise" are errors rather than being ignored, and 1e10 is a whole number
  // but lies beyond the 2147483647 of a 32-bit int. The last text simply stops in the middle of
  // the array, so it fails as syntax before any entry is read.
  const Bad cases[] = {
      {R"({"weapons": [{"id": 0, "name": "A"}, {"id": 0, "name": "B"}]})", "id used twice"},
      {R"({"weapons": [{"id": 32, "name": "A"}]})", "id outside"},
      {R"({"weapons": [{"id": 1, "name": "A", "power": 1.5}]})", "power"},
      {R"({"weapons": [{"id": 1}]})", "no name"},
      {R"({"weapons": [{"name": "A"}]})", "no id"},
      {R"({"weapons": [{"id": 1, "name": "A", "tag": "X"}, {"id": 2, "name": "B", "tag": "X"}]})", "already"},
      {R"({"weapons": [{"id": "one", "name": "A"}]})", "weapons[0].id: expected a whole number"},
      {R"({"weapons": [{"id": 1, "name": "A", "prise": 5}]})", "weapons[0]: unknown key 'prise'"},
      {R"({"weapons": [{"id": 1, "name": "A", "price": 1e10}]})", "price: expected a whole number within int range"},
      {R"({"guns": []})", "unknown key 'guns'"},
      {R"({})", "needs a \"weapons\" array"},
      {R"({"weapons": [)", "line 1: syntax error"},
  };
  for (const Bad& c : cases) {
    try {
      WeaponCatalogue::FromText(c.text, "bad.json");
      // Reached only when FromText returns normally, that is, when a bad text was taken as good.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CatalogueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------- templates

class WeaponTemplates : public gametest::GameTest {};

// Counts the object itself and, by recursion, all its descendants, so a model may nest its parts
// at any depth.
int MeshParts(const eng::SceneObject& o) {
  int n = o.GetComponent<eng::MeshRenderer>() ? 1 : 0;
  for (const eng::SceneObject* c : o.transform().children()) n += MeshParts(*c);
  return n;
}

// Checks narrow by kind: all templates need a model and an Animation, the knife and the bomb then
// leave after their own component, and the guns go on to the genericShooter checks. A failed
// ASSERT ends the whole test, so the entries after it are not looked at; the trace names the one
// that failed.
TEST_F(WeaponTemplates, EveryWeaponIDHasAWorkingTemplateOfItsKind) {
  for (const WeaponEntry& e : Cat().entries()) {
    SCOPED_TRACE(e.name);
    eng::SceneObject* t = world.Template(e.templateName);
    ASSERT_NE(t, nullptr);
    EXPECT_GE(MeshParts(*t), 5) << "a model of several primitives";
    auto* anim = t->GetComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    if (e.kind == "knife") {
      EXPECT_NE(t->GetComponent<knife>(), nullptr);
      continue;
    }
    if (e.kind == "bomb") {
      EXPECT_NE(t->GetComponent<remoter>(), nullptr);
      continue;
    }
    const genericShooter* g = t->GetComponent<genericShooter>();
    ASSERT_NE(g, nullptr);
    // A template starts with a full clip, so a freshly made gun can fire without a reload.
    EXPECT_EQ(g->clipSize, g->currentammo);
    EXPECT_GT(g->ammo, 0);
    // Compares two booleans, so it binds both ways: a shotgun must fire several projectiles, and
    // no other kind may.
    EXPECT_EQ(g->projectilecount > 1, e.kind == "shotgun");
    EXPECT_NE(g->fireSound, nullptr);
    EXPECT_TRUE(g->muzzle && g->myAudioSource && g->fireAudioSource) << "references inside the template";
    for (const std::string* clip : {&g->fireAnim, &g->readyAnim, &g->idleAnim, &g->runAnim, &g->hideAnim})
      EXPECT_GT(anim->ClipLength(*clip), 0) << *clip;
    // The component decides the branch and the kind is checked against it. Together with the check
    // after this block, a gun has a shotgun component exactly when the catalogue calls it one.
    // Shotguns leave here because they reload with three clips instead of the single reloadAnim.
    if (const auto* sg = t->GetComponent<shotgun>()) {
      EXPECT_EQ(e.kind, "shotgun");
      for (const std::string* clip : {&sg->toreloadAnim, &sg->reloadonceAnim, &sg->reloadlastAnim})
        EXPECT_GT(anim->ClipLength(*clip), 0) << *clip;
      EXPECT_TRUE(sg->shell && sg->shellPos && sg->handshell) << "the shells of the pump and the reload";
      continue;
    }
    EXPECT_NE(e.kind, "shotgun") << "a shotgun pumps and reloads shell by shell";
    for (const std::string* clip : {&g->aimFireAnim, &g->reloadAnim}) EXPECT_GT(anim->ClipLength(*clip), 0) << *clip;
    EXPECT_GE(anim->ClipLength(g->reloadAnim), 1.0f);
  }
}

TEST_F(WeaponTemplates, CadenceFollowsTheKind) {
  // Seconds the fire animation takes at its play speed: a 0.2 s clip played at speed 2 gives 0.1
  // s, which would pass the 0.12 s limit for automatic guns.
  auto cadence = [&](int id) {
    const genericShooter* g = world.Template(Cat().ById(id)->templateName)->GetComponent<genericShooter>();
    return world.Template(Cat().ById(id)->templateName)->GetComponent<eng::Animation>()->ClipLength(g->fireAnim) /
           g->fireAnimSpeed;
  };
  for (const WeaponEntry& e : Cat().entries()) {
    // cadence dereferences the genericShooter unchecked, and these two kinds are not required to
    // have one.
    if (e.kind == "knife" || e.kind == "bomb") continue;
    const float s = cadence(e.id);
    if (e.kind == "machinegun" || e.kind == "smg" || e.kind == "rifle") {
      EXPECT_LE(s, 0.12f) << e.name;
    } else if (e.kind == "sniper" || e.kind == "launcher") {
      EXPECT_GE(s, 0.6f) << e.name;
    }
  }
  // Smaller means faster, since cadence is a time per shot and not a rate.
  EXPECT_LT(cadence(19), cadence(0)) << "the rotary gun outpaces the rifle";
}

}  // namespace
