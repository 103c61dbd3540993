/*
 * Closes a team deathmatch and leads back to the menu. When enabled, the result panel stops game
 * time, ranks copies of both rosters, fills the rows while looking for the best player, pays the
 * coins and starts a count in real time. The button and the end of that count share one exit. The
 * outcome and the ranking are plain functions that touch no scene object. The totals panel reads
 * the match manager directly, and the battleground choice passes its ID to the menu through the
 * persistence holder.
 */
#include "tdm/tdm_results.h"

#include <algorithm>

#include "ai/player_companion_handler_script.h"
#include "ai/tdm_enemy_controller.h"
#include "core/coin_counter.h"
#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"
#include "tdm/dtm_manager_script.h"

namespace tdm {

// For 12 against 9 this gives tag 0, sprite 0, 5000 coins and winner 0. A draw, such as 9 against
// 9, also uses tag 0 but has its own sprite and winner data.
Outcome Decide(int a, int b) {
  if (a > b) return {0, 0, 5000, 0};
  if (a < b) return {1, 1, 2500, 1};
  return {0, 2, 3500, 2};
}

// The parameter is taken by value and sorted in place, so the match manager's roster keeps its
// order. The comparison must stay strict: with >= two equal players would each come before the
// other, which std::stable_sort does not allow.
std::vector<PlayerInfo> Ranked(std::vector<PlayerInfo> roster) {
  std::stable_sort(roster.begin(), roster.end(),
                   [](const PlayerInfo& x, const PlayerInfo& y) { return x.playerKills > y.playerKills; });
  return roster;
}

}  // namespace tdm

namespace {

void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* s = o.get()) s->SetActive(on);
}

// An index past the end is ignored, so a roster longer than the list of labels is cut short
// without harm.
void Say(const std::vector<eng::Ref<eng::Text>>& texts, std::size_t i, const std::string& s) {
  if (i < texts.size())
    if (eng::Text* t = texts[i].get()) t->SetText(s);
}

}  // namespace

