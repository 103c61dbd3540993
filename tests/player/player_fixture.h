#pragma once
// The real player template standing on a physics floor, with a mission
// manager (for the invincibility flag) and scripted input.
#include <string>

#include "game_support/game_fixture.h"
#include "mission/game_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/character_controller.h"
#include "player/playercontroller.h"

namespace playertest {

class PlayerTest : public gametest::GameTest {
 protected:
  // `extra`: more scene objects, as JSON, after the floor and the managers.
  void LoadArena(const std::string& extra = "") {
    LoadJson("Arena", R"({ "name": "Floor", "position": [0, -0.5, 0], "scale": [400, 1, 400],
                           "components": [ { "type": "BoxCollider" } ] },
                         { "name": "Managers", "components": [ { "type": "GameManagerScript" } ] })" +
                          (extra.empty() ? "" : "," + extra));
    gm = GameManagerScript::Instance.get();
  }
  // The player template at `at`, settled on whatever is below after a few frames.
  playercontroller* SpawnPlayer(eng::Vec3 at = {0, 0, 0}, int settleFrames = 10) {
    player = world.Instantiate(*world.Template("player"), at, eng::Quat(1, 0, 0, 0));
    pc = player->GetComponent<playercontroller>();
    for (int i = 0; i < settleFrames; ++i) Frame();
    return pc;
  }
  eng::ScriptedInput& in() { return world.Sys<eng::InputSystem>().scripted(); }
  eng::CharacterController& cc() { return *pc->controller; }
  eng::Vec3 pos() const { return player->transform().position(); }
  static float Flat(eng::Vec3 v) { return glm::length(eng::Vec3(v.x, 0, v.z)); }

  GameManagerScript* gm = nullptr;
  eng::SceneObject* player = nullptr;
  playercontroller* pc = nullptr;
};

}  // namespace playertest
