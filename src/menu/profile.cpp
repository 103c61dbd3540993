/*
 * Runs the profile screen, the flag picker, the rank boards, the random face and the remembered
 * weapon. The profile code writes most choices to Prefs at once and then redraws its own widgets
 * and the menu hub. The rank code reads the same saved name and flag to find the player among the
 * fetched records. A refresh there clears both boards, waits, fetches one list and builds the kill
 * and headshot rows from it in two coroutines. Both boards share AddRow and RefreshOwnRow, which
 * work on a Board of references to the widgets of one side.
 */
#include "menu/profile.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_util.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/device_network.h"
#include "platform/services/leaderboard.h"
#include "platform/storage/prefs.h"
#include "platform/ui/rect_transform.h"
#include "core/mm_data_persistence_holder.h"
#include "core/player_stats_setter.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"

using eng::Prefs;

namespace {

using menu::At;

using menu::Child;

// The hub owns the flag sprites, so without a hub, or with an id outside its list, the result is
// an empty name. Callers can therefore pass an unchecked id.
std::string FlagSprite(int id) {
  const MainMenuHandler* hub = MainMenuHandler::instance;
  if (!hub || id < 0 || id >= static_cast<int>(hub->flagsSprites.size())) return {};
  return hub->flagsSprites[static_cast<std::size_t>(id)];
}

// A negative id stands for no flag chosen and hides the image. An id of 0 or more shows it, even
// when FlagSprite finds no sprite for it.
void ShowFlag(const eng::Ref<eng::Image>& img, int id) {
  if (eng::Image* i = img.get()) {
    i->gameObject().SetActive(id >= 0);
    if (id >= 0) i->SetSprite(FlagSprite(id));
  }
}

}  // namespace

// ---------------------------------------------------------------- profile

std::string PlayerProfileCustomizationScreen::CleanName(const std::string& raw) {
  const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // The two ends move towards each other and b stops at a, so a blank name gives a length of zero.
  // With two spaces before "Al B" and one after, a ends at 2 and b at 6, and the space inside the
  // name stays.
  std::size_t a = 0, b = raw.size();
  while (a < b && space(static_cast<unsigned char>(raw[a]))) ++a;
  while (b > a && space(static_cast<unsigned char>(raw[b - 1]))) --b;
  return raw.substr(a, b - a);
}

void PlayerProfileCustomizationScreen::Awake() { SetFlagData(); }

// One index ties together the holder, the hub's flag sprite and the country name. The images need
// the hub's instance to be set already; a holder beyond the end of countryNames keeps the text it
// has.
void PlayerProfileCustomizationScreen::SetFlagData() {
  for (int i = 0; i < static_cast<int>(flagHolder.size()); ++i) {
    eng::SceneObject* f = flagHolder[static_cast<std::size_t>(i)].get();
    if (!f) continue;
    if (eng::SceneObject* img = Child(*f, 1))
      if (eng::Image* im = img->GetComponent<eng::Image>()) im->SetSprite(FlagSprite(i));
    if (eng::SceneObject* name = Child(*f, 2); name && i < static_cast<int>(countryNames.size()))
      if (eng::Text* t = name->GetComponent<eng::Text>()) t->SetText(countryNames[static_cast<std::size_t>(i)]);
  }
}

// Just the upper bound is checked, so i must not be negative. A hint missing from the list is
// skipped.
void PlayerProfileCustomizationScreen::Hint(int i, bool on) {
  if (i < static_cast<int>(handsT.size())) menu::SetActive(handsT[static_cast<std::size_t>(i)], on);
}

// Empty text hides the label, which is how the other methods clear an earlier warning.
void PlayerProfileCustomizationScreen::Warn(const std::string& text) {
  if (eng::Text* t = warningTM.get()) {
    t->SetText(text);
    t->gameObject().SetActive(!text.empty());
  }
}

// The screen has two sets of previous and next buttons, and both are changed here so that they
// lock and unlock together.
void PlayerProfileCustomizationScreen::SetAvatarButtons(int which, bool on) {
  if (eng::Button* b = At(profileBtnHandlers, which)) b->SetInteractable(on);
  if (eng::Button* b = At(orgProfileBtnHandlers, which)) b->SetInteractable(on);
}

