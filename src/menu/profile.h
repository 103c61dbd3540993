/*
 * Declares components that meet mainly through saved values and the menu hub rather than by
 * calling one another. The profile screen and the flag picker store the player's name and flag,
 * and the rank board reads them back to mark the player's own place. The rank board keeps one list
 * per ranking, a row count for each and one shared list of spawned rows, all of which a refresh
 * resets together. The weapon component stands apart and works on the player's weapon selector.
 */
#pragma once
// The player's profile (name, avatar, country flag, privacy tick), the
// simpler flag picker, the rank board (kills and headshots, from the
// leaderboard service, with the player's own row and rank) and two small
// companions: the menu soldier's random face and the remembered weapon
// around the remote detonator.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world_static.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

// Edits are stored while the screen is open, and closing it stores the name as well. The Done
// button closes it only when a flag, a name and the privacy tick are all present.
class PlayerProfileCustomizationScreen : public eng::Component {
  SORTIE_COMPONENT(PlayerProfileCustomizationScreen, eng::Component)
 public:
  // The highest avatar index, not the number of avatars; ids from 0 up to and including this one
  // are valid.
  static constexpr int kLastAvatar = 4;
  eng::Ref<eng::InputField> playerNameIF;
  // When set, its text fills the input field on opening, ahead of the saved name, and it receives
  // the cleaned name on closing.
  eng::Ref<eng::Text> PlayerNameTag;
  std::vector<eng::Ref<eng::SceneObject>> handsT;  // hints: 0 flags, 1 name field, 2 privacy tick
  eng::Ref<eng::Image> pPlayerIcon;
  std::vector<std::string> playerIcon;  // avatar sprites 0..4
  // Kept between 0 and kLastAvatar by OnEnable and SetPlayerAvatar, the two places that change it
  // in code.
  int selectedAvatarID = 0;
  std::vector<eng::Ref<eng::Button>> profileBtnHandlers;     // previous, next
  std::vector<eng::Ref<eng::Button>> orgProfileBtnHandlers;  // previous, next
  // Matched to flagHolder by index, so the two lists must keep the same order; it may be shorter.
  std::vector<std::string> countryNames;
  std::vector<eng::Ref<eng::SceneObject>> flagHolder;  // child 0 mark, 1 flag image, 2 name
  eng::Ref<eng::Image> pSelectedFlag;
  // Redrawn when a country is picked, but not when the screen opens, unlike pSelectedFlag.
  eng::Ref<eng::Image> mSelectedFlag;
  eng::Ref<eng::Text> warningTM;
  // Whether this object is showing is what the Done button checks, so it has to agree with the
  // saved isChecked value.
  eng::Ref<eng::SceneObject> tick;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetPlayerAvatar(int type);
  void BtnOnSelectCountry(int id);
  void BtnOnDoneClick();
  void BtnOnPrivacyPolicyAccept();
  void OnBtnPlayerIconSureClick();
  void UpdateTextLength();
  void SetFlagData();

  // The name as saved: surrounding spaces dropped, so a name of spaces is empty.
  static std::string CleanName(const std::string& raw);

 private:
  void Hint(int i, bool on);
  void Warn(const std::string& text);
  void SetAvatarButtons(int which, bool on);  // 0 previous, 1 next
  bool closing_ = false;
};

// Stores one flag, closes itself and returns to the hub's home screen, without the name and
// privacy checks of the profile screen.
class CountrySelectionScreenHandler : public eng::Component {
  SORTIE_COMPONENT(CountrySelectionScreenHandler, eng::Component)
 public:
  void OnFlagClick(int flagID);
};

// One fetched record in the form both boards use. The kill list and the headshot list hold
// separate copies, so sorting one does not disturb the other.
struct PlayerRankInfo {
  int playerID = 0;
  std::string playerName;
  int playerFlagID = 0;
  int playerKills = 0;
  int playerHeadshots = 0;

  PlayerRankInfo() = default;
  PlayerRankInfo(int id, std::string name, int flag, int kills, int headshots) { FillInfo(id, std::move(name), flag, kills, headshots); }
  void FillInfo(int id, std::string name, int flag, int kills, int headshots) {
    playerID = id;
    // The name arrives by value and is moved on, so the caller's string is left as it was.
    playerName = std::move(name);
    playerFlagID = flag;
    playerKills = kills;
    playerHeadshots = headshots;
  }
};
SORTIE_RECORD(PlayerRankInfo, SORTIE_RECORD_FIELD(PlayerRankInfo, playerID),
              SORTIE_RECORD_FIELD(PlayerRankInfo, playerName), SORTIE_RECORD_FIELD(PlayerRankInfo, playerFlagID),
              SORTIE_RECORD_FIELD(PlayerRankInfo, playerKills), SORTIE_RECORD_FIELD(PlayerRankInfo, playerHeadshots))

