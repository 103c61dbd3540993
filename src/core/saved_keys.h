#pragma once
// Every key the game itself names in the preference store, and the table the
// first run seeds it with.
//
// The store is a flat map from case-sensitive text to a value, and a key that
// was never written quietly reads its default: a misspelt literal at one call
// site would read 0 forever without any error. So no code outside this header
// writes a key's text; it says keys::haveCoins, keys::Episode(2). The texts
// are the saved format of every installed game: changing one loses that
// value for every player, so they never change.
//
// Keys that are valid identifiers are spelt exactly as their text. Families
// of a prefix plus an index are functions. The few texts that cannot be
// identifiers get a readable name and the text beside it.
//
// Keys a scene names through a text field (the weapon tags of a store grid,
// an environment button's tag) are the scene's data and are not listed here;
// only the keys the code names are.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keys {

using Key = std::string_view;

// -- start-up and bookkeeping
inline constexpr Key firstRunMarker = "v1.0";  // 0 until the first-run table has been written
inline constexpr Key privacyPanel = "privacyPanel";
inline constexpr Key firstTimeEventCall = "firstTimeEventCall";

// -- settings
inline constexpr Key isMusic = "isMusic";
inline constexpr Key isSound = "isSound";
inline constexpr Key music = "music";
inline constexpr Key sound = "sound";
inline constexpr Key sounds = "sounds";
inline constexpr Key volm = "volm";
inline constexpr Key shadows = "shadows";
inline constexpr Key GameQuality = "GameQuality";
inline constexpr Key qualitySetting = "qualitySetting";
inline constexpr Key ControllerSensitivity = "ControllerSensitivity";
inline constexpr Key sensitivity = "sensitivity";
inline constexpr Key isAutoFire = "isAutoFire";

// -- currency and consumables
inline constexpr Key haveCoins = "haveCoins";
inline constexpr Key haveGrenades = "haveGrenades";
inline constexpr Key haveHealthKit = "haveHealthKit";
inline constexpr Key GrenadeCounter = "GrenadeCounter";

// -- progress
inline constexpr Key storymode = "storymode";
inline constexpr Key firstTime = "1st_time";            // the story level select starts from storymode while 0
inline constexpr Key firstTimeEvent = "1st_timeEvent";  // 10 once the story level select has started a mission
inline constexpr Key LevelCount = "LevelCount";
inline constexpr Key planeSpawn = "planeSpawn";

// -- weapons
inline constexpr Key PrimaryWeaponID = "PrimaryWeaponID";
inline constexpr Key SecondaryWeaponID = "SecondaryWeaponID";
inline constexpr Key EquipedWeaponID = "EquipedWeaponID";
inline constexpr Key EquipWeapon = "EquipWeapon";
inline constexpr Key CQ16 = "CQ16";            // the one-time store gift handed out
inline constexpr Key spectreM4 = "spectreM4";  // likewise

// Weapon ownership: the key is the weapon's tag (1 = owned). Tags differ by
// case alone ("PDR" and "pdr" are two weapons); the hyphens of the first
// family's tags become underscores in the names.
inline constexpr Key ITHACA = "ITHACA";
inline constexpr Key VECTOR = "VECTOR";
inline constexpr Key MP_9 = "MP-9";
inline constexpr Key SPECTRE_M4 = "SPECTRE-M4";
inline constexpr Key MP5K = "MP5K";
inline constexpr Key PDR = "PDR";
inline constexpr Key CQ_16 = "CQ-16";
inline constexpr Key CARBINO = "CARBINO";
inline constexpr Key QK = "QK";
inline constexpr Key SCAR_RIFLE = "SCAR-RIFLE";
inline constexpr Key BARRETT_RIFLE = "BARRETT-RIFLE";
inline constexpr Key CHARTER_ARM = "CHARTER-ARM";
inline constexpr Key DOUBLE_GLOCK_PISTOL = "DOUBLE-GLOCK-PISTOL";
inline constexpr Key STRIKER = "STRIKER";
inline constexpr Key THUMPER = "THUMPER";
inline constexpr Key AM_RIFLE = "AM-RIFLE";
inline constexpr Key L96_SNIPER = "L96-SNIPER";
inline constexpr Key WINDRUNNER_M96 = "WINDRUNNER-M96";
inline constexpr Key DAEWOO_K3 = "DAEWOO-K3";
inline constexpr Key M134_MINIGUN = "M134-MINIGUN";
inline constexpr Key RPG = "RPG";
inline constexpr Key tommyrifle = "tommyrifle";
inline constexpr Key shotgun2 = "shotgun2";
inline constexpr Key smg3 = "smg3";
inline constexpr Key pdr = "pdr";
inline constexpr Key doublepistol = "doublepistol";
inline constexpr Key qkgun = "qkgun";
inline constexpr Key thumper = "thumper";
inline constexpr Key sniper = "sniper";
inline constexpr Key minigun = "minigun";
inline constexpr Key rpg = "rpg";

// -- companions
inline constexpr Key isSelectedFemaleCompanion = "isSelectedFemaleCompanion";
inline constexpr Key f_companion = "f_companion";