void PlayerProfileCustomizationScreen::OnEnable() {
  closing_ = false;
  // The name on the tag is preferred to the saved one when there is a tag. The text is set without
  // notifying, so that filling the field does not count as typing.
  if (eng::InputField* f = playerNameIF.get()) {
    const eng::Text* tag = PlayerNameTag.get();
    f->SetTextWithoutNotify(tag ? tag->text : Prefs::GetString(keys::PlayerName));
  }
  // A saved id outside the avatar range is pulled to the nearest end, so 9 becomes 4. Just the two
  // ends set the arrow buttons below; avatars 1 to 3 leave them as they were.
  selectedAvatarID = std::clamp(Prefs::GetInt(keys::playerIconID), 0, kLastAvatar);
  if (selectedAvatarID == 0) {
    SetAvatarButtons(0, false);
    SetAvatarButtons(1, true);
  } else if (selectedAvatarID == kLastAvatar) {
    SetAvatarButtons(0, true);
    SetAvatarButtons(1, false);
  }
  if (eng::Image* i = pPlayerIcon.get(); i && selectedAvatarID < static_cast<int>(playerIcon.size()))
    i->SetSprite(playerIcon[static_cast<std::size_t>(selectedAvatarID)]);
  const int flag = Prefs::GetInt(keys::SelectedFlagID);
  ShowFlag(pSelectedFlag, flag);
  // Child 0 of a holder is its selection mark. Every mark is set, not just the chosen one, so the
  // previous choice is cleared; a negative flag clears them all.
  for (int i = 0; i < static_cast<int>(flagHolder.size()); ++i)
    if (eng::SceneObject* f = flagHolder[static_cast<std::size_t>(i)].get())
      if (eng::SceneObject* mark = Child(*f, 0)) mark->SetActive(i == flag);
  menu::SetActive(tick, Prefs::GetInt(keys::isChecked) == 1);
  for (int i = 0; i < 3; ++i) Hint(i, false);
  Warn("");
}

// Runs however the screen is closed, so a typed name is kept even when the Done button was not
// used. The hub is told last, after the name has been saved.
void PlayerProfileCustomizationScreen::OnDisable() {
  const eng::InputField* f = playerNameIF.get();
  const std::string name = f ? CleanName(f->text) : std::string();
  // A field left empty keeps the saved name (an empty name is never saved).
  if (!name.empty()) {
    Prefs::SetString(keys::PlayerName, name);
    if (eng::Text* t = PlayerNameTag.get()) t->SetText(name);
  }
  if (MainMenuHandler* hub = MainMenuHandler::instance) hub->SetPlayerMIcon();
}

// Type 0 steps back and any other value steps forward. The steps stop at the ends instead of
// wrapping: from 3, a step forward gives 4, locks the next buttons and unlocks the previous ones.
void PlayerProfileCustomizationScreen::SetPlayerAvatar(int type) {
  menu::ButtonSound(0);
  if (type == 0) {
    selectedAvatarID = std::max(0, selectedAvatarID - 1);
    if (selectedAvatarID == 0) SetAvatarButtons(0, false);
    SetAvatarButtons(1, true);
  } else {
    selectedAvatarID = std::min(kLastAvatar, selectedAvatarID + 1);
    if (selectedAvatarID == kLastAvatar) SetAvatarButtons(1, false);
    SetAvatarButtons(0, true);
  }
  if (eng::Image* i = pPlayerIcon.get(); i && selectedAvatarID < static_cast<int>(playerIcon.size()))
    i->SetSprite(playerIcon[static_cast<std::size_t>(selectedAvatarID)]);
  // Saved with each step, so leaving the screen does not undo the choice and no separate
  // confirmation has to store it.
  Prefs::SetInt(keys::playerIconID, selectedAvatarID);
}

// The choice is saved as soon as a flag is pressed. Both flag images are then redrawn, and the
// flag hint and any warning are cleared because the missing flag has been supplied.
void PlayerProfileCustomizationScreen::BtnOnSelectCountry(int id) {
  for (int i = 0; i < static_cast<int>(flagHolder.size()); ++i)
    if (eng::SceneObject* f = flagHolder[static_cast<std::size_t>(i)].get())
      if (eng::SceneObject* mark = Child(*f, 0)) mark->SetActive(i == id);
  Prefs::SetInt(keys::SelectedFlagID, id);
  ShowFlag(pSelectedFlag, id);
  ShowFlag(mSelectedFlag, id);
  Hint(0, false);
  Warn("");
  menu::ButtonSound(0);
}

