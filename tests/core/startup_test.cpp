// The splash screen's held menu load and privacy step, and the loading
// overlay's simulated progress.
#include <gtest/gtest.h>

#include "core/loading_screen.h"
#include "core/splash_screen_handler.h"
#include "game_support/game_fixture.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"

namespace {

// What one progress display showed, step by step.
struct Shown {
  // The three lists grow together, so index i describes the same step in each. A value is added
  // only when the percentage changes.
  std::vector<int> percents;
  std::vector<float> longBar;   // at each step
  std::vector<float> shortBar;
  bool privacyShown = false;
};

// Objects of a progress display: texts and bars under `root`.
std::string ProgressObjects() {
  // Returns a fragment without outer braces, to be spliced into an object's JSON. The bars start
  // half full so that a test can tell a reset to 0 from a bar that was left alone.
  return R"("children": [
      { "name": "BG", "active": false },
      { "name": "Tips", "components": [ { "type": "Text" } ] },
      { "name": "Percent", "components": [ { "type": "Text" } ] },
      { "name": "Long", "components": [ { "type": "Image", "fillAmount": 0.5 } ] },
      { "name": "Short", "components": [ { "type": "Image", "fillAmount": 0.5 } ] },
      { "name": "Privacy", "active": false } ])";
}

std::string ProgressFields(const std::string& root) {
  // Object references are written as paths from `root`, matching the names in ProgressObjects. The
  // step time of 0.01 s is what the timing checks below multiply by the number of steps.
  return "\"Loading_BG\": \"" + root + "/BG\", \"txt_Tips\": \"" + root + "/Tips\", \"txt_percent\": \"" + root +
         "/Percent\", \"LongFillbar\": \"" + root + "/Long\", \"ShortFillbar\": \"" + root +
         "/Short\", \"loadingstatusTim\": 0.01, \"Tips\": [\"Take cover.\", \"Aim for the head.\"]";
}

class StartupTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    // Both scenes are registered before the first load because the splash goes on to the menu by
    // itself.
    world.scenes().AddSceneJson("_MainMenu", R"({ "objects": [ { "name": "MenuRoot" } ] })");
    world.scenes().AddSceneJson("Startup", "{ \"objects\": [ { \"name\": \"Splash\", \"components\": [ { \"type\": "
                                           "\"SplashScreenHandlerScript\", \"PrivacyPanel\": \"Splash/Privacy\", "
                                           "\"privacyPolicyLink\": \"https://example.org/privacy\", " +
                                               ProgressFields("Splash") + " } ], " + ProgressObjects() + " } ] }");
    world.LoadScene("Startup");
    splash = world.FindObjectOfType<SplashScreenHandlerScript>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `splash`
    // without checking it again.
    ASSERT_NE(splash, nullptr);
  }
  eng::SceneObject* Child(const char* name) { return world.Find(std::string("Splash/") + name); }
  // Frames of 10 ms, recording each new percentage shown, until `seconds` pass
  // or the menu has come in.
  Shown Watch(float seconds) {
    Shown s;
    const double end = world.time().unscaledTime + seconds;
    while (world.time().unscaledTime < end && world.activeScene().name == "Startup") {
      world.Step(0.01f);
      // The scene is checked again because Step may just have replaced it. Privacy starts inactive
      // and is looked up by name, so finding it is taken to mean that it is shown.
      if (world.activeScene().name == "Startup" && Child("Privacy")) s.privacyShown = true;
      auto* t = world.Find("Splash/Percent");
      if (!t) break;
      const std::string& p = t->GetComponent<eng::Text>()->text;
      // The text can be empty before counting begins, and std::stoi throws on an empty string.
      if (p.empty()) continue;
      const int v = std::stoi(p);
      if (s.percents.empty() || s.percents.back() != v) {
        s.percents.push_back(v);
        // The bars are read in the same frame as the new percentage, which allows an exact
        // comparison step by step.
        s.longBar.push_back(Child("Long")->GetComponent<eng::Image>()->fillAmount);
        s.shortBar.push_back(Child("Short")->GetComponent<eng::Image>()->fillAmount);
      }
    }
    return s;
  }
  SplashScreenHandlerScript* splash = nullptr;
};

