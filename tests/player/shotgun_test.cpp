// The pump shotgun on the firing range: pellets and their spread, the pump
// after every shot but the last, and the shell-by-shell reload at its edges
// (full clip, empty reserve, a trigger pull in the middle).
#include <cmath>
#include <set>

#include "platform/animation/animation.h"
#include "platform/storage/prefs.h"
#include "player/shotgun.h"
#include "player/weapon_fixture.h"

namespace weapontest {
namespace {

constexpr int kIthaca = 2;  // pump gun, 8 shells, 8 pellets a shot

class ShotgunTest : public WeaponTest {
 protected:
  shotgun* Draw(RangeOptions opt = {}) {
    eng::Prefs::SetInt("PrimaryWeaponID", kIthaca);
    LoadRange(opt);
    SettleDraw();
    auto* g = WeaponObj(kIthaca)->GetComponent<shotgun>();
    EXPECT_NE(g, nullptr);
    return g;
  }
  // Pulls the trigger for one frame; the rounds it fired.
  int Pull(shotgun& g) {
    const int before = g.currentammo;
    in().Hold("Fire1", 1);
    Frame();
    return before - g.currentammo;
  }
  float Clip(const shotgun& g, const std::string& name) const {
    return g.GetComponent<eng::Animation>()->ClipLength(name);
  }
  bool Pumping(const shotgun& g) const { return g.GetComponent<eng::Animation>()->IsPlaying(g.pumpAnim); }
};

// Every pellet is its own ray with its own "Damage"; the spread scatters
// them within spread x distance of the aim point, no two on one spot.
TEST_F(ShotgunTest, EveryPelletHitsOnItsOwnWithinTheSpread) {
  struct Case {
    float spread;
    float wallAt;
  };
  for (const Case& c : {Case{0, 8}, Case{0.08f, 8}, Case{0.08f, 4}}) {
    SCOPED_TRACE("spread " + std::to_string(c.spread) + " at " + std::to_string(c.wallAt));
    RangeOptions opt;
    opt.targets = WallJson("Wall", {0, 1.6f, c.wallAt});
    shotgun* g = Draw(opt);
    g->spreadNormal = g->inaccuracy = c.spread;
    ASSERT_EQ(Pull(*g), 1);
    EXPECT_EQ(Recorder("Wall")->count(g->damage), g->projectilecount) << "one message per pellet, each full damage";
    std::set<std::pair<int, int>> spots;
    float widest = 0;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.name() != "TestImpact(Clone)") return;
      const eng::Vec3 p = o.transform().position();
      widest = std::max({widest, std::fabs(p.x), std::fabs(p.y - 1.6f)});
      spots.insert({static_cast<int>(std::lround(p.x * 1000)), static_cast<int>(std::lround(p.y * 1000))});
    });
    EXPECT_LE(widest, c.spread * c.wallAt * 1.05f + 1e-3f);
    if (c.spread > 0) {
      EXPECT_EQ(static_cast<int>(spots.size()), g->projectilecount) << "pellets scatter";
      EXPECT_GT(widest, c.spread * c.wallAt * 0.3f) << "and use the width of the spread";
    } else {
      EXPECT_EQ(spots.size(), 1u);
    }
  }
}

// A pump follows every shot but the last in the clip; the spent shell flies
// out of the port; the next shot waits for the fire clip and the pump.
TEST_F(ShotgunTest, ItPumpsAfterEveryShotButTheLast) {
  for (int shells : {3, 1}) {
    SCOPED_TRACE(std::to_string(shells) + " in the clip");
    shotgun* g = Draw();
    g->currentammo = shells;
    ASSERT_EQ(Pull(*g), 1);
    RunFor(Clip(*g, g->fireAnim) + 0.05f);
    EXPECT_EQ(Pumping(*g), shells > 1);
    EXPECT_EQ(Pull(*g), 0) << "the cycle is not over";
    if (shells > 1) {
      RunFor(Clip(*g, g->pumpAnim) + 0.2f);
      EXPECT_EQ(CountNamed("ShotgunShell(Clone)"), 1);
      EXPECT_EQ(Pull(*g), 1) << "ready again after the pump";
    } else {
      EXPECT_TRUE(g->isreloading) << "the empty clip reloads instead";
      EXPECT_EQ(CountNamed("ShotgunShell(Clone)"), 0);
    }
  }
}

struct ReloadCase {
  const char* what;
  int inClip, reserve;
  int pullAfterShells;  // trigger pulled once this many shells are in (-1: never)
  bool starts;
  int wantClip;
};

TEST_F(ShotgunTest, TheReloadAddsShellsOneByOneUntilFullOrInterrupted) {
  const ReloadCase cases[] = {
      {"two of eight", 2, 10, -1, true, 8},
      {"full clip", 8, 10, -1, false, 8},
      {"empty reserve", 2, 0, -1, false, 2},
      {"trigger pulled after two shells", 2, 10, 2, true, 4},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    shotgun* g = Draw();
    g->currentammo = c.inClip;
    g->ammo = c.reserve;
    in().Hold("Reload", 1);
    Frame();
    EXPECT_EQ(g->isreloading, c.starts);
    if (c.starts) {
      RunFor(Clip(*g, g->toreloadAnim) + 0.5f * Clip(*g, g->reloadonceAnim));
      EXPECT_EQ(g->currentammo, c.inClip + 1) << "one shell per insertion";
      EXPECT_TRUE(Obj("Player/HUD/Reloading")->activeSelf());
    }
    for (int i = 0; i < 600 && g->isreloading; ++i) {
      if (c.pullAfterShells >= 0 && g->currentammo == c.inClip + c.pullAfterShells) in().Hold("Fire1", 1);
      Frame();
    }
    EXPECT_FALSE(g->isreloading);
    EXPECT_EQ(g->currentammo, c.wantClip);
    EXPECT_EQ(g->ammo, c.reserve) << "shells never come out of the reserve";
    EXPECT_FALSE(Obj("Player/HUD/Reloading")->activeSelf());
    if (c.pullAfterShells >= 0) {
      RunFor(0.1f);
      EXPECT_EQ(Pull(*g), 1) << "fires once the reload has closed";
    }
  }
}

// Put away in the middle of a reload, the gun finishes it when drawn again.
TEST_F(ShotgunTest, AReloadCutShortBySwitchingResumesOnTheNextDraw) {
  shotgun* g = Draw();
  g->currentammo = 1;
  in().Hold("Reload", 1);
  RunFor(Clip(*g, g->toreloadAnim) + 0.1f);
  ASSERT_TRUE(g->isreloading);
  selector->SwitchWeaponWithIndex(0);
  RunFor(1);
  EXPECT_FALSE(Obj("Player/HUD/Reloading")->activeSelf()) << "no reloading notice for the other gun";
  selector->SwitchWeaponWithIndex(kIthaca);
  RunFor(0.6f);
  EXPECT_TRUE(g->isreloading);
  RunFor(6);
  EXPECT_EQ(g->currentammo, g->clipSize);
}

}  // namespace
}  // namespace weapontest
