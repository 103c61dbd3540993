/*
 * Runs one mission from setup to reward, with the persistent holder's mode, episode and mission
 * choosing the path. Awake switches the scene objects on and fixes totalInLevelEnemy; kills then
 * raise totalKilledEnemies outside this class, and SetEnemyCounter compares the two, asks the
 * episode handler for the next wave and ends in DeclareVictory. That method works once per
 * mission, whoever calls it. The reward item has its own path: giveReward picks it,
 * RewardScreenRoutine shows it, and GiveMissionCompleteReward saves it. Other managers are reached
 * through their Instance and skipped when absent.
 */
#include "mission/game_manager.h"

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "mission/episode_mode_handler.h"
#include "mission/floating_damage_popup.h"
#include "mission/gp_ui_manager.h"
#include "mission/kill_gui_handler.h"
#include "mission/slomo_time_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/quality_settings.h"
#include "platform/storage/prefs.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/weapon_support.h"
#include "services/level_events.h"
#include "services/remote_values.h"
#include "player/weaponselector.h"
#include "platform/render/screen_recorder.h"

namespace {

// A null reference is skipped, so a scene may leave such a field unset.
void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

// Asks for the whole hierarchy, so an object that is itself on under a parent that is off does not
// count as showing.
bool Showing(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

// The entry `i` of a list of roots, or null when the list is too short.
eng::SceneObject* Entry(const std::vector<eng::Ref<eng::SceneObject>>& list, int i) {
  // Null also comes back for a valid index whose reference is empty, so callers test the result
  // and not the index.
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

}  // namespace

int GameManagerScript::selectedMode() const {
  const MMDataPersistenceHolderScript* h = mmStatsHolder.get();
  // The -1 matches no mode, so soloMode() is false without a holder and SetEnemyCounter then does
  // nothing.
  return h ? h->selectedMode : -1;
}

void GameManagerScript::Awake() {
  Instance.KeepLatest(this);
  // The settings' shadows switch holds in play.
  eng::World& w = gameObject().world();
  w.Sys<eng::QualitySettings>().SetShadowsEnabled(eng::Prefs::GetInt(keys::shadows, 0) != 0);
  mmStatsHolder = MMDataPersistenceHolderScript::Instance.get();
  // The pause and reward screens change the time scale, and their buttons can lead straight into a
  // new scene; play has to begin at normal speed.
  w.time().timeScale = 1;
  MMDataPersistenceHolderScript* holder = mmStatsHolder.get();
  if (!holder) {
    eng::log::Warn("mission manager: no persistent data holder; nothing of the mission is switched on");
  } else if (holder->selectedMode == 1) {
    // Mode 1 is the battleground game: selectedEpisode indexes the battlegrounds here, while
    // StartStory uses the same number for episode placements.
    SetActive(PlaneController, false);
    SetActive(TDMManager, true);
    if (eng::SceneObject* env = Entry(TDMEnvDataHolde, holder->selectedEpisode)) env->SetActive(true);
    else eng::log::Warn("mission manager: no battleground ", holder->selectedEpisode);
  } else if (holder->selectedMode == 0 || holder->selectedMode == 2) {
    // An environment mission plays the waves of its battlefield's area.
    StartStory(*holder);
  }
  // Comes after the setup and covers any mode, also one that matched no branch above.
  if (holder) services::LogMissionStart(*holder);
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerMusic(1);
}

void GameManagerScript::StartStory(MMDataPersistenceHolderScript& holder) {
  SetActive(PlaneController, true);
  if (eng::SceneObject* root = Entry(missionPlacementHolder, holder.selectedEpisode)) root->SetActive(true);
  else eng::log::Warn("mission manager: no placement for episode ", holder.selectedEpisode);
  // The labels and counters of a solo mission are switched on here, before their texts are filled
  // in below.
  for (const auto& o : episodeModeUIData) SetActive(o, true);
  // The stored indexes count from 0 and the label from 1: episode 0, mission 4 reads "1-5". The LL
  // suffix does the addition in a wider type, so the largest int does not overflow.
  if (eng::Text* t = missionCounter.get())
    t->SetText(std::to_string(holder.selectedEpisode + 1LL) + "-" + std::to_string(holder.selectedMission + 1LL));
  const EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get();
  if (!episode) eng::log::Warn("mission manager: story mission without an episode handler");
  // The budget is read once, here, so the episode handler must have set enemiesInSelectedLevel by
  // now; a later change does not reach the target. With a budget of 10 and the default 2 parachute
  // enemies the counter starts at 0/12. Without a handler only the parachute enemies count.
  totalInLevelEnemy = (episode ? episode->enemiesInSelectedLevel : 0) + ParachuteEnemys;
  if (eng::Text* t = enemiesCounter.get()) t->SetText(std::to_string(totalKilledEnemies) + "/" + std::to_string(totalInLevelEnemy));
  eng::log::Debug("totalInLevelEnemy01 ", totalInLevelEnemy);
}

void GameManagerScript::Start() {
  SoundManagerScript* s = SoundManagerScript::Instance;
  if (!s) return;
  // Only switches off: a saved 0 clears the flag, while any other value leaves the sound manager
  // as it is.
  if (eng::Prefs::GetInt(keys::isMusic) == 0) s->isMusic = false;
  if (eng::Prefs::GetInt(keys::isSound) == 0) s->isSound = false;
}

// ---------------------------------------------------------------- kills

void GameManagerScript::SetEnemyCounter(int _afterCutscene) {
  // Battleground kills stop here and touch neither the counter nor the waves.
  if (!soloMode()) return;
  const int killed = totalKilledEnemies;
  const int total = totalInLevelEnemy;
  if (eng::Text* t = enemiesCounter.get()) t->SetText(std::to_string(killed) + "/" + std::to_string(total));
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->AddInGameCashCounter();
  // The HUD's kill feed names the player's kills in a story mission too.
  if (KillGuiHandler* feed = gameObject().world().FindObjectOfType<KillGuiHandler>())
    feed->ShowKIllSlide(eng::Prefs::GetString(keys::PlayerName), "ENEMY", 0);
  // One kill before the target, the last-bullet state is armed with a second's delay. With a
  // target of 12 this happens at 11 kills; slomoOn keeps it from being armed again once startSlomo
  // has run.
  if (total == killed + 1 && !slomoOn) Invoke("startSlomo", 1.0f);
  // Tests for equality, so kills beyond the target do not come back here; DropFromKillTarget
  // handles a target that falls to the present count.
  if (killed == total) DeclareVictory();
  // The handler's own tally is brought up to date before it may be asked for a wave. aliveEnemies
  // goes down by one per call, so one call must stand for exactly one death: a second call for the
  // same enemy would bring the next wave too early. The test for exactly 0 releases a wave when
  // the last living enemy of the present one falls.
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) {
    episode->killedEnemies = killed;
    episode->aliveEnemies -= 1;
    if (episode->aliveEnemies == 0) episode->SpawnEnemy();
  }
}

void GameManagerScript::startSlomo() {
  // Sets two flags only and leaves the time scale alone; DeclareVictory is what starts the slow
  // motion.
  _LastBullet = true;
  slomoOn = true;
}

void GameManagerScript::ShowVictory() { DeclareVictory(); }

void GameManagerScript::DropFromKillTarget() {
  // A target of 0 stays 0, so the counter never shows a negative total.
  if (totalInLevelEnemy <= 0) return;
  totalInLevelEnemy -= 1;
  if (eng::Text* t = enemiesCounter.get())
    t->SetText(std::to_string(totalKilledEnemies) + "/" + std::to_string(totalInLevelEnemy));
  // The dropped enemy may have been the last one outstanding. At 11/12 the target becomes 11, and
  // since no further kill will come to trigger the check in SetEnemyCounter, it is made here.
  if (totalKilledEnemies >= totalInLevelEnemy && selectedMode() == 0) DeclareVictory();
}

void GameManagerScript::DeclareVictory() {
  // Once per mission: a boss death, a cutscene's recount or kills past the
  // target must not raise the banner again.
  if (victoryDeclared_ || objectiveLost_) return;
  // Set before the calls below, so anything they trigger that comes back to DeclareVictory returns
  // at once.
  victoryDeclared_ = true;
  if (SlomoTimeManagerScript* slomo = SlomoTimeManagerScript::Instance) slomo->DoSlowMotion();
  if (eng::Text* t = enemiesCounter.get()) t->SetColor(eng::Color::Green());
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) episode->ShowVictoryTag();
}

