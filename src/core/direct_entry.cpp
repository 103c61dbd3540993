#include "core/direct_entry.h"

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/player_prefs_manager.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/log.h"

namespace core {
namespace {

// A copy of the template `name` unless `present` (the survivor it holds
// already lives).
void EnsureSurvivor(eng::World& world, bool present, const char* name) {
  if (present) return;
  eng::SceneObject* t = world.Template(name);
  world.Instantiate(*t);
}

}  // namespace

std::string MissionSceneFor(int mode, int episode) {
  const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance;
  if (!holder) return {};
  const int entry = mode == 0 ? 0 : mode == 2 ? episode : -1;
  if (entry < 0 || entry >= static_cast<int>(holder->episodeSceneName.size())) return {};
  return holder->episodeSceneName[static_cast<std::size_t>(entry)];
}

bool EnterMission(eng::World& world, int mode, int episode, int mission) {
  PlayerPrefsManager::SeedFirstRun(world.random());
  EnsureSurvivor(world, bool(MMDataPersistenceHolderScript::Instance), kHolderTemplate);
  EnsureSurvivor(world, bool(SoundManagerScript::Instance), kSoundManagerTemplate);
  EnsureSurvivor(world, bool(LoadingScreen::instance), kLoadingScreenTemplate);
  MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance;
  holder->selectedMode = mode;
  holder->selectedEpisode = episode;
  holder->selectedMission = mission;
  const std::string scene = MissionSceneFor(mode, episode);
  if (scene.empty()) {
    eng::log::Error("no gameplay scene for mode ", mode, ", episode ", episode);
    return false;
  }
  world.LoadScene(scene);
  if (world.inFrame()) return true;
  if (const GameManagerScript* gm = GameManagerScript::Instance) {
    const auto shown = [](const eng::Ref<eng::Text>& t) { return t ? t->text : std::string("-"); };
    eng::log::Info("mission ", shown(gm->missionCounter), " in scene ", scene, ": ", shown(gm->enemiesCounter),
                   " enemies");
  }
  return true;
}

}  // namespace core
