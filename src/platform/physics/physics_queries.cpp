// Ray, sweep and overlap queries of PhysicsScene. Filtering happens in the
// callbacks Bullet calls per candidate, so a query allocates nothing beyond
// what it returns. Rays walk Bullet's broadphase and meet the shapes exactly
// (faster and closer than Bullet's convex casts); sweeps and overlaps use
// Bullet's narrow phase. Sphere queries first look for the objects the filter
// takes whose bounds meet the query's: with none they are done, and sphere
// sweeps run the narrow phase on those objects directly.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/ray_shapes.h"
#include "platform/physics/rigidbody.h"

namespace eng::phys {
namespace {

constexpr float kOverlapSlop = 1e-4f;

bool AcceptsCollider(const ColliderRec& r, const QueryFilter& f) {
  if (!r.comp) return false;
  if (r.trigger && !f.triggers) return false;
  const SceneObject& o = r.comp->gameObject();
  if (!InMask(f.mask, o.layer())) return false;
  return !f.ignoreRoot || !o.transform().IsChildOf(*f.ignoreRoot);
}

// Whole objects; a body's parts are checked again one by one as they are
// hit, but a body none of whose parts the filter takes is not met at all
// (the narrow phase would find only hits to throw away).
bool AcceptsObject(const btCollisionObject* o, const QueryFilter& f) {
  const ObjInfo* i = PhysicsScene::Info(o);
  if (!i) return false;
  if (i->kind == ObjInfo::Kind::Body) {
    if (!i->solid) return false;
    const auto& parts = static_cast<const BodyRec*>(i)->parts;
    return std::any_of(parts.begin(), parts.end(), [&f](const ColliderRec* p) { return AcceptsCollider(*p, f); });
  }
  return AcceptsCollider(*static_cast<const ColliderRec*>(i), f);
}

// The collider behind a hit, if the filter takes it.
const ColliderRec* Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shape,
                           const QueryFilter& f) {
  const ColliderRec* c = PhysicsScene::ColliderAt(o, shape ? shape->m_triangleIndex : -1);
  if (!c || (c->part && !AcceptsCollider(*c, f))) return nullptr;
  return c;
}

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

struct Hit {
  float fraction;
  btVector3 point;
  btVector3 normal;
  const ColliderRec* collider;
};

// Walks the broadphase along a ray and meets each collider exactly (see
// RayShape): the nearest hit, or every hit into `all`.
class RayVisitor final : public btBroadphaseRayCallback {
 public:
  RayVisitor(const QueryFilter& f, const btVector3& from, const btVector3& dir, btScalar length, std::vector<Hit>* all)
      : f_(f), from_(from), dir_(dir), length_(length), limit_(length), all_(all) {
    for (int a = 0; a < 3; ++a) {
      m_rayDirectionInverse[a] = dir[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[a];
      m_signs[a] = m_rayDirectionInverse[a] < 0;
    }
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjInfo* info = PhysicsScene::Info(o);
    if (!info) return true;
    if (info->kind == ObjInfo::Kind::Collider) {
      const auto& c = *static_cast<const ColliderRec*>(info);
      if (AcceptsCollider(c, f_)) Test(c, o->getWorldTransform());
    } else {
      for (const ColliderRec* part : static_cast<const BodyRec*>(info)->parts)
        if (AcceptsCollider(*part, f_)) Test(*part, o->getWorldTransform() * part->childLocal);
    }
    return true;
  }
  Hit best{1, {0, 0, 0}, {0, 0, 0}, nullptr};
  // How far along the ray a hit still counts.
  btScalar reach() const { return limit_; }

 private:
  void Test(const ColliderRec& c, const btTransform& pose) {
    btScalar t;
    btVector3 n;
    if (!RayShape(c.world, pose, from_, dir_, limit_, t, n)) return;
    if (all_) {
      all_->push_back({t / length_, btVector3(0, 0, 0), n, &c});
    } else if (!best.collider || t < limit_ || (t == limit_ && c.serial < best.collider->serial)) {
      best = {t / length_, btVector3(0, 0, 0), n, &c};
      limit_ = t;
    }
  }
  const QueryFilter& f_;
  btVector3 from_, dir_;
  btScalar length_, limit_;
  std::vector<Hit>* all_;
};

// What the filter makes of an object a walk offers, and the state of the
// object the narrow phase would read. False when it cannot be written down
// (a body of more parts than the bits hold).
bool Describe(const btCollisionObject* o, const QueryFilter& f, Offered& out) {
  out.object = o;
  out.taken = AcceptsObject(o, f);
  out.parts = 0;
  out.revision = 0;
  if (!out.taken) return true;
  out.pose = o->getWorldTransform();
  const ObjInfo* i = PhysicsScene::Info(o);
  if (i->kind == ObjInfo::Kind::Body) {
    const auto& b = *static_cast<const BodyRec*>(i);
    if (b.parts.size() > 64) return false;
    for (std::size_t k = 0; k < b.parts.size(); ++k)
      if (AcceptsCollider(*b.parts[k], f)) out.parts |= std::uint64_t(1) << k;
    out.revision = b.shapeRevision;
  }
  return true;
}

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

bool SamePoseBits(const btTransform& a, const btTransform& b) {
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
         SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

bool SameOffer(const Offered& a, const Offered& b) {
  return a.object == b.object && a.taken == b.taken &&
         (!a.taken || (a.parts == b.parts && a.revision == b.revision && SamePoseBits(a.pose, b.pose)));
}

// The broadphase's walk along a ray, node by node with the test Bullet's own
// walk makes, but a node the ray enters beyond the nearest hit found so far
// is left out (with a margin far above the test's rounding): nothing in it
// can be nearer or as near. Every hit the full walk would find at or before
// the nearest is still met, so the answer is the same.
void WalkRay(btDbvtBroadphase& bp, const btVector3& from, RayVisitor& visit, std::vector<const btDbvtNode*>& stack) {
  btVector3 bounds[2];
  for (const btDbvt& set : bp.m_sets) {
    if (!set.m_root) continue;
    stack.clear();
    stack.push_back(set.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      bounds[0] = node->volume.Mins();
      bounds[1] = node->volume.Maxs();
      const btScalar reach = visit.reach();
      const btScalar lambda = std::min(visit.m_lambda_max, reach + btScalar(1e-3) * (1 + reach));
      btScalar tmin = 1;
      if (!btRayAabb2(from, visit.m_rayDirectionInverse, visit.m_signs, bounds, tmin, 0, lambda)) continue;
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else {
        visit.process(static_cast<const btBroadphaseProxy*>(node->data));
      }
    }
  }
}

// Every object a swept shape meets, or only the nearest one it runs into
// (hits it is leaving or sliding along are ignored then). With `record`, it
// writes down what the walk offered (`recordable` goes false when it cannot).
class Sweep final : public btCollisionWorld::ConvexResultCallback {
 public:
  Sweep(const QueryFilter& f, const btVector3& dir, std::vector<Hit>* all, std::vector<Offered>* record = nullptr)
      : f_(f), dir_(dir), all_(all), record_(record) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!record_) return AcceptsObject(o, f_);
    Offered d;
    recordable = Describe(o, f_, d) && recordable;
    record_->push_back(d);
    return d.taken;
  }
  mutable bool recordable = true;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const ColliderRec* c = Resolve(r.m_hitCollisionObject, r.m_localShapeInfo, f_);
    if (!c) return m_closestHitFraction;
    btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
    if (n.length2() > 0) n.normalize();
    if (all_) {
      all_->push_back({r.m_hitFraction, r.m_hitPointLocal, n, c});
      return m_closestHitFraction;
    }
    if (n.dot(dir_) > -1e-3f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = {r.m_hitFraction, r.m_hitPointLocal, n, c};
    return r.m_hitFraction;
  }
  Hit best{1, {0, 0, 0}, {0, 0, 0}, nullptr};

