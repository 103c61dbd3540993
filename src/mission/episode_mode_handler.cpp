/*
 * Sets up one mission area and feeds its enemies into play. OnEnable reads the chosen mission,
 * fixes the enemy budget, marks a player start and switches the area's objective, boss and end
 * objects. Each later SpawnEnemy call takes a batch from onHoldEnemies until the budget is used
 * up, and PlaceOneEnemy chooses the place and the template. The remaining methods bring in a
 * companion, reset the player's position and pass result screens on to the HUD.
 */
#include "mission/episode_mode_handler.h"

#include "ai/f_companion.h"
#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "mission/story_mode_handler.h"
#include "mission/story_objectives.h"
#include "ai/enemy_spawning_point_detector.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

void EpisodeModeHandler::Awake() { Instance.KeepLatest(this); }

int EpisodeModeHandler::ComputeBudget(LevelStats* stats, int mission, eng::RandomSource& random) {
  int budget = 0;
  if (!stats || stats->isRandonEnemies) {
    // Range leaves out its upper end for integers, so this adds 0 or 1. Mission 7 gives 7 / 3 = 2,
    // plus 3, so 5 or 6 enemies. Missing mission data takes this path too.
    budget = random.Range(0, 2) + mission / 3 + 3;
    if (stats) stats->FillInfo(budget);
  } else {
    budget = stats->enemiesInLevel;
  }
  // A larger budget is replaced by a draw from 25 to 29, so a fixed count of 40 also ends up
  // there.
  if (budget > 25) budget = random.Range(25, 30);
  return budget;
}

void EpisodeModeHandler::OnEnable() {
  Instance.KeepLatest(this);
  msh = MMDataPersistenceHolderScript::Instance.get();
  GM = GameManagerScript::Instance.get();
  UIManager_ = GP_UIManagerScript::instance.get();
  if (!UIManager_) UIManager_ = gameObject().world().FindObjectOfType<GP_UIManagerScript>();
  MMDataPersistenceHolderScript* holder = msh.get();
  // Without a holder the handler plays as mission 0. This has to be set before the budget and the
  // objective are worked out, as both depend on it.
  selectedLevelCount = holder ? holder->selectedMission : 0;
  LevelStats* stats = holder ? holder->SelectedMissionData() : nullptr;
  if (!stats) eng::log::Warn("episode play: no mission data for mission ", selectedLevelCount, "; drawing its enemy count");
  enemiesInSelectedLevel = ComputeBudget(stats, selectedLevelCount, gameObject().world().random());
  // The full budget starts on hold; SpawnEnemy counts it down to 0.
  onHoldEnemies = enemiesInSelectedLevel;
  SpawnPlayerOnRandomPlace();
  SetUpObjective(holder);
}

const char* EpisodeModeHandler::KindName(F_storyMode::StoryModeType mode, int mission) {
  using F_storyMode::StoryModeType;
  switch (mode) {
    case StoryModeType::BombDiffuse: return "bomb";
    case StoryModeType::CaptureFlag: return "flag";
    case StoryModeType::RescueMission: return "rescue";
    // An objective type takes precedence, so a boss mission with a bomb, flag or rescue is
    // reported by its objective.
    default: return IsBossMission(mission) ? "boss" : "waves";
  }
}

void EpisodeModeHandler::SetUpObjective(const MMDataPersistenceHolderScript* holder) {
  using F_storyMode::StoryModeType;
  StoryModeType kind = StoryModeType::OtherMode;
  // Only mode 0 takes its type from Levels. Other modes, and a mission number outside the list,
  // stay OtherMode, which keeps the objective zone off.
  if (holder && holder->selectedMode == 0 && selectedLevelCount >= 0 &&
      selectedLevelCount < static_cast<int>(holder->Levels.size()))
    kind = holder->Levels[static_cast<std::size_t>(selectedLevelCount)].type;
  // The record may not have woken yet: this runs as the mission manager wakes.
  StoryMode_handler* story = StoryMode_handler::Instance.get();
  if (!story) story = gameObject().world().FindObjectOfType<StoryMode_handler>();
  if (story) story->CurrentMode = kind;
  // This area's objective zone plays only in the missions that have one.
  const bool zone = kind == StoryModeType::BombDiffuse || kind == StoryModeType::CaptureFlag ||
                    kind == StoryModeType::RescueMission;
  if (eng::SceneObject* objective = gameObject().transform().Find("Objective")) objective->SetActive(zone);
  // A boss mission also brings reinforcements on a kill count and paratroopers.
  if (eng::SceneObject* boss = gameObject().transform().Find("Boss"))
    boss->SetActive(holder && holder->selectedMode == 0 && IsBossMission(selectedLevelCount));
  // The first environment's tenth level ends at its chief.
  if (eng::SceneObject* end = gameObject().transform().Find("LevelEnd"))
    end->SetActive(holder && holder->selectedMode == 2 && holder->selectedEpisode == Env_1Level10EndDetectorScript::kEnvironment &&
                   selectedLevelCount == Env_1Level10EndDetectorScript::kLevel);
}

