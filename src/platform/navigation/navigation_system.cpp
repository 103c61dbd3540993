#include "platform/navigation/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/static_geometry_source.h"

namespace eng {
namespace {

constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kFirstCrowdCapacity = 32;
constexpr float kCrowdMaxAgentRadius = 2.0f;
// External moves of an agent's object up to this far slide it along the
// mesh; farther ones teleport it.
constexpr float kSlideReach = 1.0f;
constexpr float kMovedEpsilon = 1e-4f;
// A follower asks for a destination that walks, every frame. A new one up to
// this far (across / up or down) from the one being walked to keeps the path
// and moves its end, for up to kReplanPeriod seconds of game time after the
// last search; farther ones, and the first after that, search anew. Each
// search also makes the crowd gather the walls around the agent again.
constexpr float kSlideTargetReach = 1.0f;
constexpr float kSlideTargetClimb = 0.5f;
constexpr double kReplanPeriod = 0.5;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

const float* F(const Vec3& v) { return &v.x; }
Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }
float Dist2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Avoidance parameter slots: 0-3 the qualities low to high, and one for an
// agent that is to stand still (see AvoidanceSlot).
constexpr int kStillAvoidance = 4;

// The avoidance slot for an agent whose top speed this step is `maxSpeed`;
// -1 without avoidance. `desiredSpeed` is the crowd's speed for it from the
// last step.
//
// The crowd samples velocities within the agent's desired speed. When that is
// 0 (its top speed is 0 now and was in the last step, so the crowd's speed for
// it is 0 whether it steers this step or not) every sample is a zero vector
// and the first one, the zero sample, is kept: the chosen velocity is +0
// whatever the pattern, so the smallest pattern gives the same result as the
// agent's own quality at a few per cent of the work. Stopped soldiers (standing
// to fire, or dead) are over half of a mission's agent steps.
int AvoidanceSlot(const NavMeshAgent& a, float maxSpeed, float desiredSpeed, bool spare) {
  if (a.obstacleAvoidanceType <= 0) return -1;
  if (spare && maxSpeed == 0 && desiredSpeed == 0) return kStillAvoidance;
  return std::min(a.obstacleAvoidanceType, 4) - 1;
}

// The crowd's view of an agent's fields.
void FillParams(NavMeshAgent& a, float maxSpeed, int avoidance, dtCrowdAgentParams& p) {
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = maxSpeed;
  p.collisionQueryRange = a.radius * 12.0f;
  p.pathOptimizationRange = a.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (avoidance >= 0) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidance);
  }
  p.userData = &a;
}

bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavigationSystem::Impl {
  std::shared_ptr<const BakedNavMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int crowdCapacity = kFirstCrowdCapacity;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;
  mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  mutable std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

  // The last few nearest-polygon answers, kept while the system's
  // spareKnownWork is on. The answer depends only on the mesh and the box
  // asked about, and soldiers chasing one target ask about the same box, each
  // in turn, every frame their target moves.
  struct Nearest {
    float box[6];  // centre, half extents
    dtPolyRef ref;
    float pt[3];
  };
  static constexpr int kNearestKept = 4;
  mutable Nearest nearest[kNearestKept];
  mutable int nearestCount = 0, nearestNext = 0;
  const bool* keepNearest = nullptr;

  // The polygon nearest `p` within the box of half extents `ext` (0 for
  // none) and its point nearest `p`.
  dtPolyRef FindNearest(const Vec3& p, const float* ext, float* pt) const {
    const float box[6] = {p.x, p.y, p.z, ext[0], ext[1], ext[2]};
    const bool keep = *keepNearest;
    for (int i = 0; keep && i < nearestCount; ++i) {
      const Nearest& n = nearest[i];
      if (std::memcmp(n.box, box, sizeof box) == 0) {
        dtVcopy(pt, n.pt);
        return n.ref;
      }
    }
    dtPolyRef ref = 0;
    float found[3] = {0, 0, 0};
    if (dtStatusFailed(query->findNearestPoly(box, ext, &filter, &ref, found))) ref = 0;
    dtVcopy(pt, found);
    if (keep) {
      Nearest& n = nearest[nearestNext];
      std::memcpy(n.box, box, sizeof box);
      n.ref = ref;
      dtVcopy(n.pt, found);
      nearestNext = (nearestNext + 1) % kNearestKept;
      nearestCount = std::min(nearestCount + 1, kNearestKept);
    }
    return ref;
  }
  void ForgetNearest() { nearestCount = nearestNext = 0; }

  // The mesh point nearest `p` no farther than `across` sideways and `up`
  // vertically.
  bool Snap(const Vec3& p, float across, float up, dtPolyRef& ref, Vec3& out) const {
    if (!query) return false;
    const float ext[3] = {across, up, across};
    float pt[3];
    ref = FindNearest(p, ext, pt);
    if (!ref) return false;
    out = V(pt);
    return Dist2D(out, p) <= across + 1e-3f && std::abs(out.y - p.y) <= up + 1e-3f;
  }

  const dtCrowdAgent* Agent(const NavMeshAgent& a) const {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    const dtCrowdAgent* ag = const_cast<dtCrowd&>(*crowd).getAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
  }
  dtCrowdAgent* EditableAgent(const NavMeshAgent& a) {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
  }

  // Length of the path through the few corners the crowd keeps ahead of the
  // agent; `complete` when the last of them is the end of the path.
  static float CornerDistance(const dtCrowdAgent& ag, bool& complete) {
    const Vec3 pos = V(ag.npos);
    const int n = ag.ncorners;
    complete = n == 0 || (ag.cornerFlags[n - 1] & DT_STRAIGHTPATH_END);
    if (n == 0) return glm::length(V(ag.corridor.getTarget()) - pos);
    float d = 0;
    Vec3 prev = pos;
    for (int i = 0; i < n; ++i) {
      const Vec3 c = V(&ag.cornerVerts[3 * i]);
      d += glm::length(c - prev);
      prev = c;
    }
    return d;
  }

  // Length of the straight path from the agent to the end of its corridor.
  float Remaining(const dtCrowdAgent& ag) const {
    bool complete = false;
    float d = CornerDistance(ag, complete);
    if (complete) return d;
    // The end lies beyond the corners the crowd keeps: walk the corridor.
    const Vec3 pos = V(ag.npos);
    Vec3 prev = pos;
    int count = 0;
    if (dtStatusFailed(query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                               ag.corridor.getPathCount(), corners.data(), nullptr, nullptr, &count,
                                               kMaxCorners, 0)) ||
        count == 0)
      return d;
    d = 0;
    for (int i = 0; i < count; ++i) {
      const Vec3 c = V(&corners[static_cast<std::size_t>(3 * i)]);
      d += glm::length(c - prev);
      prev = c;
    }
    return d;
  }

  // ---- Agents at rest
  //
  // The crowd step is a function of the agents' state, the step's length and
  // the mesh. An agent whose full step left its state as it was (top speed 0,
  // standing, no agent within its collision range) is at rest: stepped again
  // with nothing changed it comes out the same, but for its two clocks (the
  // time since its path was last planned, and since it was last tidied), so
  // the step can pass over it while the clocks run as the step would run
  // them. Dead soldiers lie at rest in the crowd for the rest of a mission.
  //
  // The state is kept as bytes (Rest::Write), everything the crowd step reads
  // of the agent but its clocks; a held state is used only while the agent's
  // state still reads the same, whoever changed it since.
  // Bytes written one value after another.
  struct Bytes {
    std::vector<unsigned char> data;
    std::size_t size = 0;
    template <typename T>
    void Put(const T* v, std::size_t n = 1) {
      const std::size_t len = n * sizeof(T);
      if (size + len > data.size()) data.resize(std::max(2 * data.size(), size + len + 512));
      std::memcpy(data.data() + size, v, len);
      size += len;
    }
    template <typename T>
    void Put(const T& v) { Put(&v, 1); }
    bool operator==(const Bytes& o) const { return size == o.size && std::memcmp(data.data(), o.data.data(), size) == 0; }
    void swap(Bytes& o) { data.swap(o.data), std::swap(size, o.size); }
  };
  struct Rest {
    Bytes bytes;
    bool atRest = false;  // a full step kept `bytes`
  };
  std::vector<Rest> rests;  // by crowd index
  Bytes scratch;
  std::vector<int> passed;  // crowd indices the step passes over this frame

  // `whose`: with the agent's owner and avoidance slot (off for comparing two
  // crowds, whose owners differ and whose slots may).
  static void Write(const dtCrowdAgent& ag, Bytes& out, bool whose = true) {
    out.size = 0;
    const dtCrowdAgentParams& p = ag.params;
    out.Put(p.radius), out.Put(p.height), out.Put(p.maxAcceleration), out.Put(p.maxSpeed);
    out.Put(p.collisionQueryRange), out.Put(p.pathOptimizationRange), out.Put(p.separationWeight);
    out.Put(p.updateFlags), out.Put(p.queryFilterType);
    if (whose) out.Put(p.obstacleAvoidanceType), out.Put(p.userData);
    out.Put(ag.active), out.Put(ag.partial), out.Put(ag.targetReplan), out.Put(ag.state), out.Put(ag.targetState);
    out.Put(ag.npos, 3), out.Put(ag.vel, 3), out.Put(ag.dvel, 3), out.Put(ag.nvel, 3), out.Put(ag.desiredSpeed);
    out.Put(ag.targetRef), out.Put(ag.targetPos, 3), out.Put(ag.targetPathqRef);
    out.Put(ag.nneis), out.Put(ag.ncorners);
    const auto nc = static_cast<std::size_t>(std::clamp(ag.ncorners, 0, DT_CROWDAGENT_MAX_CORNERS));
    out.Put(ag.cornerVerts, 3 * nc), out.Put(ag.cornerFlags, nc), out.Put(ag.cornerPolys, nc);
    const dtPathCorridor& c = ag.corridor;
    const int npath = c.getPathCount();
    out.Put(c.getPos(), 3), out.Put(c.getTarget(), 3), out.Put(npath);
    out.Put(c.getPath(), static_cast<std::size_t>(std::max(npath, 0)));
    const dtLocalBoundary& b = ag.boundary;
    const int nsegs = b.getSegmentCount();
    out.Put(b.getCenter(), 3), out.Put(nsegs);
    for (int i = 0; i < nsegs; ++i) out.Put(b.getSegment(i), 6);
  }
  // Whether the step could leave the agent as it is, judged before it: at top
  // speed 0 (and 0 in the last step), standing, walking a valid path.
  static bool MayRest(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
           ag.params.maxSpeed == 0 && ag.desiredSpeed == 0 && ag.vel[0] == 0 && ag.vel[1] == 0 && ag.vel[2] == 0;
  }
  // Whether the step of `dt` may pass over agent `idx`, whose held state it
  // still has: no agent within its collision range now (they would be its
  // neighbours), and neither of its clocks reaches what makes the step tidy
  // or plan its path anew.
  bool MayPass(const dtCrowdAgent& ag, float dt) const {
    // The crowd's own thresholds: a path is tidied 0.5 s after the last time,
    // and planned again when its end is near and not the target, 1 s after.
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) && ag.topologyOptTime + dt >= 0.5f) return false;
    const dtPathCorridor& c = ag.corridor;
    if (ag.targetReplanTime + dt > 1.0f && c.getPathCount() < 10 && c.getLastPoly() != ag.targetRef) return false;
    const float reach = ag.params.collisionQueryRange + 0.5f;
    for (const NavMeshAgent* a : agents) {
      const dtCrowdAgent* other = Agent(*a);
      if (other && other != &ag && dtVdist2DSqr(ag.npos, other->npos) <= reach * reach) return false;
    }
    return true;
  }

  void InitCrowd() {
    rests.clear();
    crowd.reset();
    if (!mesh) return;
    crowd.reset(dtAllocCrowd());
    if (!crowd->init(crowdCapacity, kCrowdMaxAgentRadius, mesh->detour())) {
      log::Error("navigation: the crowd could not be created");
      crowd.reset();
      return;
    }
    // Avoidance qualities low, medium, good and high, and the least pattern
    // for an agent standing still (one ring of one sample, one pass).
    static constexpr unsigned char kQuality[5][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {1, 1, 1}};
    static_assert(kStillAvoidance == 4);
    for (int i = 0; i < 5; ++i) {
      dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
      p.velBias = 0.5f;
      p.adaptiveDivs = kQuality[i][0];
      p.adaptiveRings = kQuality[i][1];
      p.adaptiveDepth = kQuality[i][2];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
  }
};

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  impl_->keepNearest = &spareKnownWork;
}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : impl_->agents) a->system_ = nullptr;
}

