#pragma once
// The "Finding Match..." screen: no network is involved. It composes two
// teams of five from a table of computer players (the player is always the
// second blue member), reveals the names one by one as if players were
// joining, counts down from 10 and loads the battleground. The revealed
// names become the match's rosters (the holder's blue and red name lists).
#include <string>
#include <vector>

#include "core/mm_data_persistence_holder.h"
#include "core/player_info.h"
#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MultiplayerHandlerScript : public eng::Component {
  SORTIE_COMPONENT(MultiplayerHandlerScript, eng::Component)
 public:
  static constexpr int kOwnPlayerID = 56;
  static constexpr int kOwnPlace = 1;  // the player's place in the blue team
  static constexpr float kRevealEvery = 0.5f;

  std::vector<std::string> RandomImages;          // flag sprites
  std::vector<eng::Ref<eng::Image>> AssingingImages;
  std::vector<int> numbers;
  std::vector<PlayerInfo> BOTS;
  std::vector<PlayerInfo> TeamBluePlayers, TeamRedPlayers;
  int playerInTeamA = 4, playerInTeamB = 4;
  std::string ownPlayerName;
  eng::Ref<eng::SceneObject> findingMatchObj;
  eng::Ref<eng::Text> findingMatchText;
  std::vector<eng::Ref<eng::Text>> teamBluePlayersName, teamRedPlayersName;
  bool isCompleteAssigning = false;
  eng::Ref<eng::SceneObject> btnStart;
  eng::Ref<eng::Text> countDown;
  int counter = 10;
  eng::Ref<eng::CanvasGroup> header;
  eng::Ref<MMDataPersistenceHolderScript> msh;
  std::vector<std::string> environmentRenderer;  // battleground pictures
  eng::Ref<eng::Image> environmentImage;
  std::vector<std::string> sceneNames;           // the scene of each battleground
  int rEnv = 0;
  int playerID = 0;
  bool isStartClick = false;
  // The scene this screen composes teams in; elsewhere the start is hidden.
  std::string menuScene = "_MainMenu";
  // Set when the game is entered straight into a match (command line): the
  // screen composes teams whatever scene is active.
  bool directEntry = false;

  void OnEnable() override;
  void BtnStartOnClick();
  void StartGameplay();
  int GenerateUniqueRandomNumber();
  void SetEnv();

  // Five blue (the player at place 1) and five red picked from `bots`,
  // independently and uniformly, so a name may repeat.
  static void ComposeTeams(eng::RandomSource& random, const std::vector<PlayerInfo>& bots, const std::string& ownName,
                           int lastIndexA, int lastIndexB, std::vector<PlayerInfo>& blue,
                           std::vector<PlayerInfo>& red);

 private:
  eng::Routine Searching();
  eng::Routine Reveal(bool blue);
  eng::Routine CountDown();
  bool started_ = false;
};
