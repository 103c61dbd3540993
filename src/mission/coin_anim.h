#pragma once
// Flying coins on a result screen: when the group appears every child coin
// bursts out to a random spot within 250 units, and half a second later
// each flies to `upperCoinPos` (the coin balance) in up to 0.5 s, hides on
// arrival and refreshes the result screen's balance text. All on real time:
// the game is frozen under a result screen.
#include "platform/engine/component.h"

class CoinAnim : public eng::Component {
  SORTIE_COMPONENT(CoinAnim, eng::Component)
 public:
  eng::Ref<eng::SceneObject> upperCoinPos;

  void OnEnable() override;

 private:
  eng::Routine FlyRoutine();
};
