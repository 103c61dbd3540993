#pragma once
// The team deathmatch match manager: both rosters with each member's kills
// and deaths, the two team totals with their counters and bars, the respawn
// of fallen soldiers and the result screen once a team reaches 50 kills.
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "core/player_info.h"
#include "platform/engine/component.h"
#include "platform/animation/animator.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_static.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class DTMManagerScript : public eng::Component {
  SORTIE_COMPONENT(DTMManagerScript, eng::Component)
 public:
  static inline eng::SingleInstance<DTMManagerScript> Instance;
  static constexpr int kKillsToWin = 50;
  static constexpr float kResultDelay = 2;
  static constexpr float kRespawnDelay = 10;
  static constexpr float kPlayerRespawnDelay = 5;
  static constexpr int kPlayerPlace = 1;  // the player's entry in the team A roster

  eng::Ref<eng::SceneObject> OwnPlayer;
  float playerHealth = 100;
  float healthDivider = 10;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  std::vector<eng::Ref<eng::SceneObject>> objToEnable;
  eng::Ref<MMDataPersistenceHolderScript> msh;
  std::vector<eng::Ref<eng::SceneObject>> TDMEnemies;        // team B templates by roster index
  std::vector<eng::Ref<eng::SceneObject>> companionMembers;  // team A templates by roster index
  std::vector<PlayerInfo> teamAplayersData;
  std::vector<PlayerInfo> teamBplayersData;
  std::vector<eng::Ref<eng::SceneObject>> teamAPos;
  std::vector<eng::Ref<eng::SceneObject>> teamBPos;
  int TeamAKills = 0;
  int TeamBKills = 0;
  eng::Ref<eng::Text> teamAT, teamBT, RTeamAT, RTeamBT;
  eng::Ref<eng::Text> statusTag;
  eng::Ref<eng::Image> teamAResultBar, teamBResultBar;
  float healthIncrementAmount = 10;
  eng::Ref<eng::SceneObject> invincibleObj, victoryTAG, defeatTAG;
  std::vector<eng::Ref<eng::SceneObject>> teamLogos;
  eng::Ref<eng::Text> victoryTag;
  eng::Ref<eng::SceneObject> mainCanvas;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void IncreamntInTeamAKillsCounter(int id);
  void IncreamntInTeamBKillsCounter(int id);
  void IncreamntInTeamADeathsCounter(int id);
  void IncreamntInTeamBDeathsCounter(int id);
  void DoIncrementInTeamAKills();
  void DoIncrementInTeamBKills();
  void SpawnTeamACompanion(int id);
  void SpawnTeamBCompanion(int id);
  void RespawnPlayer();
  void EnableResultScreen();
  void ToSetWinningSideLogo(int team);
  void RePosMainPlayer();
  eng::Ref<eng::Animator> damageScreen;
  std::vector<std::string> flags;  // sprite names

  // Fallen members of `team` (0 A, 1 B) waiting for their respawn.
  int WaitingToRespawn(int team) const { return waiting_[team == 0 ? 0 : 1]; }

  // The roster entry of `team` (0 A, 1 B) whose playerID is `id`, or null.
  PlayerInfo* FindMember(int team, int id);

 private:
  void ShowTotal(int total, const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& bar);
  int waiting_[2] = {0, 0};
  eng::Routine StatusRoutine();
  void ApplyPlayerHealth();
  eng::Routine Respawn(eng::Ref<eng::SceneObject> tmpl, eng::Ref<eng::SceneObject> point, int id, int team);
  eng::SceneObject* RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points);
};
