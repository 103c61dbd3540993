/*
 * Reacts to each damage notice of the kit: it shows the health bar, then for a dead soldier runs
 * the death effects and, when a mission manager exists, ReportDeath. That method works out the
 * victim's side, feeds the match counters and kill slide, and updates the story counters. The
 * kit's health component is the shared state: its hitBy field names the shooter, and its once and
 * isOnceKill flags, with gunDropped_ here, keep repeated notices from repeating a step. Awake must
 * have run first, since it finds the wrapper that later steps use.
 */
#include "ai/tactical_death_report.h"

#include "core/coin_counter.h"
#include "ai/ai_wrapper_script.h"
#include "ai/crate_spawner.h"
#include "ai/player_companion_handler_script.h"
#include "ai/tdm_enemy_controller.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/kill_gui_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/storage/prefs.h"
#include "player/raycastfire.h"
#include "tdm/dtm_manager_script.h"
#include "tdm/tdm_kill_calc_scipt.h"
#include "ui/distortion_effect.h"

namespace {

// The player's shooter id, when a player firearm is in play.
bool PlayerShooterId(eng::World& w, int& id) {
  // On false, id is left as the caller set it, so callers test the result before they compare the
  // id.
  const raycastfire* gun = w.FindObjectOfType<raycastfire>();
  if (!gun) return false;
  id = gun->playerID;
  return true;
}

// The display name of roster entry `index`, or null outside the roster.
const std::string* RosterName(const std::vector<PlayerInfo>& roster, int index) {
  // The result points into the roster itself, so it holds only while that vector is not changed.
  if (index < 0 || index >= static_cast<int>(roster.size())) return nullptr;
  return &roster[static_cast<std::size_t>(index)].playerName;
}

}  // namespace

void TacticalDeathReport::Awake() {
  wrapper_ = GetComponent<AIWrapperScript>();
  if (eng::SoldierHealth* health = GetComponent<eng::SoldierHealth>()) health->enemyWrapper = wrapper_.get();
}

void TacticalDeathReport::OnSoldierDamaged(float amount) {
  eng::SoldierHealth* health = GetComponent<eng::SoldierHealth>();
  if (!health) return;
  AIWrapperScript* wrapper = wrapper_.get();
  if (wrapper && wrapper->HBCanvas && !wrapper->HBCanvas->activeSelf()) wrapper->EnablingPlayerHBCanvas();
  // A surviving soldier needs only the health bar. Everything below runs again for each later hit
  // on the dead body, which is why the steps that must not repeat carry their own guard.
  if (health->health > 0) return;

  eng::World& w = gameObject().world();
  int playerId = 0;
  // The result is tested first because playerId stays 0 without a gun; otherwise a hitBy of 0
  // would pass for the player.
  const bool byPlayer = PlayerShooterId(w, playerId) && playerId == health->hitBy;
  if (byPlayer)
    if (distortion_effect* fx = distortion_effect::Instance.get(); fx && !fx->isActive) {
      fx->transform().SetPosition(transform().position());
      fx->playEffect();
    }
  // Kept apart from isOnceKill, which is set only in ReportDeath: the voice-over must also play
  // just once in a scene that has no mission manager.
  if (!health->once) {
    health->once = true;
    if (SoundManagerScript* s = SoundManagerScript::Instance.get()) s->TriggerAtEnemyKillVO();
  }
  if (wrapper && !gunDropped_) {
    gunDropped_ = true;
    // Episode play drops the weapon; in other play the soldier changes layer instead.
    if (EpisodeModeHandler::Instance) wrapper->DropEnemyGun();
    else wrapper->ChangeEnemyLayer();
  }
  if (GameManagerScript::Instance) {
    if (wrapper && wrapper->HBCanvas) wrapper->HBCanvas->SetActive(false);
    if (!health->isOnceKill) ReportDeath();
  }
  if (wrapper) wrapper->MapMarkerDisabler();
}