TEST_F(StartupTest, FirstStartHoldsTheMenuUntilThePrivacyNoticeIsAccepted) {
  Frame();
  EXPECT_EQ(eng::DeviceApp::sleepTimeout(), eng::DeviceApp::kNeverSleep);
  // The scene file set this bar to 0.5, so 0 shows that the splash cleared it.
  EXPECT_FLOAT_EQ(Child("Long")->GetComponent<eng::Image>()->fillAmount, 0);
  EXPECT_FLOAT_EQ(Child("Short")->GetComponent<eng::Image>()->fillAmount, 0);
  RunFor(0.9f, 0.01f);
  EXPECT_EQ(splash->a, nullptr) << "the menu load starts after 1 s";
  // 20 s is far longer than the count and the grace period together, so the scene is still here
  // only because the notice has not been accepted.
  Shown s = Watch(20);
  ASSERT_FALSE(s.percents.empty());
  EXPECT_EQ(world.activeScene().name, "Startup");
  EXPECT_TRUE(s.privacyShown);
  ASSERT_NE(splash->a, nullptr);
  EXPECT_FALSE(splash->a->isDone);
  EXPECT_EQ(store.GetInt("privacyPanel"), 0);

  splash->OpenPrivacylink();
  EXPECT_EQ(eng::DeviceLinks::Recorded(), std::vector<std::string>{"https://example.org/privacy"});
  splash->AcceptPrivacyPanel();
  // Accepting releases the held load, and the menu becomes the active scene in the following
  // frame.
  Frame();
  EXPECT_EQ(world.activeScene().name, "_MainMenu");
  EXPECT_EQ(store.GetInt("privacyPanel"), 1);
}

TEST_F(StartupTest, LaterStartsGoStraightIntoTheMenuAfterTheGracePeriod) {
  store.SetInt("privacyPanel", 1);
  Frame();
  // Watch returns as soon as the menu comes in, so the clock read below is the arrival time.
  const Shown s = Watch(30);
  ASSERT_FALSE(s.percents.empty());
  // 1 s, then S steps of 10 ms, then 5 s of grace: never before 1 + 0.95 + 5.
  EXPECT_GE(world.time().unscaledTime, 6.9);
  // With at most 99 steps the waits add up to 1 + 0.99 + 5 = 6.99 s; the rest is room for waits
  // that end on a frame boundary.
  EXPECT_LE(world.time().unscaledTime, 7.2);
  EXPECT_EQ(world.activeScene().name, "_MainMenu");
  EXPECT_FALSE(s.privacyShown);
}

TEST_F(StartupTest, PercentageStopsShortOfAHundredAndTheLongBarWaitsForStepSixteen) {
  store.SetInt("privacyPanel", 1);
  Frame();
  const Shown s = Watch(30);
  ASSERT_GE(s.percents.size(), 95u);
  for (std::size_t i = 0; i < s.percents.size(); ++i) {
    ASSERT_EQ(s.percents[i], static_cast<int>(i)) << "one step at a time from 0";
    // Each step is recorded once, so the list's size is the step count S and the short bar shows i
    // / S. With S = 97, step 16 gives 16 / 97, about 0.165.
    EXPECT_NEAR(s.shortBar[i], static_cast<float>(i) / static_cast<float>(s.percents.size()), 1e-5f);
    // The long bar stays empty through step 15 and then jumps instead of growing from zero: step
    // 16 gives (16 - 5) / 100 = 0.11.
    const float longBar = i <= 15 ? 0.0f : (static_cast<float>(i) - 5) / 100;
    EXPECT_NEAR(s.longBar[i], longBar, 1e-5f) << "step " << i;
  }
  EXPECT_NEAR(s.longBar[16], 0.11f, 1e-5f);
  EXPECT_GE(s.percents.back(), 94);
  EXPECT_LE(s.percents.back(), 98);
}