void PlayerProfileCustomizationScreen::BtnOnDoneClick() {
  const eng::InputField* f = playerNameIF.get();
  const std::string name = f ? CleanName(f->text) : std::string();
  // The name is saved before the checks below, so it is kept even if the flag or the privacy tick
  // is still missing.
  if (!name.empty()) Prefs::SetString(keys::PlayerName, name);
  // The checks run in a fixed order, flag, name, tick, and the first one that fails decides the
  // single hint and warning shown. A player who lacks both flag and name is asked for the flag
  // first.
  if (Prefs::GetInt(keys::SelectedFlagID) < 0) {
    Hint(2, false);
    Hint(1, false);
    Warn("Please Select The Flag!");
    Hint(0, true);
  } else if (name.empty()) {
    Hint(2, false);
    Hint(1, true);
    Hint(0, false);
    Warn("Please Enter Your Name!");
  } else if (menu::Showing(tick)) {
    Hint(2, false);
    Hint(1, false);
    Warn("");
    Hint(0, false);
    // Switching the object off also leads to OnDisable, which copies the name to the tag and
    // updates the hub.
    gameObject().SetActive(false);
  } else {
    Warn("Please Accept The Privacy Policy");
    Hint(2, true);
    Hint(0, false);
    Hint(1, false);
  }
  menu::ButtonSound(0);
}

void PlayerProfileCustomizationScreen::BtnOnPrivacyPolicyAccept() {
  // The visibility of the tick is the state being toggled, and the saved value follows it. A
  // visible tick is hidden and 0 is stored; a hidden one is shown and 1 is stored.
  const bool on = !menu::Showing(tick);
  menu::SetActive(tick, on);
  Prefs::SetInt(keys::isChecked, on ? 1 : 0);
  for (int i = 0; i < 3; ++i) Hint(i, false);
  Warn("");
  menu::ButtonSound(0);
}

// Nothing is saved here, because SetPlayerAvatar has already stored the avatar; the hub just has
// to redraw its icon.
void PlayerProfileCustomizationScreen::OnBtnPlayerIconSureClick() {
  if (MainMenuHandler* hub = MainMenuHandler::instance) hub->SetPlayerMIcon();
}

// Clears the name hint and the warning; the text itself is left for BtnOnDoneClick and OnDisable
// to store.
void PlayerProfileCustomizationScreen::UpdateTextLength() {
  Hint(1, false);
  Warn("");
}

SORTIE_REGISTER(PlayerProfileCustomizationScreen, SORTIE_FIELD(playerNameIF), SORTIE_FIELD(PlayerNameTag),
                SORTIE_FIELD(handsT), SORTIE_FIELD(pPlayerIcon), SORTIE_FIELD(playerIcon),
                SORTIE_FIELD(selectedAvatarID), SORTIE_FIELD(profileBtnHandlers), SORTIE_FIELD(orgProfileBtnHandlers),
                SORTIE_FIELD(countryNames), SORTIE_FIELD(flagHolder), SORTIE_FIELD(pSelectedFlag),
                SORTIE_FIELD(mSelectedFlag), SORTIE_FIELD(warningTM), SORTIE_FIELD(tick), SORTIE_OP(SetPlayerAvatar),
                SORTIE_OP(BtnOnSelectCountry), SORTIE_OP(BtnOnDoneClick), SORTIE_OP(BtnOnPrivacyPolicyAccept),
                SORTIE_OP(OnBtnPlayerIconSureClick), SORTIE_OP(UpdateTextLength), SORTIE_OP(SetFlagData))

void CountrySelectionScreenHandler::OnFlagClick(int flagID) {
  // Saved before the hub is called, so that a redraw there can already read the new flag.
  Prefs::SetInt(keys::SelectedFlagID, flagID);
  MainMenuHandler* hub = MainMenuHandler::instance;
  if (hub) hub->UpdatedMMPlayerFlag();
  gameObject().SetActive(false);
  if (hub) hub->BtnHomeClick();
  // Moves the value from 0 to 1 and leaves any other value alone, so later flag changes do not
  // reset it.
  if (Prefs::GetInt(keys::MMT) == 0) Prefs::SetInt(keys::MMT, 1);
}

SORTIE_REGISTER(CountrySelectionScreenHandler, SORTIE_OP(OnFlagClick))

