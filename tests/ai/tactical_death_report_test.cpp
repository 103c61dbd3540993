// What the game adds to the tactical soldiers of the kit: the shot contract
// (hit box and health both take a player's shot), the headshot latch, and the
// death report, once, to the mission manager or the match manager.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ai/ai_wrapper_script.h"
#include "ai/player_companion_handler_script.h"
#include "ai/tactical_death_report.h"
#include "ai/tdm_enemy_controller.h"
#include "game_support/mission_scene.h"
#include "mission/kill_gui_handler.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/storage/prefs.h"
#include "player/raycastfire.h"
#include "tdm/dtm_manager_script.h"
#include "tdm/tdm_kill_calc_scipt.h"

namespace {

const char* kKitSoldier = R"({ "name": "KitSoldier", "layer": 14,
  "components": [
    { "type": "SoldierHealth", "health": 100, "removeBodyAfter": -1 },
    { "type": "AIWrapperScript", "HBCanvas": "./Canvas", "mapMarker": "./Marker", "smokeHolder": ["./Smoke"], "Enemy": "~" },
    { "type": "TacticalDeathReport", "ShowLogs": false } ],
  "children": [
    { "name": "Body", "tag": "HitBox", "layer": 14, "position": [0, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [0.5, 1, 0.3] }, { "type": "SoldierHitBox", "damageMultiplier": 2 } ] },
    { "name": "Head", "tag": "Headshot", "layer": 14, "position": [0, 1.8, 0],
      "components": [ { "type": "SphereCollider", "radius": 0.15 }, { "type": "SoldierHitBox" } ] },
    { "name": "Canvas", "active": false },
    { "name": "Marker" },
    { "name": "Smoke", "active": false } ] })";

class TacticalDeath : public gametest::MissionTest {
 protected:
  static constexpr player::Shot kShot{.damage = 50, .spread = 0};
  void Load(int mode) {
    LoadMission(mode, 0, 0);
    world.scenes().AddTemplateJson("kit_soldier", kKitSoldier);
    eng::SceneObject* view = world.CreateObject("View");
    view->transform().SetPosition({0, 1.8f, -3});
    gun = view->AddComponent<raycastfire>();
    gun->playerID = kPlayerId;
  }
  eng::SceneObject* Spawn(float health = 100) {
    eng::SceneObject* s = world.Instantiate(*world.Template("kit_soldier"), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    s->GetComponent<eng::SoldierHealth>()->health = health;
    Frame();
    return s;
  }
  static eng::SoldierHealth* Health(eng::SceneObject* s) { return s->GetComponent<eng::SoldierHealth>(); }
  // A shot as the player's gun delivers it: "Damage" upward from the part.
  static void Shoot(eng::SceneObject* s, const char* part, float amount) {
    s->transform().Find(part)->SendMessageUpwards("Damage", amount);
  }

  static constexpr int kPlayerId = 1;
  raycastfire* gun = nullptr;
};

}  // namespace

// The hit box forwards damage x multiplier and the health, an ancestor of
// the hit box, takes the same message itself: a shot costs damage x (m + 1).
TEST_F(TacticalDeath, APlayerShotCostsDamageTimesMultiplierPlusOne) {
  Load(0);
  struct Case {
    const char* part;
    float multiplier, shot, cost;
  };
  const Case cases[] = {{"Body", 2, 40, 120}, {"Body", 1, 40, 80}, {"Head", 1, 25, 50}, {"Body", 0.5f, 40, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " x" + std::to_string(c.multiplier));
    eng::SceneObject* s = Spawn(500);
    s->transform().Find(c.part)->GetComponent<eng::SoldierHitBox>()->damageMultiplier = c.multiplier;
    Shoot(s, c.part, c.shot);
    EXPECT_FLOAT_EQ(Health(s)->health, 500 - c.cost);
    world.DestroyImmediate(s);
  }
}

// One headshot per 1.5 s: the first deals 1000 and counts; a second one
// inside the window is an ordinary hit.
TEST_F(TacticalDeath, TwoHeadshotsWithinOneAndAHalfSecondsCountOnce) {
  Load(0);
  eng::SceneObject* s = Spawn(10000);
  struct Shot {
    float after;        // seconds after the previous shot
    float cost;         // health lost (the head's hit box and the health: x2)
    int headshotsSoFar;
  };
  const Shot shots[] = {{0, 2000, 1}, {0.5f, 100, 1}, {0.9f, 100, 1}, {0.2f, 2000, 2}};
  float health = Health(s)->health;
  for (const Shot& shot : shots) {
    RunFor(shot.after);
    gun->fire(kShot);
    EXPECT_FLOAT_EQ(health - Health(s)->health, shot.cost) << "after " << shot.after;
    EXPECT_EQ(eng::Prefs::GetInt("PlayerHeadshots"), shot.headshotsSoFar);
    health = Health(s)->health;
  }
}

