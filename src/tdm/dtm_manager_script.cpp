/*
 * Keeps score in a team deathmatch and brings the fallen back. Start builds both rosters from the
 * names the match search stored; after that, outside calls report kills and deaths. Member tallies
 * and team totals are separate counts, so a kill that should show in both needs both calls. Both
 * totals pass through ShowTotal, which also schedules the result screen. Soldiers return through
 * the Respawn coroutine, the player through a delayed RePosMainPlayer.
 */
#include "tdm/dtm_manager_script.h"

#include "ai/player_companion_handler_script.h"
#include "ai/tdm_enemy_controller.h"
#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "tdm/tdm_play.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/storage/prefs.h"

void DTMManagerScript::Awake() { Instance.KeepLatest(this); }

void DTMManagerScript::OnDestroy() {
  Instance.Release(this);
}

void DTMManagerScript::Start() {
  eng::Prefs::SetInt(keys::isTDMT, 1);
  if (!msh) msh = MMDataPersistenceHolderScript::Instance.get();
  gameObject().world().time().timeScale = 1;
  if (MMDataPersistenceHolderScript* h = msh.get()) {
    // The list position becomes the playerID, so the name at index 1 gets ID 1, the place the
    // player's guns report below. Without a holder the rosters keep the entries already set on the
    // component.
    teamAplayersData.clear();
    teamBplayersData.clear();
    for (std::size_t i = 0; i < h->TeamBlueNames.size(); ++i)
      teamAplayersData.emplace_back(static_cast<int>(i), h->TeamBlueNames[i]);
    for (std::size_t i = 0; i < h->TeamRedNames.size(); ++i)
      teamBplayersData.emplace_back(static_cast<int>(i), h->TeamRedNames[i]);
  }
  for (const auto& o : objToDisable)
    if (o) o->SetActive(false);
  if (const auto* play = gameObject().world().FindObjectOfType<TDMGamePlayHnadlerScript>()) {
    teamAPos = play->teamAPlayerPos;
    teamBPos = play->teamBPlayerPos;
  }
  for (const auto& o : objToEnable)
    if (o) o->SetActive(true);
  if (!OwnPlayer)
    if (const GameManagerScript* gm = GameManagerScript::Instance.get()) OwnPlayer = gm->player;
  // The player's shots carry its place in team A, so its kills are counted
  // against its own roster entry.
  if (eng::SceneObject* p = OwnPlayer.get())
    for (raycastfire* gun : p->GetComponentsInChildren<raycastfire>(true)) gun->playerID = kPlayerPlace;
  ApplyPlayerHealth();
  StartCoroutine(StatusRoutine());
}

// Current and maximum hitpoints are set together, so the player has full health both at the start
// and after each return. The search includes inactive children; without a controller nothing
// changes.
void DTMManagerScript::ApplyPlayerHealth() {
  eng::SceneObject* p = OwnPlayer.get();
  playercontroller* pc = p ? p->GetComponentInChildren<playercontroller>(true) : nullptr;
  if (!pc) return;
  pc->hitpoints = pc->maxhitpoints = playerHealth;
  pc->playerHealthDiveder = healthDivider;
}

// Range excludes its upper end, so each pause lasts 3 or 4 seconds. The goal text stays for one
// pause. The standing stays for two, the last of this cycle and the first of the next, so 6 to 8
// seconds.
eng::Routine DTMManagerScript::StatusRoutine() {
  eng::World& w = gameObject().world();
  const auto pause = [&w] { return eng::Wait(static_cast<float>(w.random().Range(3, 5))); };
  while (true) {
    co_await pause();
    if (eng::Text* t = statusTag.get()) {
      t->SetText("50 KILLS TO WIN!");
      t->SetColor(eng::Color(1, 1, 1, 1));
    }
    co_await pause();
    const auto show = [this](const char* text, eng::Color colour) {
      if (eng::Text* t = statusTag.get()) {
        t->SetText(text);
        t->SetColor(colour);
      }
    };
    // A lead also switches the logo, 0 for team A and 1 for team B; a draw leaves the logo of the
    // last lead.
    if (TeamAKills < TeamBKills) {
      show("LOSING", eng::Color(1, 0, 0, 1));
      ToSetWinningSideLogo(1);
    } else if (TeamAKills > TeamBKills) {
      show("WINNING", eng::Color(0, 1, 0, 1));
      ToSetWinningSideLogo(0);
    } else {
      show("DRAW", eng::Color(1, 0.92f, 0.016f, 1));
    }
    co_await pause();
  }
}