 private:
  const QueryFilter& f_;
  btVector3 dir_;
  std::vector<Hit>* all_;
  std::vector<Offered>* record_;
};

// Walks a sweep again without the narrow phase, checking that it offers what
// a remembered one offered, in the same order: all of it, or, when the
// remembered walk stopped asking at a hit at fraction 0, as far as it asked.
class SameOffers final : public btCollisionWorld::ConvexResultCallback {
 public:
  SameOffers(const QueryFilter& f, const std::vector<Offered>& offered) : f_(f), offered_(offered) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!same) return false;
    if (next_ == offered_.size()) {
      extra = true;
      return false;
    }
    Offered d;
    same = Describe(static_cast<const btCollisionObject*>(p->m_clientObject), f_, d) && SameOffer(d, offered_[next_]);
    ++next_;
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override { return m_closestHitFraction; }
  bool all() const { return next_ == offered_.size(); }
  mutable bool same = true;
  mutable bool extra = false;

 private:
  const QueryFilter& f_;
  const std::vector<Offered>& offered_;
  mutable std::size_t next_ = 0;
};

// Contacts of a probe object that is not in the world. `fn(collider, distance,
// normal)` gets the normal that pushes the probe out.
template <typename Fn>
class Contacts final : public btCollisionWorld::ContactResultCallback {
 public:
  Contacts(const btCollisionObject* probe, const QueryFilter& f, Fn fn) : probe_(probe), f_(f), fn_(fn) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return AcceptsObject(static_cast<const btCollisionObject*>(p->m_clientObject), f_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool probeIs0 = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    const ColliderRec* c = PhysicsScene::ColliderAt(other, probeIs0 ? index1 : index0);
    if (!c || (c->part && !AcceptsCollider(*c, f_))) return 0;
    fn_(c, cp.getDistance(), probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    return 0;
  }

 private:
  const btCollisionObject* probe_;
  const QueryFilter& f_;
  Fn fn_;
};

template <typename Fn>
void ContactTest(btCollisionWorld& w, btCollisionShape& shape, const btTransform& pose, const QueryFilter& f, Fn fn) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  Contacts<Fn> cb(&probe, f, fn);
  w.contactTest(&probe, cb);
}