// ---------------------------------------------------------------- rank board

struct RankSystemHandler::Board {
  // The members are references into the handler, so a Board passed by value still changes the real
  // widgets and must not outlive the handler.
  eng::Ref<eng::RectTransform>& content;
  eng::Ref<eng::SceneObject>& rowTemplate;
  eng::Ref<eng::Text>& name;
  eng::Ref<eng::Text>& count;
  eng::Ref<eng::Image>& flag;
  eng::Ref<eng::Text>& rank;
  std::vector<eng::Ref<eng::SceneObject>>& topMarks;
  eng::Ref<eng::SceneObject>& flair;
  // Refers to killLimit or headshotLimit. AddRow raises it through its own copy of the Board, and
  // the count is still there for the next row.
  int& rows;
  keys::Key rankKey;
  keys::Key totalKey;
};

// The braces fill Board in the order its members are declared, so a member moved there has to be
// moved here and in Headshots too. Several neighbours share a type, and swapping them would still
// compile.
RankSystemHandler::Board RankSystemHandler::Kills() {
  return {scrollContentKillsRank, killRowTemplate, killsName, killsCount, killsFlag, killRankID,
          killRanks, killFlair, killLimit, keys::PlayerKillRank, keys::PlayerKills};
}

RankSystemHandler::Board RankSystemHandler::Headshots() {
  return {scrollContentHeadshotRank, headshotRowTemplate, headshotName, headshotCount, headshotFlag, rankID,
          headshotRanks, headshotFlair, headshotLimit, keys::PlayerHeadshotRank, keys::PlayerHeadshots};
}

// With a network the first refresh starts at once. Without one the message is set now, the panel
// follows after 2 seconds, and the refresh button stays usable for another try.
void RankSystemHandler::Awake() {
  Instance.KeepLatest(this);
  if (eng::DeviceNetwork::IsReachable()) {
    BtnRefreshUserRanks();
    return;
  }
  if (eng::Text* t = errorPanelText.get(); t && !errorMessages.empty()) t->SetText(errorMessages[0]);
  Invoke("ShowNetworkPanel", 2);
  EnableBtnRefresh();
}

void RankSystemHandler::OnDestroy() {
  Instance.Release(this);
}

void RankSystemHandler::ShowNetworkPanel() { TriggerNetworkUnAvaiablePanel(); }

// Hides both rank holders along with showing the panel, so old or half-built boards do not stay
// visible beside the message.
void RankSystemHandler::TriggerNetworkUnAvaiablePanel() {
  menu::SetActive(networkUnAvailablePanel, true);
  menu::SetActive(killsRankHolder, false);
  menu::SetActive(HeadshotRankHolder, false);
}

void RankSystemHandler::EnableBtnRefresh() {
  if (eng::Button* b = btnRefresh.get()) b->SetInteractable(true);
}

void RankSystemHandler::BtnRefreshUserRanks() {
  // The counts go back to zero together with the removal of the rows, because AddRow places each
  // new row by them. Old counts would leave a gap at the top and bring the row limit sooner.
  killLimit = headshotLimit = 0;
  if (eng::Button* b = btnRefresh.get()) b->SetInteractable(false);
  // The button unlocks after 5 seconds even if no answer comes; BuildKills can unlock it earlier.
  Invoke("EnableBtnRefresh", 5);
  menu::SetActive(killFlair, false);
  menu::SetActive(headshotFlair, false);
  for (const auto& m : killRanks) menu::SetActive(m, false);
  for (const auto& m : headshotRanks) menu::SetActive(m, false);
  eng::World& w = gameObject().world();
  // rows_ holds the rows of both boards, so this one loop empties both. The templates are not in
  // it and survive for the next build.
  for (const auto& r : rows_)
    if (eng::SceneObject* o = r.get()) w.Destroy(o);
  rows_.clear();
  PlayerKillsRank.clear();
  PlayerHeadshotRank.clear();
  menu::SetActive(killsRankHolder, false);
  menu::SetActive(HeadshotRankHolder, false);
  menu::SetActive(killPlayerDataHolder, false);
  menu::SetActive(headshotPlayerDataHolder, false);
  menu::SetActive(networkUnAvailablePanel, false);
  menu::SetActive(loadingKill, true);
  menu::SetActive(loadingHeadshot, true);
  // Calls left waiting by an earlier refresh are dropped first. Otherwise an old fetch could add a
  // second set of rows, or a late network panel could cover the new result.
  CancelInvoke("FetchLeaderboard");
  CancelInvoke("ShowNetworkPanel");
  if (eng::DeviceNetwork::IsReachable()) {
    (void)Prefs::GetInt(keys::InitializePlayerData);
    Invoke("FetchLeaderboard", fetchDelay);
  } else {
    if (eng::Text* t = errorPanelText.get(); t && !errorMessages.empty()) t->SetText(errorMessages[0]);
    Invoke("ShowNetworkPanel", 2);
  }
}

