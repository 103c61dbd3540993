/*
 * Assembles a small gameplay scene from JSON strings and gives tests a fixture that loads it for a
 * chosen mode, episode and mission. The strings refer to one another by object path, so an object
 * renamed in one of them has to be renamed wherever its path is used. LoadMission makes the
 * holder, registers the enemy template, loads the joined strings and then picks up the script
 * instances. Tests act through those pointers or Kill, and read the outcome back by path with
 * Shown and TextOf.
 */
#pragma once
// A small gameplay scene for the mission tests: holder, HUD with counters and
// banners, mission manager, slow-motion controller, a player, two episode
// placements with spawn points, a battleground, and a killable enemy template.
#include <string>

#include "ai/simple_soldier_health.h"
#include "core/mm_data_persistence_holder.h"
#include "game_support/game_fixture.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "mission/slomo_time_manager.h"

namespace gametest {

// The name has to agree with the one LoadMission registers and with the "@TestEnemy" reference in
// kManagersJson.
inline const char* kTestEnemyTemplate = R"({
  "name": "TestEnemy", "layer": 14,
  "components": [ { "type": "SimpleSoldierHealth", "health": 100, "removeAfter": 1 } ] })";

// The spawn holder references are full paths from the root, so two placements can use the same
// child names without clashing. With n = 1 they become "Episode_1/PSpawn" and "Episode_1/SSpawn".
inline std::string PlacementJson(int n) {
  const std::string root = "Episode_" + std::to_string(n);
  return R"({ "name": ")" + root + R"(", "active": false,
      "components": [ { "type": "EpisodeModeHandler", "PSpawnHolder": ")" + root + R"(/PSpawn", "SSpawnHolder": ")" +
         root + R"(/SSpawn" } ],
      "children": [
        { "name": "PSpawn", "children": [ { "name": "P0", "position": [0, 0, 0] }, { "name": "P1", "position": [5, 0, 0] } ] },
        { "name": "SSpawn", "children": [
            { "name": "S0", "position": [10, 0, 0] }, { "name": "S1", "position": [0, 0, 10] },
            { "name": "S2", "position": [-10, 0, 0] } ] } ] })";
}

// Panels and banners start inactive, while Controls, Cash and Counters start shown, so a test can
// see either kind change. The "?" in the two counters is no number, which tells a counter nobody
// wrote from one that shows zero.
inline const char* kHudJson = R"({ "name": "HUD",
    "components": [ { "type": "GP_UIManagerScript", "soloVictoryTag": "HUD/Victory", "inGameCashCount": "HUD/Cash",
                      "Screens": ["HUD/Pause", "HUD/Complete", "HUD/Failed"], "HideScreenThingsForPanels": ["HUD/Counters"],
                      "otherUI": ["HUD/Controls"], "popupDialog": "HUD/Popup", "popupText": "HUD/Popup/Text" } ],
    "children": [
      { "name": "Victory", "active": false },
      { "name": "Pause", "active": false }, { "name": "Complete", "active": false }, { "name": "Failed", "active": false },
      { "name": "Controls" },
      { "name": "Popup", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
      { "name": "Cash", "components": [ { "type": "Text", "text": "0" } ] },
      { "name": "Counters", "components": [ { "type": "CanvasGroup" } ], "children": [
          { "name": "Mission", "components": [ { "type": "Text", "text": "?" } ] },
          { "name": "Kills", "components": [ { "type": "Text", "text": "?" } ] } ] },
      { "name": "Headshot", "active": false },
      { "name": "Multi", "active": false, "components": [ { "type": "Text" }, { "type": "DoubleKillTMHandler" } ] },
      { "name": "NormalKill", "active": false },
      { "name": "CriticalKill", "active": false },
      { "name": "Reward", "active": false, "children": [
          { "name": "Caption", "components": [ { "type": "Text" } ] },
          { "name": "Pic0", "active": false }, { "name": "Pic1", "active": false }, { "name": "Pic2", "active": false },
          { "name": "Pic3", "active": false }, { "name": "Pic4", "active": false }, { "name": "Pic5", "active": false },
          { "name": "Pic6", "active": false }, { "name": "Pic7", "active": false } ] } ] })";

