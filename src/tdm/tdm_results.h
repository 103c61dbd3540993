#pragma once
// The screens at the end of a team deathmatch: the result panel (both
// teams ranked by kills, the best player, the outcome and the coins paid,
// then back to the menu on its own) and the small totals panel.
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "core/player_info.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class DTMManagerScript;

namespace tdm {

// What a match's totals come to: the tag shown (0 team A's, 1 team B's),
// the banner sprite (0 A won, 1 B won, 2 draw), the coins paid and the
// winner data shown (0 A, 1 B, 2 draw).
struct Outcome {
  int tag, sprite, coins, winner;
};
Outcome Decide(int teamAKills, int teamBKills);

// A copy of `roster` ranked by kills, highest first; equal kills keep
// their roster order.
std::vector<PlayerInfo> Ranked(std::vector<PlayerInfo> roster);

}  // namespace tdm

class TDMVictoryDefeatScript : public eng::Component {
  SORTIE_COMPONENT(TDMVictoryDefeatScript, eng::Component)
 public:
  static constexpr int kScorePerKill = 5;
  static constexpr float kCountEvery = 3;  // real seconds per step of the return count
  static constexpr int kBadgeChild = 5;

  eng::Ref<eng::Image> taG;
  std::vector<std::string> tagsSprites;
  std::vector<eng::Ref<eng::SceneObject>> tags;
  eng::Ref<DTMManagerScript> dtmManager;
  std::vector<PlayerInfo> TeamAPlayers, TeamBPlayers;
  eng::Ref<eng::SceneObject> TeamAListHolder, TeamBListHolder;
  std::vector<eng::Ref<eng::Text>> teamAPlayersName, teamAPlayerskill, teamAPlayersScore;
  std::vector<eng::Ref<eng::Text>> teamBPlayersName, teamBPlayerskill, teamBPlayersScore;
  eng::Ref<eng::Text> teamAtotalKills, teamBtotalKills;
  eng::Ref<eng::SceneObject> tBtnNext;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  eng::Ref<eng::Text> timer;
  int counter = 10;
  int high_kills = 0;
  int savehighkillID = -1;
  bool isATeam = false;
  eng::Ref<eng::SceneObject> TeamAWinData, TeamBWinData, DrawData;
  eng::Ref<eng::SceneObject> Loading, loadingScreen;
  eng::Ref<eng::Image> loadingBar;
  bool isWin = false;

  // The coins this result paid, -1 before it has (the autoplay bot reads it).
  int coinsPaid = -1;

  void OnEnable() override;
  void BtnNextTDMMatch();
  void EnableNextT();
  void EnableWinnerData(int team);

 private:
  void FillRows(const std::vector<PlayerInfo>& ranked, bool teamA, const std::vector<eng::Ref<eng::Text>>& names,
                const std::vector<eng::Ref<eng::Text>>& kills, const std::vector<eng::Ref<eng::Text>>& scores);
  eng::Routine ReturnCountdown();
  bool leaving_ = false;
};

// Shows the two team totals whenever it is switched on.
class MultiplayerResultDesplayer : public eng::Component {
  SORTIE_COMPONENT(MultiplayerResultDesplayer, eng::Component)
 public:
  eng::Ref<eng::Text> teamATM, teamBTM;
  void OnEnable() override;
};

// The battleground choice before a match: stores the choice (-1: any) and
// opens the match search.
class TDMBattleGroundSelectionScript : public eng::Component {
  SORTIE_COMPONENT(TDMBattleGroundSelectionScript, eng::Component)
 public:
  static constexpr int kMatchSearchScreen = 8;

  eng::Ref<MMDataPersistenceHolderScript> mdph;

  void Start() override;
  void OnBtnEnvironmentClick(int envID);
};
