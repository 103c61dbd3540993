/*
 * Brings up a mission in stages. The episode components switch on the scenery and load the
 * controller scene, the level selector enables the chosen level's object and its enemy count, and
 * the level handler places the player and releases the enemies after a delay. Both the selector
 * and the handler then compare the game manager's kill total with that count every frame.
 */
#include "mission/level_setup.h"

#include "core/mm_data_persistence_holder.h"
#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "ui/ui_actions.h"

namespace {

constexpr const char* kControllerScene = "Controller";

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

// Without a game manager the total reads 0, which matches a level whose enemy count is 0.
int KilledEnemies() {
  const GameManagerScript* gm = GameManagerScript::Instance;
  return gm ? gm->totalKilledEnemies : 0;
}

}  // namespace

// ---------------------------------------------------------------- level selector

void LevelPlacemenetManager::Awake() {
  Instance.KeepFirst(this);
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  SelectedLevelID = h ? h->selectedMission : 0;
  const auto i = static_cast<std::size_t>(SelectedLevelID);
  // The sign is tested before the converted index is used, since a negative ID turns into a huge
  // unsigned value. On a bad ID enemyInSelectedLevel keeps the value it had.
  if (SelectedLevelID < 0 || i >= levels.size()) {
    eng::log::Warn("level selector: no level ", SelectedLevelID);
    return;
  }
  SetActive(levels[i], true);
  if (i < EnemiesInLevel.size()) enemyInSelectedLevel = EnemiesInLevel[i];
}

void LevelPlacemenetManager::Update() {
  const auto i = static_cast<std::size_t>(SelectedLevelID);
  const bool killBased = SelectedLevelID >= 0 && i < isKillBAse.size() && isKillBAse[i] != 0;
  // isCompleted is only ever set here, never cleared, so it stays true if the kill total moves on
  // past the count.
  if (!isCompleted && killBased && KilledEnemies() == enemyInSelectedLevel) isCompleted = true;
}

void LevelPlacemenetManager::SetKIllBAseInLevel(int levelID) {
  if (levelID < 0) return;
  const auto i = static_cast<std::size_t>(levelID);
  // Grows the list with zeros so that skipped levels stay not kill-based: with 2 entries and
  // levelID 4 it becomes 5 long, entries 2 and 3 are 0 and entry 4 is 1.
  if (i >= isKillBAse.size()) isKillBAse.resize(i + 1, 0);
  isKillBAse[i] = 1;
}

SORTIE_REGISTER(LevelPlacemenetManager, SORTIE_FIELD(levels), SORTIE_FIELD(EnemiesInLevel), SORTIE_FIELD(isKillBAse),
                SORTIE_FIELD(SelectedLevelID), SORTIE_FIELD(enemyInSelectedLevel), SORTIE_FIELD(isCompleted),
                SORTIE_OP(SetKIllBAseInLevel))

// ---------------------------------------------------------------- level start

void LevelHandlerScript::Start() {
  GameManagerScript* gm = GameManagerScript::Instance;
  if (isControllerDisable && gm) gm->ToSetFpsController(false);
  ui::SetAllActive(objDisableOnStart, false);
  ui::SetAllActive(objEnableOnStart, true);
  if (gm) {
    // The start objects are switched before the player is moved to fpsPlayerPos, and the enemies
    // follow enemiesDelay seconds later.
    gm->SwitchToFPSController();
    gm->ResetPlayerFPSPosition(fpsPlayerPos.get());
  }
  Invoke("EnableEnemies", enemiesDelay);
}

void LevelHandlerScript::EnableEnemies() {
  eng::SceneObject* container = gameObject().world().FindWithTag("EnemyContainer");
  // Only the container's first child is switched on; an absent or empty container is passed over.
  if (container && container->transform().childCount() > 0) container->transform().GetChild(0)->SetActive(true);
}

void LevelHandlerScript::Update() {
  if (isEnableOnClear || isOnce) return;
  const LevelPlacemenetManager* levels = LevelPlacemenetManager::Instance;
  // With a count of 5 the objects appear in the first frame that reads exactly 5 kills. Unlike the
  // selector, this does not look at isKillBAse.
  if (!levels || KilledEnemies() != levels->enemyInSelectedLevel) return;
  // Makes this a one-time step, as the totals can stay equal for many frames.
  isOnce = true;
  ui::SetAllActive(objToEnableOnAllKills, true);
}

SORTIE_REGISTER(LevelHandlerScript, SORTIE_FIELD(isControllerDisable), SORTIE_FIELD(fpsPlayerPos),
                SORTIE_FIELD(isEnableOnClear), SORTIE_FIELD(objToEnableOnAllKills), SORTIE_FIELD(objDisableOnStart),
                SORTIE_FIELD(objEnableOnStart), SORTIE_FIELD(isOnce), SORTIE_FIELD(enemiesDelay),
                SORTIE_OP(EnableEnemies))

// ---------------------------------------------------------------- episode scene

void EpisodeDataSpawner::Awake() {
  SetActive(env, true);
  Invoke("EnableVehicles", 7.0f);
}

void EpisodeDataSpawner::EnableVehicles() { SetActive(Vehicles, true); }

void EpisodeDataSpawner::Update() {
  if (!StartLoadingController) return;
  // The flag is a request, cleared before loading so that the next frame does not start a second
  // load. The additive mode keeps the episode scene in place.
  StartLoadingController = false;
  async = gameObject().world().LoadSceneAsync(kControllerScene, eng::LoadMode::Additive);
  if (async) {
    async->allowSceneActivation = false;
    async->allowSceneActivation = true;  // held only while the load is set up
  }
}

SORTIE_REGISTER(EpisodeDataSpawner, SORTIE_FIELD(env), SORTIE_FIELD(Vehicles), SORTIE_FIELD(StartLoadingController),
                SORTIE_OP(EnableVehicles))

void ControllerSpwaner::Awake() {
  eng::SceneObject* data = EpisodeData.get();
  // Without episode data the extra objects are left untouched too.
  if (!data) return;
  data->SetActive(true);
  ui::SetAllActive(OtherTrueExtraData, true);
}

SORTIE_REGISTER(ControllerSpwaner, SORTIE_FIELD(EpisodeData), SORTIE_FIELD(OtherTrueExtraData))

void GameSpwanerScript::OnEnable() {
  SetActive(Env, true);
  // Runs on every enabling, so each one creates a further copy of gameHolder, after Env is on.
  if (eng::SceneObject* t = gameHolder.get()) gameObject().world().Instantiate(*t);
}

SORTIE_REGISTER(GameSpwanerScript, SORTIE_FIELD(gameHolder), SORTIE_FIELD(Env))
