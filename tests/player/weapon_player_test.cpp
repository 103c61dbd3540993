// The real content together: the player template with its whole weapon
// table, the enemy soldier template and the HUD on a floor. The mission starts
// with the saved primary drawn, a shot at the enemy's head kills it, and the
// knife blanks the HUD's ammunition.
#include "ai/simple_soldier_health.h"
#include "game_support/game_fixture.h"
#include "mission/gp_ui_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "player/generic_shooter.h"
#include "player/weaponselector.h"

namespace {

class WeaponPlayerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    LoadJson("Field", R"({ "name": "Floor", "position": [0, -0.5, 0], "scale": [200, 1, 200],
                           "components": [ { "type": "BoxCollider" } ] },
                         { "name": "HUD", "components": [ { "type": "GP_UIManagerScript" } ] },
                         { "name": "Soldier", "template": "EnemySoldier", "position": [0, 0, 6] })");
    player = world.Instantiate(*world.Template("player"), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    selector = player->GetComponent<weaponselector>();
    RunFor(1.5f);
  }
  eng::SceneObject* Find(const std::string& path) {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && !o.destroyed() && o.Path() == path) found = &o;
    });
    return found;
  }
  int ActiveWeapons() {
    int n = 0;
    for (const auto& w : selector->Weapons) n += (w && w->activeSelf()) ? 1 : 0;
    return n;
  }
  eng::SceneObject* player = nullptr;
  weaponselector* selector = nullptr;
};

TEST_F(WeaponPlayerTest, ThePlayerDrawsShootsAndSwitchesWithTheRealWeapons) {
  ASSERT_EQ(selector->Weapons.size(), 32u);
  for (int id = 0; id < 32; ++id) ASSERT_NE(selector->WeaponObject(id), nullptr) << id;
  EXPECT_EQ(ActiveWeapons(), 1);
  ASSERT_TRUE(selector->WeaponObject(0)->activeSelf()) << "the saved primary of a fresh store";
  auto* gun = selector->WeaponObject(0)->GetComponent<genericShooter>();
  auto* soldier = Find("Soldier")->GetComponent<SimpleSoldierHealth>();

  auto& in = world.Sys<eng::InputSystem>().scripted();
  in.Press("Aim");  // aimed: the tight spread keeps the ray on the head
  RunFor(0.5f);
  in.Press("Fire1");
  Frame();
  in.Release("Fire1");
  in.Release("Aim");
  Frame();
  EXPECT_EQ(gun->currentammo, gun->clipSize - 1);
  EXPECT_TRUE(soldier->isDead) << "a headshot of the view's centre line";
  EXPECT_EQ(eng::Prefs::GetInt("PlayerHeadshots"), 1);

  selector->SwitchWeaponWithIndex(weaponselector::kKnifeID);
  RunFor(1);
  EXPECT_EQ(ActiveWeapons(), 1);
  EXPECT_TRUE(selector->WeaponObject(weaponselector::kKnifeID)->activeSelf());
  eng::SceneObject* rounds = selector->ammotext ? &selector->ammotext->gameObject() : nullptr;
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(selector->ammotext->text, "");
  EXPECT_EQ(selector->clipSizeTM->text, "");

  // The knife's HUD: no crosshair, the knife badge instead of the gun figures,
  // and all of it back when a gun is drawn again.
  auto part = [&](const char* path) {
    eng::SceneObject* o = player->transform().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  };
  auto hudShows = [&](bool knifeHeld) {
    EXPECT_FLOAT_EQ(part("PlayerHUD/Crosshair")->GetComponent<eng::CanvasGroup>()->alpha, knifeHeld ? 0 : 1);
    EXPECT_EQ(part("PlayerHUD/Knife")->activeSelf(), knifeHeld);
    EXPECT_EQ(part("PlayerHUD/Ammo")->activeSelf(), !knifeHeld);
  };
  hudShows(true);
  selector->SwitchWeaponWithIndex(0);
  RunFor(1);
  hudShows(false);
}

}  // namespace
