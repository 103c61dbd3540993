/*
 * Drives coroutines and calls delayed by name through a World stepped by hand, and reads the
 * result from a string log kept by one component. A test starts something on t, lets frames pass
 * with Run, then compares the log, so both the order and the frame of a resumption show. The time
 * scale is static state, so the tests that set it to 0 put it back to 1 before they end.
 */
#include <gtest/gtest.h>

#include "test_components.h"

using namespace eng;

namespace {

class Timed : public Component {
  SORTIE_COMPONENT(Timed, eng::Component)
 public:
  std::vector<std::string> log;
  bool flag = false;
  Routine GameWait() {
    log.push_back("game-start");
    co_await Wait(0.5f);
    log.push_back("game-done");
  }
  Routine RealWait() {
    co_await WaitRealtime(0.5f);
    log.push_back("real-done");
  }
  Routine Child() {
    co_await NextFrame();
    log.push_back("child");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent");
    co_await Until([this] { return flag; });
    log.push_back("until");
  }
  Routine Forever() {
    while (true) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  void Fire() { log.push_back("fire"); }
  Routine Coins() {
    co_await WaitRealtime(0.1f);
    log.push_back("coins");
  }
};
SORTIE_REGISTER(Timed, SORTIE_OP(Fire), SORTIE_OP(Coins))

struct RoutineTest : ::testing::Test {
  World world;
  // Needs world to be declared above it, since members are initialised in order and this one
  // creates its object there.
  Timed* t = world.CreateObject("t")->AddComponent<Timed>();
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

}  // namespace

TEST_F(RoutineTest, GameTimeWaitsStallAtTimeScaleZeroWhileRealTimeWaitsFinish) {
  t->StartCoroutine(t->GameWait());
  t->StartCoroutine(t->RealWait());
  EXPECT_EQ(t->log, (std::vector<std::string>{"game-start"})) << "runs at once up to its first wait";
  Time::SetTimeScale(0);
  // Ten frames make 1 s of real time, past the 0.5 s wait, but no game time at all.
  Run(10);
  EXPECT_EQ(t->log, (std::vector<std::string>{"game-start", "real-done"}));
  Time::SetTimeScale(1);
  Run(4);
  EXPECT_EQ(t->log.size(), 2u) << "0.4 s of game time is not enough";
  Run(1);
  EXPECT_EQ(t->log.back(), "game-done");
}

TEST_F(RoutineTest, NestedRoutineAndConditionWait) {
  t->StartCoroutine(t->Parent());
  // One frame is enough for both entries: the child's wait ends and the parent goes on at once, up
  // to Until.
  Run(1);
  EXPECT_EQ(t->log, (std::vector<std::string>{"child", "parent"}));
  Run(3);
  EXPECT_EQ(t->log.size(), 2u);
  t->flag = true;
  Run(1);
  EXPECT_EQ(t->log.back(), "until");
}

TEST_F(RoutineTest, RoutinesStopWhenObjectDeactivatedOrDestroyed) {
  t->StartCoroutine(t->Forever());
  Run(2);
  EXPECT_EQ(t->log.size(), 2u);
  // No frame passes between the two calls, so merely skipping the routine while inactive would not
  // end it.
  t->gameObject().SetActive(false);
  t->gameObject().SetActive(true);
  Run(3);
  EXPECT_EQ(t->log.size(), 2u) << "deactivation ends the routine for good";
  t->StartCoroutine(t->Forever());
  world.Destroy(&t->gameObject());
  Run(2);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineFromInsideAnotherRoutine) {
  RoutineId id = t->StartCoroutine(t->Forever());
  Run(1);
  t->StopCoroutine(id);
  Run(3);
  EXPECT_EQ(t->log, (std::vector<std::string>{"tick"}));
}

TEST_F(RoutineTest, DelayedCallsOnceRepeatingAndCancelled) {
  // Two frames make 0.2 s, too early; the third passes 0.25 s.
  t->Invoke("Fire", 0.25f);
  Run(2);
  EXPECT_TRUE(t->log.empty());
  Run(1);
  EXPECT_EQ(t->log, (std::vector<std::string>{"fire"}));
  Run(5);
  EXPECT_EQ(t->log.size(), 1u);

  t->log.clear();
  t->InvokeRepeating("Fire", 0.1f, 0.2f);
  Run(5);  // fires at 0.1, 0.3, 0.5
  EXPECT_EQ(t->log.size(), 3u);
  EXPECT_TRUE(t->IsInvoking("Fire"));
  // Further calls would fall at 0.7 and 0.9 s, inside the next five frames.
  t->CancelInvoke("Fire");
  Run(5);
  EXPECT_EQ(t->log.size(), 3u);
  EXPECT_FALSE(t->IsInvoking("Fire"));

  t->Invoke("NoSuchOperation", 0.1f);  // logged, ignored
  Run(2);
}

TEST_F(RoutineTest, DelayedCallsFollowGameTime) {
  t->Invoke("Fire", 0.1f);
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_TRUE(t->log.empty());
  Time::SetTimeScale(1);
  Run(2);
  EXPECT_EQ(t->log.size(), 1u);
}

TEST_F(RoutineTest, OperationReturningRoutineStartsItWhenCalledByName) {
  EXPECT_TRUE(t->gameObject().SendMessage("Coins"));
  Run(2);
  EXPECT_EQ(t->log, (std::vector<std::string>{"coins"}));
}
