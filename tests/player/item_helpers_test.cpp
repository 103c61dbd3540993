// The objective item held to pick up, and the display helpers: the item
// completes once however many progress routines are running, leaving its
// trigger empties the fill, and an enemy's weapon model gets its colours and
// scope back when put away.
#include <gtest/gtest.h>

#include "game_support/game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "player/item_helpers.h"

namespace {

// Both scripts are tested on objects built in code, without loading a scene. SetUp wires the
// pickup item to its button, fill, glow, icon and object, and the tests then call its trigger and
// button handlers directly, running frames only where the hold needs time. The weapon model is
// driven just by switching its object on and off.
class ItemHelpersTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    playerBody = world.CreateObject("Player");
    playerBody->SetTag("Player");
    body = playerBody->AddComponent<eng::BoxCollider>();
    item = world.CreateObject("Item")->AddComponent<PlayerPickUpItemScript>();
    eng::SceneObject* fill = world.CreateObject("Fill");
    item->filler = fill->AddComponent<eng::Image>();
    item->btnPressButton = world.CreateObject("Hold");
    item->effect = world.CreateObject("Glow");
    item->bombIcon = world.CreateObject("BombIcon");
    // Hidden at the start, so that finding it active later proves the pickup switched it on.
    item->bombIcon->SetActive(false);
    item->objToPick = world.CreateObject("Bomb");
  }
  eng::SceneObject* playerBody = nullptr;
  eng::BoxCollider* body = nullptr;
  PlayerPickUpItemScript* item = nullptr;
};

TEST_F(ItemHelpersTest, HoldingTheButtonTakesTheItemOnceAndLeavingEmptiesTheFill) {
  item->OnTriggerEnter(*body);
  EXPECT_TRUE(item->btnPressButton->activeSelf());
  EXPECT_FALSE(item->effect->activeSelf());
  item->OnPress();
  RunFor(1);
  item->OnRelease();
  Frame();
  // One second is too short to finish, and the frame after the release is enough to empty the
  // fill.
  EXPECT_FLOAT_EQ(item->filler->fillAmount, 0) << "let go too soon: the fill empties";
  item->OnPress();
  RunFor(0.5f);
  item->OnTriggerExit(*body);
  // No frame runs after the exit, so leaving the trigger must empty the fill by itself, with the
  // button still held.
  EXPECT_FLOAT_EQ(item->filler->fillAmount, 0) << "walked away: the fill empties";
  item->OnTriggerEnter(*body);
  // The previous press never got its OnRelease, so this one starts on top of a hold that ended
  // only by walking away.
  item->OnPress();
  // Stops at completion or after 1800 frames, about 30 s, so an item that never fills fails the
  // test instead of hanging it.
  for (int i = 0; i < 60 * 30 && !item->isComplete; ++i) Frame();
  ASSERT_TRUE(item->isComplete) << "a long enough hold fills it";
  EXPECT_FALSE(item->gameObject().activeSelf());
  EXPECT_FALSE(item->btnPressButton->activeSelf());
  EXPECT_TRUE(item->bombIcon->activeSelf());
  EXPECT_FALSE(item->objToPick->activeSelf());
}

TEST_F(ItemHelpersTest, AnEnemysWeaponModelGetsItsColoursAndScopeBackWhenPutAway) {
  eng::SceneObject* model = world.CreateObject("Model");
  // Switched off before the component is added, so that its first activation comes after the
  // meshes, scope and colours are set.
  model->SetActive(false);
  auto* equip = model->AddComponent<PickUpWeaponEquipScript>();
  auto* mesh = world.CreateObject("Body")->AddComponent<eng::MeshRenderer>();
  equip->meshes = {mesh};
  equip->scope = world.CreateObject("Scope");
  equip->orgMat = eng::Color(0.2f, 0.2f, 0.2f, 1);
  equip->equipMat = eng::Color(0.6f, 0.5f, 0.1f, 1);
  equip->isEnemyEquiped = true;
  model->SetActive(true);
  EXPECT_EQ(mesh->color, equip->equipMat);
  EXPECT_FALSE(equip->scope->activeSelf());
  // The flag is used up by the activation that applied the colours.
  EXPECT_FALSE(equip->isEnemyEquiped);
  model->SetActive(false);
  EXPECT_EQ(mesh->color, equip->orgMat);
  EXPECT_TRUE(equip->scope->activeSelf());
}

}  // namespace