// Clips a query to the world's bounds (grown by `grow`), so that long or
// endless queries keep their precision. False when it misses them.
bool ClipToWorld(btCollisionWorld& w, const Vec3& origin, const Vec3& dir, float grow, float& length) {
  btVector3 lo, hi;
  w.getBroadphase()->getBroadphaseAabb(lo, hi);
  const Vec3 mn = ToVec(lo) - Vec3(grow + 1), mx = ToVec(hi) + Vec3(grow + 1);
  float t0 = 0, t1 = length;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(dir[a]) < 1e-12f) {
      if (origin[a] < mn[a] || origin[a] > mx[a]) return false;
      continue;
    }
    float ta = (mn[a] - origin[a]) / dir[a], tb = (mx[a] - origin[a]) / dir[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  length = t1;
  return length > 0;
}

bool Direction(const Vec3& dir, float maxDistance, Vec3& unit) {
  const float len = glm::length(dir);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
  unit = dir / len;
  return true;
}

void Fill(RaycastHit& out, const ColliderRec& c, const Vec3& point, const btVector3& normal, float distance) {
  out.point = point;
  out.normal = normal.length2() > 0 ? ToVec(normal.normalized()) : Vec3(0);
  out.distance = distance;
  out.collider = c.comp;
  out.object = &c.comp->gameObject();
  out.rigidbody = c.body ? c.body->comp : nullptr;
}

// Nearest first; equal distances in registration order.
void SortHits(std::vector<Hit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->serial < b.collider->serial;
  });
}

// Bounds of a sphere swept from `from` to `to`, grown by a margin that
// covers the contact and cast tolerances of Bullet's narrow phase.
void SweptBounds(const Vec3& from, const Vec3& to, float radius, btVector3& lo, btVector3& hi) {
  const float grow = radius + 0.1f;
  lo = ToBt(glm::min(from, to) - Vec3(grow));
  hi = ToBt(glm::max(from, to) + Vec3(grow));
}

}  // namespace

bool PhysicsScene::Candidates(const btVector3& lo, const btVector3& hi, const QueryFilter& f,
                              std::vector<btCollisionObject*>& out) const {
  out.clear();
  for (btCollisionObject* o : inWorld_) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (p && TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax) && AcceptsObject(o, f)) out.push_back(o);
  }
  return !out.empty();
}

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                           RaycastHit* hit) {
  SyncIfDirty();
  Vec3 d;
  if (!Direction(dir, maxDistance, d)) return false;
  float length = maxDistance;
  if (!ClipToWorld(*world_, origin, d, 0, length)) return false;
  const btVector3 from = ToBt(origin);
  RayVisitor visit(f, from, ToBt(d), length, nullptr);
  WalkRay(static_cast<btDbvtBroadphase&>(*broadphase_), from, visit, rayStack_);
  if (!visit.best.collider) return false;
  if (hit) {
    const float distance = visit.best.fraction * length;
    Fill(*hit, *visit.best.collider, origin + d * distance, visit.best.normal, distance);
  }
  return true;
}

