/*
 * Loads scenes and templates, mostly from JSON texts held in memory, into a World and checks the
 * objects, references and lifecycle calls that come out. Texts are registered under a name first
 * and looked up by that name at load, where a bad one surfaces as a SceneLoadError. A load asked
 * for between frames is done when the call returns, while one asked for during a Step waits for
 * the end of that frame. The journal, the Keeper instance and the setting for expanded files are
 * not tied to one World, so they carry over between tests unless reset.
 */
#include <gtest/gtest.h>

#include "platform/engine/scene_file.h"
#include "test_components.h"

using namespace eng;
using enginetest::Journal;
using enginetest::Quiet;
using enginetest::Recorder;

namespace {

// Keeps the first copy alive across scene loads; later copies destroy themselves.
class Keeper : public Component {
  SORTIE_COMPONENT(Keeper, eng::Component)
 public:
  static inline SingleInstance<Keeper> Instance;
  int value = 0;
  void Awake() override { Instance.KeepFirstAcrossLoads(this); }
};
SORTIE_REGISTER(Keeper, SORTIE_FIELD(value))

class SceneSwitcher : public Component {
  SORTIE_COMPONENT(SceneSwitcher, eng::Component)
 public:
  // The load is put off to the end of the frame, so this object and its neighbours still finish
  // the frame in which it is asked for.
  void Update() override { SceneManager::LoadScene("b"); }
};
SORTIE_REGISTER(SceneSwitcher)

struct SceneTest : ::testing::Test {
  World world;
  void SetUp() override { Journal().clear(); }
  // Only registers the text. A faulty scene is accepted here and refused by LoadScene, which is
  // why the tests of bad files call this outside their try blocks.
  void Add(const std::string& name, const std::string& json) { world.scenes().AddSceneJson(name, json); }
};

}  // namespace

TEST_F(SceneTest, MessagesGoUpwardThroughParentsAndTolerateMissingReceivers) {
  Add("s", R"({"objects": [
    {"name": "Soldier", "components": [{"type": "Recorder", "label": "body"}],
     "children": [{"name": "Spine", "children": [{"name": "Head", "components": [{"type": "Quiet"}]}]}]}]})");
  world.LoadScene("s");
  SceneObject* head = world.Find("Soldier/Spine/Head");
  ASSERT_NE(head, nullptr);
  // The message starts at Head, whose Quiet does not take Damage, passes Spine, which has no
  // components, and is received by the Recorder on Soldier.
  EXPECT_TRUE(head->SendMessageUpwards("Damage", 40.0f));
  auto* body = world.Find("Soldier")->GetComponent<Recorder>();
  EXPECT_FLOAT_EQ(body->lastArg, 40);
  EXPECT_TRUE(head->SendMessageUpwards("Damage", 3)) << "an int reaches a float parameter";
  EXPECT_FLOAT_EQ(body->lastArg, 3);
  EXPECT_FALSE(head->SendMessage("Damage", 1.0f)) << "only the head itself: no receiver, no error";
  EXPECT_FALSE(head->SendMessageUpwards("Nobody"));
  EXPECT_FALSE(head->SendMessageUpwards("Damage", "text")) << "an argument that does not fit is refused";
  EXPECT_TRUE(world.Find("Soldier")->BroadcastMessage("Bump"));
  EXPECT_EQ(head->GetComponent<Quiet>()->value, 1);
}

TEST_F(SceneTest, TemplateCopyRemapsInternalReferencesAndKeepsExternalOnes) {
  // Three kinds of path are used: "./Leader" starts at the object holding the component, "@marker"
  // names a template, and "~" leads from Leader back to the top object, Squad. In a copy the first
  // and last must point into that copy, while "@marker" still gives the shared template.
  world.scenes().AddTemplateJson("squad", R"({"name": "Squad",
    "components": [{"type": "Recorder", "target": "./Leader", "list": ["./Leader", "@marker"], "peer": "./Leader"}],
    "children": [{"name": "Leader", "components": [{"type": "Recorder", "label": "leader", "target": "~"}]}]})");
  world.scenes().AddTemplateJson("marker", R"({"name": "Marker"})");
  Add("s", R"({"objects": [{"name": "Holder",
     "components": [{"type": "Recorder", "target": "@squad"}]}]})");
  world.LoadScene("s");
  SceneObject* tmpl = world.Find("Holder")->GetComponent<Recorder>()->target.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "a template stays out of play";
  SceneObject* a = world.Instantiate(*tmpl);
  // A second copy is needed to catch references that lead into a sibling: with one copy there
  // would be no wrong copy to point to.
  SceneObject* b = world.Instantiate(*tmpl);
  for (SceneObject* copy : {a, b}) {
    auto* r = copy->GetComponent<Recorder>();
    SceneObject* leader = copy->transform().Find("Leader");
    EXPECT_EQ(r->target.get(), leader);
    EXPECT_EQ(r->peer.get(), leader->GetComponent<Recorder>());
    ASSERT_EQ(r->list.size(), 2u);
    EXPECT_EQ(r->list[0].get(), leader);
    EXPECT_EQ(r->list[1].get(), world.Template("marker")) << "a reference outside the template is kept";
    EXPECT_EQ(leader->GetComponent<Recorder>()->target.get(), copy);
  }
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->name(), "Squad(Clone)");
}