// The "HUD/..." paths point into kHudJson and the remaining ones at objects LoadMission adds, so
// this string has to be loaded together with them. The reward level list and the reward picture
// list hold eight entries each.
inline const char* kManagersJson = R"({ "name": "Managers",
    "components": [
      { "type": "GameManagerScript", "Enemies": ["@TestEnemy"], "player": "Player", "FPSPlayerData": ["Player/Controller"],
        "PlaneController": "Plane", "missionPlacementHolder": ["Episode_0", "Episode_1"],
        "episodeModeUIData": ["StoryUI"], "missionCounter": "HUD/Counters/Mission", "enemiesCounter": "HUD/Counters/Kills",
        "TDMEnvDataHolde": ["Battleground_0"], "TDMManager": "TDMManager", "headshot": "HUD/Headshot",
        "doubleKillTM": "HUD/Multi", "normalKillTM": "HUD/NormalKill", "criticalKill": "HUD/CriticalKill",
        "rewardLevelIDs": [0, 2, 4, 6, 8, 10, 12, 14], "rewardItemText": "HUD/Reward/Caption", "rewardPanel": "HUD/Reward",
        "rewardedItemObj": ["HUD/Reward/Pic0", "HUD/Reward/Pic1", "HUD/Reward/Pic2", "HUD/Reward/Pic3",
                            "HUD/Reward/Pic4", "HUD/Reward/Pic5", "HUD/Reward/Pic6", "HUD/Reward/Pic7"] },
      { "type": "SlomoTimeManagerScript", "UIM": "HUD", "player": "Player" } ] })";

// Loads the scene for the given choice; the holder is made first, as the
// start-up scene would have.
class MissionTest : public GameTest {
 protected:
  // The choice is written into the holder before the level design runs. A fixedBudget of zero or
  // more then gives all missions the same known budget, while a negative one leaves the entries as
  // DesignLevel made them.
  MMDataPersistenceHolderScript* MakeHolder(int mode, int episode, int mission, int fixedBudget) {
    auto* h = world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    h->selectedMode = mode;
    h->selectedEpisode = episode;
    h->selectedMission = mission;
    h->DesignLevel(50);
    // Runs after DesignLevel so that it works on the entries present by then; LevelNo is carried
    // over and the rest of the entry is replaced.
    if (fixedBudget >= 0)
      for (auto& m : h->MissionData) m = LevelStats(m.LevelNo, fixedBudget, false);
    return h;
  }
  void LoadMission(int mode, int episode, int mission, int fixedBudget = 7) {
    holder = MakeHolder(mode, episode, mission, fixedBudget);
    world.scenes().AddTemplateJson("TestEnemy", kTestEnemyTemplate);
    // LoadJson wraps this text in one array, so the pieces need a comma between them. The literal
    // in the middle ends with its own comma, because the two placements follow it.
    LoadJson("Play", std::string(kHudJson) + "," + kManagersJson + "," +
                         R"({ "name": "Player", "children": [ { "name": "Controller", "active": false } ] },
                            { "name": "Plane", "active": false }, { "name": "StoryUI", "active": false },
                            { "name": "TDMManager", "active": false }, { "name": "Battleground_0", "active": false },)" +
                         PlacementJson(0) + "," + PlacementJson(1));
    // Fetched after the load because the scripts come from the scene strings. These are plain
    // pointers that keep nothing alive.
    gm = GameManagerScript::Instance.get();
    hud = GP_UIManagerScript::instance.get();
    episodeHandler = EpisodeModeHandler::Instance.get();
  }
  // What the enemy death handling does for one kill.
  void Kill() {
    // Raised before the call, so SetEnemyCounter runs with this kill already counted. No enemy
    // object takes part.
    gm->totalKilledEnemies += 1;
    gm->SetEnemyCounter(0);
  }
  // Compares the whole path, so "HUD/Popup/Text" is needed rather than "Text". The first match
  // wins when paths repeat, and the result is null when nothing matches.
  eng::SceneObject* Obj(const std::string& path) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.Path() == path) found = &o;
    });
    return found;
  }
  // False for a hidden object and also for a path that matches nothing. Inactive parents count
  // too: HUD/Popup/Text stays hidden until HUD/Popup is active.
  bool Shown(const std::string& path) {
    eng::SceneObject* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  // Needs a path to an existing object with a Text on it; unlike Shown, it does not check for
  // null.
  std::string TextOf(const std::string& path) { return Obj(path)->GetComponent<eng::Text>()->text; }

  // These four stay null until LoadMission has run.
  MMDataPersistenceHolderScript* holder = nullptr;
  GameManagerScript* gm = nullptr;
  GP_UIManagerScript* hud = nullptr;
  EpisodeModeHandler* episodeHandler = nullptr;
};

}  // namespace gametest