void DTMManagerScript::RePosMainPlayer() {
  eng::World& w = gameObject().world();
  if (eng::SceneObject* body = w.FindWithTag("DeadPlayer")) w.Destroy(body);
  if (eng::Animator* a = damageScreen.get()) a->SetTrigger("isIdle");
  if (invincibleObj) invincibleObj->SetActive(true);
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->ToSetTDMPlayerUI(true);
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) {
    gm->ResetPlayerFPSPosition(RandomPoint(teamAPos));
    gm->SwitchToFPSController();
  }
  // After the move: the player object is active again, so its controller is found.
  ApplyPlayerHealth();
  eng::log::Info("match: the player is back at a team A spawn point, protected");
}

// Any team other than 0 searches team B. The pointer refers into the roster vector, so it must not
// be kept across a change to that roster.
PlayerInfo* DTMManagerScript::FindMember(int team, int id) {
  auto& roster = team == 0 ? teamAplayersData : teamBplayersData;
  for (PlayerInfo& p : roster)
    if (p.playerID == id) return &p;
  return nullptr;
}

void DTMManagerScript::IncreamntInTeamAKillsCounter(int id) {
  if (PlayerInfo* p = FindMember(0, id)) p->playerKills += 1;
}
void DTMManagerScript::IncreamntInTeamBKillsCounter(int id) {
  if (PlayerInfo* p = FindMember(1, id)) p->playerKills += 1;
}
void DTMManagerScript::IncreamntInTeamADeathsCounter(int id) {
  if (PlayerInfo* p = FindMember(0, id)) p->playerDeaths += 1;
}
void DTMManagerScript::IncreamntInTeamBDeathsCounter(int id) {
  if (PlayerInfo* p = FindMember(1, id)) p->playerDeaths += 1;
}

// The cast keeps the division from truncating: 25 kills fill the bar to 0.5, where integer
// division would give 0. Kills still count during the two-second delay, and EnableResultScreen
// judges by the totals it finds then.
void DTMManagerScript::ShowTotal(int total, const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& bar) {
  if (eng::Text* t = text.get()) t->SetText(std::to_string(total));
  if (eng::Image* b = bar.get()) b->SetFillAmount(static_cast<float>(total) / kKillsToWin);
  if (total >= kKillsToWin) Invoke("EnableResultScreen", kResultDelay);
}

void DTMManagerScript::DoIncrementInTeamAKills() {
  TeamAKills += 1;
  ShowTotal(TeamAKills, teamAT, teamAResultBar);
}

void DTMManagerScript::DoIncrementInTeamBKills() {
  TeamBKills += 1;
  ShowTotal(TeamBKills, teamBT, teamBResultBar);
}

// The upper bound is exclusive, so size() itself is never used as an index. Callers get null when
// there are no points.
eng::SceneObject* DTMManagerScript::RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points) {
  if (points.empty()) return nullptr;
  return points[static_cast<std::size_t>(gameObject().world().random().Range(0, static_cast<int>(points.size())))].get();
}

// The death is counted before the bounds check, so a roster member without a template still has it
// recorded. The spawn point is drawn now, not when the delay ends.
void DTMManagerScript::SpawnTeamACompanion(int id) {
  IncreamntInTeamADeathsCounter(id);
  if (id < 0 || id >= static_cast<int>(companionMembers.size()) || id >= static_cast<int>(teamAplayersData.size()))
    return;
  StartCoroutine(Respawn(companionMembers[static_cast<std::size_t>(id)], RandomPoint(teamAPos), id, 0));
}

void DTMManagerScript::SpawnTeamBCompanion(int id) {
  IncreamntInTeamBDeathsCounter(id);
  if (id < 0 || id >= static_cast<int>(TDMEnemies.size())) return;
  StartCoroutine(Respawn(TDMEnemies[static_cast<std::size_t>(id)], RandomPoint(teamBPos), id, 1));
}