// ---------------------------------------------------------------- mesh

const std::shared_ptr<const BakedNavMesh>& NavigationSystem::mesh() const {
  BakeIfNeeded();
  return impl_->mesh;
}

void NavigationSystem::BakeIfNeeded() const {
  // Baking changes the mesh the const queries read: the world's mesh is
  // state of the system, not of a query.
  if (!baked_ && autoBake) const_cast<NavigationSystem*>(this)->BakeStatic();
}

bool NavigationSystem::Bake(const NavBuildInput& input, std::string* error) {
  std::string why;
  auto m = NavMeshCache::GetOrBuild(input, settings, &why);
  if (!m) {
    log::Warn("navigation: no mesh baked: ", why);
    if (error) *error = why;
  }
  SetMesh(std::move(m));
  return hasMesh();
}

bool NavigationSystem::BakeStatic(std::string* error) {
  baked_ = true;
  NavBuildInput input;
  CollectStaticGeometry(world_, input);
  if (input.empty()) {
    if (error) *error = "no static colliders";
    SetMesh(nullptr);
    return false;
  }
  return Bake(input, error);
}

void NavigationSystem::SetMesh(std::shared_ptr<const BakedNavMesh> m) {
  baked_ = true;
  Impl& d = *impl_;
  d.crowd.reset();
  d.query.reset();
  d.ForgetNearest();
  d.mesh = std::move(m);
  if (d.mesh) {
    d.query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(d.query->init(d.mesh->detour(), kQueryNodes))) {
      log::Error("navigation: the mesh query could not be created");
      d.query.reset();
      d.mesh.reset();
    }
  }
  d.InitCrowd();
  for (NavMeshAgent* a : d.agents) {
    a->crowdIndex_ = -1;
    a->placement_ = NavMeshAgent::Placement::Pending;
    a->appliedSpeed_ = -1;
  }
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(d.agents)) EnsurePlaced(*a);
}