TEST_F(SceneTest, ClassKeyLetsAFieldBeNamedType) {
  Add("s", R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "label": "x"}]}]})");
  world.LoadScene("s");
  EXPECT_EQ(world.Find("A")->GetComponent<Recorder>()->label, "x");
}

TEST_F(SceneTest, TemplateOverridesMergeFieldsAndChildren) {
  world.scenes().AddTemplateJson("enemy", R"({"name": "Enemy", "tag": "Enemy",
    "components": [{"type": "Quiet", "value": 5}],
    "children": [{"name": "Gun", "components": [{"type": "Quiet", "value": 1}]}]})");
  // E1 lists Quiet again, which changes the template's value from 5 to 9, while E2 gives none and
  // keeps 5. Neither gives a tag, so both take "Enemy" from the template.
  Add("s", R"({"objects": [
    {"template": "enemy", "name": "E1", "position": [1, 2, 3], "components": [{"type": "Quiet", "value": 9}],
     "overrides": {"Gun": {"active": false}}},
    {"template": "enemy", "name": "E2"}]})");
  world.LoadScene("s");
  SceneObject* e1 = world.Find("E1");
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1->GetComponent<Quiet>()->value, 9);
  EXPECT_EQ(e1->tag(), "Enemy");
  EXPECT_EQ(e1->transform().position(), Vec3(1, 2, 3));
  EXPECT_FALSE(e1->transform().Find("Gun")->activeSelf());
  EXPECT_EQ(world.Find("E2")->GetComponent<Quiet>()->value, 5);
  EXPECT_TRUE(world.Find("E2")->transform().Find("Gun")->activeSelf());
  EXPECT_EQ(world.FindObjectsWithTag("Enemy").size(), 2u);
}

// Instances share their template's expanded description: a change reaching
// deep into one instance (an override path, a child merged by name, two
// changes on one path) must show in that instance only, never in its
// siblings or in the template asset itself.
TEST_F(SceneTest, ChangesToATemplateInstanceStayInThatInstance) {
  world.scenes().AddTemplateJson("squad", R"({"name": "Squad", "components": [{"type": "Quiet", "value": 1}],
    "children": [{"name": "Leader", "tag": "Lead", "children": [{"name": "Gun", "components": [{"type": "Quiet", "value": 2}]}]},
                 {"name": "Medic", "components": [{"type": "Quiet", "value": 3}]}]})");
  // A changes Gun through an override path, B through children matched by name, C changes its own
  // component and renames a child, and D changes both Leader and the Gun below it, so the second
  // change must not undo the first. E changes nothing and is the control: its Gun must still hold
  // 2 and be active after four siblings were altered.
  Add("s", R"({"objects": [
    {"template": "squad", "name": "A", "overrides": {"Leader/Gun": {"components": [{"type": "Quiet", "value": 20}]}}},
    {"template": "squad", "name": "B", "children": [{"name": "Leader", "children": [{"name": "Gun", "active": false}]}]},
    {"template": "squad", "name": "C", "components": [{"type": "Quiet", "value": 10}],
     "overrides": {"Medic": {"name": "Doc"}}},
    {"template": "squad", "name": "D", "overrides": {"Leader": {"tag": "Boss"}, "Leader/Gun": {"active": false}}},
    {"template": "squad", "name": "E"},
    {"name": "Ref", "components": [{"type": "Recorder", "target": "@squad"}]}]})");
  world.LoadScene("s");
  struct Case {
    const char* path;
    int value;  // of its Quiet, -1 for none
    bool active;
    // Null where the case does not check the tag.
    const char* tag;
  };
  const Case cases[] = {
      {"A", 1, true, nullptr},                 {"A/Leader/Gun", 20, true, nullptr}, {"A/Medic", 3, true, nullptr},
      {"B/Leader", -1, true, "Lead"},     {"B/Leader/Gun", 2, false, nullptr}, {"C", 10, true, nullptr},
      {"C/Doc", 3, true, nullptr},        {"C/Leader/Gun", 2, true, nullptr},  {"D/Leader", -1, true, "Boss"},
      {"D/Leader/Gun", 2, false, nullptr}, {"E/Leader", -1, true, "Lead"},     {"E/Leader/Gun", 2, true, nullptr},
      {"E/Medic", 3, true, nullptr},      {"E", 1, true, nullptr},
  };
  // Inactive objects too: from the root down.
  auto find = [&](std::string_view path) {
    // "A/Leader/Gun" gives the root "A", looked up in the world, and "Leader/Gun", looked up below
    // it. Without a slash the root itself is the answer, and a missing root is returned as null
    // before its transform is touched.
    const auto slash = path.find('/');
    SceneObject* root = world.Find(std::string(path.substr(0, slash)));
    return !root || slash == std::string_view::npos ? root : root->transform().Find(path.substr(slash + 1));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* o = find(c.path);
    ASSERT_NE(o, nullptr);
    const Quiet* q = o->GetComponent<Quiet>();
    // With -1 standing for no Quiet, a component that turns up where none belongs fails the check
    // too.
    EXPECT_EQ(q ? q->value : -1, c.value);
    EXPECT_EQ(o->activeSelf(), c.active);
    if (c.tag) {
      EXPECT_EQ(o->tag(), c.tag);
    }
  }
  // The override finds the child by its old name and then renames it, so Doc must replace Medic,
  // not stand beside it.
  EXPECT_EQ(find("C/Medic"), nullptr);
  SceneObject* asset = world.Template("squad");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->transform().Find("Leader/Gun")->GetComponent<Quiet>()->value, 2);
  EXPECT_TRUE(asset->transform().Find("Leader/Gun")->activeSelf());
  EXPECT_NE(asset->transform().Find("Medic"), nullptr);
}