// The template and point are taken as Refs by value, since the coroutine outlives the caller's
// arguments and either object may be gone ten seconds later. The waiting count drops before that
// check, so WaitingToRespawn falls back even if nothing can be spawned.
eng::Routine DTMManagerScript::Respawn(eng::Ref<eng::SceneObject> tmpl, eng::Ref<eng::SceneObject> point, int id,
                                       int team) {
  waiting_[team] += 1;
  co_await eng::Wait(kRespawnDelay);
  waiting_[team] -= 1;
  if (!tmpl || !point) co_return;
  eng::SceneObject* copy =
      gameObject().world().Instantiate(*tmpl, point->transform().position(), point->transform().rotation());
  if (auto* b = copy->GetComponent<TDM_EnemyController>()) {
    // Only the copy is strengthened, not the template, so the growth lives in
    // healthIncrementAmount, shared by all of team B. Starting from 10, successive copies get 10,
    // 20, 30 extra; with isTDMPlayed at 3 they get 10, 30, 50.
    if (auto* health = copy->GetComponent<eng::SoldierHealth>()) health->health += healthIncrementAmount;
    b->companionID = id;
    const int played = eng::Prefs::GetInt(keys::isTDMPlayed);
    healthIncrementAmount += played == 3 ? 20 : played == 5 ? 30 : played == 7 ? 40 : played == 9 ? 50 : 10;
  }
  if (auto* a = copy->GetComponent<PlayerCompanionHandlerScript>()) {
    a->companionID = id;
    if (PlayerInfo* p = FindMember(0, id)) a->ToSetCompanionName(p->playerName);
  }
}

// A death of the player scores for team B here, so callers must not add to that total themselves.
// The killer's own tally is left to IncreamntInTeamBKillsCounter.
void DTMManagerScript::RespawnPlayer() {
  DoIncrementInTeamBKills();
  Invoke("RePosMainPlayer", kPlayerRespawnDelay);
}

void DTMManagerScript::ToSetWinningSideLogo(int team) {
  for (const auto& l : teamLogos)
    if (l) l->SetActive(false);
  if (team >= 0 && team < static_cast<int>(teamLogos.size()))
    if (eng::SceneObject* l = teamLogos[static_cast<std::size_t>(team)].get()) l->SetActive(true);
}

// Equal totals share the victory branch, with its text changed to DRAW. This can happen at the
// limit: team A reaches 50 against 49, team B scores within the delay, and the screen opens at 50
// to 50.
void DTMManagerScript::EnableResultScreen() {
  if (TeamAKills < TeamBKills) {
    if (defeatTAG) defeatTAG->SetActive(true);
  } else {
    if (victoryTAG) victoryTAG->SetActive(true);
    if (TeamAKills == TeamBKills)
      if (eng::Text* t = victoryTag.get()) {
        t->SetText("DRAW");
        t->SetColor(eng::Color(1, 0.92f, 0.016f, 1));
      }
  }
  if (mainCanvas) mainCanvas->SetActive(true);
}

SORTIE_REGISTER(DTMManagerScript, SORTIE_FIELD(OwnPlayer), SORTIE_FIELD(playerHealth), SORTIE_FIELD(healthDivider),
                SORTIE_FIELD(objToDisable), SORTIE_FIELD(objToEnable), SORTIE_FIELD(msh), SORTIE_FIELD(TDMEnemies),
                SORTIE_FIELD(companionMembers), SORTIE_FIELD(teamAplayersData), SORTIE_FIELD(teamBplayersData),
                SORTIE_FIELD(teamAPos), SORTIE_FIELD(teamBPos), SORTIE_FIELD(TeamAKills), SORTIE_FIELD(TeamBKills),
                SORTIE_FIELD(teamAT), SORTIE_FIELD(teamBT), SORTIE_FIELD(RTeamAT), SORTIE_FIELD(RTeamBT),
                SORTIE_FIELD(statusTag), SORTIE_FIELD(teamAResultBar), SORTIE_FIELD(teamBResultBar),
                SORTIE_FIELD(healthIncrementAmount), SORTIE_FIELD(invincibleObj), SORTIE_FIELD(victoryTAG),
                SORTIE_FIELD(defeatTAG), SORTIE_FIELD(teamLogos), SORTIE_FIELD(victoryTag), SORTIE_FIELD(mainCanvas),
                SORTIE_FIELD(damageScreen), SORTIE_FIELD(flags),
                SORTIE_OP(IncreamntInTeamAKillsCounter), SORTIE_OP(IncreamntInTeamBKillsCounter),
                SORTIE_OP(IncreamntInTeamADeathsCounter), SORTIE_OP(IncreamntInTeamBDeathsCounter),
                SORTIE_OP(DoIncrementInTeamAKills), SORTIE_OP(DoIncrementInTeamBKills),
                SORTIE_OP(SpawnTeamACompanion), SORTIE_OP(SpawnTeamBCompanion), SORTIE_OP(RespawnPlayer),
                SORTIE_OP(EnableResultScreen), SORTIE_OP(ToSetWinningSideLogo), SORTIE_OP(RePosMainPlayer))