void TacticalDeathReport::ReportDeath() {
  eng::SoldierHealth* health = GetComponent<eng::SoldierHealth>();
  GameManagerScript* gm = GameManagerScript::Instance.get();
  AIWrapperScript* wrapper = wrapper_.get();
  eng::World& w = gameObject().world();
  // The victim's side and roster place are its own, whoever shot last.
  const auto* teamA = GetComponent<PlayerCompanionHandlerScript>();
  // killByTeamID holds the side credited with the kill, which is the one opposite the victim: a
  // team A victim gives 1 (team B), a team B victim gives 0 (team A). A soldier with neither
  // marker keeps the values already in the health component.
  if (teamA) {
    health->killByTeamID = 1;
    health->killPerson = teamA->companionID;
  } else if (const auto* teamB = GetComponent<TDM_EnemyController>()) {
    health->killByTeamID = 0;
    health->killPerson = teamB->companionID;
  }
  const bool companion = teamA != nullptr;
  const bool femaleCompanion = wrapper && wrapper->isFCompanion;
  const bool boss = wrapper && wrapper->isBoss;

  const EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get();
  // The total is raised further down, so 1 is added here for the present death: with 10 enemies in
  // the level and 9 counted, this one is the last. Such a death starts the smoke and skips the
  // match counters and the slide.
  if (episode && episode->enemiesInSelectedLevel == gm->totalKilledEnemies + 1) {
    if (wrapper) wrapper->EnableSmokeOnLastEnemy();
  } else {
    if (DTMManagerScript* dtm = DTMManagerScript::Instance.get()) {
      if (health->killByTeamID == 1) dtm->IncreamntInTeamBKillsCounter(health->hitBy);
      else if (health->killByTeamID == 0) dtm->IncreamntInTeamAKillsCounter(health->hitBy);
    }
    if (gm->selectedMode() == 1) ShowKillSlide(health->killByTeamID, health->hitBy, health->killPerson);
  }

  int playerId = 0;
  // Rewards for the player's own kill in solo mode. Companions and bosses leave no weapon pick-up,
  // but a kill that reaches this block still counts towards the double kill and places the crate.
  if (PlayerShooterId(w, playerId) && playerId == health->hitBy && gm->soloMode() && !femaleCompanion) {
    eng::Prefs::SetInt(keys::PlayerKills, core::SaturatingAdd(eng::Prefs::GetInt(keys::PlayerKills), 1));
    if (!companion && !boss) gm->EnablingWeaponPickUp(&gameObject());
    gm->SetDoubleKillCount();
    if (ShowLogs) eng::log::Debug("hitby:", health->hitBy, "-player: ", playerId);
    if (CrateSpawner* crate = CrateSpawner::instance.get()) crate->SetCratePosition(&gameObject());
  }
  // Losses on the player's side must not bring the mission nearer its enemy count, so only other
  // victims raise the total.
  if (!companion && !femaleCompanion) {
    gm->totalKilledEnemies += 1;
    gm->SetEnemyCounter(0);
    if (boss) {
      if (wrapper) wrapper->DestroyBossDrone();
      gm->ShowVictory();
    }
  }
  // Closes the report: OnSoldierDamaged tests this flag, and later hits on the body no longer get
  // here.
  health->isOnceKill = true;
}

void TacticalDeathReport::ShowKillSlide(int killByTeamID, int hitBy, int killPerson) {
  DTMManagerScript* dtm = DTMManagerScript::Instance.get();
  // A side other than 0 or 1 has no roster to read and no total to raise.
  if (!dtm || (killByTeamID != 0 && killByTeamID != 1)) return;
  eng::World& w = gameObject().world();
  KillGuiHandler* feed = w.FindObjectOfType<KillGuiHandler>();
  // Killer and victim come from opposite rosters: with killByTeamID 0, hitBy 2 and killPerson 1,
  // the slide names entry 2 of team A as killer and entry 1 of team B as victim.
  const bool byA = killByTeamID == 0;
  const std::string* killer = RosterName(byA ? dtm->teamAplayersData : dtm->teamBplayersData, hitBy);
  const std::string* victim = RosterName(byA ? dtm->teamBplayersData : dtm->teamAplayersData, killPerson);
  // The feed needs both names; the team total counts the kill regardless.
  if (feed && killer && victim) feed->ShowKIllSlide(*killer, *victim, 0);
  if (!byA) {
    dtm->DoIncrementInTeamBKills();
    return;
  }
  dtm->DoIncrementInTeamAKills();
  int playerId = 0;
  // Only team A kills get this far, and the points and the saved kill count belong to the player
  // alone.
  if (!PlayerShooterId(w, playerId) || playerId != hitBy) return;
  if (eng::SceneObject* holder = w.FindWithTag("PointAdderHolder"); holder && holder->transform().childCount() > 0) {
    eng::SceneObject* points = holder->transform().GetChild(0);
    // A kill that finds the points object hidden only shows it; one that finds it already showing
    // adds to its points.
    if (!points->activeSelf()) points->SetActive(true);
    else if (auto* calc = points->GetComponent<TDMKillCalcScipt>()) calc->InCreaseDamagepoint();
  }
  eng::Prefs::SetInt(keys::PlayerKills, core::SaturatingAdd(eng::Prefs::GetInt(keys::PlayerKills), 1));
}

SORTIE_REGISTER(TacticalDeathReport, SORTIE_FIELD(ShowLogs), SORTIE_OP(OnSoldierDamaged))