void NavigationSystem::OnSceneLoaded(Scene&) {
  if (autoBake) BakeStatic();
}

// ---------------------------------------------------------------- queries

bool NavigationSystem::SamplePosition(const Vec3& pos, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  BakeIfNeeded();
  const Impl& d = *impl_;
  if (!d.query || !(maxDistance >= 0)) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  float pt[3];
  if (!d.FindNearest(pos, ext, pt)) return false;
  const float dist = glm::length(V(pt) - pos);
  if (dist > maxDistance) return false;
  hit.position = V(pt);
  hit.normal = Vec3(0, 1, 0);
  hit.distance = dist;
  hit.hit = true;
  return true;
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  BakeIfNeeded();
  const Impl& d = *impl_;
  dtPolyRef startRef, endRef;
  Vec3 start, end;
  if (!d.Snap(from, placeReach, placeReachUp, startRef, start) || !d.Snap(to, targetReach, targetReachUp, endRef, end))
    return false;
  int npolys = 0;
  const dtStatus st =
      d.query->findPath(startRef, endRef, F(start), F(end), &d.filter, d.polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || d.polys[static_cast<std::size_t>(npolys - 1)] != endRef;
  Vec3 goal = end;
  if (partial) {
    float c[3];
    if (dtStatusSucceed(d.query->closestPointOnPoly(d.polys[static_cast<std::size_t>(npolys - 1)], F(end), c, nullptr)))
      goal = V(c);
  }
  int count = 0;
  if (dtStatusFailed(d.query->findStraightPath(F(start), F(goal), d.polys.data(), npolys, d.corners.data(), nullptr,
                                               nullptr, &count, kMaxCorners, 0)) ||
      count == 0)
    return false;
  for (int i = 0; i < count; ++i) path.corners.push_back(V(&d.corners[static_cast<std::size_t>(3 * i)]));
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  BakeIfNeeded();
  const Impl& d = *impl_;
  dtPolyRef startRef;
  Vec3 start;
  if (!d.Snap(from, placeReach, placeReachUp, startRef, start)) {
    // Not on the mesh: stopped where it starts.
    hit.position = from;
    hit.distance = 0;
    hit.hit = true;
    return true;
  }
  float t = 0, normal[3] = {0, 0, 0};
  int npolys = 0;
  if (dtStatusFailed(d.query->raycast(startRef, F(start), F(to), &d.filter, &t, normal, d.polys.data(), &npolys,
                                      kMaxPathPolys)))
    return false;
  const bool stopped = t <= 1.0f;
  Vec3 p = stopped ? start + (to - start) * t : to;
  if (npolys > 0) {
    float h = p.y;
    if (dtStatusSucceed(d.query->getPolyHeight(d.polys[static_cast<std::size_t>(npolys - 1)], F(p), &h))) p.y = h;
  }
  hit.position = p;
  hit.normal = V(normal);
  hit.distance = Dist2D(start, p);
  hit.hit = stopped;
  return stopped;
}

// ---------------------------------------------------------------- agents

std::size_t NavigationSystem::agentCount() const { return impl_->agents.size(); }

std::size_t NavigationSystem::crowdAgentCount() const {
  std::size_t n = 0;
  for (const NavMeshAgent* a : impl_->agents) n += impl_->Agent(*a) ? 1 : 0;
  return n;
}

void NavigationSystem::Register(NavMeshAgent& a) {
  auto& v = impl_->agents;
  if (std::find(v.begin(), v.end(), &a) == v.end()) v.push_back(&a);
  a.system_ = this;
  a.crowdIndex_ = -1;
  a.placement_ = NavMeshAgent::Placement::Pending;
  a.appliedSpeed_ = -1;
  a.warnedOffMesh_ = false;
  // Placed at once where the object stands; code that moves the object right
  // after adding the agent is followed on the next step, so no warning yet.
  EnsurePlaced(a, false);
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
  Impl& d = *impl_;
  if (d.Agent(a)) d.crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.placement_ = NavMeshAgent::Placement::Pending;
  a.velocity_ = a.desired_ = Vec3(0);
  d.agents.erase(std::remove(d.agents.begin(), d.agents.end(), &a), d.agents.end());
}

bool NavigationSystem::EnsurePlaced(NavMeshAgent& a, bool warn) {
  using P = NavMeshAgent::Placement;
  if (a.placement_ == P::OnMesh) return true;
  if (a.placement_ == P::OffMesh && a.transform().version() == a.triedVersion_) return false;
  Impl& d = *impl_;
  const Vec3 at = a.transform().position() - Vec3(0, a.baseOffset, 0);
  dtPolyRef ref;
  Vec3 snapped;
  bool placed = false;
  if (d.crowd && d.Snap(at, std::max(placeReach, a.radius), std::max(placeReachUp, a.height), ref, snapped)) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    const int avoidance = AvoidanceSlot(a, a.speed, 0.0f, spareKnownWork);  // a new crowd agent's speed is 0
    FillParams(a, a.speed, avoidance, p);
    int idx = d.crowd->addAgent(F(snapped), &p);
    if (idx < 0) {
      // Full: a crowd twice the size, everyone placed again.
      d.crowdCapacity *= 2;
      SetMesh(d.mesh);
      return a.placement_ == P::OnMesh;
    }
    const dtCrowdAgent* ag = d.crowd->getAgent(idx);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
      d.crowd->removeAgent(idx);
    } else {
      a.crowdIndex_ = idx;
      placed = true;
    }
  }
  if (!placed) {
    // A quiet attempt is made again (and warned about) on the next step.
    a.placement_ = warn ? P::OffMesh : P::Pending;
    a.triedVersion_ = a.transform().version();
    a.velocity_ = a.desired_ = Vec3(0);
    if (warn && !a.warnedOffMesh_ && d.mesh) {
      a.warnedOffMesh_ = true;
      log::Warn("navigation: agent '", a.gameObject().Path(), "' is not on the navigation mesh");
    }
    return false;
  }
  a.placement_ = P::OnMesh;
  a.warnedOffMesh_ = false;
  a.appliedSpeed_ = a.appliedAccel_ = a.appliedRadius_ = a.appliedHeight_ = -1;
  a.appliedAvoidance_ = -2;
  a.position_ = snapped;
  a.velocity_ = a.desired_ = Vec3(0);
  if (a.updatePosition) {
    a.transform().SetPosition(snapped + Vec3(0, a.baseOffset, 0));
    a.written_ = a.transform().position();
    a.writtenVersion_ = a.transform().version();
  }
  if (a.hasDestination_ && !AgentSetDestination(a, a.destination_)) a.hasDestination_ = false;
  return true;
}

