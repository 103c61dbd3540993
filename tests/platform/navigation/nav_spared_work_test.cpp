// The work the navigation system spares (one avoidance sample for an agent
// standing still, agents at rest passed over by the crowd step with their
// clocks run, nearest-polygon answers kept) leaves the crowd exactly as the
// full work does: the same crowd, scripted the same way, is run with
// spareKnownWork on and off, and every frame the crowd's whole state (clocks
// and neighbours included), the agents' poses, velocities and path figures
// and the query answers must match bit for bit.
//
// The script has what makes the spared work part from the full one if its
// conditions are wrong: agents stopping while they run (their crowd speed
// still above 0 for a step, then braking with a velocity left), standing next
// to walkers that brush past them, resting alone far from the rest while
// their clocks come due (the path tidied every half second, a partial path to
// an unreachable point planned again every second), a walker passing by a
// resting agent and leaving, a resting agent moved and sent on by other code,
// resuming, arriving and braking to a stop, losing the destination, followers
// asking in turn for one walking target, and the frame steps of play, the
// pause, a still frame and the slow motion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nav_test_level.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"

using namespace eng;
using namespace navtest;

namespace {

// Everything a frame shows of the crowd, as bytes.
class Trace {
 public:
  template <typename T>
  void Add(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof v);
  }
  void Frame() { frames_.push_back(bytes_.size()); }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // The first frame at which two traces part, or -1.
  static int FirstDifference(const Trace& a, const Trace& b) {
    for (std::size_t f = 0; f < std::min(a.frames_.size(), b.frames_.size()); ++f) {
      const std::size_t from = f == 0 ? 0 : a.frames_[f - 1];
      if (a.frames_[f] != b.frames_[f] ||
          std::memcmp(a.bytes_.data() + from, b.bytes_.data() + from, a.frames_[f] - from) != 0)
        return static_cast<int>(f);
    }
    return a.frames_.size() == b.frames_.size() ? -1 : static_cast<int>(std::min(a.frames_.size(), b.frames_.size()));
  }

 private:
  std::vector<unsigned char> bytes_;
  std::vector<std::size_t> frames_;
};

void Record(Trace& t, const NavMeshAgent& a) {
  t.Add(a.transform().position());
  t.Add(a.transform().rotation());
  t.Add(a.velocity());
  t.Add(a.desiredVelocity());
  t.Add(a.nextPosition());
  t.Add(a.remainingDistance());
  t.Add(a.hasPath());
  t.Add(a.pathPending());
  t.Add(a.pathStatus());
}

// The wall level with a platform 1.5 m high in a corner: its top is mesh,
// but no agent can climb to it.
NavBuildInput WallLevelWithPlatform() {
  NavBuildInput in = WallLevel();
  AddBlock(in, -12, 12, Vec3(2, 0.75f, 2));
  return in;
}