void PhysicsScene::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                              std::vector<RaycastHit>& out) {
  out.clear();
  SyncIfDirty();
  Vec3 d;
  if (!Direction(dir, maxDistance, d)) return;
  float length = maxDistance;
  if (!ClipToWorld(*world_, origin, d, 0, length)) return;
  std::vector<Hit> hits;
  const btVector3 from = ToBt(origin);
  RayVisitor visit(f, from, ToBt(d), length, &hits);
  WalkRay(static_cast<btDbvtBroadphase&>(*broadphase_), from, visit, rayStack_);
  SortHits(hits);
  out.resize(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const float distance = hits[i].fraction * length;
    Fill(out[i], *hits[i].collider, origin + d * distance, hits[i].normal, distance);
  }
}

namespace {
// A sphere swept from `origin` along the unit `d` for `length`, against the
// candidates only: the colliders it overlaps where it starts (in registration
// order) and every hit along the way. This is Bullet's narrow phase as
// contactTest and convexSweepTest run it per object, less their walk of the
// broadphase; neither answer depends on the order objects are met.
void SweepSphere(btCollisionWorld& w, const std::vector<btCollisionObject*>& candidates, const Vec3& origin,
                 float radius, const Vec3& d, float length, const QueryFilter& f,
                 std::vector<const ColliderRec*>& start, std::vector<Hit>& hits) {
  btSphereShape sphere(radius);
  const btQuaternion id = btQuaternion::getIdentity();
  const btTransform from(id, ToBt(origin)), to(id, ToBt(origin + d * length));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(from);
  auto overlap = [&](const ColliderRec* c, float distance, const btVector3&) {
    if (distance <= kOverlapSlop && std::find(start.begin(), start.end(), c) == start.end()) start.push_back(c);
  };
  Contacts<decltype(overlap)> touching(&probe, f, overlap);
  for (btCollisionObject* o : candidates) w.contactPairTest(&probe, o, touching);
  std::sort(start.begin(), start.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
  Sweep sweep(f, ToBt(d), &hits);
  for (btCollisionObject* o : candidates)
    btCollisionWorld::objectQuerySingle(&sphere, from, to, o, o->getCollisionShape(), o->getWorldTransform(), sweep, 0);
  hits.erase(std::remove_if(hits.begin(), hits.end(),
                            [&](const Hit& h) { return std::find(start.begin(), start.end(), h.collider) != start.end(); }),
             hits.end());
  SortHits(hits);
}
}  // namespace

bool PhysicsScene::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                              const QueryFilter& f, RaycastHit* hit) {
  SyncIfDirty();
  Vec3 d;
  if (!Direction(dir, maxDistance, d) || !(radius > 0)) return false;
  float length = maxDistance;
  if (!ClipToWorld(*world_, origin, d, radius, length)) return false;
  btVector3 lo, hi;
  SweptBounds(origin, origin + d * length, radius, lo, hi);
  if (!Candidates(lo, hi, f, candidates_)) return false;
  std::vector<const ColliderRec*> start;
  std::vector<Hit> hits;
  SweepSphere(*world_, candidates_, origin, radius, d, length, f, start, hits);
  if (hits.empty()) return false;  // nearest first, equal distances in registration order
  if (hit) Fill(*hit, *hits[0].collider, ToVec(hits[0].point), hits[0].normal, hits[0].fraction * length);
  return true;
}

void PhysicsScene::SphereCastAll(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                                 const QueryFilter& f, std::vector<RaycastHit>& out) {
  out.clear();
  SyncIfDirty();
  Vec3 d;
  if (!Direction(dir, maxDistance, d) || !(radius > 0)) return;
  float length = maxDistance;
  if (!ClipToWorld(*world_, origin, d, radius, length)) return;
  btVector3 lo, hi;
  SweptBounds(origin, origin + d * length, radius, lo, hi);
  if (!Candidates(lo, hi, f, candidates_)) return;
  std::vector<const ColliderRec*> start;
  std::vector<Hit> hits;
  SweepSphere(*world_, candidates_, origin, radius, d, length, f, start, hits);
  out.resize(start.size() + hits.size());
  for (std::size_t i = 0; i < start.size(); ++i) Fill(out[i], *start[i], Vec3(0), ToBt(-d), 0);
  for (std::size_t i = 0; i < hits.size(); ++i)
    Fill(out[start.size() + i], *hits[i].collider, ToVec(hits[i].point), hits[i].normal, hits[i].fraction * length);
}

void PhysicsScene::OverlapSphere(const Vec3& center, float radius, const QueryFilter& f, std::vector<Collider*>& out) {
  out.clear();
  SyncIfDirty();
  if (!(radius >= 0)) return;
  btVector3 lo, hi;
  SweptBounds(center, center, std::max(radius, 1e-4f), lo, hi);
  if (!Candidates(lo, hi, f, candidates_)) return;
  btSphereShape sphere(std::max(radius, 1e-4f));
  ContactTest(*world_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), f,
              [&](const ColliderRec* c, float distance, const btVector3&) {
                if (distance <= kOverlapSlop && std::find(out.begin(), out.end(), c->comp) == out.end())
                  out.push_back(c->comp);
              });
}