bool NavigationSystem::AgentSetDestination(NavMeshAgent& a, const Vec3& target) {
  BakeIfNeeded();
  if (!EnsurePlaced(a)) return false;
  Impl& d = *impl_;
  dtPolyRef ref;
  Vec3 snapped;
  if (!d.Snap(target, targetReach, targetReachUp, ref, snapped)) return false;
  if (a.hasDestination_ && world_.time().time - a.plannedAt_ < kReplanPeriod && SlideDestination(a, snapped)) return true;
  if (!d.crowd->requestMoveTarget(a.crowdIndex_, ref, F(snapped))) return false;
  a.destination_ = snapped;
  a.hasDestination_ = true;
  a.plannedAt_ = world_.time().time;
  return true;
}

bool NavigationSystem::SlideDestination(NavMeshAgent& a, const Vec3& snapped) {
  Impl& d = *impl_;
  dtCrowdAgent* ag = d.EditableAgent(a);
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return false;
  if (Dist2D(snapped, a.destination_) > kSlideTargetReach || std::abs(snapped.y - a.destination_.y) > kSlideTargetClimb)
    return false;
  // The end of the path walks over the mesh to the new point; when something
  // is in the way it stops short, and the caller asks for a new path (which
  // replaces the corridor this left).
  if (!ag->corridor.moveTargetPosition(F(snapped), d.query.get(), &d.filter)) return false;
  const Vec3 reached = V(ag->corridor.getTarget());
  if (Dist2D(reached, snapped) > 0.01f || std::abs(reached.y - snapped.y) > kSlideTargetClimb) return false;
  ag->targetRef = ag->corridor.getLastPoly();
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  a.destination_ = reached;
  return true;
}