Trace RunScript(bool spare) {
  World world;
  auto& nav = world.Sys<NavigationSystem>();
  nav.autoBake = false;
  nav.spareKnownWork = spare;
  Trace trace;
  if (!nav.Bake(WallLevelWithPlatform())) return trace;
  const auto spawn = [&](const Vec3& at, const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  };
  // A lane of walkers past two that stand in it, a runner that is stopped
  // and started again, two followers of one walking target.
  NavMeshAgent* walkerA = spawn(Vec3(-12, 0, -13), "walker a");
  NavMeshAgent* walkerB = spawn(Vec3(-12.3f, 0, -3), "walker b");
  NavMeshAgent* standerA = spawn(Vec3(-12.2f, 0, -8), "stander a");
  NavMeshAgent* standerB = spawn(Vec3(-11.6f, 0, -9.5f), "stander b");
  NavMeshAgent* runner = spawn(Vec3(10, 0, -12), "runner");
  NavMeshAgent* followerA = spawn(Vec3(-4, 0, -10), "follower a");
  NavMeshAgent* followerB = spawn(Vec3(-2, 0, -12), "follower b");
  // One that walks to below the platform and stays there, planning again;
  // one that walks past the runner once it rests.
  NavMeshAgent* seeker = spawn(Vec3(-4, 0, 12), "seeker");
  NavMeshAgent* passer = spawn(Vec3(14, 0, 14), "passer");
  NavMeshAgent* all[] = {walkerA, walkerB, standerA, standerB, runner, followerA, followerB, seeker, passer};
  walkerA->SetDestination(Vec3(-12, 0, -3));
  walkerB->SetDestination(Vec3(-12.2f, 0, -13));
  standerA->SetDestination(Vec3(-12.2f, 0, -8));  // already there: brakes to 0 at once
  standerB->SetDestination(Vec3(-4, 0, -6));
  runner->speed = 6;
  runner->SetDestination(Vec3(10, 0, 12));
  seeker->stoppingDistance = 1;  // stops short, and rests
  seeker->SetDestination(Vec3(-12, 1.5f, 12));
  Vec3 target(0, 0, -8);

  for (int frame = 0; frame < 900; ++frame) {
    // Frame steps: play, the pause, a still frame, slow motion, play.
    float dt = 1 / 60.0f;
    if (frame >= 300 && frame < 340) dt *= 1e-5f;
    else if (frame >= 340 && frame < 360) dt = 0;
    else if (frame >= 360 && frame < 420) dt *= 0.05f + (frame - 360) / 60.0f;
    if (frame == 20) standerB->isStopped = true;  // while it runs
    if (frame == 90) runner->isStopped = true;
    if (frame == 200) runner->isStopped = false;
    if (frame == 230) runner->isStopped = true;  // for good, alone
    if (frame == 250) standerB->isStopped = false;
    if (frame == 270) standerB->isStopped = true;
    if (frame == 480) followerB->ResetPath();
    if (frame == 500) followerB->isStopped = true;
    if (frame == 560) followerB->SetDestination(target);
    if (frame == 620) standerA->speed = 0;
    if (frame == 450) passer->speed = 7, passer->SetDestination(Vec3(14, 0, -14));
    if (frame == 700) walkerA->SetDestination(Vec3(-12.1f, 0, -8.2f));  // into a stander
    if (frame == 760) runner->SetDestination(Vec3(10.5f, 0, 12));  // a new search
    if (frame == 775) runner->SetDestination(Vec3(10.8f, 0, 12));  // the path's end slides
    if (frame == 840) runner->Move(Vec3(0.3f, 0, 0));
    // The target walks east and back; both followers ask for it in turn.
    target.x = -6 + 6 * std::sin(frame / 90.0f);
    if (frame < 480 || frame >= 560) followerA->SetDestination(target);
    if (frame < 480 || frame >= 560) followerB->SetDestination(target);
    world.Step(dt);
    for (const unsigned char b : nav.CrowdState()) trace.Add(b);
    for (const NavMeshAgent* a : all) Record(trace, *a);
    // Queries asked again, and the same point with a reach too short.
    NavMeshHit hit;
    for (const float reach : {0.2f, 3.0f, 3.0f}) {
      trace.Add(nav.SamplePosition(Vec3(target.x, 2.5f, -0.6f), reach, hit));
      trace.Add(hit.position);
      trace.Add(hit.distance);
    }
    trace.Frame();
  }
  return trace;
}

}  // namespace

TEST(NavSparedWork, AgentsMoveExactlyAsWithTheFullWork) {
  const Trace full = RunScript(false);
  const Trace spared = RunScript(true);
  ASSERT_FALSE(full.bytes().empty()) << "the level did not bake";
  EXPECT_EQ(Trace::FirstDifference(full, spared), -1) << "first frame that differs";
}

// A query's kept answer belongs to its box: the same point with a shorter
// reach is asked anew, and a new mesh drops what was kept.
TEST(NavSparedWork, KeptNearestAnswersBelongToTheirBoxAndMesh) {
  World world;
  auto& nav = world.Sys<NavigationSystem>();
  nav.autoBake = false;
  ASSERT_TRUE(nav.Bake(WallLevel()));
  const Vec3 above(2, 2.5f, -6);
  NavMeshHit hit;
  EXPECT_FALSE(nav.SamplePosition(above, 1.0f, hit)) << "2.5 m above the floor";
  EXPECT_TRUE(nav.SamplePosition(above, 3.0f, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
  EXPECT_FALSE(nav.SamplePosition(above, 1.0f, hit));
  ASSERT_TRUE(nav.Bake(Floor(8)));  // the point is now beside the mesh
  EXPECT_FALSE(nav.SamplePosition(above, 3.0f, hit));
}
