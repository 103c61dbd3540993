#pragma once
// Straight into play without the menus (command line, tests): seeds the
// saved state on a first run, makes the survivors the start-up scene would
// have made (holder, sound player, loading overlay) where they are missing,
// writes the choice into the holder and loads the gameplay scene.
#include <stdexcept>
#include <string>

#include "platform/engine/world.h"

namespace core {

// Template assets of the survivors.
inline constexpr const char* kHolderTemplate = "MMDataPersistenceHolder";
inline constexpr const char* kSoundManagerTemplate = "SoundManager";
inline constexpr const char* kLoadingScreenTemplate = "LoadingScreen";
inline constexpr const char* kAdsLinkerTemplate = "AdsLinker";
inline constexpr const char* kMatchFindingTemplate = "match_finding";

// The scene a choice plays in: mode 0 the holder's entry 0 of
// episodeSceneName, mode 2 the entry of `episode`; empty when there is none
// (team deathmatch battlegrounds are chosen by match finding).
std::string MissionSceneFor(int mode, int episode);

// A choice the game's data holds no mission for (`--episode 99`); names the
// range there is.
class MissionChoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// mode 0 story, 1 team deathmatch, 2 environment missions; episode and
// mission 0-based. Returns false, after logging why, when the choice has no
// scene. Team deathmatch (mode 1) opens the match search, which loads the
// battleground `episode` (-1: a random one) once both teams are full. The load takes effect at once outside a frame, else at its end.
// Throws MissionChoiceError for a mission or episode beyond the data (the
// episode is checked once the scene is in, outside a frame), SceneLoadError
// when the holder template holds no holder.
bool EnterMission(eng::World& world, int mode, int episode, int mission);

}  // namespace core
