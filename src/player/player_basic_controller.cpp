/*
 * Moves its object in world space while keys are held; steps of several keys add up, so W and E
 * together give (0, -1, 1) per frame.
 */
#include "player/player_basic_controller.h"

#include "platform/input/input.h"

void BasicController::Update() {
  struct KeyMove {
    const char* key;
    eng::Vec3 step;
  };
  static const KeyMove kMoves[] = {{"w", {0, 0, 1}}, {"a", {1, 0, 0}},  {"s", {0, 0, -1}},
                                   {"d", {-1, 0, 0}}, {"q", {0, 1, 0}}, {"e", {0, -1, 0}}};
  eng::Vec3 p = transform().position();
  for (const KeyMove& m : kMoves)
    if (eng::Input::GetKey(m.key)) p += m.step;
  transform().SetPosition(p);
}

SORTIE_REGISTER(BasicController)