// The count runs on the real clock, not on frames: at any frame rate the menu
// comes in 1 s + S steps + the grace period after the first frame, give or
// take a frame per wait, and the last step shown is still S - 1.
TEST_F(StartupTest, LaterStartReachesTheMenuAtTheSameTimeAtAnyFrameRate) {
  // The worlds built below find this key through the current preference store, which belongs to
  // the fixture and not to a world.
  store.SetInt("privacyPanel", 1);
  struct Case {
    float dt;
  } cases[] = {{0.004f}, {1 / 60.f}, {1 / 30.f}, {1 / 15.f}, {0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames of " << c.dt << " s");
    // A new world for each frame rate starts its clock at zero, so arrival times compare directly
    // with the expected sum.
    eng::World w(7);
    w.scenes().AddSceneJson("_MainMenu", R"({ "objects": [ { "name": "MenuRoot" } ] })");
    w.scenes().AddSceneJson("Startup", "{ \"objects\": [ { \"name\": \"Splash\", \"components\": [ { \"type\": "
                                       "\"SplashScreenHandlerScript\", \"_LoadingTime\": 0.5, " +
                                           ProgressFields("Splash") + " } ], " + ProgressObjects() + " } ] }");
    w.LoadScene("Startup");
    auto* percent = w.Find("Splash/Percent")->GetComponent<eng::Text>();
    std::string last;
    while (w.activeScene().name == "Startup" && w.time().unscaledTime < 30) {
      w.Step(c.dt);
      // Read only while the splash scene is active, because `percent` points at an object of that
      // scene.
      if (w.activeScene().name == "Startup") last = percent->text;
    }
    ASSERT_EQ(w.activeScene().name, "_MainMenu");
    // The last percentage shown is S - 1, so a final 96 means 97 steps and an expected arrival at
    // 1 + 0.97 + 0.5 = 2.47 s.
    const int steps = std::stoi(last) + 1;
    const double expected = 1 + steps * 0.01 + 0.5;
    EXPECT_GE(w.time().unscaledTime, expected - 1e-6);
    // Each wait can end up to a frame late. With frames of 0.1 s and 97 steps, arrival may fall
    // between 2.47 and 2.87 s.
    EXPECT_LE(w.time().unscaledTime, expected + 4 * c.dt + 1e-6) << "S = " << steps;
  }
}

// ---------------------------------------------------------------- overlay

class OverlayTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    world.scenes().AddSceneJson("Next", R"({ "objects": [ { "name": "NextRoot" } ] })");
    LoadJson("Here", "{ \"name\": \"Overlay\", \"components\": [ { \"type\": \"LoadingScreen\", " +
                         ProgressFields("Overlay") + " } ], " + ProgressObjects() + " }");
    overlay = LoadingScreen::instance.get();
    ASSERT_NE(overlay, nullptr);
  }
  // Visits the objects one by one instead of looking up the name, because BG is inactive before
  // and after a load and has to be found then too.
  eng::SceneObject* BG() {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.name() == "BG") found = &o;
    });
    return found;
  }
  LoadingScreen* overlay = nullptr;
};

TEST_F(OverlayTest, CountsThenLoadsAndHidesTwoSecondsLater) {
  std::vector<int> shown;
  int performed = 0;
  double performedAt = -1;
  overlay->ShowLoading([&] {
    ++performed;
    performedAt = world.time().unscaledTime;
    world.LoadScene("Next");
  });
  EXPECT_TRUE(BG()->activeSelf());
  auto* percent = world.Find("Overlay/Percent")->GetComponent<eng::Text>();
  // Read before a frame has run: the request itself must write the first percentage, or std::stoi
  // would throw.
  shown.push_back(std::stoi(percent->text));
  while (performed == 0 && world.time().unscaledTime < 5) {
    world.Step(0.01f);
    const int v = std::stoi(percent->text);
    if (shown.empty() || shown.back() != v) shown.push_back(v);
  }
  ASSERT_EQ(performed, 1);
  EXPECT_GE(shown.back(), 59);
  EXPECT_LE(shown.back(), 98);
  // Holds only if the count starts at 0 and skips nothing: a last value of 72 needs 73 entries.
  EXPECT_EQ(static_cast<int>(shown.size()), shown.back() + 1);
  world.Step(0.01f);
  EXPECT_EQ(world.activeScene().name, "Next");
  EXPECT_EQ(LoadingScreen::instance.get(), overlay) << "the overlay survives the load it performed";
  while (BG()->activeSelf() && world.time().unscaledTime < 10) world.Step(0.01f);
  // The two seconds run from the moment the action was performed, not from the request.
  EXPECT_NEAR(world.time().unscaledTime - performedAt, 2.0, 0.02);
  EXPECT_EQ(performed, 1);
}