// The player's own saved record goes into the request along with the number of flags. Without a
// hub that number is 1 rather than 0. The result replaces PlayerKillsRank, from which both boards
// are built.
void RankSystemHandler::FetchLeaderboard() {
  eng::LeaderboardRecord self;
  self.name = Prefs::GetString(keys::PlayerName);
  self.flag = Prefs::GetInt(keys::SelectedFlagID);
  self.kills = Prefs::GetInt(keys::PlayerKills);
  self.headshots = Prefs::GetInt(keys::PlayerHeadshots);
  const MainMenuHandler* hub = MainMenuHandler::instance;
  const int flags = hub ? static_cast<int>(hub->flagsSprites.size()) : 1;
  PlayerKillsRank.clear();
  for (const eng::LeaderboardRecord& r : eng::Leaderboard::Fetch(self, flags))
    PlayerKillsRank.emplace_back(r.id, r.name, r.flag, r.kills, r.headshots);
  SetUserFetchedDataInScroll();
}

void RankSystemHandler::SetUserFetchedDataInScroll() {
  // The kill board is started first on purpose. BuildHeadshots copies PlayerKillsRank and reads
  // killLimit, both of which it expects BuildKills to have finished with.
  StartCoroutine(BuildKills());
  StartCoroutine(BuildHeadshots());
}

eng::Routine RankSystemHandler::BuildKills() {
  co_await eng::NextFrame();
  menu::SetActive(killsRankHolder, true);
  // The sort is stable, so players with equal kills stay in the order they were fetched. Each
  // still gets a rank of their own: kills of 9, 7 and 7 become ranks 1, 2 and 3.
  std::stable_sort(PlayerKillsRank.begin(), PlayerKillsRank.end(),
                   [](const PlayerRankInfo& a, const PlayerRankInfo& b) { return a.playerKills > b.playerKills; });
  for (std::size_t k = 0; k < PlayerKillsRank.size(); ++k) {
    const PlayerRankInfo& p = PlayerKillsRank[k];
    GenerateKillsRankItem(static_cast<int>(k) + 1, p.playerName, p.playerFlagID, p.playerKills, kRowLimit);
  }
  if (eng::ScrollRect* s = scrollViewKillsRank.get()) s->SetVerticalNormalizedPosition(1);
  // The list is complete, so the button need not wait for the 5 seconds set by the refresh.
  EnableBtnRefresh();
  menu::SetActive(loadingKill, false);
}

eng::Routine RankSystemHandler::BuildHeadshots() {
  co_await eng::NextFrame();
  // The copy is taken after the kill sort, and the next sort is stable too, so players with equal
  // headshots appear in order of their kills.
  PlayerHeadshotRank = PlayerKillsRank;
  menu::SetActive(HeadshotRankHolder, true);
  std::stable_sort(PlayerHeadshotRank.begin(), PlayerHeadshotRank.end(),
                   [](const PlayerRankInfo& a, const PlayerRankInfo& b) { return a.playerHeadshots > b.playerHeadshots; });
  for (std::size_t k = 0; k < PlayerHeadshotRank.size(); ++k) {
    const PlayerRankInfo& p = PlayerHeadshotRank[k];
    GenerateHeadshotRankItem(static_cast<int>(k) + 1, p.playerName, p.playerFlagID, p.playerHeadshots, kRowLimit);
    // killLimit is the number of kill rows built. Three or more show the player's own data on both
    // boards; with one or two, the second error message and its panel appear instead.
    if (killLimit > 2) {
      menu::SetActive(killPlayerDataHolder, true);
      menu::SetActive(headshotPlayerDataHolder, true);
    } else {
      if (eng::Text* t = errorPanelText.get(); t && errorMessages.size() > 1) t->SetText(errorMessages[1]);
      menu::SetActive(networkUnAvailablePanel, true);
    }
  }
  if (eng::ScrollRect* s = scrollViewHeadshotRank.get()) s->SetVerticalNormalizedPosition(1);
  menu::SetActive(loadingHeadshot, false);
}

