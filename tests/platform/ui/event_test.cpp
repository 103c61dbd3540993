// Widget events: scene-file bindings calling operations by name on other
// objects (with a fixed argument, with the event's value, or none), their load
// errors, listeners added in code, and copies made from templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_test_driver.h"

namespace {

// Records every operation call as "name(arg)".
class UiReceiver : public eng::Component {
  SORTIE_COMPONENT(UiReceiver, eng::Component)
 public:
  // Calls are kept in the order they arrive, so comparing the vector checks order and count as
  // well as arguments.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping()"); }
  void SetCount(int n) { calls.push_back("SetCount(" + std::to_string(n) + ")"); }
  // std::to_string writes six decimals, and cutting to four characters turns 0.750000 into "0.75"
  // and 0.500000 into "0.50". This suits values from 0 up to below 10.
  void SetVolume(float v) { calls.push_back("SetVolume(" + std::to_string(v).substr(0, 4) + ")"); }
  void SetName(std::string s) { calls.push_back("SetName(" + s + ")"); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag(") + (b ? "true" : "false") + ")"); }
};
// Scene bindings name these operations as strings, so renaming a method here means changing the
// JSON in the tests as well.
SORTIE_REGISTER(UiReceiver, SORTIE_OP(Ping), SORTIE_OP(SetCount), SORTIE_OP(SetVolume), SORTIE_OP(SetName),
                SORTIE_OP(SetFlag))

// A second class with a same-named operation, for "#Class" targets.
class UiOtherReceiver : public eng::Component {
  SORTIE_COMPONENT(UiOtherReceiver, eng::Component)
 public:
  // A plain counter is enough, since the tests need to know just whether this class was reached
  // and how often.
  int pings = 0;
  void Ping() { ++pings; }
};
SORTIE_REGISTER(UiOtherReceiver, SORTIE_OP(Ping))

std::string SceneWith(const std::string& widget, const std::string& field, const std::string& bindings) {
  // The three arguments are spliced into the JSON as raw text, so bindings can be any JSON value,
  // including shapes the loader must refuse. Menu carries both receiver classes, Panel starts
  // inactive, and W is 200x100 in the middle of the canvas, covering x 540 to 740 and y 310 to
  // 410.
  return R"({"objects": [
    {"name": "Menu", "components": [{"type": "UiReceiver"}, {"type": "UiOtherReceiver"}]},
    {"name": "Panel", "active": false, "components": [{"type": "UiReceiver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "W", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": ")" + widget + R"(", ")" + field + R"(": )" + bindings + R"(}]}]}]})";
}

// The lookup has to find inactive objects as well, because Panel stays hidden in most cases. The
// result is a copy of the record; the path must lead to an object with a UiReceiver, as nothing is
// checked here.
std::vector<std::string> Calls(eng::World& w, const char* path) {
  return eng::UITestDriver::FindAny(w, path)->GetComponent<UiReceiver>()->calls;
}

TEST(Bindings, ButtonCallsOperationsOnOtherObjects) {
  const struct {
    const char* name;
    std::string bindings;
    // Expected calls on each object, in order; an empty list means the object must not be called
    // at all.
    std::vector<std::string> menu, panel;
    bool panelActive;
  } cases[] = {
      {"no argument", R"([{"target": "Menu", "op": "Ping"}])", {"Ping()"}, {}, false},
      {"whole number", R"([{"target": "Menu", "op": "SetCount", "arg": 3}])", {"SetCount(3)"}, {}, false},
      {"number converted to the parameter", R"([{"target": "Menu", "op": "SetCount", "arg": 2.0}])", {"SetCount(2)"}, {}, false},
      {"string", R"([{"target": "Menu", "op": "SetName", "arg": "Alpha"}])", {"SetName(Alpha)"}, {}, false},
      {"in order, several targets",
       R"([{"target": "Menu", "op": "SetFlag", "arg": true}, {"target": "Panel", "op": "Ping"}, {"target": "Menu", "op": "Ping"}])",
       {"SetFlag(true)", "Ping()"}, {"Ping()"}, false},
      {"wakes a hidden panel", R"([{"target": "Panel", "op": "SetActive", "arg": true}])", {}, {}, true},
      {"argument of the wrong kind is refused", R"([{"target": "Menu", "op": "SetCount", "arg": "three"}])", {}, {}, false},
  };
  for (const auto& c : cases) {
    eng::World w;
    std::string logged;
    // Capture starts before the load, so messages from loading and from the click both land in the
    // string.
    eng::log::SetCapture(&logged);
    w.scenes().AddSceneJson("s", SceneWith("Button", "onClick", c.bindings));
    w.LoadScene("s");
    // The click counts even when the binding's argument is refused, so this holds for every row.
    EXPECT_TRUE(eng::UITestDriver::Click(w, "Canvas/W")) << c.name;
    // The log holds a pointer to a string local to this loop pass, so capture must end before that
    // string goes away.
    eng::log::SetCapture(nullptr);
    EXPECT_EQ(Calls(w, "Menu"), c.menu) << c.name;
    EXPECT_EQ(Calls(w, "Panel"), c.panel) << c.name;
    // Calling Ping on the hidden panel must leave it hidden; just the SetActive row may turn it
    // on.
    EXPECT_EQ(eng::UITestDriver::FindAny(w, "Panel")->activeSelf(), c.panelActive) << c.name;
    // This picks out the refused argument, the one row with no calls and no woken panel. The scene
    // still loads in that case, and the mismatch is reported in the log instead of being thrown.
    if (c.menu.empty() && c.panel.empty() && !c.panelActive) {
      EXPECT_NE(logged.find("cannot take"), std::string::npos) << c.name << ": " << logged;
    }
  }
}