bool PhysicsScene::CheckSphere(const Vec3& center, float radius, const QueryFilter& f) {
  SyncIfDirty();
  if (!(radius >= 0)) return false;
  btVector3 lo, hi;
  SweptBounds(center, center, std::max(radius, 1e-4f), lo, hi);
  if (!Candidates(lo, hi, f, candidates_)) return false;
  btSphereShape sphere(std::max(radius, 1e-4f));
  bool any = false;
  ContactTest(*world_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), f,
              [&](const ColliderRec*, float distance, const btVector3&) { any = any || distance <= kOverlapSlop; });
  return any;
}

bool PhysicsScene::SameWalk(const SweepMemo& m, const btConvexShape& capsule, const btTransform& from,
                            const btTransform& to) const {
  SameOffers check(m.filter, m.offered);
  world_->convexSweepTest(&capsule, from, to, check);
  return check.same && check.all() && (m.cut || !check.extra);
}

// A controller standing still sweeps for the same ground frame after frame.
// A sweep asked again, bit for bit, is answered from memory when nothing
// was added to or taken from the world since and walking the broadphase
// again offers the filter the same objects in the same order, taken or left
// alike, the taken ones where and as they were: the narrow phase would meet
// exactly what it met before, in the same order, and answer the same.
SweepResult PhysicsScene::SweepCapsule(const Vec3& from, const Vec3& to, float radius, float height,
                                       const QueryFilter& f) {
  SweepResult out;
  const Vec3 delta = to - from;
  const float len = glm::length(delta);
  if (len < 1e-7f) return out;
  btCapsuleShape capsule(radius, std::max(height - 2 * radius, 0.0f));
  const btQuaternion id = btQuaternion::getIdentity();
  const btTransform start(id, ToBt(from)), end(id, ToBt(to));
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (SweepMemo& m : sweepMemos_) {
    if (!m.valid || m.structure != structure_ || !same(m.from, from) || !same(m.to, to) || !same(m.radius, radius) ||
        !same(m.height, height) || m.filter.mask != f.mask || m.filter.triggers != f.triggers ||
        m.filter.ignoreRoot != f.ignoreRoot)
      continue;
    if (SameWalk(m, capsule, start, end)) return m.result;
    m.valid = false;
  }
  SweepMemo& memo = sweepMemos_[nextMemo_++ % std::size(sweepMemos_)];
  memo.offered.clear();
  Sweep cb(f, ToBt(delta / len), nullptr, &memo.offered);
  world_->convexSweepTest(&capsule, start, end, cb);
  if (cb.best.collider) {
    out.hit = true;
    out.fraction = cb.best.fraction;
    out.point = ToVec(cb.best.point);
    out.normal = ToVec(cb.best.normal);
    out.collider = cb.best.collider;
  }
  memo.valid = cb.recordable;
  memo.structure = structure_;
  memo.from = from;
  memo.to = to;
  memo.radius = radius;
  memo.height = height;
  memo.filter = f;
  memo.cut = cb.m_closestHitFraction == 0;
  memo.result = out;
  return out;
}

Vec3 PhysicsScene::Depenetration(const Vec3& center, float radius, float height, const QueryFilter& f) {
  btCapsuleShape capsule(radius, std::max(height - 2 * radius, 0.0f));
  // The deepest push per collider, summed over colliders.
  struct Push {
    const ColliderRec* c;
    float depth;
    btVector3 n;
  };
  Push pushes[16];
  int count = 0;
  ContactTest(*world_, capsule, btTransform(btQuaternion::getIdentity(), ToBt(center)), f,
              [&](const ColliderRec* c, float distance, const btVector3& n) {
                if (distance >= -kOverlapSlop) return;
                for (int i = 0; i < count; ++i)
                  if (pushes[i].c == c) {
                    if (-distance > pushes[i].depth) pushes[i] = {c, -distance, n};
                    return;
                  }
                if (count < 16) pushes[count++] = {c, -distance, n};
              });
  btVector3 total(0, 0, 0);
  for (int i = 0; i < count; ++i) total += pushes[i].n * pushes[i].depth;
  return ToVec(total);
}

}  // namespace eng::phys