void GameManagerScript::SetDoubleKillCount() {
  // Works as a cycle of four calls on killCount_. From 0, the first call clears the text and may
  // show a single-kill banner, the second shows "Double Kill", the third "Tripple Kill", and the
  // fourth only sets the count back to 0 without a banner.
  const int k = killCount_;
  eng::Text* text = doubleKillTM.get();
  if (k >= 3) {
    killCount_ = 0;
    return;
  }
  killCount_ = k + 1;
  eng::RandomSource& rnd = gameObject().world().random();
  if (k == 0) {
    if (text) text->SetText("");
    // The normal banner has one chance in three. The critical one gets its own one in three only
    // if the normal banner is not up, so from a clear screen the odds are 3/9 normal, 2/9 critical
    // and 4/9 none.
    if (rnd.Range(0, 3) == 0) SetActive(normalKillTM, true);
    if (!Showing(normalKillTM) && rnd.Range(0, 3) == 0) SetActive(criticalKill, true);
    return;
  }
  if (text) {
    text->SetText(k == 1 ? "Double Kill" : "Tripple Kill");
    text->gameObject().SetActive(true);
  }
}

void GameManagerScript::TriggerHeadshot() {
  // While the banner is still up, a further headshot is neither counted nor sounded. Battleground
  // play (mode 1) does not use this count.
  if (Showing(headshot) || selectedMode() == 1) return;
  totalHeadshot += 1;
  SetActive(headshot, true);
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerHeadshot();
}

