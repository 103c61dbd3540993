/*
 * Builds the firing range as scene JSON and gives the tests lookups into it. LoadRange registers
 * its small effect templates, writes a weapon table and the matching guns from the options, adds
 * the test's targets and loads everything as one scene. Only then does it fill selector,
 * controller, firer and hud, so helpers that go through the selector, such as Gun and
 * ActiveWeapons, need it to have run. Damage that reaches a target is kept by its
 * RangeDamageRecorder, which tests find by scene path.
 */
#include "player/weapon_fixture.h"

#include <algorithm>

#include "platform/ui/text.h"

// Matches the amount exactly, so a hit scaled up or down is not counted; callers pass the very
// value the gun deals.
int RangeDamageRecorder::count(float amount) const {
  return static_cast<int>(std::count(hits.begin(), hits.end(), amount));
}

namespace weapontest {

namespace {

// Writes a JSON array with six decimals per number: {0, 1.6, 8} becomes [0.000000, 1.600000,
// 8.000000].
std::string Vec(eng::Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

const char* kTracer = R"({ "name": "TestTracer",
  "components": [ { "type": "LineRenderer" }, { "type": "TracerScript", "despawnTime": 0.05 } ] })";
// Stands in for both the normal and the blood impact, so the name alone does not tell them apart.
// Its life is far longer than the tracer's, which leaves the marks in place for a test to read
// their positions.
const char* kImpact = R"({ "name": "TestImpact", "components": [ { "type": "HitEffect", "m_HitEffectLifeTime": 5 } ] })";
const char* kSlomo = R"({ "name": "TestSlomo", "components": [ { "type": "slowmobullet", "speed": 100 } ] })";

}  // namespace

// The child boxes are placed relative to the root: the body spans -1.4 to 0.2 in height and the
// head 0.2 to 0.8, so they meet without a gap. With the root at 1.6, a level ray from the camera
// hits the body. The recorder sits on the root only, so damage has to travel up from the box that
// was hit.
std::string WeaponTest::EnemyJson(const std::string& name, eng::Vec3 at, int layer) {
  const std::string l = std::to_string(layer);
  return R"({ "name": ")" + name + R"(", "layer": )" + l + R"(, "position": )" + Vec(at) +
         R"(, "components": [ { "type": "RangeDamageRecorder" } ],
    "children": [
      { "name": "Body", "tag": "HitBox", "layer": )" + l + R"(, "position": [0, -0.6, 0],
        "components": [ { "type": "BoxCollider", "size": [0.8, 1.6, 0.5] } ] },
      { "name": "Head", "tag": "Headshot", "layer": )" + l + R"(, "position": [0, 0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [0.6, 0.6, 0.6] } ] } ] })";
}

// The position is the wall's centre and the box is 0.4 deep, so a wall at z = 8 is struck at 7.8.
std::string WeaponTest::WallJson(const std::string& name, eng::Vec3 at, const std::string& tag) {
  return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + Vec(at) +
         R"(, "components": [ { "type": "BoxCollider", "size": [6, 6, 0.4] }, { "type": "RangeDamageRecorder" } ] })";
}