void RankSystemHandler::GenerateKillsRankItem(int itemNumber, const std::string& playerName, int playerFlagID,
                                              int playerKills, int limit) {
  AddRow(Kills(), itemNumber, playerName, playerFlagID, playerKills, limit);
}

void RankSystemHandler::GenerateHeadshotRankItem(int itemNumber, const std::string& playerName, int playerFlagID,
                                                 int playerHeadshots, int limit) {
  AddRow(Headshots(), itemNumber, playerName, playerFlagID, playerHeadshots, limit);
}

void RankSystemHandler::AddRow(Board b, int itemNumber, const std::string& name, int flag, int count, int limit) {
  // The player is recognised by name and flag together, not by id, so both must be saved in the
  // form that was sent with the fetch.
  const bool isPlayer = name == Prefs::GetString(keys::PlayerName) && flag == Prefs::GetInt(keys::SelectedFlagID);
  // Past the limit no row is built, but the player's rank is still recorded. With a limit of 99
  // the test first holds at 100 rows, so rows 1 to 100 are drawn, and a player in place 140 still
  // sees 140 as their rank.
  if (limit < b.rows) {
    if (isPlayer) Prefs::SetInt(b.rankKey, itemNumber);
    RefreshOwnRow(b);
    return;
  }
  // Counted before the row is placed, so the position below uses the count less one and the
  // content height uses the full count.
  b.rows += 1;
  eng::SceneObject* tmpl = b.rowTemplate.get();
  eng::RectTransform* content = b.content.get();
  if (tmpl && content) {
    eng::SceneObject* row = gameObject().world().Instantiate(*tmpl, &content->gameObject());
    row->SetName("Rank_" + std::to_string(itemNumber));
    row->SetActive(true);
    rows_.emplace_back(row);
    // Rows are laid out downwards from zero. With a height of 56 the third row sits at -112, and
    // the content grows to 168 to hold it.
    if (eng::RectTransform* rt = row->GetComponent<eng::RectTransform>())
      rt->anchoredPosition = {rt->anchoredPosition.x, -rowHeight * static_cast<float>(b.rows - 1)};
    content->sizeDelta.y = rowHeight * static_cast<float>(b.rows);
    if (PlayerStatsSetterScript* s = row->GetComponent<PlayerStatsSetterScript>()) {
      s->SetPlayerData(itemNumber, name, FlagSprite(flag), count);
      // The copy may bring the template's icons and flairs switched on, so all are hidden before
      // the top three get theirs. Item 2, for example, shows index 1 of each list.
      for (const auto& i : s->icons) menu::SetActive(i, false);
      for (const auto& i : s->flairs) menu::SetActive(i, false);
      if (itemNumber >= 1 && itemNumber <= 3) {
        const std::size_t k = static_cast<std::size_t>(itemNumber - 1);
        if (k < s->icons.size()) menu::SetActive(s->icons[k], true);
        if (k < s->flairs.size()) menu::SetActive(s->flairs[k], true);
      }
    }
  }
  // The rank has to be saved before RefreshOwnRow and the read below, since both take it back from
  // Prefs rather than from itemNumber.
  if (isPlayer) Prefs::SetInt(b.rankKey, itemNumber);
  RefreshOwnRow(b);
  const int own = Prefs::GetInt(b.rankKey);
  if (own >= 1 && own <= 3) {
    menu::SetActive(b.flair, true);
    if (own - 1 < static_cast<int>(b.topMarks.size())) menu::SetActive(b.topMarks[static_cast<std::size_t>(own - 1)], true);
  }
}

// Fills the player's fixed line from saved values, not from the fetched list, so it shows a name
// and total even when the player is not among the records.
void RankSystemHandler::RefreshOwnRow(Board b) {
  if (eng::Text* t = b.name.get()) t->SetText(Prefs::GetString(keys::PlayerName));
  if (eng::Text* t = b.count.get()) t->SetText(std::to_string(Prefs::GetInt(b.totalKey)));
  if (eng::Image* i = b.flag.get()) i->SetSprite(FlagSprite(Prefs::GetInt(keys::SelectedFlagID)));
  if (eng::Text* t = b.rank.get()) t->SetText(std::to_string(Prefs::GetInt(b.rankKey)));
}