TEST_F(OverlayTest, FinalPercentageCoversSixtyToNinetyNineExclusive) {
  int lo = 1000, hi = -1;
  // The last percentage has 40 possible values, 59 to 98. If they are equally likely, 60 runs all
  // miss the lowest seven about once in 100,000 times, so the range checks below rarely fail by
  // chance.
  for (int run = 0; run < 60; ++run) {
    bool done = false;
    overlay->ShowLoading([&] { done = true; });
    auto* percent = world.Find("Overlay/Percent")->GetComponent<eng::Text>();
    while (!done) world.Step(0.01f);
    const int last = std::stoi(percent->text);
    lo = std::min(lo, last);
    hi = std::max(hi, last);
  }
  EXPECT_GE(lo, 59);
  EXPECT_LE(hi, 98);
  EXPECT_LT(lo, 66) << "the step count is drawn over its whole range";
  EXPECT_GT(hi, 92);
}

// The overlay's count on the real clock: the action comes S steps after the
// request at any frame rate, the percentage only rises, and the bars show the
// last step when it does.
TEST_F(OverlayTest, ActionComesAfterTheStepsOfRealTimeAtAnyFrameRate) {
  struct Case {
    float dt;
  } cases[] = {{0.005f}, {1 / 60.f}, {1 / 30.f}, {0.05f}, {0.25f}};
  auto* percent = world.Find("Overlay/Percent")->GetComponent<eng::Text>();
  auto* shortBar = world.Find("Overlay/Short")->GetComponent<eng::Image>();
  auto* longBar = world.Find("Overlay/Long")->GetComponent<eng::Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames of " << c.dt << " s");
    bool done = false;
    int atAction = -1;
    // The clock runs on from case to case, so times are measured from each request.
    const double start = world.time().unscaledTime;
    double doneAt = -1;
    overlay->ShowLoading([&] {
      done = true;
      doneAt = world.time().unscaledTime;
      // Captured inside the action, to show that the last step is already on display when the
      // action runs.
      atAction = std::stoi(percent->text);
    });
    int previous = std::stoi(percent->text);
    EXPECT_EQ(previous, 0);
    while (!done && world.time().unscaledTime < start + 10) {
      world.Step(c.dt);
      const int now = std::stoi(percent->text);
      // Only a fall is an error here, since a long frame covers several steps: 0.25 s is worth 25
      // of them.
      EXPECT_GE(now, previous);
      previous = now;
    }
    ASSERT_TRUE(done);
    const int steps = atAction + 1;
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 99);
    EXPECT_GE(doneAt - start, steps * 0.01 - 1e-6);
    // The action may come at most one frame late: 70 steps with frames of 0.25 s allow 0.70 to
    // 0.95 s.
    EXPECT_LE(doneAt - start, steps * 0.01 + c.dt + 1e-6);
    // Both bars stand at step S - 1. For S = 70 the short bar is 69 / 70 and the long one (69 - 5)
    // / 100 = 0.64.
    EXPECT_NEAR(shortBar->fillAmount, static_cast<float>(steps - 1) / static_cast<float>(steps), 1e-5f);
    EXPECT_NEAR(longBar->fillAmount, static_cast<float>(steps - 6) / 100, 1e-5f);
    RunFor(2.5f, 0.05f);  // the overlay hides before the next request
  }
}

TEST_F(OverlayTest, SecondRequestWhileCountingPerformsBothActions) {
  std::vector<int> order;
  overlay->ShowLoading([&] { order.push_back(1); });
  // 0.2 s is about 20 steps, well short of the minimum of 60, so the first count is still running
  // when the second request arrives.
  RunFor(0.2f, 0.01f);
  overlay->ShowLoading([&] { order.push_back(2); });
  RunFor(4.0f, 0.01f);
  // Only the number of actions is checked; the order in which they ran is left open.
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
