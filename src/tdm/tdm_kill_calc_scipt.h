#pragma once
// The player's points pop-up in team deathmatch: "50+" when shown, 50 more
// for each further kill while it is up, hidden 1.5 s after the latest.
#include "platform/engine/component.h"
#include "platform/ui/text.h"

class TDMKillCalcScipt : public eng::Component {
  SORTIE_COMPONENT(TDMKillCalcScipt, eng::Component)
 public:
  static constexpr int kStep = 50;
  static constexpr float kShowTime = 1.5f;

  int defaultAmount = 50;
  eng::Ref<eng::Text> damagePointTM;
  int gainPoints = 0;

  void OnEnable() override;
  void OnDisable() override;
  void InCreaseDamagepoint();
  void HideSelf();
};
