/*
 * Prepares and starts a game from a mode, episode and mission. EnterMission seeds the saved state,
 * creates the missing survivors, checks the choice, writes it into the holder and then either
 * opens the match search (mode 1) or loads the scene that MissionSceneFor names. The holder links
 * the steps: it supplies the limits and scene names and carries the choice into the loaded scene,
 * so it must exist before the checks and be written before the load.
 */
#include "core/direct_entry.h"

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/player_prefs_manager.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "services/ads_linker.h"
#include "tdm/match_finding.h"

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
  // Mode 0 uses entry 0 whatever the episode, and mode 2 uses the episode as the index. Other
  // modes get -1, which the range test below turns into an empty name.
  const int entry = mode == 0 ? 0 : mode == 2 ? episode : -1;
  if (entry < 0 || entry >= static_cast<int>(holder->episodeSceneName.size())) return {};
  return holder->episodeSceneName[static_cast<std::size_t>(entry)];
}

bool EnterMission(eng::World& world, int mode, int episode, int mission) {
  // Seeding comes first so that anything the survivors read from the saved state is already there.
  PlayerPrefsManager::SeedFirstRun(world.random());
  EnsureSurvivor(world, bool(MMDataPersistenceHolderScript::Instance), kHolderTemplate);
  EnsureSurvivor(world, bool(SoundManagerScript::Instance), kSoundManagerTemplate);
  EnsureSurvivor(world, bool(AdsLinker::instance), kAdsLinkerTemplate);
  EnsureSurvivor(world, bool(LoadingScreen::instance), kLoadingScreenTemplate);
  MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance;
  // Creating the template does not prove that it carried the component, and everything below
  // dereferences the holder.
  if (!holder)
    throw eng::SceneLoadError(world.scenes().assetRoot() + "/templates/" + kHolderTemplate + ".json: object '" +
                              kHolderTemplate + "': no MMDataPersistenceHolderScript component");
  // With episode 99 and a count of 3 the text reads "--episode 99: the game has episodes 0..2".
  // The count is made signed before 1 is taken off, so an empty list gives -1 and not a huge
  // number.
  const auto outOf = [](const char* what, int value, std::size_t count) {
    return MissionChoiceError(std::string("--") + what + " " + std::to_string(value) + ": the game has " + what +
                              "s 0.." + std::to_string(static_cast<long long>(count) - 1));
  };
  // These two checks come before the holder is written, so a choice refused here leaves the
  // earlier selection in place.
  if (mode == 0 && (mission < 0 || mission >= static_cast<int>(holder->MissionData.size())))
    throw outOf("mission", mission, holder->MissionData.size());
  if (mode == 2 && (episode < 0 || episode >= static_cast<int>(holder->episodeSceneName.size())))
    throw outOf("episode", episode, holder->episodeSceneName.size());
  holder->selectedMode = mode;
  holder->selectedEpisode = episode;
  holder->selectedMission = mission;
  if (mode == 1) {
    // A match is found first: the search screen fills both rosters and
    // loads the battleground itself.
    eng::SceneObject* finding = world.Instantiate(*world.Template(kMatchFindingTemplate));
    auto* m = finding->GetComponent<MultiplayerHandlerScript>();
    if (!m)
      throw eng::SceneLoadError(world.scenes().assetRoot() + "/templates/" + kMatchFindingTemplate + ".json: object '" +
                                finding->name() + "': no MultiplayerHandlerScript component");
    // The count is copied because the error below is built after the search object, and m with it,
    // has been destroyed. An episode of -1 passes, as it asks for a random battleground.
    if (const std::size_t battlegrounds = m->sceneNames.size();
        episode < -1 || episode >= static_cast<int>(battlegrounds)) {
      world.Destroy(finding);  // at once outside a frame: m goes with it
      throw outOf("episode", episode, battlegrounds);
    }
    // Set before activation, so that code run by the activation already finds it.
    m->directEntry = true;
    finding->SetActive(true);
    return true;
  }
  const std::string scene = MissionSceneFor(mode, episode);
  // Reached when the scene list has no entry for the mode, or when the entry itself is an empty
  // string.
  if (scene.empty()) {
    eng::log::Error("no gameplay scene for mode ", mode, ", episode ", episode);
    return false;
  }
  world.LoadScene(scene);
  // Inside a frame the load is still pending, so the new scene's manager cannot be examined yet.
  if (world.inFrame()) return true;
  if (const GameManagerScript* gm = GameManagerScript::Instance) {
    // Episodes are areas of the gameplay scene (story) or its battlegrounds (team deathmatch).
    const std::size_t episodes = mode == 0 ? gm->missionPlacementHolder.size() : mode == 1 ? gm->TDMEnvDataHolde.size() : 0;
    // In story mode the episodes are counted from the loaded scene's manager, so this check has to
    // follow the load, and when it throws the scene is already in. Mode 2 was checked against the
    // holder above.
    if (mode != 2 && (episode < 0 || static_cast<std::size_t>(episode) >= episodes)) throw outOf("episode", episode, episodes);
    const auto shown = [](const eng::Ref<eng::Text>& t) { return t ? t->text : std::string("-"); };
    eng::log::Info("mission ", shown(gm->missionCounter), " in scene ", scene, ": ", shown(gm->enemiesCounter),
                   " enemies");
  }
  return true;
}

}  // namespace core