// The names given as strings to Invoke and CancelInvoke match the ops listed here, so a renamed
// method has to change in both places.
SORTIE_REGISTER(RankSystemHandler, SORTIE_FIELD(scrollViewKillsRank), SORTIE_FIELD(scrollContentKillsRank),
                SORTIE_FIELD(killsRankHolder), SORTIE_FIELD(loadingKill), SORTIE_FIELD(killRowTemplate),
                SORTIE_FIELD(scrollViewHeadshotRank), SORTIE_FIELD(scrollContentHeadshotRank),
                SORTIE_FIELD(HeadshotRankHolder), SORTIE_FIELD(loadingHeadshot), SORTIE_FIELD(headshotRowTemplate),
                SORTIE_FIELD(networkUnAvailablePanel), SORTIE_FIELD(errorPanelText), SORTIE_FIELD(errorMessages),
                SORTIE_FIELD(killsName), SORTIE_FIELD(killsCount), SORTIE_FIELD(killRankID), SORTIE_FIELD(killsFlag),
                SORTIE_FIELD(killPlayerDataHolder), SORTIE_FIELD(killRanks), SORTIE_FIELD(killFlair),
                SORTIE_FIELD(headshotName), SORTIE_FIELD(headshotCount), SORTIE_FIELD(rankID),
                SORTIE_FIELD(headshotFlag), SORTIE_FIELD(headshotPlayerDataHolder), SORTIE_FIELD(headshotRanks),
                SORTIE_FIELD(headshotFlair), SORTIE_FIELD(btnRefresh), SORTIE_FIELD(rowHeight),
                SORTIE_FIELD(fetchDelay), SORTIE_OP(BtnRefreshUserRanks), SORTIE_OP(SetUserFetchedDataInScroll),
                SORTIE_OP(EnableBtnRefresh), SORTIE_OP(TriggerNetworkUnAvaiablePanel), SORTIE_OP(ShowNetworkPanel),
                SORTIE_OP(FetchLeaderboard))

void FaceDeciderMMPlayer::OnEnable() {
  // With no faces there is no index to draw, so the random pick is skipped.
  if (faces.empty()) return;
  const int pick = gameObject().world().random().Range(0, static_cast<int>(faces.size()));
  // Every face is set on or off, so the one shown at the previous enabling disappears.
  for (std::size_t k = 0; k < faces.size(); ++k) menu::SetActive(faces[k], static_cast<int>(k) == pick);
}

SORTIE_REGISTER(FaceDeciderMMPlayer, SORTIE_FIELD(faces))

void CustomPlayerHandlerScipt::Awake() {
  eng::World& w = gameObject().world();
  // References already set are kept; the world is searched just for those that are missing.
  if (!pController) pController = w.FindObjectOfType<playercontroller>();
  if (!wSelector) wSelector = w.FindObjectOfType<weaponselector>();
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  // While the holder has isTrailWeapon set, its trailWeaponID takes the place of the saved primary
  // weapon. Without a holder the saved weapon is used.
  weaponToEquipID = h && h->isTrailWeapon ? h->trailWeaponID : Prefs::GetInt(keys::PrimaryWeaponID);
}

void CustomPlayerHandlerScipt::OnEnable() { menu::SetActive(knife, false); }

void CustomPlayerHandlerScipt::EquipWeapon(int weaponID) {
  // After weapon 7 and then 31, weaponToEquipID is still 7, so EquipWeaponLastWeapon goes back to
  // 7. The switch itself is made for either weapon.
  if (weaponID != kDetonator) weaponToEquipID = weaponID;
  if (weaponselector* s = wSelector.get()) s->SwitchWeaponWithIndex(weaponID);
}

void CustomPlayerHandlerScipt::EquipWeaponLastWeapon() {
  if (weaponselector* s = wSelector.get()) s->SwitchWeaponWithIndex(weaponToEquipID);
}

SORTIE_REGISTER(CustomPlayerHandlerScipt, SORTIE_FIELD(pController), SORTIE_FIELD(wSelector),
                SORTIE_FIELD(weaponToEquipID), SORTIE_FIELD(knife), SORTIE_OP(EquipWeapon),
                SORTIE_OP(EquipWeaponLastWeapon))