int GameManagerScript::TriggerFloatingDamage(eng::SceneObject* gamObj, int id) {
  if (!gamObj || (id != 0 && id != 1)) return 0;
  // Rolled before the popup's parent is looked up, so the caller gets a number even when nothing
  // can be drawn.
  const int number = RollDamage();
  if (eng::SceneObject* parent = parentPopupTransform.get())
    FloatingDamagePopup::Show(*parent, gamObj->transform().position(), number, id == 1);
  return number;
}

void GameManagerScript::EnablingWeaponPickUp(eng::SceneObject* pos) {
  // One pickup at a time: while it is showing, a later call does not move it away from its first
  // place.
  if (!pos || Showing(weaponPickUp)) return;
  // The holder moves first, so the pickup appears at its new place and not at the old one.
  if (eng::SceneObject* holder = weaponPickHolder.get()) holder->transform().SetPosition(pos->transform().position());
  SetActive(weaponPickUp, true);
}

// ---------------------------------------------------------------- enemies

eng::SceneObject* GameManagerScript::GetRandomEnemy() {
  const int count = static_cast<int>(Enemies.size());
  if (count == 0) return nullptr;
  // With three entries or fewer there is no boss place in the list, and all of them may be drawn.
  if (count <= kBossTemplate) return GetEnemyWithID(gameObject().world().random().Range(0, count));
  // Draw among the others and step over the boss's place.
  int id = gameObject().world().random().Range(0, count - 1);
  // With 6 entries the draw gives 0 to 4; 0, 1 and 2 stay, 3 becomes 4 and 4 becomes 5. Each of
  // the five others is equally likely and 3 cannot come out.
  if (id >= kBossTemplate) ++id;
  return GetEnemyWithID(id);
}

eng::SceneObject* GameManagerScript::GetEnemyWithID(int enemiyID) {
  eng::SceneObject* t = Entry(Enemies, enemiyID);
  // Counts templates handed out, not enemies placed. GetRandomEnemy ends here too, so it must not
  // count for itself.
  if (t) spawnedEnemies += 1;
  return t;
}

void GameManagerScript::TriggerGameLog(const std::string& log) {
  // The analytics facade takes it when the game has one.
  if (RemoteValues* values = RemoteValues::Instance) values->LogCustomEvent(log);
  else eng::log::Debug("mission manager: game log \"", log, "\" (no analytics)");
}

// Invoke finds the method by this string, so renaming SpawnEnemyWithDelay means changing the text
// as well.
void GameManagerScript::StartEnemySpawning() { Invoke("SpawnEnemyWithDelay", 3.0f); }

void GameManagerScript::SpawnEnemyWithDelay() {
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) episode->SpawnEnemy();
}

void GameManagerScript::EnablingEnemies() { Invoke("EnemyEnableWithDelay", 0.5f); }

void GameManagerScript::EnemyEnableWithDelay() {
  eng::SceneObject* container = gameObject().world().FindWithTag("EnemyContainer");
  // Only the container's first child is switched on. The child count is tested first because
  // GetChild(0) needs a child to return.
  if (container && container->transform().childCount() > 0) container->transform().GetChild(0)->SetActive(true);
}

// The upper bound is left out, so the roll is 13 to 20.
int GameManagerScript::RollDamage() { return gameObject().world().random().Range(13, 21); }

// ---------------------------------------------------------------- player