// Saved totals at the top of their range stay there (a wrap would turn them
// negative; the sanitized build stops on the overflow itself).
TEST_F(TacticalDeath, SavedTotalsAtTheirLimitStayThere) {
  Load(0);
  constexpr int kTop = std::numeric_limits<int>::max();
  eng::Prefs::SetInt("PlayerKills", kTop);
  eng::Prefs::SetInt("PlayerHeadshots", kTop);
  eng::SceneObject* s = Spawn(100);
  gun->fire(kShot);
  ASSERT_TRUE(Health(s)->dead());
  EXPECT_EQ(eng::Prefs::GetInt("PlayerKills"), kTop);
  EXPECT_EQ(eng::Prefs::GetInt("PlayerHeadshots"), kTop);
}

// Story: the death is reported once; later hits only hide the map marker again.
TEST_F(TacticalDeath, ADeadSoldierHitAgainReportsNothingMore) {
  Load(0);
  eng::SceneObject* s = Spawn();
  Health(s)->hitBy = kPlayerId;
  Shoot(s, "Body", 20);
  EXPECT_TRUE(s->transform().Find("Canvas")->activeSelf()) << "the health bar shows on a hit";
  Shoot(s, "Body", 20);
  ASSERT_TRUE(Health(s)->dead());
  EXPECT_TRUE(Health(s)->isOnceKill);
  EXPECT_EQ(gm->totalKilledEnemies, 1);
  EXPECT_EQ(eng::Prefs::GetInt("PlayerKills"), 1);
  EXPECT_EQ(gm->killCount_, 1) << "the multi-kill count ran";
  EXPECT_FALSE(s->transform().Find("Marker")->activeSelf());
  EXPECT_FALSE(s->transform().Find("Canvas")->activeSelf());

  s->transform().Find("Marker")->SetActive(true);
  Shoot(s, "Head", 1000);
  EXPECT_EQ(gm->totalKilledEnemies, 1);
  EXPECT_EQ(eng::Prefs::GetInt("PlayerKills"), 1);
  EXPECT_FALSE(s->transform().Find("Marker")->activeSelf());
}

// A ray of the player's gun on a hit box names the player as the shooter,
// so the kill is the player's; a body shot from anyone else's bullet is not.
TEST_F(TacticalDeath, ThePlayersRayAttributesTheKillToThePlayer) {
  Load(0);
  eng::SceneObject* s = Spawn(100);
  gun->transform().SetPosition({0, 1, -3});
  gun->transform().LookAt({0, 1, 0});
  gun->firebullet(player::Shot{.damage = 200, .spread = 0});
  ASSERT_TRUE(Health(s)->dead());
  EXPECT_EQ(Health(s)->hitBy, kPlayerId);
  EXPECT_EQ(eng::Prefs::GetInt("PlayerKills"), 1);
  EXPECT_EQ(gm->totalKilledEnemies, 1);
}

// Spread damage (explosions over several parts) goes through the kit's
// single-hit path; its deaths are counted like any other.
TEST_F(TacticalDeath, AnExplosionKillIsCountedToo) {
  Load(0);
  eng::SceneObject* s = Spawn();
  for (const char* part : {"Body", "Head"}) s->transform().Find(part)->SendMessage("ExplosionDamage", 60.0f);
  Frame();
  ASSERT_TRUE(Health(s)->dead());
  EXPECT_EQ(gm->totalKilledEnemies, 1);
}