TEST_F(SceneTest, ExpandedTemplatesAreReusedUntilAFileTheyDrawOnChanges) {
  // The scene draws on crate and crate on lid, so a new lid text must reach the scene through a
  // crate text that has not changed. A follows lid and reads 1, then 2. B overrides the value and
  // must read 5 whatever lid says.
  const std::string crate = R"({"name": "Crate", "children": [{"template": "lid", "name": "Lid"}]})";
  const std::string scene = R"({"objects": [{"template": "crate", "name": "A"},
    {"template": "crate", "name": "B", "overrides": {"Lid": {"components": [{"type": "Quiet", "value": 5}]}}}]})";
  auto lidJson = [](int v) {
    return R"({"name": "Lid", "components": [{"type": "Quiet", "value": )" + std::to_string(v) + "}]}";
  };
  auto lids = [](World& w) {
    w.LoadScene("s");
    return std::vector<int>{w.Find("A/Lid")->GetComponent<Quiet>()->value, w.Find("B/Lid")->GetComponent<Quiet>()->value};
  };
  // Kept for the process or only for one load: the same objects either way.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    KeepExpandedFiles(keep);
    world.scenes().AddTemplateJson("lid", lidJson(1));
    world.scenes().AddTemplateJson("crate", crate);
    Add("s", scene);
    EXPECT_EQ(lids(world), (std::vector<int>{1, 5}));
    EXPECT_EQ(lids(world), (std::vector<int>{1, 5})) << "a second load builds the same objects";
    world.scenes().AddTemplateJson("lid", lidJson(2));
    EXPECT_EQ(lids(world), (std::vector<int>{2, 5})) << "a template two levels down changed";
    {
      // Reading 7 here shows that what was expanded for the first world is not reused merely
      // because the names match.
      World other;  // the same names, its own texts
      other.scenes().AddTemplateJson("lid", lidJson(7));
      other.scenes().AddTemplateJson("crate", crate);
      other.scenes().AddSceneJson("s", scene);
      EXPECT_EQ(lids(other), (std::vector<int>{7, 5}));
    }
    // The broken text is accepted now and fails at the load. The error must name the lid file,
    // where the fault is, although the scene only mentions crate, and must give the object by its
    // path in the scene.
    world.scenes().AddTemplateJson("lid", R"({"name": "Lid", "components": [{"type": "Nope"}]})");
    try {
      world.LoadScene("s");
      ADD_FAILURE() << "loaded a broken template";
    } catch (const SceneLoadError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("templates/lid.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("object 'A/Lid', component 'Nope': unknown component type"), std::string::npos) << msg;
    }
  }
  // The last pass leaves the setting at false, and it would outlive this test's World.
  KeepExpandedFiles(true);
}