// The templates come first because the scene text refers to them by name, as in "@test_tracer".
void WeaponTest::LoadRange(const RangeOptions& opt) {
  world.scenes().AddTemplateJson("test_tracer", kTracer);
  world.scenes().AddTemplateJson("test_impact", kImpact);
  world.scenes().AddTemplateJson("test_slomo", kSlomo);
  std::string table, guns;
  // A slot's position in the table is its weapon ID, so unused IDs are written as null to keep
  // later ones in place. Weapons {0, 2} give the path of Weapon_0, null, the path of Weapon_2,
  // then nulls.
  for (int id = 0; id < weaponselector::kRemoteBombID + 1; ++id) {
    const bool used = std::find(opt.weapons.begin(), opt.weapons.end(), id) != opt.weapons.end();
    table += std::string(id ? ", " : "") + (used ? "\"Player/View/WeaponRoot/Weapon_" + std::to_string(id) + "\"" : "null");
    // The comma depends on guns being empty, not on id, because the first weapon used need not be
    // 0.
    if (used) guns += std::string(guns.empty() ? "" : ", ") + R"({ "template": "weapon_)" + std::to_string(id) + "\" }";
  }
  // Two objects are named HUD, the root one with the UI manager and the player's with the texts,
  // so lookups need full paths. The camera's height of 1.6 is what targets are lined up with.
  std::string objects = R"({ "name": "HUD",
      "components": [ { "type": "GP_UIManagerScript", "rayCast": "Player/View", "btnFireObj": ["HUD/Fire"],
                        "controllerUI": ["HUD/Fire"], "btnAutoFire": ["HUD/AutoOn", "HUD/AutoOff"] } ],
      "children": [ { "name": "Fire" }, { "name": "AutoOn" }, { "name": "AutoOff" } ] },
    { "name": "Player", "layer": 8,
      "components": [
        { "type": "weaponselector", "Weapons": [)" + table + R"(], "inventory": "QuickPanel",
          "ammotext": "Player/HUD/Rounds", "clipSizeTM": "Player/HUD/Clip", "grenadetext": "Player/HUD/Grenades",
          "AIM": "Player/HUD/Crosshair" },
        { "type": "playercontroller", "enabled": false, "lowAmmoTM": "Player/HUD/LowAmmo",
          "reloadingTM": "Player/HUD/Reloading" } ],
      "children": [
        { "name": "View", "tag": "MainCamera", "position": [0, 1.6, 0],
          "components": [ { "type": "Camera" },
            { "type": "raycastfire", "mask": )" + std::to_string(kRangeMask) + R"(, "lineprefab": "@test_tracer",
              "impactnormal": "@test_impact", "impactblood": "@test_impact", "slomoBullet": "@test_slomo",
              "Position": "Player/View" } ],
          "children": [ { "name": "WeaponRoot", "children": [ )" + guns + R"( ] },
                        { "name": "Hands", "active": false } ] },
        { "name": "HUD", "children": [
            { "name": "Rounds", "components": [ { "type": "Text" } ] },
            { "name": "Clip", "components": [ { "type": "Text" } ] },
            { "name": "Grenades", "components": [ { "type": "Text" } ] },
            { "name": "Crosshair" },
            { "name": "LowAmmo", "active": false },
            { "name": "Reloading", "active": false } ] } ] },
    { "name": "QuickPanel", "active": false,
      "components": [ { "type": "InGameInventoryHandlerScript", "wSelector": "Player" } ] })";
  if (opt.withManager) objects += R"(, { "name": "Managers", "components": [ { "type": "GameManagerScript" } ] })";
  // The separator is added here, so targets must be one or more objects joined by commas, with
  // none at either end.
  if (!opt.targets.empty()) objects += ", " + opt.targets;
  LoadJson("Range", objects);
  // Looked up anew on each load, since the objects exist only once LoadJson has run.
  selector = Obj("Player")->GetComponent<weaponselector>();
  controller = Obj("Player")->GetComponent<playercontroller>();
  firer = Obj("Player/View")->GetComponent<raycastfire>();
  hud = GP_UIManagerScript::instance.get();
}

// The walk cannot stop early, so the test on found keeps the first match; null if no path is
// equal.
eng::SceneObject* WeaponTest::Obj(const std::string& path) const {
  eng::SceneObject* found = nullptr;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (!found && o.Path() == path) found = &o;
  });
  return found;
}

// Null for an empty table slot as well as for a weapon without a genericShooter.
genericShooter* WeaponTest::Gun(int id) const {
  eng::SceneObject* o = WeaponObj(id);
  return o ? o->GetComponent<genericShooter>() : nullptr;
}

// Looks only at the object named, not its children: for an enemy, pass the root's path and not
// that of Body or Head.
RangeDamageRecorder* WeaponTest::Recorder(const std::string& path) const {
  eng::SceneObject* o = Obj(path);
  return o ? o->GetComponent<RangeDamageRecorder>() : nullptr;
}

int WeaponTest::ActiveWeapons() const {
  int n = 0;
  for (const auto& w : selector->Weapons)
    if (w && w->activeSelf()) ++n;
  return n;
}

// Accepts the plain name or the one with "(Clone)", so callers may pass either form; objects
// already destroyed but still visited are left out.
int WeaponTest::CountNamed(const std::string& name) const {
  int n = 0;
  world.ForEachObject([&](eng::SceneObject& o) {
    if ((o.name() == name || o.name() == name + "(Clone)") && !o.destroyed()) ++n;
  });
  return n;
}

// The path must name an object that has a Text, as neither lookup is checked.
std::string WeaponTest::TextOf(const std::string& path) const { return Obj(path)->GetComponent<eng::Text>()->text; }

}  // namespace weapontest

// Lets the range's JSON name this component by type and makes Damage reachable as a message.
SORTIE_REGISTER(RangeDamageRecorder, SORTIE_OP(Damage))