// The level's last enemy (by the episode's count) gets the smoke and is
// not a team kill; any other kill is.
TEST_F(TacticalDeath, TheLastEnemyOfTheLevelShowsSmokeAndIsNoTeamKill) {
  Load(0);
  auto* dtm = world.CreateObject("Match")->AddComponent<DTMManagerScript>();
  Frame();  // its start fills the rosters from the holder's teams
  dtm->teamAplayersData = {PlayerInfo(0, "Ann"), PlayerInfo(1, "Bo")};
  struct Case {
    int killedBefore;
    bool smoke;
    int teamKills;
  };
  const int budget = episodeHandler->enemiesInSelectedLevel;
  const Case cases[] = {{budget - 1, true, 0}, {budget - 2, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("killed before " + std::to_string(c.killedBefore));
    gm->totalKilledEnemies = c.killedBefore;
    dtm->teamAplayersData[1].playerKills = 0;
    eng::SceneObject* s = Spawn();
    Health(s)->hitBy = 1;
    Shoot(s, "Body", 100);
    EXPECT_EQ(s->transform().Find("Smoke")->activeSelf(), c.smoke);
    EXPECT_EQ(dtm->teamAplayersData[1].playerKills, c.teamKills);
    EXPECT_EQ(gm->totalKilledEnemies, c.killedBefore + 1);
    world.DestroyImmediate(s);
  }
}

// Team deathmatch: the kill feed shows "killer - victim" from the rosters;
// the victim's side and roster place are its own; an index outside a roster
// shows no row but the team total still counts.
TEST_F(TacticalDeath, KillFeedAndTeamTotals) {
  struct Case {
    const char* what;
    int victimTeam;  // 0: team A companion, 1: team B soldier
    int victimIndex;
    int hitBy;
    bool feed;
    const char* row;  // "killer-victim", or null: no row
    int teamA, teamB, playerKills;
  };
  const std::vector<Case> cases = {
      {"team B soldier killed by team A", 1, 2, 0, true, "Ann-Rex", 1, 0, 0},
      {"team A companion killed by team B", 0, 0, 3, true, "Sam-Ann", 0, 1, 0},
      {"victim outside its roster", 1, 9, 0, true, nullptr, 1, 0, 0},
      {"killer outside its roster", 1, 2, 7, true, nullptr, 1, 0, 0},
      {"no kill feed in the scene", 1, 2, 0, false, nullptr, 1, 0, 0},
      {"the player's kill", 1, 1, kPlayerId, true, "Bo-Max", 1, 0, 1},
  };
  Load(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->totalKilledEnemies = 0;
    auto* dtm = world.CreateObject("Match")->AddComponent<DTMManagerScript>();
    Frame();
    dtm->teamAplayersData = {PlayerInfo(0, "Ann"), PlayerInfo(1, "Bo")};
    dtm->teamBplayersData = {PlayerInfo(0, "Zed"), PlayerInfo(1, "Max"), PlayerInfo(2, "Rex"), PlayerInfo(3, "Sam")};
    KillGuiHandler* feed = nullptr;
    std::vector<eng::SceneObject*> rows;
    if (c.feed) {
      feed = world.CreateObject("Feed")->AddComponent<KillGuiHandler>();
      for (int i = 0; i < 3; ++i) {
        eng::SceneObject* row = world.CreateObject("Row" + std::to_string(i));
        row->SetActive(false);
        feed->killHolder.emplace_back(row);
        feed->killBy.emplace_back(world.CreateObject("By")->AddComponent<eng::Text>());
        feed->killPerson.emplace_back(world.CreateObject("Victim")->AddComponent<eng::Text>());
        rows.push_back(row);
      }
    }
    eng::SceneObject* points = world.CreateObject("Points");
    points->SetTag("PointAdderHolder");
    eng::SceneObject* popup = world.CreateObject("Popup", points);
    popup->AddComponent<TDMKillCalcScipt>();
    popup->SetActive(false);

    eng::SceneObject* s = Spawn();
    if (c.victimTeam == 0) s->AddComponent<PlayerCompanionHandlerScript>()->companionID = c.victimIndex;
    else s->AddComponent<TDM_EnemyController>()->companionID = c.victimIndex;
    Health(s)->hitBy = c.hitBy;
    Health(s)->killPerson = 0;  // left over from some earlier hit: the victim's own marker decides
    Shoot(s, "Body", 100);

    ASSERT_TRUE(Health(s)->isOnceKill);
    EXPECT_EQ(dtm->TeamAKills, c.teamA);
    EXPECT_EQ(dtm->TeamBKills, c.teamB);
    if (feed) {
      EXPECT_EQ(rows[0]->activeSelf(), c.row != nullptr);
      if (c.row) {
        EXPECT_EQ(feed->killBy[0]->text + "-" + feed->killPerson[0]->text, c.row);
      }
    }
    EXPECT_EQ(popup->activeSelf(), c.playerKills > 0);
    EXPECT_EQ(eng::Prefs::GetInt("PlayerKills"), c.playerKills);
    EXPECT_EQ(gm->totalKilledEnemies, c.victimTeam == 0 ? 0 : 1) << "companions are not enemies";
    eng::Prefs::SetInt("PlayerKills", 0);
    for (const char* n : {"Match", "Feed", "Points", "Row0", "Row1", "Row2", "By", "Victim"})
      while (eng::SceneObject* o = world.Find(n)) world.DestroyImmediate(o);
    world.DestroyImmediate(s);
  }
}

// A solo enemy's health follows the mission: 150..199 more per mission, and
// a draw of 500..999 once that would pass 1000.
TEST(SoloEnemyHealth, FollowsTheMissionUpToAThousand) {
  struct Case {
    int mission, low, high;
  };
  const Case cases[] = {{0, 150, 199}, {3, 450, 499}, {8, 950, 999}, {9, 500, 999}, {40, 500, 999}};
  eng::RandomSource random(11);
  for (const Case& c : cases)
    for (int draw = 0; draw < 200; ++draw) {
      const int h = AIWrapperScript::SoloHealth(c.mission, random);
      ASSERT_GE(h, c.low) << "mission " << c.mission;
      ASSERT_LE(h, c.high) << "mission " << c.mission;
    }
}
