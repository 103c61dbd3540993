#include "core/player_prefs_manager.h"

#include <string>

#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

namespace {

using eng::Prefs;

void SetEach(const char* prefix, int first, int last, int value) {
  for (int i = first; i <= last; ++i) Prefs::SetInt(prefix + std::to_string(i), value);
}

}  // namespace

void PlayerPrefsManager::OnEnable() { SeedFirstRun(gameObject().world().random()); }

void PlayerPrefsManager::SeedFirstRun(eng::RandomSource& random) {
  if (Prefs::GetInt("v1.0") != 0) return;
  Prefs::SetFloat("sensitivity", 2.6f);
  Prefs::SetFloat("ControllerSensitivity", 2.6f);
  Prefs::SetInt("isAutoFire", 1);
  Prefs::SetInt("MMT", 0);
  Prefs::SetInt("isSound", 1);
  Prefs::SetInt("isMusic", 1);
  Prefs::SetInt("GameQuality", 0);
  Prefs::SetInt("GrenadeCounter", 3);
  Prefs::SetInt("EquipedWeaponID", 0);
  Prefs::SetString("PlayerName", "Soldier" + std::to_string(random.Range(45454, 84646)));
  Prefs::SetInt("PrimaryWeaponID", 0);
  Prefs::SetInt("haveCoins", 0);
  SetEach("Episode_", 0, 4, 0);
  SetEach("IsEpisode_", 0, 3, 1);
  Prefs::SetInt("isSelectedFemaleCompanion", 4);
  SetEach("isFemaleCompanion_", 0, 3, 0);
  Prefs::SetInt("isFemaleCompanion_4", 4);
  Prefs::SetInt("isFemaleCompanion_5", 0);
  Prefs::SetInt("tommyrifle", 1);
  for (const char* tag : {"shotgun2", "smg3", "pdr", "doublepistol", "qkgun", "thumper", "sniper", "minigun", "rpg"})
    Prefs::SetInt(tag, 0);
  Prefs::SetFloat("music", 0.6f);
  Prefs::SetFloat("sound", 0.5f);
  Prefs::SetInt("playerIconID", 3);
  Prefs::SetInt("SelectedFlagID", 0);
  Prefs::SetInt("PlayerKills", 0);
  Prefs::SetInt("PlayerHeadshots", 0);
  Prefs::SetInt("haveGrenades", 0);
  Prefs::SetInt("haveHealthKit", 0);
  Prefs::SetInt("isTDMT", 0);
  Prefs::SetInt("PlayerKillRank", 100);
  Prefs::SetInt("PlayerHeadshotRank", 100);
  Prefs::SetInt("isTDMPlayed", 0);
  Prefs::SetInt("isChecked", 1);
  Prefs::SetInt("v1.0", 1);
}

SORTIE_REGISTER(PlayerPrefsManager)