// Nested `n` levels deep: children of children, or arrays in one field.
std::string NestedChildren(int n) {
  // For n = 1 the text is {"objects": [{"name": "n", "children": []}]}. Each level opens an object
  // and an array, so 65 levels nest 2 + 130 = 132 deep: within the 256 allowed for JSON, but over
  // the 64 allowed for objects. With 10000 levels the JSON limit is met first.
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < n; ++i) s += "]}";
  return s + "]}";
}
std::string NestedArrays(int n) {
  // For n = 2 the field reads [[]]. That is a wrong type for a whole number in any case, but at
  // 100000 brackets the depth must be reported, before the field is looked at.
  return R"({"objects": [{"name": "A", "components": [{"type": "Quiet", "value": )" + std::string(n, '[') +
         std::string(n, ']') + "}]}]}";
}

// Several numbers sit just past a limit. 4294967296 is 2^32, which cut to 32 bits would become 0
// and pass as a valid layer. 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, so it is refused at the field; 1e400 does not fit a double either and fails as a number.
// The box scaled to 1e9 reaches half of that, 5e8, from its centre at the origin. The sphere lies
// at 2e6 on two axes, so its distance is 2e6 times the square root of 2, about 2.83e6.
TEST_F(SceneTest, BadFilesNameFileObjectComponentAndFieldAndLoadNothing) {
  world.scenes().AddTemplateJson("box", R"({"name": "Box", "children": [{"name": "Lid"}]})");
  struct Case {
    std::string json;
    // Part of the message, not all of it; the file name is checked separately.
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'A', component 'Nope': unknown component type"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Quiet", "valu": 1}]}]}]})",
       "object 'A/B', component 'Quiet', field 'valu': unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Quiet", "value": "x"}]}]})",
       "field 'value': expected a whole number, got the string \"x\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": "Missing/Thing"}]}]})",
       "field 'target': broken reference 'Missing/Thing'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]}, {"name": "B"}]})",
       "field 'peer': the referenced object has no Recorder component"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "list": ["A", 3]}]}]})",
       "field 'list[1]': expected a reference path, got the number 3"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "\"layer\" must be a whole number 0..31"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
      {R"({"objects": [{"template": "missing", "name": "A"}]})", "unknown template 'missing'"},
      {"{\"objects\": [\n{\"name\": \"A\",,}]}", "line 2"},
      // What a careless or hostile file holds: named errors, not crashes, wraps or exhausted stacks.
      {R"({"objects": [{"name": "p", "children": [{"name": 5}, {"name": "x"}]}]})", "\"name\" must be a string"},
      {R"({"objects": [{"name": "S", "template": "box", "overrides": {"Lid": [1]}}]})",
       "a change to an object must be a JSON object, not an array"},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "\"layer\" must be a whole number 0..31"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Quiet", "value": 4294967296}]}]})",
       "field 'value': expected a whole number from -2147483648 to 2147483647"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lastArg": 1e39}]}]})",
       "field 'lastArg': expected a number within float range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lastArg": 1e400}]}]})", "number overflow"},
      {R"({"objects": [{"name": "big", "scale": [1e9, 1, 1], "components": [{"type": "BoxCollider"}]}]})",
       "object 'big', component 'BoxCollider': the collider reaches 5e+08 m from the origin"},
      {R"({"objects": [{"name": "far", "position": [2e6, 0, 2e6], "components": [{"type": "SphereCollider"}]}]})",
       "object 'far', component 'SphereCollider': the collider reaches 2.83e+06 m"},
      {NestedChildren(65), "objects nested deeper than 64 levels"},
      {NestedChildren(10000), "nested deeper than 256 levels"},
      {NestedArrays(100000), "line 1: nested deeper than 256 levels"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A name of its own for each case, so the message must point to the file just loaded and not
    // to an earlier one.
    const std::string name = "bad" + std::to_string(n++);
    Add(name, c.json);
    try {
      world.LoadScene(name);
      ADD_FAILURE() << "loaded: " << c.json;
    } catch (const SceneLoadError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("scenes/" + name + ".json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    }
  }
  // Checked once after all the cases, since no scene in this test is meant to load.
  EXPECT_EQ(world.objectCount(), 0u) << "a failed load leaves nothing behind";
  EXPECT_TRUE(Journal().empty()) << "no hook ran for a failed load";
}

TEST_F(SceneTest, ALongChainOfTemplatesIsRefusedByName) {
  const int kChain = 20;
  // t0 names t1 and so on up to t19, which names t20. The last one is added after the loop and
  // names none, so the chain ends and is refused for its length, not for a missing template.
  for (int i = 0; i < kChain; ++i)
    world.scenes().AddTemplateJson("t" + std::to_string(i),
                                   R"({"name": "T", "template": "t)" + std::to_string(i + 1) + "\"}");
  world.scenes().AddTemplateJson("t" + std::to_string(kChain), R"({"name": "T"})");
  Add("chain", R"({"objects": [{"name": "A", "template": "t0"}]})");
  try {
    world.LoadScene("chain");
    ADD_FAILURE() << "loaded a chain of " << kChain << " templates";
  } catch (const SceneLoadError& e) {
    // Counting from t0 as the first, t16 is the 17th, so 16 are allowed. The file named is t15,
    // because that is where the link going too far is written.
    EXPECT_NE(std::string(e.what()).find("templates/t15.json (in memory): template 't16' is the 17th of a chain"), std::string::npos)
        << e.what();
  }
  // From t10 to t20 there are 11 templates joined by ten links, which is below the limit.
  Add("short", R"({"objects": [{"name": "A", "template": "t10"}]})");
  EXPECT_NO_THROW(world.LoadScene("short")) << "ten templates deep is allowed";
}

