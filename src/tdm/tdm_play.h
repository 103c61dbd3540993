#pragma once
// The pieces around the match manager that make a team deathmatch scene
// play: placing the player and both teams at the start, the player's few
// seconds of invulnerability after a respawn, the start countdown and the
// ten-minute match clock.
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Places the player at a team A spawn point and creates team A's companions
// (from 3 s, 0.35 s apart) and then team B's soldiers.
class TDMGamePlayHnadlerScript : public eng::Component {
  SORTIE_COMPONENT(TDMGamePlayHnadlerScript, eng::Component)
 public:
  static constexpr float kFirstWave = 3;
  static constexpr float kBetweenSpawns = 0.35f;

  std::vector<eng::Ref<eng::SceneObject>> teamAPlayerPos, teamBPlayerPos;
  std::vector<eng::Ref<eng::SceneObject>> playerCompanion;  // team A templates
  std::vector<eng::Ref<eng::SceneObject>> teamBCompanion;   // team B templates
  int companionTeamA = 0;
  int teamBBots = 0;
  std::vector<eng::Ref<eng::SceneObject>> objDisableOnStart, objEnableOnStart;
  eng::Ref<MMDataPersistenceHolderScript> msh;

  void Start() override;
  void SpawnMainPlayer();

 private:
  eng::Routine SpawnTeams();
  eng::SceneObject* RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points);
};

// Active for about 5 s after a respawn: the player cannot be hurt, and the
// bar shows what is left.
class TDMPlayerInvincibleHandlerScript : public eng::Component {
  SORTIE_COMPONENT(TDMPlayerInvincibleHandlerScript, eng::Component)
 public:
  static constexpr float kStepEvery = 0.05f;
  static constexpr float kStep = 0.01f;

  eng::Ref<eng::Image> invincibleBar;

  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine Drain();
  float fill_ = 1;  // stands in for the bar's fill when the scene gives none
};

// A count shown each time it is switched on; from 5 down play is held at a
// thousandth of its speed, and at 0 it hides itself and play goes on.
class TDMPlayerSpawnHandler : public eng::Component {
  SORTIE_COMPONENT(TDMPlayerSpawnHandler, eng::Component)
 public:
  static constexpr float kHeldScale = 0.001f;

  eng::Ref<eng::Text> timerText;
  int defaultCountDownAmount = 5;
  int countDown = 6;

  void OnEnable() override;

 private:
  eng::Routine Count();
};

// The match clock: counts 600 s down and shows the result when it runs out.
class TDMTimeHandlerScript : public eng::Component {
  SORTIE_COMPONENT(TDMTimeHandlerScript, eng::Component)
 public:
  static constexpr float kRate = 0.01667f;

  eng::Ref<eng::Text> timerText;
  float time_ = 600;
  bool timesUp = false;
  bool isfive = false, isFour = false, isThree = false, isTwo = false, isOne = false;
  eng::Ref<eng::SceneObject> TDMCompletaionScreen, TDMDefeatTag;
  eng::Ref<eng::Text> victoryTag;
  eng::Color drawColor{1, 0.92f, 0.016f, 1};
  eng::Ref<eng::SceneObject> mainCanvas;

  void Start() override;
  void StartCoundownTimer();
  void UpdateTimer();
  // "09:41": minutes and seconds of the time rounded to a whole second, two
  // digits each; nothing below 00:00.
  static std::string Format(float seconds);
};

// The scene's record of the match set-up; it does nothing itself.
class DeathMathcHolder : public eng::Component {
  SORTIE_COMPONENT(DeathMathcHolder, eng::Component)
 public:
  eng::Ref<eng::SceneObject> OwnPlayer;
  float playerHealth = 100;
  float healthDivider = 10;
  std::vector<eng::Ref<eng::SceneObject>> EnemyObjs;
  std::vector<eng::Ref<eng::SceneObject>> EnemySpwanPoints;
};
