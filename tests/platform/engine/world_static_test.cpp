// Statics that belong to a world: every world starts from the declared
// value and sees only its own writes; a single instance follows the rule its
// class names (first copy, latest copy, first copy across scene loads), reads
// null once its holder is gone, and is never reset by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/world.h"
#include "platform/engine/world_static.h"

using namespace eng;

namespace {

enum class Rule { First, Latest, FirstAcrossLoads };

class Single : public Component {
  SORTIE_COMPONENT(Single, eng::Component)
 public:
  static inline SingleInstance<Single> Instance;
  static inline WorldStatic<int> counter{5};
  static inline WorldStatic<Rule> rule{Rule::First};  // the class's rule, chosen per case
  int value = 0;
  void Awake() override {
    switch (rule) {
      case Rule::First: Instance.KeepFirst(this); break;
      case Rule::Latest: Instance.KeepLatest(this); break;
      case Rule::FirstAcrossLoads: Instance.KeepFirstAcrossLoads(this); break;
    }
  }
};
SORTIE_REGISTER(Single, SORTIE_FIELD(value))

std::string Scene(int value) {
  return R"({"objects": [{"name": "S)" + std::to_string(value) + R"(", "components": [{"type": "Single", "value": )" +
         std::to_string(value) + "}]}]}";
}

TEST(WorldStatic, EachWorldStartsFromTheDeclarationAndKeepsItsOwnValue) {
  {
    World first;
    EXPECT_EQ(Single::counter, 5);
    Single::counter = 9;
    World second;  // now current
    EXPECT_EQ(Single::counter, 5) << "a second world in the same process sees none of the first's writes";
    Single::counter = 2;
    EXPECT_EQ(Single::counter.in(first), 9);
    first.MakeCurrent();
    EXPECT_EQ(Single::counter, 9);
    second.MakeCurrent();
  }
  World later;
  EXPECT_EQ(Single::counter, 5) << "a world made after others were gone starts afresh";
}

TEST(WorldStatic, ValueSurvivesSceneLoads) {
  World w;
  w.scenes().AddSceneJson("a", Scene(1));
  Single::counter = 11;
  w.LoadScene("a");
  w.LoadScene("a");
  EXPECT_EQ(Single::counter, 11);
}

TEST(SingleInstance, EachRuleKeepsItsCopy) {
  struct Case {
    Rule rule;
    int held;            // the value of the copy that holds the place while both scenes are loaded
    bool firstSurvives;  // the first copy outlives a whole load
  };
  for (const Case& c : {Case{Rule::First, 1, false}, Case{Rule::Latest, 2, false}, Case{Rule::FirstAcrossLoads, 1, true}}) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    World w;
    Single::rule = c.rule;
    w.scenes().AddSceneJson("one", Scene(1));
    w.scenes().AddSceneJson("two", Scene(2));
    w.LoadScene("one");
    ASSERT_NE(Single::Instance.get(), nullptr);
    EXPECT_EQ(Single::Instance->value, 1);
    Single* first = Single::Instance;
    // An additive load, so both copies exist together.
    w.LoadScene("two", LoadMode::Additive);
    w.Step(0.02f);
    ASSERT_NE(Single::Instance.get(), nullptr);
    EXPECT_EQ(Single::Instance->value, c.held);
    EXPECT_EQ(w.FindObjectsOfType<Single>().size(), c.rule == Rule::FirstAcrossLoads ? 1u : 2u)
        << "only the across-loads rule removes the later copy";
    // A whole load: only a survivor is left.
    w.LoadScene("one");
    w.Step(0.02f);
    if (c.firstSurvives) {
      EXPECT_EQ(Single::Instance.get(), first);
      EXPECT_EQ(w.FindObjectsOfType<Single>().size(), 1u) << "the reloaded scene's copy removed itself";
    } else {
      ASSERT_NE(Single::Instance.get(), nullptr) << "the reloaded scene's copy took the freed place";
      EXPECT_NE(Single::Instance.get(), first);
      EXPECT_EQ(w.FindObjectsOfType<Single>().size(), 1u);
    }
  }
}

TEST(SingleInstance, NewWorldStartsWithNoneAndAGoneHolderFreesThePlace) {
  {
    World w;
    w.scenes().AddSceneJson("one", Scene(1));
    w.LoadScene("one");
    ASSERT_NE(Single::Instance.get(), nullptr);
  }
  EXPECT_EQ(Single::Instance.get(), nullptr) << "no world, no instance";
  World w;
  EXPECT_EQ(Single::Instance.get(), nullptr) << "a new world starts with none";
  Single* a = w.CreateObject("a")->AddComponent<Single>();
  Single* b = w.CreateObject("b")->AddComponent<Single>();
  EXPECT_EQ(Single::Instance.get(), a);
  w.Destroy(&a->gameObject());
  EXPECT_EQ(Single::Instance.get(), nullptr) << "the place reads null once its holder is destroyed";
  EXPECT_TRUE(Single::Instance.KeepFirst(b));
  EXPECT_EQ(Single::Instance.get(), b);
  Single* c = w.CreateObject("c")->AddComponent<Single>();
  Single::Instance.Release(c);  // not the holder: nothing changes
  EXPECT_EQ(Single::Instance.get(), b);
  Single::Instance.Release(b);
  EXPECT_EQ(Single::Instance.get(), nullptr);
}

}  // namespace
