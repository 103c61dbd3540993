#pragma once
// A flat yard for the tactical soldier tests: a floor, whatever scenery a test
// adds, soldiers from the real templates, and a stand-in for the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/kits/soldier_gun.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/tactical_soldier.h"

namespace kittest {

// Scenery for Load(): one static box as a scene-file object.
std::string Box(const char* name, eng::Vec3 pos, eng::Vec3 size);

// On the player stand-in and on probed soldiers: records what arrives.
class HitProbe : public eng::Component {
  SORTIE_COMPONENT(HitProbe, eng::Component)
 public:
  float taken = 0;
  std::vector<std::string> events;  // "id:N", "damage:D", "notice:D" in arrival order
  void Damage(float d);
  void RecordhitByEnemyID(int id);
  void OnSoldierDamaged(float d);
};

class Yard : public ::testing::Test {
 protected:
  // Loads the floor plus `scenery` (comma-separated objects, may be empty).
  void Load(const std::string& scenery = "");
  // A bare soldier of this layer alone (no game components): brain, gun,
  // health 100, a torso hit box (x1) and a head (x2) on a kinematic body.
  eng::TacticalSoldier* Soldier(eng::Vec3 pos, float yawDeg = 0, int team = eng::kEnemyTeam);
  // A soldier from a template at `pos`, facing `yawDeg`.
  eng::TacticalSoldier* Spawn(const std::string& tmpl, eng::Vec3 pos, float yawDeg = 0, int team = eng::kEnemyTeam);
  // The player stand-in: tagged "Player", a capsule, a HitProbe.
  HitProbe* Player(eng::Vec3 pos);
  void Run(float seconds);
  // Runs until `pred` holds or `seconds` pass; true if it held.
  template <typename P>
  bool RunUntil(P pred, float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.f) {
      if (pred()) return true;
      world.Step(1 / 60.f);
    }
    return pred();
  }

  eng::World world{3};
  static constexpr const char* kSoldierTemplate = "kit_test_soldier";
};

}  // namespace kittest
