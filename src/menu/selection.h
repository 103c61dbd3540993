#pragma once
// Choosing what to play: the mode (ModeSelectionScript, MM_ModeSelect), the
// episode (EpisodeSelectionHandlerScript), the mission on the episode's
// mission grid (EpisodeMissionSelectionScript, LevelSelectionScreenHandler),
// the environment and its level (LevelSelectionHandler) and a battleground
// with an entry price (EnvSelectionScript). Each writes the choice into the
// persistent data holder and decides what is open from the saved progress:
// "Episode_<e>" counts the missions of episode e completed in order (so
// missions 1 .. progress + 1 are open), "IsEpisode_<e>" opens an episode,
// and the environments keep their own progress and open keys.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

class MMDataPersistenceHolderScript;

class ModeSelectionScript : public eng::Component {
  SORTIE_COMPONENT(ModeSelectionScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> modeIsSelected;  // highlight per mode
  std::vector<eng::Ref<eng::SceneObject>> ObjToDisable;    // hidden while the mode screen shows

  void OnEnable() override;
  void OnDisable() override;
  void OnModeSelectWithID(int modeID);
};

class MM_ModeSelect : public eng::Component {
  SORTIE_COMPONENT(MM_ModeSelect, eng::Component)
 public:
  std::vector<eng::Ref<eng::Image>> Modes;         // the two mode cards
  std::vector<eng::Ref<eng::Image>> modeBars;      // each card's progress fill (may be missing)
  std::vector<eng::Ref<eng::Text>> modePercents;   // each card's percentage text
  std::vector<eng::Ref<eng::SceneObject>> modeMarkers;  // each card's marker
  std::string sprtLocked;
  std::string sprtUnlocked;
  eng::Event OnStoryModeSelection;

  void OnEnable() override;
  void Storymode(int) { OnStoryModeSelection.Invoke(); }
};

class EpisodeSelectionHandlerScript : public eng::Component {
  SORTIE_COMPONENT(EpisodeSelectionHandlerScript, eng::Component)
 public:
  static constexpr int kEpisodes = 5;
  std::vector<eng::Ref<eng::SceneObject>> highlighters;
  std::vector<eng::Ref<eng::Button>> btnEpisode;
  std::vector<eng::Ref<eng::SceneObject>> locks;
  eng::Ref<eng::SceneObject> missionSelection;
  std::vector<eng::Ref<eng::Text>> progressTexts;  // "n / 50" on each episode card

  void OnEnable() override;
  void OnEpisodeClick(int episodeID);
  void UpdateEpisodeState();

  // Opens episode i + 1 for every episode i whose progress is above 6.
  static void OpenEpisodesByProgress();

 private:
  void Highlight(int episode);
};

class EpisodeMissionSelectionScript : public eng::Component {
  SORTIE_COMPONENT(EpisodeMissionSelectionScript, eng::Component)
 public:
  eng::Ref<MMDataPersistenceHolderScript> msh;
  std::vector<eng::Ref<eng::SceneObject>> isSelectedLevels;
  std::vector<std::string> btnLevelSprites;
  int levelLimit = 100;
  int screenCount = 0;
  eng::Ref<eng::SceneObject> screenParentObj;
  eng::Ref<eng::SceneObject> screenTemplate;  // the page whose copies are the grid's pages
  std::vector<eng::Ref<eng::SceneObject>> screen;
  std::vector<eng::Ref<eng::Button>> btnLevels;
  std::vector<eng::Ref<eng::Text>> LevelTextCount;
  std::vector<eng::Ref<eng::SceneObject>> levelHighLighter;
  int totalCount = 0;
  std::vector<eng::Ref<eng::Button>> screenBtns;  // previous, next
  std::string prefixTag;
  int multiplier = 26;
  int countScreenIndex = 0;
  bool isFindDefaultScreen = false;
  int countTemp = 0;
  int i1 = 0;
  eng::Ref<eng::Text> titleText;  // "EPISODE n" over the grid

  void OnEnable() override;
  void OnDisable() override;
  void BtnOnLevelClick(int levelID);
  void BtnOnNextScreenClick();
  void BtnOnPreviousScreenClick();
  void SetHighLighter(int levelCount);
  int FindDefaultScreen(int progress);

  // The progress counter the grid shows (prefixTag, or the environment's in mode 2).
  int Progress() const;

 private:
  void ShowOnlyPage(int page);
  void SetInteractable(int which, bool on);
};

class LevelSelectionScreenHandler : public eng::Component {
  SORTIE_COMPONENT(LevelSelectionScreenHandler, eng::Component)
 public:
  // A grid button was pressed: its name is the mission number (1-based).
  void LevelClick(eng::SceneObject* level);
};

class LevelSelectionHandler : public eng::Component {
  SORTIE_COMPONENT(LevelSelectionHandler, eng::Component)
 public:
  static constexpr int kMaxLevels = 42;
  eng::Ref<MMDataPersistenceHolderScript> msh;
  std::vector<eng::Ref<eng::Button>> btnLevels;
  std::vector<eng::Ref<eng::SceneObject>> btnLocks;
  std::vector<eng::Ref<eng::SceneObject>> isSelectedLevels;
  std::vector<std::string> btnLevelSprites;  // locked, open
  std::vector<eng::Ref<eng::Text>> levelDesText;
  std::vector<eng::Ref<eng::SceneObject>> envHighter;
  std::vector<eng::Ref<eng::Image>> EnvCheck;
  std::vector<std::string> checksSprites;  // not chosen, chosen
  std::vector<std::string> envName;
  std::vector<eng::Ref<eng::Button>> btnEnv;
  std::vector<eng::Ref<eng::SceneObject>> envLocks;
  std::vector<eng::Ref<eng::SceneObject>> envShine;  // button 0's shine effect
  eng::Ref<eng::SceneObject> loadingScreen;
  eng::Ref<eng::Image> loadingBar;
  std::vector<std::string> soloEnvStatusTag;  // open-flag key per environment
  std::vector<std::string> soloModeEnvTags;   // progress key per environment
  eng::Ref<eng::RectTransform> levelHolderContent;
  std::shared_ptr<eng::AsyncLoad> asyncLoadLevel;

  void OnEnable() override;
  void OnDisable() override;
  void DisableObjAnimator();
  void OnEnvClickByID(int env_ID);
  void BtnOnLevelClick(int levelID);
  void TriggerGameplyaScene();
  void RefreshOpenEnvironments();

 private:
  eng::Routine LoadGameplay(std::string scene);
  void MarkLevel(int index);
};

class EnvSelectionScript : public eng::Component {
  SORTIE_COMPONENT(EnvSelectionScript, eng::Component)
 public:
  std::vector<eng::Ref<eng::Button>> btnEnv;
  std::vector<eng::Ref<eng::SceneObject>> btnBorder;
  std::vector<int> envAmount;
  eng::Ref<eng::SceneObject> notEnoughCoins;
  int playAmount = 0;
  eng::Ref<eng::Text> coinText;

  void BtnOnEnvClick(int envID);
  void AmountTDMReduct();
};
