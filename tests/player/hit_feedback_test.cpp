// The shot feedback on the HUD, driven through the real gun, ray firer and
// range: the hit marker flashes once per trigger pull that hits a soldier
// (however many pellets land), red for a headshot, never for scenery or a
// companion, and fades out on real time; the hurt vignette follows the
// player's health.
#include "platform/ui/image.h"
#include "player/hit_feedback.h"
#include "player/weapon_fixture.h"

namespace weapontest {
namespace {

constexpr int kRifle = 0;
constexpr int kShotgun = 2;  // eight pellets

class HitFeedbackTest : public WeaponTest {
 protected:
  HitMarker* LoadWithMarker(int gun, const std::string& targets) {
    eng::Prefs::SetInt("PrimaryWeaponID", gun);
    RangeOptions opt;
    opt.targets = targets + R"(, { "name": "Marker", "components": [ { "type": "Image" }, { "type": "HitMarker" } ] },
        { "name": "Hurt", "components": [ { "type": "Image" }, { "type": "HurtVignette", "player": "Player" } ] })";
    LoadRange(opt);
    if (genericShooter* g = Gun(gun)) g->spreadNormal = g->inaccuracy = 0;
    SettleDraw();
    HitMarker* m = Obj("Marker")->GetComponent<HitMarker>();
    firer->hitMarker = m;
    return m;
  }
  void FireOnce(int gun) {
    in().Press("Fire1");
    Frame();
    in().Release("Fire1");
    ASSERT_LT(Gun(gun)->currentammo, Gun(gun)->clipSize);
  }
};

struct MarkerCase {
  const char* what;
  int gun;
  std::string targets;
  int shown;
  bool red;
};

TEST_F(HitFeedbackTest, TheMarkerFlashesOncePerShotThatHitsASoldier) {
  const MarkerCase cases[] = {
      {"rifle on the body", kRifle, EnemyJson("Enemy", {0, 2.2f, 8}), 1, false},
      {"rifle on the head", kRifle, EnemyJson("Enemy", {0, 1.1f, 4}), 1, true},
      {"eight pellets on the body", kShotgun, EnemyJson("Enemy", {0, 2.2f, 4}), 1, false},
      {"a wall", kRifle, WallJson("Wall", {0, 1.6f, 8}), 0, false},
      {"a companion", kRifle, EnemyJson("Friend", {0, 2.2f, 8}, raycastfire::kCompanionLayer), 0, false},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.what);
    HitMarker* m = LoadWithMarker(c.gun, c.targets);
    FireOnce(c.gun);
    EXPECT_EQ(m->shown(), c.shown);
    const eng::Color col = Obj("Marker")->GetComponent<eng::Image>()->color;
    if (!c.shown) {
      EXPECT_EQ(col.a, 0) << "nothing shows";
      continue;
    }
    EXPECT_GT(col.a, 0.9f);
    EXPECT_EQ(col.g < 0.5f, c.red) << "red only for a headshot";
    RunFor(0.5f);
    EXPECT_FALSE(m->visible());
    EXPECT_EQ(Obj("Marker")->GetComponent<eng::Image>()->color.a, 0) << "faded out";
  }
}

TEST_F(HitFeedbackTest, TheHurtVignetteDeepensAsHealthRunsLow) {
  LoadWithMarker(kRifle, WallJson("Wall", {0, 1.6f, 30}));
  HurtVignette* v = Obj("Hurt")->GetComponent<HurtVignette>();
  struct Case {
    float fraction;
    float least, most;  // opacity bounds, the pulse between them
  };
  float last = -1;
  for (const Case& c : {Case{1, 0, 0}, Case{0.5f, 0, 0}, Case{0.25f, 0.2f, 0.31f}, Case{0, 0.5f, 0.61f}}) {
    SCOPED_TRACE(c.fraction);
    controller->hitpoints = controller->maxhitpoints * c.fraction;
    Frame();
    const float a = Obj("Hurt")->GetComponent<eng::Image>()->color.a;
    EXPECT_GE(a, c.least);
    EXPECT_LE(a, c.most);
    EXPECT_GE(a, last) << "never lighter for less health";
    last = a;
  }
  EXPECT_EQ(v->AlphaAt(-0.5f, 0), v->AlphaAt(0, 0)) << "health below nothing reads as none";
}

}  // namespace
}  // namespace weapontest
