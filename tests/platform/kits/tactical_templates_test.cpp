// The tactical soldier templates of the story missions and deathmatches:
// what the game and the player's shots rely on (hit boxes and the head on
// the right layer, all feeding the soldier's health), readable bodies, the
// death poses, and the switch that puts one in a simple soldier's place.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "kit_arena.h"
#include "platform/kits/soldier_bullet.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/kits/tactical_ai_switch.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace eng;

namespace kittest {
namespace {

// Spawns the soldier templates by name and checks the objects that come out: layers, hit boxes,
// visible parts, gun, death poses and replacement by the switch. The parameterised test runs once
// per row of the table, comparing a spawned instance and its template with the row's layer and
// team. The Bodies tests kill soldiers in two ways and compare the poses, then send the switch
// message from a component's Update and from plain test code. Ref handles show there whether an
// object has been destroyed.
struct TemplateCase {
  const char* name;
  int layer;
  int team;
};

// GoogleTest finds this overload by argument type and prints a failing case by its name instead of
// its raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// Joins the yard fixture with the parameter, so a test can use both the world and GetParam.
class Templates : public Yard, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(Templates, CarryHitBoxesAHeadAndABodyOnTheirLayer) {
  const TemplateCase& c = GetParam();
  Load();
  TacticalSoldier* s = Spawn(c.name, Vec3(0, 0, 0), 0, -99);
  ASSERT_NE(s, nullptr);
  s->team = -99;  // what the template said is checked below
  SceneObject& root = s->gameObject();
  world.Step(1 / 60.f);
  EXPECT_EQ(root.layer(), c.layer);
  auto* health = root.GetComponent<SoldierHealth>();
  ASSERT_NE(health, nullptr);
  EXPECT_NE(s->gun(), nullptr);
  ASSERT_NE(world.Template(c.name), nullptr);
  // The team is read from the template because the instance's own was overwritten with -99 above.
  EXPECT_EQ(world.Template(c.name)->GetComponent<TacticalSoldier>()->team, c.team);