void TDMVictoryDefeatScript::OnEnable() {
  eng::World& w = gameObject().world();
  // This count and the coins below are added on each enabling, so the panel must be switched on
  // once per match.
  eng::Prefs::SetInt(keys::isTDMPlayed, eng::Prefs::GetInt(keys::isTDMPlayed) + 1);
  // Scaled time stands still from here on, which is why ReturnCountdown waits in real time.
  w.time().timeScale = 0;
  if (!dtmManager) dtmManager = DTMManagerScript::Instance.get();
  DTMManagerScript* dtm = dtmManager.get();
  // Without a match manager both rosters are empty and the totals are 0 to 0, so the panel shows
  // no ranked players and pays as for a draw.
  TeamAPlayers = tdm::Ranked(dtm ? dtm->teamAplayersData : std::vector<PlayerInfo>{});
  TeamBPlayers = tdm::Ranked(dtm ? dtm->teamBplayersData : std::vector<PlayerInfo>{});
  counter = 10;
  if (eng::Text* t = timer.get()) t->SetText(std::to_string(counter) + " Sec.");
  // The best player is tracked across both FillRows calls, so these are reset once before the
  // first and not inside it. Team A goes first and therefore wins a tie between the two teams.
  high_kills = 0;
  savehighkillID = -1;
  isATeam = false;
  FillRows(TeamAPlayers, true, teamAPlayersName, teamAPlayerskill, teamAPlayersScore);
  FillRows(TeamBPlayers, false, teamBPlayersName, teamBPlayerskill, teamBPlayersScore);
  // The best player's badge; nobody with a kill, nobody badged.
  for (eng::SceneObject* holder : {TeamAListHolder.get(), TeamBListHolder.get()}) {
    if (!holder) continue;
    const bool team = holder == TeamAListHolder.get();
    // Goes through all the rows, not just the filled ones, so a badge left on by the scene or by
    // an earlier showing is turned off.
    for (int i = 0; i < holder->transform().childCount(); ++i) {
      eng::SceneObject* row = holder->transform().GetChild(i);
      // The badge is the sixth child, so a row with five or fewer has none. Both the row index and
      // the team must match; an ID of -1 matches no row.
      if (row->transform().childCount() > kBadgeChild)
        row->transform().GetChild(kBadgeChild)->SetActive(savehighkillID == i && isATeam == team);
    }
  }
  for (const auto& o : objToDisable) Show(o, false);
  const int a = dtm ? dtm->TeamAKills : 0, b = dtm ? dtm->TeamBKills : 0;
  if (eng::Text* t = teamAtotalKills.get()) t->SetText(std::to_string(a));
  if (eng::Text* t = teamBtotalKills.get()) t->SetText(std::to_string(b));
  const tdm::Outcome out = tdm::Decide(a, b);
  if (static_cast<std::size_t>(out.tag) < tags.size()) Show(tags[static_cast<std::size_t>(out.tag)], true);
  if (eng::Image* img = taG.get(); img && static_cast<std::size_t>(out.sprite) < tagsSprites.size())
    img->SetSprite(tagsSprites[static_cast<std::size_t>(out.sprite)]);
  // Near the top of the int range a plain + could overflow, which is undefined for signed numbers.
  eng::Prefs::SetInt(keys::haveCoins, core::SaturatingAdd(eng::Prefs::GetInt(keys::haveCoins), out.coins));
  coinsPaid = out.coins;
  // Only a team A win counts; a draw has winner 2 and leaves this false.
  isWin = out.winner == 0;
  EnableWinnerData(out.winner);
  for (const auto* roster : {&TeamAPlayers, &TeamBPlayers}) {
    std::string line;
    for (const PlayerInfo& p : *roster)
      line += " " + p.playerName + " " + std::to_string(p.playerKills) + "/" + std::to_string(p.playerDeaths);
    eng::log::Info("match result: team ", roster == &TeamAPlayers ? "blue" : "red", " kills/deaths", line);
  }
  // Every member is in the field (standing or fallen) or waiting to come back.
  if (dtm)
    eng::log::Info("match result: in the field blue ", w.FindObjectsOfType<PlayerCompanionHandlerScript>().size(),
                   " red ", w.FindObjectsOfType<TDM_EnemyController>().size(), ", waiting blue ",
                   dtm->WaitingToRespawn(0), " red ", dtm->WaitingToRespawn(1));
  eng::ScreenRecorder::Opened(gameObject(), "tdm-result");
  StartCoroutine(ReturnCountdown());
}

// Index i is the rank, and it picks the holder's row as well as the name, kills and score labels,
// so those lists must all be in row order.
void TDMVictoryDefeatScript::FillRows(const std::vector<PlayerInfo>& ranked, bool teamA,
                                      const std::vector<eng::Ref<eng::Text>>& names,
                                      const std::vector<eng::Ref<eng::Text>>& kills,
                                      const std::vector<eng::Ref<eng::Text>>& scores) {
  eng::SceneObject* holder = (teamA ? TeamAListHolder : TeamBListHolder).get();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const PlayerInfo& p = ranked[i];
    if (holder && static_cast<int>(i) < holder->transform().childCount())
      holder->transform().GetChild(static_cast<int>(i))->SetActive(true);
    Say(names, i, p.playerName);
    Say(kills, i, std::to_string(p.playerKills));
    // Seven kills, for example, show as 35.
    Say(scores, i, std::to_string(p.playerKills * kScorePerKill));
    // Strictly more than the best so far: on a tie the earlier stays best.
    if (p.playerKills > high_kills) {
      // As the roster arrives ranked, only its first row can raise the best. With 7 kills at the
      // top of team A and 7 at the top of team B, the second call changes nothing.
      high_kills = p.playerKills;
      savehighkillID = static_cast<int>(i);
      isATeam = teamA;
    }
  }
}

eng::Routine TDMVictoryDefeatScript::ReturnCountdown() {
  while (counter > 0) {
    // Ten steps of 3 s keep the panel up for 30 real seconds unless the button is used first.
    co_await eng::WaitRealtime(kCountEvery);
    counter -= 1;
    if (eng::Text* t = timer.get()) t->SetText(std::to_string(counter) + " Sec");
  }
  BtnNextTDMMatch();
}

void TDMVictoryDefeatScript::EnableNextT() { Show(tBtnNext, true); }