void GameManagerScript::ResetPlayerFPSPosition(eng::SceneObject* playerPos) {
  eng::SceneObject* p = player.get();
  if (p && playerPos) {
    // The player is off while it is moved and comes back on only after the first-person objects
    // are on. Without a playerPos it keeps its place and is not switched off, but still gets its
    // weapon below.
    p->SetActive(false);
    p->transform().SetPositionAndRotation(playerPos->transform().position(), playerPos->transform().rotation());
  }
  ToSetFpsController(true);
  if (p) {
    p->SetActive(true);
    // The weapon is equipped after the player is active again, so the selector is live when it is
    // told to switch.
    if (auto* selector = p->GetComponentInChildren<weaponselector>()) selector->EquipPrimaryWeapon();
  }
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerATStartVO();
}

void GameManagerScript::ToSetFpsController(bool toSet) {
  for (const auto& o : FPSPlayerData) SetActive(o, toSet);
}

void GameManagerScript::SwitchToFPSController() { ToSetFpsController(true); }

void GameManagerScript::ToSetTouchSensitivity(float amount) {
  if (playerrotate* r = playerRotator.get()) r->normalSens = amount;
}

void GameManagerScript::DoPlayerDie() {
  // The lookup passes true, so the controller is also found while its object is switched off.
  if (eng::SceneObject* p = player.get())
    if (auto* pc = p->GetComponentInChildren<playercontroller>(true)) pc->hitpoints = -1;
}

void GameManagerScript::DoPlayerExplosionShake() {
  if (eng::SceneObject* head = playerHead.get())
    if (auto* anim = head->GetComponent<eng::Animator>()) anim->SetTrigger("ExplosionShake");
}

// ---------------------------------------------------------------- reward item

GameManagerScript::RewardItem GameManagerScript::ResolveRewardItem(int itemID) {
  struct Weapon {
    const char* caption;
    keys::Key key;
    int id;
  };
  auto grenades = [](int picture) { return RewardItem{"Get 2 Grenades.", picture, {}, 0, 2, 0}; };
  auto weapon = [&](int picture, const Weapon& w) {
    // Item 3 gives the ITHACA with weapon ID 2 while its key is 0. Once the key is set, the same
    // item gives two grenades under picture 0.
    if (eng::Prefs::GetInt(w.key) != 0) return grenades(0);
    return RewardItem{w.caption, picture, w.key, w.id, 0, 0};
  };
  switch (itemID) {
    case 1: return weapon(1, {"Get CARBINO Rifle", keys::CARBINO, 9});
    case 2: return RewardItem{"Get 1 First-Aid Kit.", 2, {}, 0, 0, 1};
    case 3: return weapon(3, {"Get ITHACA Shortgun.", keys::ITHACA, 2});
    case 5: return weapon(5, {"Get PDR Rifle.", keys::PDR, 7});
    case 6: return weapon(6, {"Get AM-Rifle.", keys::AM_RIFLE, 17});
    case 0:
    case 4:
    case 7: return grenades(itemID);
    default: return grenades(0);
  }
}

bool GameManagerScript::giveReward() {
  const MMDataPersistenceHolderScript* holder = mmStatsHolder.get();
  if (!holder) return false;
  // Item numbers run from 0 to 7, matching ResolveRewardItem, so entries past the eighth are
  // ignored. The first match wins: if two entries name the same mission, the lower item is given.
  // False tells the caller that no reward screen is coming.
  for (int i = 0; i < 8 && i < static_cast<int>(rewardLevelIDs.size()); ++i) {
    if (rewardLevelIDs[static_cast<std::size_t>(i)] != holder->selectedMission) continue;
    rewardeditemID = i;
    StartCoroutine(RewardScreenRoutine());
    return true;
  }
  return false;
}

eng::Routine GameManagerScript::RewardScreenRoutine() {
  // Real time, because the slow motion started by a victory would stretch a scaled wait.
  co_await eng::WaitRealtime(1.0f);
  gameObject().world().time().timeScale = 0;
  // With this flag set and the pause screen not showing, the HUD's Update ignores the Pause
  // button, so the menu cannot open over the reward.
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->isGamePause = true;
  const RewardItem item = ResolveRewardItem(rewardeditemID);
  if (eng::SceneObject* pic = Entry(rewardedItemObj, item.picture)) pic->SetActive(true);
  if (eng::Text* t = rewardItemText.get()) t->SetText(item.caption);
  SetActive(rewardPanel, true);
  if (const eng::SceneObject* p = rewardPanel.get()) eng::ScreenRecorder::Opened(*p, "reward-item");
}

