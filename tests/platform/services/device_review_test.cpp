/*
 * Runs the request-and-launch review sequence against two prompts, one that answers at once and
 * one that holds its answers. A component's routine asks DeviceReview::Current() for a flow, waits
 * until it is done, launches it and waits again, noting the outcome in its log. World steps drive
 * the routine, so a test starts it, steps some frames and then reads the log and what the prompt
 * has counted. The last test calls the desktop prompt directly, without a world.
 */
#include "platform/services/device_review.h"

#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "services_test_support.h"

using namespace eng;

namespace {

// The review routine as the game writes it: request, wait, launch, wait;
// any error ends it quietly. (Conditions capture the routine's locals by
// reference: see Until in routine.h.)
class AsksForReview : public Component {
  SORTIE_COMPONENT(AsksForReview, eng::Component)
 public:
  std::vector<std::string> log;
  Routine Ask() {
    auto flow = DeviceReview::Current().RequestReviewFlow();
    co_await Until([&flow] { return flow->isDone; });
    if (!flow->error.empty()) {
      log.push_back("request failed");
      co_return;
    }
    auto run = DeviceReview::Current().LaunchReviewFlow(*flow);
    co_await Until([&run] { return run->isDone; });
    log.push_back(run->error.empty() ? "shown" : "launch failed");
  }
};
SORTIE_REGISTER(AsksForReview)

struct ReviewTest : servicestest::DeviceFixture {
  World world;
  // Initialised from world, so it must be declared after it.
  AsksForReview* asker = world.CreateObject("menu")->AddComponent<AsksForReview>();
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
  }
};

}  // namespace

TEST_F(ReviewTest, TheDesktopPromptAnswersAtOnceAndRecords) {
  servicestest::LogCapture log;
  asker->StartCoroutine(asker->Ask());
  Run(3);
  EXPECT_EQ(asker->log, (std::vector<std::string>{"shown"}));
  EXPECT_EQ(DeviceReview::Desktop().requests, 1);
  EXPECT_EQ(DeviceReview::Desktop().launches, 1);
  EXPECT_TRUE(log.Has("review: flow 1 launched"));
}

TEST_F(ReviewTest, ARoutineWaitsForHeldAnswersAndStopsOnErrors) {
  struct Case {
    const char* what;
    std::string requestError, launchError;
    std::vector<std::string> steps;
    std::string outcome;
  };
  const Case cases[] = {
      {"both steps succeed", "", "", {"request", "launch"}, "shown"},
      {"the request fails", "no store", "", {"request"}, "request failed"},
      {"the launch fails", "", "cancelled", {"request", "launch"}, "launch failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReviewPrompt prompt;
    prompt.holdAnswers = true;
    prompt.requestError = c.requestError;
    prompt.launchError = c.launchError;
    DeviceReview::Use(&prompt);
    asker->log.clear();
    asker->StartCoroutine(asker->Ask());
    Run(5);
    EXPECT_EQ(prompt.steps, std::vector<std::string>{"request"}) << "waits for the request's answer";
    EXPECT_TRUE(asker->log.empty());
    prompt.CompletePending();
    // This frame lets the routine see the finished request and launch the flow, so that the second
    // CompletePending has a launch to answer. After a failed request the second call finds nothing
    // pending.
    Run(1);
    prompt.CompletePending();
    Run(2);
    EXPECT_EQ(prompt.steps, c.steps);
    EXPECT_EQ(asker->log, std::vector<std::string>{c.outcome});
    // The prompt lives for one loop pass, so it is uninstalled before the pointer to it would
    // dangle.
    DeviceReview::Use(nullptr);
  }
}

TEST(ReviewFlow, LaunchingAFlowThatIsNotReadyFails) {
  DesktopReviewPrompt desktop;
  ReviewFlow pending;
  // A flow still pending and one that failed are both refused with an error and leave the launch
  // count at 0.
  EXPECT_FALSE(desktop.LaunchReviewFlow(pending)->error.empty());
  ReviewFlow failed;
  failed.isDone = true;
  failed.error = "no store";
  EXPECT_FALSE(desktop.LaunchReviewFlow(failed)->error.empty());
  EXPECT_EQ(desktop.launches, 0);
  EXPECT_TRUE(desktop.LaunchReviewFlow(*desktop.RequestReviewFlow())->error.empty());
}