  int bodies = 0, heads = 0;
  // The loop ties the colliders to the soldier: a part on another layer, without a hit box, or
  // feeding some other health would break how hits are counted.
  for (Collider* col : root.GetComponentsInChildren<Collider>()) {
    SceneObject& part = col->gameObject();
    EXPECT_EQ(part.layer(), c.layer) << part.Path();
    auto* box = part.GetComponent<SoldierHitBox>();
    ASSERT_NE(box, nullptr) << part.Path() << ": every collider is a hit box";
    EXPECT_EQ(box->myScript.get(), health) << part.Path();
    // CompareTag gives a bool, so this adds one for a match and nothing otherwise.
    bodies += part.CompareTag("HitBox");
    heads += part.CompareTag("Headshot");
  }
  EXPECT_GE(bodies, 2);
  // Exactly one head: the total fails both when the tag is missing and when a second part carries
  // it.
  EXPECT_EQ(heads, 1);
  for (const char* part : {"Model/Torso/Body", "Model/Torso/Vest", "Model/Head/Face", "Model/Head/Helmet"}) {
    SceneObject* o = root.transform().Find(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_NE(o->GetComponent<MeshRenderer>(), nullptr) << part;
  }
  // The gun of its kind shows in its hands: one group of parts, the others hidden.
  SceneObject* gun = root.transform().Find("Model/Gun");
  ASSERT_NE(gun, nullptr);
  // Hidden parts are inactive in the hierarchy and do not count, nor does the part named Flash, so
  // the two needed must belong to the gun itself.
  int shownGunParts = 0;
  for (MeshRenderer* m : gun->GetComponentsInChildren<MeshRenderer>())
    shownGunParts += m->gameObject().activeInHierarchy() && m->gameObject().name() != "Flash";
  EXPECT_GE(shownGunParts, 2);
  ASSERT_NE(s->gun()->bullet.get(), nullptr);
  EXPECT_NE(s->gun()->bullet->GetComponent<SoldierBullet>(), nullptr);
}

// The last argument turns the template name into the test name, so names must be unique and use
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, Templates,
                         ::testing::Values(TemplateCase{"enemy_tactical", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_pistol", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_shotgun", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_assault", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_rifle", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_boss", kEnemyLayer, kEnemyTeam},
                                           TemplateCase{"enemy_tactical_companion", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_0", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_1", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_2", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_3", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_4", kCompanionLayer, kPlayerTeam},
                                           TemplateCase{"female_companion_5", kCompanionLayer, kPlayerTeam}),
                         [](const auto& info) { return std::string(info.param.name); });

using Bodies = Yard;

TEST_F(Bodies, TheDeadLieDownOrFallAsARagdoll) {
  Load();
  struct Case {
    // The size of the blow picks the death: 5000 goes through Damage and ends in a ragdoll, while
    // 0 stands for a plain Kill and the lying pose.
    float hit;
    bool ragdoll;
  } cases[] = {{5000, true}, {0, false}};
  for (const Case& c : cases) {
    TacticalSoldier* s = Spawn("enemy_tactical", Vec3(0, 0, 0), 0);
    s->aiActive = false;
    world.Step(1 / 60.f);
    auto* h = s->GetComponent<SoldierHealth>();
    if (c.hit > 0) h->Damage(c.hit);
    else h->Kill();
    ASSERT_TRUE(h->dead());
    SceneObject* model = s->transform().Find("Model");
    // Taken before the body falls, as the height the ragdoll has to drop from.
    const float hipBefore = model->transform().position().y;
    Run(1.5f);
    // The model's own up axis in world space: y is 1 when upright and 0 when flat, so below 0.15
    // means within about 9 degrees of lying level.
    const Vec3 up = model->transform().rotation() * Vec3(0, 1, 0);
    if (!c.ragdoll) {
      EXPECT_LT(std::abs(up.y), 0.15f) << "lying flat";
      EXPECT_LT(model->transform().position().y, 0.4f);
    } else {
      // A body that is not kinematic is moved by the physics, which is what makes it a ragdoll
      // rather than a pose.
      EXPECT_FALSE(model->GetComponent<Rigidbody>()->isKinematic);
      EXPECT_LT(model->transform().position().y, hipBefore - 0.2f) << "the body dropped";
    }
    world.DestroyImmediate(&s->gameObject());
  }
}

// Sends the wave spawner's switch twice in one frame, as two spawn calls could.
class SwitchSender : public Component {
  SORTIE_COMPONENT(SwitchSender, eng::Component)
 public:
  Ref<SceneObject> target;
  bool on = true;
  void Update() override {
    if (SceneObject* t = target.get()) {
      t->SendMessage("SetTacticalAI", on);
      // The first message may destroy the target, which would leave t dangling, so the Ref is
      // asked again before t is used.
      if (target) t->SendMessage("SetTacticalAI", on);
    }
    // Disabling itself limits it to one round of messages. The test enables it again for the next.
    SetEnabled(false);
  }
};
SORTIE_REGISTER(SwitchSender, SORTIE_FIELD(target), SORTIE_FIELD(on))

TEST_F(Bodies, TheSwitchPutsATacticalSoldierInASimpleOnesPlace) {
  Load(R"({"name": "Wave", "children": [
      {"name": "Simple", "position": [4, 0, 6], "rotation": [0, 90, 0],
       "components": [{"type": "TacticalAISwitch", "tacticalTemplate": "@enemy_tactical_pistol"}]}]})");
  SceneObject* wave = world.Find("Wave");
  // A Ref turns false once its object is destroyed, so it can still be tested after the swap,
  // where a raw pointer could not.
  Ref<SceneObject> simple(world.Find("Wave/Simple"));
  auto* sender = world.CreateObject("Spawner")->AddComponent<SwitchSender>();
  sender->target = simple;
  sender->on = false;
  world.Step(1 / 60.f);
  EXPECT_TRUE(simple && simple->activeSelf()) << "false keeps the simple soldier";
  EXPECT_EQ(wave->GetComponentsInChildren<TacticalSoldier>().size(), 0u);

  sender->on = true;
  sender->SetEnabled(true);
  world.Step(1 / 60.f);
  EXPECT_FALSE(simple) << "the simple soldier is gone";
  const auto soldiers = wave->GetComponentsInChildren<TacticalSoldier>();
  // Both messages went out in the same Update, so a switch that answered each one would leave two
  // soldiers here.
  ASSERT_EQ(soldiers.size(), 1u) << "one replacement, however often it is asked";
  const Transform& t = soldiers[0]->transform();
  EXPECT_EQ(t.parent(), wave);
  EXPECT_LT(glm::length(t.position() - Vec3(4, 0, 6)), 0.05f) << "where the simple one stood (on the mesh)";
  EXPECT_NEAR(t.eulerAngles().y, 90, 0.01f);

  // Asked outside a frame (a scene being set up), the switch still holds:
  // the simple soldier goes once the message has been delivered.
  Ref<SceneObject> other(world.CreateObject("Simple2", wave));
  other->AddComponent<TacticalAISwitch>()->tacticalTemplate.Reset(world.Template("enemy_tactical"));
  other->SendMessage("SetTacticalAI", true);
  // No step has run since the message, so the object must be gone by the time SendMessage returns.
  EXPECT_FALSE(other);
  // The pistol soldier from the first half is still there, and this one makes two.
  EXPECT_EQ(wave->GetComponentsInChildren<TacticalSoldier>().size(), 2u);
}

}  // namespace
}  // namespace kittest