TEST_F(SceneTest, SingleInstanceSurvivesTwoSceneLoadsAndLaterCopiesVanish) {
  // Stuff has no Keeper, so its absence at the end proves that the first scene really was unloaded
  // around the survivor.
  Add("one", R"({"objects": [{"name": "Keep", "components": [{"type": "Keeper", "value": 1}]}, {"name": "Stuff"}]})");
  Add("two", R"({"objects": [{"name": "Keep", "components": [{"type": "Keeper", "value": 2}]}]})");
  world.LoadScene("one");
  Keeper* first = Keeper::Instance;
  ASSERT_NE(first, nullptr);
  // Neither file holds 7, so finding it later shows that this very object lived on and was not
  // rebuilt from JSON.
  first->value = 7;
  world.LoadScene("two");
  world.Step(0.02f);
  // Loading the scene over itself brings in another copy and puts the survivor through a second
  // unload.
  world.LoadScene("two");
  world.Step(0.02f);
  EXPECT_EQ(Keeper::Instance.get(), first);
  EXPECT_EQ(first->value, 7);
  EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(world.Find("Stuff"), nullptr);
  EXPECT_EQ(world.activeScene().name, "two");
}

TEST_F(SceneTest, AsyncLoadHeldUntilAllowedAndAdditiveLoadKeepsActiveScene) {
  Add("menu", R"({"objects": [{"name": "Menu"}]})");
  // Menu is not an object of this file, so the reference resolves only if the menu scene is still
  // loaded when hud is added.
  Add("hud", R"({"objects": [{"name": "Hud", "components": [{"type": "Recorder", "target": "Menu"}]}]})");
  world.scenes().AddSceneBuilder("start", [](World& w) { w.CreateObject("Splash"); });
  world.LoadScene("start");
  auto op = world.LoadSceneAsync("menu");
  // Must be set before the first Step, since a frame in which activation is allowed can finish the
  // load, as the single Step further down does.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  // Progress stops at 0.9 while activation is held back, and the old scene stays in place until
  // the switch.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world.Find("Splash"), nullptr);
  op->allowSceneActivation = true;
  world.Step(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.Find("Splash"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");

  world.LoadScene("hud", LoadMode::Additive);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
  EXPECT_EQ(world.Find("Hud")->GetComponent<Recorder>()->target.get(), world.Find("Menu"))
      << "an additive scene reaches the loaded scene's objects";
  EXPECT_EQ(world.loadedScenes().size(), 3u);  // menu, the survivors' scene, hud
}

TEST_F(SceneTest, LoadRequestedInsideAFrameTakesEffectAtItsEnd) {
  Add("a", R"({"objects": [{"name": "A", "components": [{"type": "SceneSwitcher"}, {"type": "Recorder", "label": "a"}]}]})");
  Add("b", R"({"objects": [{"name": "B"}]})");
  world.LoadScene("a");
  // Drops whatever the load itself wrote, so the list compared below begins with the first frame.
  // Start appears in it because it runs in Step, not in LoadScene.
  Journal().clear();
  // One frame covers the whole change: the old objects start and update, then are disabled and
  // destroyed, and B exists by the time Step returns.
  world.Step(0.02f);
  // The switcher asked for "b" in its Update; the recorder still updated that frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(world.Find("A"), nullptr);
  EXPECT_NE(world.Find("B"), nullptr);
}