void GameManagerScript::GiveMissionCompleteReward() {
  // Resolved again from rewardeditemID instead of kept from the screen, which gives the same item
  // as long as the weapon's key has not changed in between. The key is set below, so a second call
  // would find the weapon owned and add grenades.
  const RewardItem item = ResolveRewardItem(rewardeditemID);
  if (!item.weaponKey.empty()) {
    eng::Prefs::SetInt(item.weaponKey, 1);
    // The new weapon also becomes the saved primary one, not just an owned one.
    eng::Prefs::SetInt(keys::PrimaryWeaponID, item.weaponID);
  }
  // Grenades and kits add to the saved stock, and the saturating sum keeps a very large count from
  // wrapping to a negative one.
  if (item.grenades) eng::Prefs::SetInt(keys::haveGrenades, core::SaturatingAdd(eng::Prefs::GetInt(keys::haveGrenades), item.grenades));
  if (item.healthKits) eng::Prefs::SetInt(keys::haveHealthKit, core::SaturatingAdd(eng::Prefs::GetInt(keys::haveHealthKit), item.healthKits));
  SetActive(rewardPanel, false);
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) SetActive(hud->soloVictoryTag, true);
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(4);
}

// The methods started by name through Invoke (startSlomo, SpawnEnemyWithDelay,
// EnemyEnableWithDelay) are listed here along with the scene's operations; keep both spellings the
// same.
SORTIE_REGISTER(GameManagerScript, SORTIE_FIELD(Enemies), SORTIE_FIELD(FemaleCompanion),
                SORTIE_FIELD(fCompanionSpawnPoint), SORTIE_FIELD(ParachuteEnemys), SORTIE_FIELD(spawnedEnemies),
                SORTIE_FIELD(totalKilledEnemies), SORTIE_FIELD(totalHeadshot), SORTIE_FIELD(isInvincible),
                SORTIE_FIELD(player), SORTIE_FIELD(playerHead), SORTIE_FIELD(FPSPlayerData), SORTIE_FIELD(playerRotator),
                SORTIE_FIELD(PlaneController), SORTIE_FIELD(missionPlacementHolder), SORTIE_FIELD(episodeModeUIData),
                SORTIE_FIELD(missionCounter), SORTIE_FIELD(enemiesCounter), SORTIE_FIELD(enemyCounterHolder),
                SORTIE_FIELD(TDMEnvDataHolde), SORTIE_FIELD(TDMManager), SORTIE_FIELD(_LastBullet),
                SORTIE_FIELD(headshot), SORTIE_FIELD(totalInLevelEnemy), SORTIE_FIELD(weaponPickHolder),
                SORTIE_FIELD(weaponPickUp), SORTIE_FIELD(parentPopupTransform), SORTIE_FIELD(doubleKillTM),
                SORTIE_FIELD(normalKillTM), SORTIE_FIELD(criticalKill), SORTIE_FIELD(killCount_),
                SORTIE_FIELD(navHandler), SORTIE_FIELD(rewardeditemID), SORTIE_FIELD(rewardLevelIDs),
                SORTIE_FIELD(rewardedItemObj), SORTIE_FIELD(rewardItemText), SORTIE_FIELD(rewardPanel),
                SORTIE_FIELD(isBoss), SORTIE_FIELD(isOnceBoss), SORTIE_FIELD(slomoOn), SORTIE_OP(SetEnemyCounter),
                SORTIE_OP(SetDoubleKillCount), SORTIE_OP(EnablingWeaponPickUp), SORTIE_OP(ShowVictory),
                SORTIE_OP(TriggerHeadshot), SORTIE_OP(TriggerGameLog), SORTIE_OP(GetRandomEnemy), SORTIE_OP(GetEnemyWithID),
                SORTIE_OP(ResetPlayerFPSPosition), SORTIE_OP(ToSetFpsController), SORTIE_OP(SwitchToFPSController),
                SORTIE_OP(DoPlayerExplosionShake), SORTIE_OP(ToSetTouchSensitivity), SORTIE_OP(DoPlayerDie),
                SORTIE_OP(giveReward), SORTIE_OP(GiveMissionCompleteReward),
                SORTIE_OP(StartEnemySpawning), SORTIE_OP(EnablingEnemies), SORTIE_OP(RollDamage),
                SORTIE_OP(ResumeCameraPath), SORTIE_OP(StopCameraPath), SORTIE_OP(TriggerAds), SORTIE_OP(startSlomo),
                SORTIE_OP(SpawnEnemyWithDelay), SORTIE_OP(EnemyEnableWithDelay))