TEST(Bindings, ClassSuffixLimitsTheReceivers) {
  eng::World w;
  // Both classes on Menu have a Ping operation, so the part after "#" alone decides who is called.
  // The test checks that one class got the call and that the other did not.
  w.scenes().AddSceneJson("s", SceneWith("Button", "onClick", R"([{"target": "Menu#UiOtherReceiver", "op": "Ping"}])"));
  w.LoadScene("s");
  ASSERT_TRUE(eng::UITestDriver::Click(w, "Canvas/W"));
  eng::SceneObject* menu = eng::UITestDriver::FindAny(w, "Menu");
  EXPECT_EQ(menu->GetComponent<UiOtherReceiver>()->pings, 1);
  EXPECT_TRUE(menu->GetComponent<UiReceiver>()->calls.empty());
}

// W spans x 540 to 740, so a press at 690 gives (690 - 540) / 200 = 0.75 on the slider. A fixed
// argument replaces that value, and an operation without parameters drops it.
TEST(Bindings, ValueEventsPassTheirValueUnlessTheBindingFixesOne) {
  const struct {
    const char* name;
    const char* widget;
    std::string bindings;
    std::vector<std::string> want;
  } cases[] = {
      {"slider value", "Slider", R"([{"target": "Menu", "op": "SetVolume"}])", {"SetVolume(0.75)"}},
      {"slider with a fixed argument", "Slider", R"([{"target": "Menu", "op": "SetVolume", "arg": 0.5}])", {"SetVolume(0.50)"}},
      {"slider value to a no-argument operation", "Slider", R"([{"target": "Menu", "op": "Ping"}])", {"Ping()"}},
      {"toggle state", "Toggle", R"([{"target": "Menu", "op": "SetFlag"}])", {"SetFlag(false)"}},
  };
  for (const auto& c : cases) {
    eng::World w;
    w.scenes().AddSceneJson("s", SceneWith(c.widget, "onValueChanged", c.bindings));
    w.LoadScene("s");
    // Press at three quarters of the slider's width; a click turns the toggle (on by default) off.
    eng::UITestDriver::ClickAt(w, {690, 360});
    // The whole list is compared, so the event must fire exactly once for a press and release at
    // the same point.
    EXPECT_EQ(Calls(w, "Menu"), c.want) << c.name;
  }
}

TEST(Bindings, BadBindingsFailTheLoadNamingTheProblem) {
  const struct {
    const char* name;
    std::string bindings;
    // Pieces the error text must contain. Checking fragments leaves the wording free but makes
    // sure the message points at the binding, key or path at fault.
    std::vector<std::string> mentions;
  } cases[] = {
      {"unknown operation", R"([{"target": "Menu", "op": "Pong"}])", {"onClick[0]", "Pong", "Menu"}},
      {"class without that operation", R"([{"target": "Menu#UiOtherReceiver", "op": "SetCount"}])", {"UiOtherReceiver", "SetCount"}},
      {"missing operation", R"([{"target": "Menu"}])", {"onClick[0]", "\"op\""}},
      {"missing target", R"([{"op": "Ping"}])", {"\"target\""}},
      {"unknown key", R"([{"target": "Menu", "op": "Ping", "args": 1}])", {"args"}},
      {"argument that is a list", R"([{"target": "Menu", "op": "Ping", "arg": [1]}])", {"arg", "an array"}},
      {"broken target path", R"([{"target": "Nowhere", "op": "Ping"}])", {"Nowhere"}},
      {"not a list", R"({"target": "Menu", "op": "Ping"})", {"onClick", "array"}},
  };
  for (const auto& c : cases) {
    eng::World w;
    w.scenes().AddSceneJson("s", SceneWith("Button", "onClick", c.bindings));
    try {
      w.LoadScene("s");
      // Reached when the load throws nothing. The failure is recorded without ending the test, so
      // the remaining rows still run.
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const eng::SceneLoadError& e) {
      // Every fragment is checked on its own, and the full message is printed when one is not
      // found.
      for (const auto& m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

// One event holds listeners of four kinds. Each call passes one value, and a listener whose type
// cannot take that value is skipped while the others still run in the order they were added.
TEST(EventListeners, TakeTheValueInTheirOwnTypeAndCanBeRemoved) {
  eng::Event e;
  std::vector<std::string> got;
  e.AddListener([&] { got.push_back("none"); });
  // Scaling by ten and cutting to a whole number gives "float 25" for 2.5, which avoids comparing
  // formatted decimals.
  e.AddListener([&](float v) { got.push_back("float " + std::to_string(static_cast<int>(v * 10))); });
  const int id = e.AddListener([&](std::string s) { got.push_back("string " + s); });
  e.AddListener([&](const eng::Arg& a) { got.push_back("arg " + a.Describe()); });
  e.Invoke(eng::Arg(2.5f));
  EXPECT_EQ(got, (std::vector<std::string>{"none", "float 25", "arg 2.500000"}));  // no string from a float
  got.clear();
  e.Invoke(eng::Arg(std::string("hi")));
  // With a string the roles swap: the float listener is skipped, and the one taking an Arg
  // receives it as it did the float.
  EXPECT_EQ(got, (std::vector<std::string>{"none", "string hi", "arg \"hi\""}));
  got.clear();
  e.RemoveListener(id);
  e.Invoke(eng::Arg(std::string("hi")));
  // The listener without parameters and the Arg listener are left.
  EXPECT_EQ(got.size(), 2u);
  // A listener that removes all listeners mid-call does not cut the current call short.
  eng::Event f;
  int calls = 0;
  f.AddListener([&] {
    ++calls;
    f.RemoveAllListeners();
  });
  f.AddListener([&] { ++calls; });
  f.Invoke();
  f.Invoke();
  // The first Invoke runs both listeners and the second runs none. A call cut short would give 1,
  // and a removal without effect would give 4.
  EXPECT_EQ(calls, 2);
}

TEST(EventCopies, TemplateCopiesBindToTheCopyAndDropCodeListeners) {
  eng::World w;
  // The binding's target "~/" must resolve to the Row that holds the button, and therefore to each
  // copy's own root, not to the template.
  w.scenes().AddTemplateJson("row", R"({"name": "Row", "components": [{"type": "UiReceiver"}], "children": [
    {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "~/", "op": "Ping"}]}]}]})");
  eng::SceneObject* original = w.Template("row");
  // This listener lives on the template's button, so if copying carried it along, the click on the
  // copy below would fail the test.
  original->transform().Find("Buy")->GetComponent<eng::Button>()->onClick.AddListener([] { FAIL() << "copied listener ran"; });
  eng::SceneObject* a = w.Instantiate(*original);
  // The second copy is there to show that clicking in the first does not reach its neighbour.
  eng::SceneObject* b = w.Instantiate(*original);
  auto* buy = a->transform().Find("Buy")->GetComponent<eng::Button>();
  // The count covers listeners added in code; the scene binding is not part of it, since it still
  // fires on the click below.
  EXPECT_EQ(buy->onClick.listenerCount(), 0u);
  // Click is called on the component directly, because the row is not under a canvas and no
  // pointer could reach it.
  buy->Click();
  EXPECT_EQ(a->GetComponent<UiReceiver>()->calls, std::vector<std::string>{"Ping()"});
  EXPECT_TRUE(b->GetComponent<UiReceiver>()->calls.empty());
}

}  // namespace