eng::SceneObject* EpisodeModeHandler::RandomChild(eng::SceneObject* holder) {
  if (!holder || holder->transform().childCount() == 0) return nullptr;
  return holder->transform().GetChild(gameObject().world().random().Range(0, holder->transform().childCount()));
}

void EpisodeModeHandler::SpawnPlayerOnRandomPlace() {
  // Marks the chosen start by renaming it; the player is not moved here.
  if (eng::SceneObject* p = RandomChild(PSpawnHolder.get())) p->SetName(kSpawnedPointName);
}

void EpisodeModeHandler::SpawnEnemy() {
  if (allEnemiesSpawned) return;
  if (auto* detector = gameObject().world().FindObjectOfType<EnemySpawningPointDetector>()) {
    // The detector's points replace the earlier list entirely. Without a detector the existing
    // list stays in use.
    EnemiesSpawnPoints.clear();
    for (const auto& p : detector->surroundingEnemies) EnemiesSpawnPoints.push_back(p);
  }
  eng::RandomSource& rnd = gameObject().world().random();
  // The limit is drawn again on every pass, from 3 to 7. A batch therefore has at least three
  // enemies and at most seven, unless the budget runs out first.
  for (int spawned = 0; spawned < rnd.Range(3, 8); ++spawned) {
    // The flag is set on the attempt after the last enemy. If a batch ends just as the budget
    // reaches 0, it is the next call that sets it.
    if (onHoldEnemies == 0) {
      allEnemiesSpawned = true;
      return;
    }
    // Must be lowered before PlaceOneEnemy, which recognises the last enemy by a count of 0.
    onHoldEnemies -= 1;
    // Every enemy the kill target counts must exist, or the mission could
    // never be won: one that cannot be made leaves the target instead.
    if (!PlaceOneEnemy())
      if (GameManagerScript* gm = GM.get()) gm->DropFromKillTarget();
  }
}

bool EpisodeModeHandler::PlaceOneEnemy() {
  eng::World& w = gameObject().world();
  eng::RandomSource& rnd = w.random();
  eng::SceneObject* point = nullptr;
  std::vector<eng::SceneObject*> live;
  // Points whose objects have gone are dropped before the draw. If none is left, a random child of
  // SSpawnHolder is used, and failing that this handler's own position.
  for (const auto& p : EnemiesSpawnPoints)
    if (p) live.push_back(p.get());
  if (!live.empty()) point = live[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(live.size())))];
  else point = RandomChild(SSpawnHolder.get());
  if (!point) point = &gameObject();
  GameManagerScript* gm = GM.get();
  // A boss mission's last enemy is its commander.
  eng::SceneObject* tmpl = nullptr;
  if (gm && onHoldEnemies == 0 && IsBossMission(selectedLevelCount))
    tmpl = gm->GetEnemyWithID(GameManagerScript::kBossTemplate);
  // Also covers a boss mission whose commander template is not found: an ordinary enemy takes its
  // place.
  if (!tmpl && gm) tmpl = gm->GetRandomEnemy();
  if (!tmpl) {
    eng::log::Warn("episode play: no enemy template; an enemy of the budget leaves the kill target");
    return false;
  }
  eng::SceneObject* enemy = w.Instantiate(*tmpl, point->transform().position(), point->transform().rotation());
  const int mission = selectedLevelCount;
  const int episode = msh ? msh->selectedEpisode : 0;
  // Tactical behaviour starts at mission 2 outside episode 0 and at mission 8 within it. The draw
  // gives 0, 1 or 2, so about two in three of these enemies get it.
  if (mission >= 8 || (mission >= 2 && episode != 0)) {
    if (rnd.Range(0, 3) < 2) enemy->SendMessage("SetTacticalAI", true);
  }
  aliveEnemies += 1;
  return true;
}