bool NavigationSystem::AgentWarp(NavMeshAgent& a, const Vec3& pos) {
  BakeIfNeeded();
  Impl& d = *impl_;
  if (d.Agent(a)) d.crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.hasDestination_ = false;
  a.placement_ = NavMeshAgent::Placement::Pending;
  a.transform().SetPosition(pos + Vec3(0, a.baseOffset, 0));
  return EnsurePlaced(a);
}

void NavigationSystem::AgentResetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  if (impl_->Agent(a)) impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

void NavigationSystem::AgentMove(NavMeshAgent& a, const Vec3& offset) {
  BakeIfNeeded();
  if (!EnsurePlaced(a)) return;
  Impl& d = *impl_;
  dtCrowdAgent* ag = d.EditableAgent(a);
  if (!ag) return;
  const Vec3 want = V(ag->npos) + offset;
  ag->corridor.movePosition(F(want), d.query.get(), &d.filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
  a.position_ = V(ag->npos);
  if (a.updatePosition) {
    a.transform().SetPosition(a.position_ + Vec3(0, a.baseOffset, 0));
    a.written_ = a.transform().position();
    a.writtenVersion_ = a.transform().version();
  }
}

float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->Agent(a);
  if (!ag) return std::numeric_limits<float>::infinity();
  if (!a.hasDestination_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  return impl_->Remaining(*ag);
}

bool NavigationSystem::AgentPathPending(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->Agent(a);
  return ag && a.hasDestination_ && Pending(ag->targetState);
}

bool NavigationSystem::AgentHasPath(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->Agent(a);
  return ag && a.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavigationSystem::AgentPathStatus(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->Agent(a);
  if (!ag || !a.hasDestination_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavMeshPathStatus::Invalid;
  return ag->partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

std::vector<unsigned char> NavigationSystem::CrowdState() const {
  std::vector<unsigned char> all;
  Impl::Bytes one;
  dtCrowd* crowd = impl_->crowd.get();
  for (int i = 0; crowd && i < crowd->getAgentCount(); ++i) {
    const dtCrowdAgent* ag = crowd->getAgent(i);
    if (!ag || !ag->active) continue;
    Impl::Write(*ag, one, false);
    one.Put(i), one.Put(ag->topologyOptTime), one.Put(ag->targetReplanTime);
    for (int j = 0; j < ag->nneis; ++j) one.Put(ag->neis[j].idx), one.Put(ag->neis[j].dist);
    all.insert(all.end(), one.data.begin(), one.data.begin() + static_cast<std::ptrdiff_t>(one.size));
  }
  return all;
}

// ---------------------------------------------------------------- frame

void NavigationSystem::OnAfterUpdate() { Simulate(world_.time().deltaTime); }

void NavigationSystem::Simulate(float dt) {
  BakeIfNeeded();
  Impl& d = *impl_;
  if (!d.crowd) return;
  using P = NavMeshAgent::Placement;

  // Before the step: place newcomers, follow objects moved by other code and
  // hand over changed parameters.
  // Nothing here runs game code, so no agent comes or goes during the loop.
  for (std::size_t i = 0; i < d.agents.size(); ++i) {
    NavMeshAgent* a = d.agents[i];
    if (a->placement_ != P::OnMesh) {
      EnsurePlaced(*a);
      continue;
    }
    Transform& t = a->transform();
    if (a->updatePosition && t.version() != a->writtenVersion_) {
      const Vec3 now = t.position();
      const Vec3 moved = now - a->written_;
      if (glm::length(moved) > kMovedEpsilon) {
        if (Dist2D(now, a->written_) <= kSlideReach) {
          AgentMove(*a, moved);
        } else {
          const bool had = a->hasDestination_;
          const Vec3 dest = a->destination_;
          if (AgentWarp(*a, now - Vec3(0, a->baseOffset, 0)) && had) AgentSetDestination(*a, dest);
          continue;
        }
      } else {
        a->writtenVersion_ = t.version();
      }
    }
    dtCrowdAgent* ag = d.EditableAgent(*a);
    if (!ag) continue;
    float maxSpeed = a->isStopped ? 0.0f : std::max(0.0f, a->speed);
    if (a->hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && maxSpeed > 0) {
      const float stop = std::max(0.0f, a->stoppingDistance);
      const float accel = std::max(a->acceleration, 0.01f);
      bool complete = false;
      float left = Impl::CornerDistance(*ag, complete) - stop;
      // The whole path is walked only when braking may be near.
      if (!complete && left <= maxSpeed * maxSpeed / (2.0f * accel) + 0.5f) left = d.Remaining(*ag) - stop;
      if (left <= 0) maxSpeed = 0;
      else if (a->autoBraking) maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * accel * left));
    }
    const int avoidance = AvoidanceSlot(*a, maxSpeed, ag->desiredSpeed, spareKnownWork);
    if (maxSpeed != a->appliedSpeed_ || a->acceleration != a->appliedAccel_ || a->radius != a->appliedRadius_ ||
        a->height != a->appliedHeight_ || avoidance != a->appliedAvoidance_) {
      dtCrowdAgentParams p = ag->params;
      FillParams(*a, maxSpeed, avoidance, p);
      d.crowd->updateAgentParameters(a->crowdIndex_, &p);
      a->appliedSpeed_ = maxSpeed;
      a->appliedAccel_ = a->acceleration;
      a->appliedRadius_ = a->radius;
      a->appliedHeight_ = a->height;
      a->appliedAvoidance_ = avoidance;
    }
  }

  if (dt <= 0) return;
  // Agents at rest are passed over (marked as not walking for the step, which
  // leaves them in place as others' neighbours); agents that may come to rest
  // have their state held to see whether the step changes it.
  d.passed.clear();
  std::vector<int> held;
  if (spareKnownWork) {
    d.rests.resize(static_cast<std::size_t>(d.crowd->getAgentCount()));
    for (const NavMeshAgent* a : d.agents) {
      dtCrowdAgent* ag = d.EditableAgent(*a);
      if (!ag) continue;
      const int idx = a->crowdIndex_;
      Impl::Rest& r = d.rests[static_cast<std::size_t>(idx)];
      if (!Impl::MayRest(*ag)) {
        r.atRest = false;
        continue;
      }
      Impl::Write(*ag, d.scratch);
      if (r.atRest && d.scratch == r.bytes && d.MayPass(*ag, dt)) {
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        d.passed.push_back(idx);
        continue;
      }
      r.bytes.swap(d.scratch);
      r.atRest = false;
      held.push_back(idx);
    }
  }
  d.crowd->update(dt, nullptr);
  for (const int idx : d.passed) {
    dtCrowdAgent* ag = d.crowd->getEditableAgent(idx);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The clocks, as the step runs them for a walking agent with a path.
    ag->targetReplanTime += dt;
    if (ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) ag->topologyOptTime += dt;
  }
  for (const int idx : held) {
    const dtCrowdAgent* ag = d.crowd->getAgent(idx);
    Impl::Rest& r = d.rests[static_cast<std::size_t>(idx)];
    Impl::Write(*ag, d.scratch);
    r.atRest = ag->nneis == 0 && d.scratch == r.bytes;
  }

  for (NavMeshAgent* a : d.agents) {
    const dtCrowdAgent* ag = d.Agent(*a);
    if (!ag) continue;
    a->position_ = V(ag->npos);
    a->velocity_ = V(ag->vel);
    a->desired_ = V(ag->nvel);
    if (a->hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a->hasDestination_ = false;
    Transform& t = a->transform();
    if (a->updatePosition) t.SetPosition(a->position_ + Vec3(0, a->baseOffset, 0));
    if (a->updateRotation) {
      Vec3 dir(a->velocity_.x, 0, a->velocity_.z);
      if (glm::length(dir) > 0.05f)
        t.SetRotation(RotateTowards(t.rotation(), LookRotation(dir), std::max(0.0f, a->angularSpeed) * dt));
    }
    a->written_ = t.position();
    a->writtenVersion_ = t.version();
  }
}

}  // namespace eng
