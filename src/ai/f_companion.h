#pragma once
// The female companion of the story missions: the prompt that calls her in
// (and back, once she has fallen) for a rewarded video, and the piece on her
// soldier that puts the prompt up again when she falls.
//
// The companion joins only through the video: the prompt's button asks the
// ad layer for one with the pending reward set to the companion, and the
// payout places the one chosen on the menu's companion screen beside the
// player (EpisodeModeHandler::SpawnF_CompanionOnRewardedVideo), which also
// takes the prompt down. Without an ad layer she joins at once.
#include "platform/engine/component.h"
#include "platform/ui/text.h"

class FCompanionRespawnScript : public eng::Component {
  SORTIE_COMPONENT(FCompanionRespawnScript, eng::Component)
 public:
  eng::Ref<eng::Text> msgTM;

  // The prompt shows in story missions only, and only while the selected
  // companion is owned and the mission has her template.
  void Start() override;
  // The button: with a network connection, marks the companion video as
  // requested ("SpawnFCompanion"; "FreeCash" too under the HUD's test switch)
  // and asks for the video.
  void ShowRewardedVideo();
  void ChangeTM() {}

  // Whether this mission can place the selected companion at all.
  static bool CompanionAvailable();
  // Puts the prompt (wherever it is in the scene) up again.
  static void ShowPrompt(eng::World& world);
};

class FCompanionHandlerScript : public eng::Component {
  SORTIE_COMPONENT(FCompanionHandlerScript, eng::Component)
 public:
  float promptDelay = 2;  // game seconds after her fall before the prompt comes back

  // A recording run (--screens) takes one picture of her the first time she
  // is well in the main camera's view.
  void Update() override;

  // The soldier's health reports every hit; the one that takes her down
  // brings the prompt back a moment later.
  void OnSoldierDamaged(float amount);
  void BringBackPrompt();

 private:
  bool fallen_ = false;
  bool reported_ = false;
};
