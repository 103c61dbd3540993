#pragma once
// A small firing range for the weapon tests: a HUD, the player with the
// weapon selector (and a dormant player controller for its notices), the view
// camera carrying the ray firer, a weapon root holding real weapon templates
// at their weapon IDs, and targets with real colliders ten units ahead.
#include <string>
#include <vector>

#include "game_support/game_fixture.h"
#include "mission/gp_ui_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics.h"
#include "player/generic_shooter.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

// Records every "Damage" that reaches its object.
class RangeDamageRecorder : public eng::Component {
  SORTIE_COMPONENT(RangeDamageRecorder, eng::Component)
 public:
  std::vector<float> hits;
  void Damage(float amount) { hits.push_back(amount); }
  int count(float amount) const;
};

namespace weapontest {

// The ray firer's mask in the range: everything but "ignore raycast", the player (8) and the guns (9).
inline constexpr eng::LayerMask kRangeMask = ~eng::LayerBits({2, 8, 9});

struct RangeOptions {
  std::vector<int> weapons = {0, 2, 6, 14, 23};  // table entries filled with their templates
  std::string targets;                           // extra scene objects (JSON), placed by the test
  bool withManager = false;                      // a mission manager (last-bullet mode)
};

class WeaponTest : public gametest::GameTest {
 protected:
  void LoadRange(const RangeOptions& opt = {});

  // A standing enemy: body "HitBox" and head "Headshot" boxes on layer 14, a
  // recorder on its root (where upward damage messages end).
  static std::string EnemyJson(const std::string& name, eng::Vec3 at, int layer = 14);
  // A plain wall with a surface tag.
  static std::string WallJson(const std::string& name, eng::Vec3 at, const std::string& tag = "Untagged");

  // Runs until the selector's first draw is done and the gun is at rest.
  void SettleDraw() { RunFor(1.2f); }
  eng::ScriptedInput& in() { return world.Sys<eng::InputSystem>().scripted(); }

  eng::SceneObject* Obj(const std::string& path) const;
  genericShooter* Gun(int id) const;
  eng::SceneObject* WeaponObj(int id) const { return selector->WeaponObject(id); }
  RangeDamageRecorder* Recorder(const std::string& path) const;
  int ActiveWeapons() const;
  int CountNamed(const std::string& name) const;
  std::string TextOf(const std::string& path) const;

  weaponselector* selector = nullptr;
  raycastfire* firer = nullptr;
  playercontroller* controller = nullptr;
  GP_UIManagerScript* hud = nullptr;
};

}  // namespace weapontest