// Turns on one object and hides none; an ID other than 0, 1 or 2 changes nothing.
void TDMVictoryDefeatScript::EnableWinnerData(int team) {
  if (team == 0) Show(TeamAWinData, true);
  else if (team == 1) Show(TeamBWinData, true);
  else if (team == 2) Show(DrawData, true);
}

void TDMVictoryDefeatScript::BtnNextTDMMatch() {
  if (leaving_) return;  // the button and the end of the count lead to one load
  leaving_ = true;
  eng::World& w = gameObject().world();
  Show(Loading, true);
  // Set before the load is asked for, so it is already in the holder when the menu scene starts.
  if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance.get()) h->isTDMNextMatch = true;
  // The callback captures the world and not this component, so it does not need the panel to exist
  // when it runs; the world has to outlive it.
  if (LoadingScreen* l = LoadingScreen::instance.get()) l->ShowLoading([&w] { w.LoadScene("_MainMenu"); });
  else w.LoadScene("_MainMenu");
  if (RemoteValues::Instance)
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->MissionOverAds();
}

void MultiplayerResultDesplayer::OnEnable() {
  const DTMManagerScript* dtm = DTMManagerScript::Instance.get();
  // The labels keep the text they had.
  if (!dtm) return;
  if (eng::Text* t = teamATM.get()) t->SetText(std::to_string(dtm->TeamAKills));
  if (eng::Text* t = teamBTM.get()) t->SetText(std::to_string(dtm->TeamBKills));
}

SORTIE_REGISTER(TDMVictoryDefeatScript, SORTIE_FIELD(taG), SORTIE_FIELD(tagsSprites), SORTIE_FIELD(tags),
                SORTIE_FIELD(dtmManager), SORTIE_FIELD(TeamAPlayers), SORTIE_FIELD(TeamBPlayers),
                SORTIE_FIELD(TeamAListHolder), SORTIE_FIELD(TeamBListHolder), SORTIE_FIELD(teamAPlayersName),
                SORTIE_FIELD(teamAPlayerskill), SORTIE_FIELD(teamAPlayersScore), SORTIE_FIELD(teamBPlayersName),
                SORTIE_FIELD(teamBPlayerskill), SORTIE_FIELD(teamBPlayersScore), SORTIE_FIELD(teamAtotalKills),
                SORTIE_FIELD(teamBtotalKills), SORTIE_FIELD(tBtnNext), SORTIE_FIELD(objToDisable),
                SORTIE_FIELD(timer), SORTIE_FIELD(counter), SORTIE_FIELD(high_kills), SORTIE_FIELD(savehighkillID),
                SORTIE_FIELD(isATeam), SORTIE_FIELD(TeamAWinData), SORTIE_FIELD(TeamBWinData),
                SORTIE_FIELD(DrawData), SORTIE_FIELD(Loading), SORTIE_FIELD(loadingScreen),
                SORTIE_FIELD(loadingBar), SORTIE_FIELD(isWin), SORTIE_OP(BtnNextTDMMatch), SORTIE_OP(EnableNextT),
                SORTIE_OP(EnableWinnerData))
SORTIE_REGISTER(MultiplayerResultDesplayer, SORTIE_FIELD(teamATM), SORTIE_FIELD(teamBTM))

void TDMBattleGroundSelectionScript::Start() {
  if (!mdph) mdph = MMDataPersistenceHolderScript::Instance.get();
}

void TDMBattleGroundSelectionScript::OnBtnEnvironmentClick(int envID) {
  // Looked up again in case the holder did not exist at Start, or the click comes before it.
  if (!mdph) mdph = MMDataPersistenceHolderScript::Instance.get();
  // Stored before the screen changes, so the search screen finds the new choice when it opens.
  if (MMDataPersistenceHolderScript* h = mdph.get()) h->selectedEpisode = envID;
  if (MainMenuHandler* menu = MainMenuHandler::instance.get()) menu->TriggerScreenByID(kMatchSearchScreen);
}

SORTIE_REGISTER(TDMBattleGroundSelectionScript, SORTIE_FIELD(mdph), SORTIE_OP(OnBtnEnvironmentClick))