void EpisodeModeHandler::SpawnF_CompanionOnRewardedVideo() {
  GameManagerScript* gm = GM.get();
  if (!gm) return;
  eng::SceneObject* place = RandomChild(PSpawnHolder.get());
  if (place) place->SetName(kSpawnedPointName);
  const int mission = msh ? msh->selectedMission : 0;
  const int episode = msh ? msh->selectedEpisode : 0;
  // Up to mission 18 in these episodes the fixed companion point replaces the random start chosen
  // above, if the game manager has one.
  if (mission <= 18 && (episode == 0 || episode == 1 || episode == 4) && gm->fCompanionSpawnPoint)
    place = gm->fCompanionSpawnPoint.get();
  const int index = eng::Prefs::GetInt(keys::isSelectedFemaleCompanion);
  // The index comes from saved data, so it is checked against the list, and the entry itself
  // against null, before anything is created.
  if (!place || index < 0 || index >= static_cast<int>(gm->FemaleCompanion.size()) ||
      !gm->FemaleCompanion[static_cast<std::size_t>(index)]) {
    eng::log::Warn("episode play: no companion template ", index, " or no place for it");
    return;
  }
  gameObject().world().Instantiate(*gm->FemaleCompanion[static_cast<std::size_t>(index)], place->transform().position(),
                                   place->transform().rotation());
  isOnceFCompanion = true;
  // The prompt to bring the companion back has done its work.
  if (FCompanionRespawnScript* prompt = gameObject().world().FindObjectOfType<FCompanionRespawnScript>(true))
    prompt->gameObject().SetActive(false);
}

void EpisodeModeHandler::ResetPlayerPos_() {
  eng::SceneObject* holder = PSpawnHolder.get();
  // Uses the first child as the reset point, not the one picked at random for the start.
  if (GM && holder && holder->transform().childCount() > 0) GM->ResetPlayerFPSPosition(holder->transform().GetChild(0));
}

GP_UIManagerScript* EpisodeModeHandler::Hud() {
  // The HUD may wake after this handler in the same load.
  if (!UIManager_) UIManager_ = GP_UIManagerScript::instance.get();
  return UIManager_.get();
}

void EpisodeModeHandler::ShowVictoryTag() {
  if (GP_UIManagerScript* hud = Hud()) hud->EnableSoloTagWithDelay();
}

void EpisodeModeHandler::ShowMissionCompleteScreen() {
  if (GP_UIManagerScript* hud = Hud()) hud->TriggerScreen(1, 4);
}

void EpisodeModeHandler::ShowMissionCompleteWithOutDelay() {
  if (GP_UIManagerScript* hud = Hud()) hud->TriggerScreen(1, 0);
}

SORTIE_REGISTER(EpisodeModeHandler, SORTIE_FIELD(selectedLevelCount), SORTIE_FIELD(enemiesInSelectedLevel),
                SORTIE_FIELD(GM), SORTIE_FIELD(msh), SORTIE_FIELD(PSpawnHolder), SORTIE_FIELD(SSpawnHolder),
                SORTIE_FIELD(maxEnemiesToBeSpawn), SORTIE_FIELD(aliveEnemies), SORTIE_FIELD(killedEnemies),
                SORTIE_FIELD(onHoldEnemies), SORTIE_FIELD(EnemiesSpawnPoints), SORTIE_FIELD(allEnemiesSpawned),
                SORTIE_FIELD(UIManager_), SORTIE_FIELD(isOnceFCompanion), SORTIE_OP(SpawnEnemy),
                SORTIE_OP(SpawnPlayerOnRandomPlace), SORTIE_OP(SpawnF_CompanionOnRewardedVideo),
                SORTIE_OP(ResetPlayerPos_), SORTIE_OP(ShowVictoryTag), SORTIE_OP(ShowMissionCompleteScreen),
                SORTIE_OP(ShowMissionCompleteWithOutDelay))