// -- profile and statistics
inline constexpr Key PlayerName = "PlayerName";
inline constexpr Key playerIconID = "playerIconID";
inline constexpr Key SelectedFlagID = "SelectedFlagID";
inline constexpr Key isChecked = "isChecked";
inline constexpr Key PlayerKills = "PlayerKills";
inline constexpr Key PlayerHeadshots = "PlayerHeadshots";
inline constexpr Key PlayerKillRank = "PlayerKillRank";
inline constexpr Key PlayerHeadshotRank = "PlayerHeadshotRank";
inline constexpr Key InitializePlayerData = "InitializePlayerData";

// -- tutorials and hints
inline constexpr Key MMT = "MMT";
inline constexpr Key MMTutorial = "MMTutorial";
inline constexpr Key insulinTutorial = "insulinTutorial";

// -- team deathmatch
inline constexpr Key isTDMPlayed = "isTDMPlayed";
inline constexpr Key isTDMT = "isTDMT";

// -- daily reward (the trailing underscores are part of the keys)
inline constexpr Key Daily_Rewards_Count_ = "Daily_Rewards_Count_";
inline constexpr Key Daily_Rewards_DATETIME_ = "Daily_Rewards_DATETIME_";
inline constexpr Key Daily_Rewards_Day_ = "Daily_Rewards_Day_";
inline constexpr Key Daily_Rewards_Year_ = "Daily_Rewards_Year_";

// -- rewarded-video bookkeeping
inline constexpr Key FreeCash = "FreeCash";
inline constexpr Key IsFreeCash = "IsFreeCash";
inline constexpr Key DoubleDailyReward = "DoubleDailyReward";
inline constexpr Key TotalEarning = "TotalEarning";
inline constexpr Key GiveMCReward = "GiveMCReward";
inline constexpr Key GiveTrail = "GiveTrail";
inline constexpr Key MissionCompletDouble = "MissionCompletDouble";
inline constexpr Key SpawnFCompanion = "SpawnFCompanion";

// -- families: a prefix and a decimal index with nothing between (no leading
// zeros, a minus sign for a negative index as the ordinary conversion gives)
namespace detail {
inline std::string Indexed(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }
}  // namespace detail

inline std::string Episode(int e) { return detail::Indexed("Episode_", e); }        // story progress of episode e
inline std::string IsEpisode(int e) { return detail::Indexed("IsEpisode_", e); }    // episode e unlocked
inline std::string LevelCountEnv(int e) { return detail::Indexed("LevelCountEnv", e); }
inline std::string Env(int n) { return detail::Indexed("Env_", n); }                // environment n's progress
inline std::string isEnv(int n) { return detail::Indexed("isEnv_", n); }            // environment n unlocked
inline std::string CReward(int m) { return detail::Indexed("CReward", m); }         // mission m's reward box claimed
inline std::string isFemaleCompanion(int i) { return detail::Indexed("isFemaleCompanion_", i); }  // companion i owned
// A weapon's free trial granted: its ownership tag followed by "_trial".
inline std::string WeaponTrial(std::string_view tag) { return std::string(tag) + "_trial"; }

// -- the first run

// The first-run player name: `prefix` followed by a whole number drawn
// uniformly from [from, below).
struct RandomName {
  std::string_view prefix;
  int from;
  int below;
};
using FirstRunValue = std::variant<int, float, RandomName>;
struct FirstRunEntry {
  std::string key;
  FirstRunValue value;
};

// What the first run writes, in the order it writes it. firstRunMarker is not
// in it: the seeding writes the marker after the whole table, so that a run
// cut short starts over in full.
inline const std::vector<FirstRunEntry>& FirstRunTable() {
  static const std::vector<FirstRunEntry> table = [] {
    std::vector<FirstRunEntry> t = {
        {std::string(sensitivity), 2.6f},
        {std::string(ControllerSensitivity), 2.6f},
        {std::string(isAutoFire), 1},
        {std::string(MMT), 0},
        {std::string(isSound), 1},
        {std::string(isMusic), 1},
        {std::string(GameQuality), 0},
        {std::string(GrenadeCounter), 3},
        {std::string(EquipedWeaponID), 0},
        {std::string(PlayerName), RandomName{"Soldier", 45454, 84646}},
        {std::string(PrimaryWeaponID), 0},
        {std::string(haveCoins), 0},
    };
    for (int e = 0; e <= 4; ++e) t.push_back({Episode(e), 0});
    for (int e = 0; e <= 3; ++e) t.push_back({IsEpisode(e), 1});  // the fifth episode stays locked
    t.push_back({std::string(isSelectedFemaleCompanion), 4});
    for (int i = 0; i <= 5; ++i) t.push_back({isFemaleCompanion(i), i == 4 ? 4 : 0});
    t.push_back({std::string(tommyrifle), 1});
    for (Key tag : {shotgun2, smg3, pdr, doublepistol, qkgun, thumper, sniper, minigun, rpg})
      t.push_back({std::string(tag), 0});
    const std::vector<FirstRunEntry> rest = {
        {std::string(music), 0.6f},
        {std::string(sound), 0.5f},
        {std::string(playerIconID), 3},
        {std::string(SelectedFlagID), 0},
        {std::string(PlayerKills), 0},
        {std::string(PlayerHeadshots), 0},
        {std::string(haveGrenades), 0},
        {std::string(haveHealthKit), 0},
        {std::string(isTDMT), 0},
        {std::string(PlayerKillRank), 100},
        {std::string(PlayerHeadshotRank), 100},
        {std::string(isTDMPlayed), 0},
        {std::string(isChecked), 1},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
  }();
  return table;
}

}  // namespace keys