class RankSystemHandler : public eng::Component {
  SORTIE_COMPONENT(RankSystemHandler, eng::Component)
 public:
  static inline eng::SingleInstance<RankSystemHandler> Instance;
  // Compared with the count before a row is added, so a board stops at 100 rows, one more than
  // this value.
  static constexpr int kRowLimit = 99;

  // Filled by the fetch and then sorted by kills; the headshot list is copied from it.
  std::vector<PlayerRankInfo> PlayerKillsRank;
  std::vector<PlayerRankInfo> PlayerHeadshotRank;
  eng::Ref<eng::ScrollRect> scrollViewKillsRank;
  eng::Ref<eng::RectTransform> scrollContentKillsRank;
  eng::Ref<eng::SceneObject> killsRankHolder;
  eng::Ref<eng::SceneObject> loadingKill;
  eng::Ref<eng::SceneObject> killRowTemplate;
  eng::Ref<eng::ScrollRect> scrollViewHeadshotRank;
  eng::Ref<eng::RectTransform> scrollContentHeadshotRank;
  eng::Ref<eng::SceneObject> HeadshotRankHolder;
  eng::Ref<eng::SceneObject> loadingHeadshot;
  eng::Ref<eng::SceneObject> headshotRowTemplate;
  eng::Ref<eng::SceneObject> networkUnAvailablePanel;
  eng::Ref<eng::Text> errorPanelText;
  std::vector<std::string> errorMessages;  // 0 no network, 1 no data
  eng::Ref<eng::Text> killsName, killsCount, killRankID;
  eng::Ref<eng::Image> killsFlag;
  eng::Ref<eng::SceneObject> killPlayerDataHolder;
  // Marks for the player's own rank, with index 0 for first place. They belong to the fixed line,
  // not to the rows.
  std::vector<eng::Ref<eng::SceneObject>> killRanks;
  eng::Ref<eng::SceneObject> killFlair;
  eng::Ref<eng::Text> headshotName, headshotCount, rankID;
  eng::Ref<eng::Image> headshotFlag;
  eng::Ref<eng::SceneObject> headshotPlayerDataHolder;
  std::vector<eng::Ref<eng::SceneObject>> headshotRanks;
  eng::Ref<eng::SceneObject> headshotFlair;
  eng::Ref<eng::Button> btnRefresh;
  // Despite its name this is a running count of kill rows, not a limit. It places the next row and
  // tells BuildHeadshots whether there is enough data to show.
  int killLimit = 0;
  int headshotLimit = 0;
  // Used as both the step between rows and the share of content height per row, so it should match
  // the height of the templates.
  float rowHeight = 56;
  float fetchDelay = 0.4f;  // real seconds the leaderboard takes to answer

  void Awake() override;
  void OnDestroy() override;
  void BtnRefreshUserRanks();
  void SetUserFetchedDataInScroll();
  void GenerateKillsRankItem(int itemNumber, const std::string& playerName, int playerFlagID, int playerKills, int limit);
  void GenerateHeadshotRankItem(int itemNumber, const std::string& playerName, int playerFlagID, int playerHeadshots, int limit);
  void EnableBtnRefresh();
  void TriggerNetworkUnAvaiablePanel();
  void ShowNetworkPanel();
  void FetchLeaderboard();

 private:
  // Defined in the source file, because it serves just the private helpers that treat both boards
  // alike.
  struct Board;
  Board Kills();
  Board Headshots();
  void AddRow(Board b, int itemNumber, const std::string& name, int flag, int count, int limit);
  void RefreshOwnRow(Board b);
  eng::Routine BuildKills();
  eng::Routine BuildHeadshots();
  // Rows of both boards made since the last refresh, kept so that the next one can destroy them.
  std::vector<eng::Ref<eng::SceneObject>> rows_;
};

class FaceDeciderMMPlayer : public eng::Component {
  SORTIE_COMPONENT(FaceDeciderMMPlayer, eng::Component)
 public:
  std::vector<eng::Ref<eng::SceneObject>> faces;
  void OnEnable() override;
};

// Names alone are enough here because the class below holds them through Ref; the source file
// includes the full types.
class playercontroller;
class weaponselector;

// On the player in play: the weapon to go back to after the remote
// detonator (weapon 31), which never becomes the remembered one.
class CustomPlayerHandlerScipt : public eng::Component {
  SORTIE_COMPONENT(CustomPlayerHandlerScipt, eng::Component)
 public:
  static constexpr int kDetonator = 31;
  eng::Ref<playercontroller> pController;
  eng::Ref<weaponselector> wSelector;
  // The starting value lasts until Awake, which replaces it with the trail or saved weapon.
  int weaponToEquipID = 4;
  eng::Ref<eng::SceneObject> knife;

  void Awake() override;
  void OnEnable() override;
  void EquipWeapon(int weaponID);
  void EquipWeaponLastWeapon();
};
