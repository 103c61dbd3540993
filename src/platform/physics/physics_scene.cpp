/*
 * Keeps a Bullet world in step with the scene's collider and rigid body components, steps it, and
 * turns the resulting contacts into trigger and collision calls on components. Registering a
 * component creates a record. Edits are picked up later by Sync, which settles which body each
 * collider belongs to, refreshes colliders, then refreshes bodies, because a body's compound shape
 * is built from its colliders' results. Step runs Sync, applies requested targets, simulates,
 * writes poses back to the transforms, then collects and delivers contacts. Transform version
 * numbers, stored in the records, tell outside edits from the scene's own writes.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include <typeinfo>

#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace eng::phys {
namespace {

constexpr float kTriggerTouch = 1e-4f;   // a trigger pair counts from touching on
constexpr float kCollisionTouch = 0.01f;  // a solid pair counts within this gap

// Which pairs the broadphase keeps: layers first, then who may meet whom.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const Settings& s) : s_(s) {}
  // Answers from the ObjInfo fields filled in by AddObject and ApplyBodySettings, not from the
  // components. An object must therefore be taken out and added again before a changed layer or
  // trigger flag affects its pairs.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjInfo* a = PhysicsScene::Info(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjInfo* b = PhysicsScene::Info(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // A body without solid parts has solid == false and carries only the placeholder shape, so it
    // must meet nothing.
    if (!a || !b || !a->solid || !b->solid) return false;
    // A trigger attached to a body shares that body's group, so it never reports the body that
    // carries it.
    if (a->group && a->group == b->group) return false;
    if (!s_.Collide(a->layer, b->layer)) return false;
    if (a->dynamic || b->dynamic) return true;
    // With no dynamic side, only triggers matter, and one side must be able to move: a kinematic
    // body against a static trigger is kept, two static triggers are not.
    return (a->trigger || b->trigger) && (a->moving || b->moving);
  }

 private:
  const Settings& s_;
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.type) {
    case ColliderShapeType::Box: {
      const Vec3 he = glm::max(s.halfExtents, Vec3(1e-3f));
      auto box = std::make_unique<btBoxShape>(ToBt(he));
      // The margin is half the smallest half extent, capped at 0.04, so that thin boxes are not
      // swallowed by it: a smallest half extent of 0.5 gives 0.04, one of 0.02 gives 0.01.
      box->setMargin(std::clamp(0.5f * std::min({he.x, he.y, he.z}), 1e-4f, 0.04f));
      return box;
    }
    case ColliderShapeType::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case ColliderShapeType::Capsule: {
      const float r = std::max(s.radius, 1e-4f);
      // Bullet's capsule height is the distance between the two cap centres, not the full height.
      // Height 2 with radius 0.5 passes 1; a height below twice the radius passes 0, which leaves
      // a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(s.height - 2 * r, 0.0f));
    }
  }
  return nullptr;
}

// Compares size only and leaves out the pose, so a collider that merely moved can keep its Bullet
// shape.
bool SameDims(const ColliderShape& a, const ColliderShape& b) {
  return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height;
}

// Positions may differ by up to about 1e-6 units. The rotation test takes the absolute dot product
// because q and -q are the same rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// Only the exact classes: a subclass may build its shape from more fields.
ColliderRec::Fields FieldsOf(const Collider& c) {
  const std::type_info& t = typeid(c);
  if (t == typeid(BoxCollider)) return ColliderRec::Fields::Box;
  if (t == typeid(SphereCollider)) return ColliderRec::Fields::Sphere;
  if (t == typeid(CapsuleCollider)) return ColliderRec::Fields::Capsule;
  if (t == typeid(CharacterController)) return ColliderRec::Fields::Controller;
  // InSync then compares the full result of localShape() instead of single fields.
  return ColliderRec::Fields::Other;
}

// Gives the same key for either order of the two serials: 5 and 3 are swapped, so 3 goes into the
// high half and 5 into the low half. Keys are distinct as long as serials fit in 32 bits.
std::uint64_t PairKey(std::uint64_t a, std::uint64_t b) {
  if (a > b) std::swap(a, b);
  return (a << 32) ^ b;
}

}  // namespace

// ------------------------------------------------------------------ world

PhysicsScene::PhysicsScene(const Settings& settings) : settings_(settings) {
  // Stands in for bodies that have no solid parts, since a Bullet body needs some shape.
  emptyShape_ = std::make_unique<btSphereShape>(0.05f);
  CreateWorld();
}

PhysicsScene::~PhysicsScene() { DestroyWorld(); }

void PhysicsScene::CreateWorld() {
  // Bullet's default pools hold 4096 contact manifolds and as many pair
  // algorithms, zeroed at creation, on every scene load; a few hundred cover
  // these levels, and more are allocated one by one when needed.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps plain pointers to these helpers, so they must outlive it; DestroyWorld
  // releases the world first for that reason.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(settings_.gravity));
  // Static colliders keep their bounds; moved objects update their own.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PairFilter>(settings_);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// Takes the objects out while the world still exists, then frees the world before the parts it
// uses. Nothing is woken, as no simulation follows in this world.
void PhysicsScene::DestroyWorld() {
  for (auto& r : colliders_) RemoveObject(*r, /*wake=*/false);
  for (auto& b : bodies_) RemoveBody(*b, /*wake=*/false);
  world_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

// Throws away the Bullet side but keeps the records, their serials and their body links. Clearing
// synced makes the next Sync build everything again, and clearing moved lets colliders that had
// become kinematic start as static once more.
void PhysicsScene::Rebuild() {
  ++structure_;
  DestroyWorld();
  for (auto& r : colliders_) {
    r->object.reset();
    r->synced = false;
    r->moved = false;
  }
  for (auto& b : bodies_) {
    b->body.reset();
    b->compound.reset();
    b->synced = false;
    b->partsDirty = true;
  }
  // With the history gone, no exit events are sent for old pairs, and pairs that still touch are
  // reported as entering again after the next step.
  pairs_.clear();
  previous_.clear();
  pairKeys_.clear();
  previousKeys_.clear();
  CreateWorld();
  dirty_ = true;
}

// Bodies opt out of the world's gravity and carry their own, so changing the world's value alone
// would not reach them.
void PhysicsScene::GravityChanged() {
  world_->setGravity(ToBt(settings_.gravity));
  for (auto& b : bodies_)
    if (b->comp && b->body) ApplyBodySettings(*b);
}

// Maps a Bullet object and a contact's child index to a collider. The index works because
// RebuildParts adds compound children in the order of parts. Without a usable index, a body with a
// single part still has one answer; a body with several gives null.
const ColliderRec* PhysicsScene::ColliderAt(const btCollisionObject* obj, int childIndex) {
  const ObjInfo* info = Info(obj);
  if (!info) return nullptr;
  if (info->kind == ObjInfo::Kind::Collider) return static_cast<const ColliderRec*>(info);
  // The cast back is valid because the user pointer is stored as an ObjInfo*, not as a pointer to
  // the derived record.
  const auto* b = static_cast<const BodyRec*>(info);
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->parts.size())
    return b->parts[static_cast<std::size_t>(childIndex)];
  return b->parts.size() == 1 ? b->parts[0] : nullptr;
}

// ------------------------------------------------------------------ registration

void PhysicsScene::Register(Collider& c) {
  // Counted before the early return, so the number rises even when the collider was already
  // registered.
  ++structure_;
  if (c.rec_) return;
  auto r = std::make_unique<ColliderRec>();
  r->comp = &c;
  // Serials only grow and are shared with bodies. They order the parts of a body, form the pair
  // keys and decide which collider is side a of a contact.
  r->serial = nextSerial_++;
  r->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
  r->fields = FieldsOf(c);
  // Finding the body waits until Sync; bindsPending_ spares it the search when no record is
  // flagged.
  r->needsBind = true;
  bindsPending_ = true;
  c.rec_ = r.get();
  colliders_.push_back(std::move(r));
  dirty_ = true;
}

void PhysicsScene::Unregister(Collider& c) {
  ++structure_;
  ColliderRec* r = c.rec_;
  if (!r) return;
  // For a solid part this marks the body's compound for rebuilding, which still points at this
  // record's shape. The record itself therefore stays, with a null comp, until Compact at the end
  // of the next Sync.
  Detach(*r);
  RemoveObject(*r);
  r->comp = nullptr;
  c.rec_ = nullptr;
  hasDead_ = true;
  dirty_ = true;
}

void PhysicsScene::Register(Rigidbody& rb) {
  ++structure_;
  if (rb.rec_) return;
  auto b = std::make_unique<BodyRec>();
  b->comp = &rb;
  b->serial = nextSerial_++;
  // A body is its own group, matching the group that AddObject gives to its triggers.
  b->group = b.get();
  rb.rec_ = b.get();
  bodies_.push_back(std::move(b));
  // Colliders below may now belong to it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->rec_) c->rec_->needsBind = bindsPending_ = true;
  dirty_ = true;
}

// Turns the attached colliders loose instead of dropping them. The next Sync may bind them to a
// body further up the hierarchy, or give them objects of their own.
void PhysicsScene::Unregister(Rigidbody& rb) {
  ++structure_;
  BodyRec* b = rb.rec_;
  if (!b) return;
  for (ColliderRec* r : b->attached) {
    RemoveObject(*r);
    r->body = nullptr;
    r->part = false;
    r->partIndex = -1;
    // Needed even though a bind is pending: when no other body is found, Bind sees no change and
    // returns early, and this flag alone makes the collider get its own object.
    r->synced = false;
    r->needsBind = bindsPending_ = true;
  }
  b->attached.clear();
  b->parts.clear();
  RemoveBody(*b);
  b->comp = nullptr;
  rb.rec_ = nullptr;
  hasDead_ = true;
  dirty_ = true;
}

// Starts at the collider's own object and climbs, so the nearest registered body wins. Bodies
// without a record are passed over.
BodyRec* PhysicsScene::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.gameObject(); o; o = o->transform().parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

// Settles which body a collider belongs to and in what role. Solid colliders become parts of the
// body's compound, triggers are attached but keep an object of their own, and controllers stay
// independent.
void PhysicsScene::Bind(ColliderRec& r) {
  ++structure_;
  r.needsBind = false;
  r.parent = r.comp->transform().parent();
  BodyRec* want = r.controller ? nullptr : FindBody(*r.comp);
  const bool wantPart = want && !r.comp->isTrigger;
  // Nothing changed, so the existing object, shape and compound are kept.
  if (want == r.body && wantPart == r.part) return;
  Detach(r);
  RemoveObject(r);
  r.object.reset();
  r.body = want;
  r.part = wantPart;
  if (want) {
    // Both lists stay sorted by serial, so the order of compound children follows registration and
    // not the order in which binds happen to run.
    auto bySerial = [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; };
    want->attached.insert(std::upper_bound(want->attached.begin(), want->attached.end(), &r, bySerial), &r);
    if (wantPart) {
      want->parts.insert(std::upper_bound(want->parts.begin(), want->parts.end(), &r, bySerial), &r);
      want->partsDirty = true;
    }
  }
  r.synced = false;
}

// Changes only the records. The Bullet compound keeps the old child until RebuildParts runs, and
// until then the partIndex of the remaining parts may not match the new list.
void PhysicsScene::Detach(ColliderRec& r) {
  ++structure_;
  if (BodyRec* b = r.body) {
    b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), &r), b->attached.end());
    if (r.part) {
      b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), &r), b->parts.end());
      b->partsDirty = true;
    }
  }
  r.body = nullptr;
  r.part = false;
  r.partIndex = -1;
}

// ------------------------------------------------------------------ sync

void PhysicsScene::Sync() {
  dirty_ = false;
  // Bullet asks the pair filter when a pair forms, so a changed layer table takes effect only by
  // removing and adding each object that is in the world.
  if (layersChanged_) {
    layersChanged_ = false;
    for (auto& r : colliders_)
      if (r->inWorld) {
        RemoveObject(*r);
        AddObject(*r);
      }
    for (auto& b : bodies_)
      if (b->inWorld) {
        RemoveBody(*b);
        AddBody(*b);
      }
  }
  if (bindsPending_) {
    bindsPending_ = false;
    for (auto& r : colliders_)
      if (r->comp && r->needsBind) Bind(*r);
  }
  // Colliders go before bodies: SyncCollider prepares the shape and childLocal of each part and
  // sets partsDirty, which SyncBody then acts on.
  for (auto& r : colliders_)
    if (r->comp && !InSync(*r)) SyncCollider(*r);
  for (auto& b : bodies_)
    if (b->comp && !InSync(*b)) SyncBody(*b);
  // Dead records wait until the bodies are synced, because a compound not yet rebuilt may still
  // point at a shape they own.
  if (hasDead_) Compact();
  retiredShapes_.clear();
}

// Most colliders, most of the time: nothing to do. Kept apart from the
// work below so the common case is a short run of compares. The shape's
// fields are compared for the classes known here (their other LocalShape
// members are constants), which is what comparing localShape() would answer.
inline bool PhysicsScene::InSync(const ColliderRec& r) {
  const Collider& c = *r.comp;
  if (!r.synced || c.transform().version() != r.version || c.gameObject().layer() != r.objLayer ||
      (c.isTrigger && !r.controller) != r.isTrigger || c.center != r.center)
    return false;
  const Collider::LocalShape& l = r.local;
  switch (r.fields) {
    case ColliderRec::Fields::Box:
      return static_cast<const BoxCollider&>(c).size == l.size;
    case ColliderRec::Fields::Sphere:
      return static_cast<const SphereCollider&>(c).radius == l.radius;
    case ColliderRec::Fields::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      return k.radius == l.radius && k.height == l.height && k.direction == l.direction;
    }
    case ColliderRec::Fields::Controller: {
      const auto& k = static_cast<const CharacterController&>(c);
      return k.radius == l.radius && k.height == l.height;
    }
    case ColliderRec::Fields::Other: break;
  }
  return c.localShape() == l;
}

// A body as last synced, in the world, with nothing to hand over.
inline bool PhysicsScene::InSync(const BodyRec& b) {
  const Rigidbody& rb = *b.comp;
  return b.synced && b.inWorld && b.body && !b.partsDirty && rb.transform().version() == b.version &&
         rb.gameObject().layer() == b.objLayer && rb.isKinematic == b.kinematic && rb.mass == b.mass &&
         rb.drag == b.drag && rb.angularDrag == b.angularDrag && rb.useGravity == b.useGravity &&
         rb.freezeRotation == b.freezeRotation;
}

// Ends in one of three ways: a part that merely rode along with its body only takes the new
// version, a changed part updates or dirties the body's compound, and any other collider moves or
// re-adds its own Bullet object.
void PhysicsScene::SyncCollider(ColliderRec& r) {
  Collider& c = *r.comp;
  const Transform& t = c.transform();
  const std::uint64_t version = t.version();
  const int layer = c.gameObject().layer();
  const bool trigger = c.isTrigger && !r.controller;
  const Collider::LocalShape local = c.localShape();
  if (r.part && r.synced && !local.upright && t.parent() == r.parent && layer == r.objLayer &&
      trigger == r.isTrigger && local == r.local && c.center == r.center) {
    // A solid part whose body moved it and nothing else: its pose in the
    // body's frame and its size are what they were (a body's parts ride on
    // it in Bullet's compound), so there is nothing to hand over.
    const Transform& bt = r.body->comp->transform();
    if (t.versionBelow(r.body->comp->gameObject()) == r.localVersion && bt.lossyScale() == r.bodyScale) {
      // r.world keeps the pose of the last full pass; later checks compare only its dimensions.
      r.version = version;
      return;
    }
  }
  if (version != r.version && t.parent() != r.parent) Bind(r);  // reparented
  // A collider on a body has to move into or out of the compound when this flag flips. For a loose
  // one Bind changes nothing, and the readd test below picks up the new flag.
  if (trigger != r.isTrigger) {
    r.isTrigger = trigger;
    Bind(r);
  }
  // Read only after the binds above, since Bind clears synced when the collider changes body or
  // role.
  const bool firstSync = !r.synced;
  const bool moved = !firstSync && (version != r.version || c.center != r.center);
  const ColliderShape ws = c.worldShape();
  // Shapes are built at world size, so a change of scale that alters the dimensions needs a new
  // shape just as an edited radius does.
  const bool newShape = firstSync || !r.shape || !SameDims(ws, r.world);
  if (newShape) {
    // Bullet may still point at the old shape (an object in the world, a
    // compound not yet rebuilt): it goes at the end of the sync.
    RemoveObject(r);
    if (r.shape) retiredShapes_.push_back(std::move(r.shape));
    r.shape = MakeShape(ws);
  }
  r.local = local;
  r.center = c.center;
  r.version = version;
  r.world = ws;
  r.objLayer = layer;
  r.synced = true;

  if (r.part) {
    BodyRec& b = *r.body;
    // The part's pose seen from the body: with no rotation, a body at x = 10 and a collider at x =
    // 12 give a child at x = 2.
    const btTransform childLocal = PoseOf(b.comp->transform()).inverseTimes(ToBt(ws.world));
    if (newShape || firstSync) {
      // A pure shift moves the child in place, which is cheaper than a rebuild. It is skipped when
      // a rebuild is already due, because partIndex may be stale and the rebuild reads childLocal
      // anyway.
      b.partsDirty = true;
    } else if (!SamePose(childLocal, r.childLocal) && !b.partsDirty && b.compound && r.partIndex >= 0) {
      b.compound->updateChildTransform(r.partIndex, childLocal, true);
      ++b.shapeRevision;
      if (b.inWorld) world_->updateSingleAabb(b.body.get());
    }
    // These three values let the short path above recognise a later pass in which only the body
    // moved.
    r.childLocal = childLocal;
    r.localVersion = t.versionBelow(b.comp->gameObject());
    r.bodyScale = b.comp->transform().lossyScale();
    return;
  }

  // A loose collider starts as static; its first move after being synced turns it kinematic. That
  // costs one re-add, and later moves only update the transform and bounds.
  const bool becameKinematic = moved && !r.body && !r.controller && !r.moved;
  if (becameKinematic) r.moved = true;
  // r.layer, r.trigger and r.group hold what the object was last added with, so differing from
  // them means the filter's earlier answers are out of date.
  const bool readd = !r.inWorld || newShape || becameKinematic || layer != r.layer || trigger != r.trigger ||
                     r.group != r.body;
  if (readd) {
    RemoveObject(r);
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(ToBt(ws.world));
    r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
    AddObject(r);
  } else {
    r.object->setWorldTransform(ToBt(ws.world));
    world_->updateSingleAabb(r.object.get());
  }
}

void PhysicsScene::AddObject(ColliderRec& r) {
  ++structure_;
  if (r.inWorld || !r.object || !r.comp) return;
  // These fields and the user pointer must be set before addCollisionObject, because the
  // broadphase may consult the pair filter during that call.
  r.layer = r.objLayer;
  r.trigger = r.isTrigger;
  r.dynamic = false;
  r.moving = r.body || r.controller || r.moved;
  r.solid = true;
  r.group = r.body;
  btCollisionObject& o = *r.object;
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= r.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found for a trigger, but the solver does not push anything apart.
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (r.controller) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
  o.setCollisionFlags(flags);
  o.setUserPointer(static_cast<ObjInfo*>(&r));
  // Bullet's own group and mask let everything through; PairFilter makes the decision.
  world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Bullet skips a pair when both sides are inactive, so an object that can move is kept awake to
  // have its contacts tested against sleeping or static ones.
  o.forceActivationState(r.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  r.inWorld = true;
  inWorld_.push_back(&o);
}

// Bodies resting on an object that goes away must not hang in the air: wake
// every body whose bounds touch its bounds.
static void WakeTouching(btCollisionWorld& w, btCollisionObject* obj) {
  struct Waker : btBroadphaseAabbCallback {
    btCollisionObject* self;
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (o != self && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
      return true;
    }
  } waker;
  waker.self = obj;
  btVector3 lo, hi;
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  // Widens the bounds a little, so that a body resting with a small gap is still found.
  const btVector3 slop(0.05f, 0.05f, 0.05f);
  w.getBroadphase()->aabbTest(lo - slop, hi + slop, waker);
}

void PhysicsScene::RemoveObject(ColliderRec& r, bool wake) {
  ++structure_;
  if (!r.inWorld) return;
  if (wake) WakeTouching(*world_, r.object.get());
  world_->removeCollisionObject(r.object.get());
  r.inWorld = false;
  Leave(r.object.get());
}

void PhysicsScene::SyncBody(BodyRec& b) {
  Rigidbody& rb = *b.comp;
  if (!b.body) {
    // No motion state is passed: poses are pushed with setWorldTransform and read back in
    // WriteBack. The mass of 1 is provisional, as partsDirty forces ApplyBodySettings to run
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape_.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<ObjInfo*>(&b));
    b.partsDirty = true;
  }
  bool readd = !b.inWorld;
  bool settings = !b.synced;
  if (b.partsDirty) {
    RebuildParts(b);
    // The parts decide whether the body is solid, its inertia and its sweep radius, so the
    // settings have to be applied again.
    readd = settings = true;
  }
  const int layer = rb.gameObject().layer();
  if (rb.isKinematic != b.kinematic || layer != b.objLayer) readd = true;
  if (settings || rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
      rb.isKinematic != b.kinematic || rb.useGravity != b.useGravity || rb.freezeRotation != b.freezeRotation ||
      layer != b.objLayer) {
    // Taken out before its flags and mass change; the body goes back in at the end, when the
    // filter sees the new values.
    if (readd) RemoveBody(b);
    const bool wasKinematic = b.kinematic;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.kinematic = rb.isKinematic;
    b.useGravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
    b.objLayer = layer;
    ApplyBodySettings(b);
    // Bullet gives a kinematic body a velocity derived from its motion. Without this reset the
    // body would fly off with it on becoming dynamic.
    if (b.synced && wasKinematic && !b.kinematic) {
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  const Transform& t = rb.transform();
  const std::uint64_t version = t.version();
  // The versions differ only if something other than WriteBack or Teleport moved the transform,
  // since both of those record the version they leave behind.
  if (!b.synced || version != b.version) {
    const btTransform pose = PoseOf(t);
    b.body->setWorldTransform(pose);
    // A synced kinematic body keeps its old interpolation pose, because Bullet works out its
    // velocity from the difference between the two poses. That lets it push and carry others.
    if (!b.kinematic || !b.synced) b.body->setInterpolationWorldTransform(pose);
    if (!b.kinematic) b.body->activate(true);
    b.version = version;
    if (!readd && b.inWorld) world_->updateSingleAabb(b.body.get());
  }
  b.synced = true;
  if (readd) {
    RemoveBody(b);
    AddBody(b);
  }
}

// Builds a fresh compound from the parts, whose shape and childLocal must already be set by
// SyncCollider. The body is out of the world meanwhile.
void PhysicsScene::RebuildParts(BodyRec& b) {
  ++structure_;
  const bool wasIn = b.inWorld;
  RemoveBody(b);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  int i = 0;
  for (ColliderRec* p : b.parts) {
    // Must equal the child's position in the compound, as ColliderAt and updateChildTransform rely
    // on it.
    p->partIndex = i++;
    compound->addChildShape(p->childLocal, p->shape.get());
  }
  b.solid = !b.parts.empty();
  b.body->setCollisionShape(b.solid ? static_cast<btCollisionShape*>(compound.get()) : emptyShape_.get());
  // Frees the old compound, so it comes after the body has been pointed at its new shape.
  b.compound = std::move(compound);
  ++b.shapeRevision;
  b.partsDirty = false;
  if (wasIn) AddBody(b);
}

// Passes the values copied into the record on to Bullet, and fills the fields the pair filter
// reads. It does not look at the component, so callers must copy changed settings first.
void PhysicsScene::ApplyBodySettings(BodyRec& b) {
  btRigidBody& body = *b.body;
  b.layer = b.objLayer;
  b.dynamic = !b.kinematic;
  b.moving = true;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!b.solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (b.kinematic) {
    // In Bullet a mass of zero also marks the body static, so the collision flags are written
    // after this call.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = std::max(b.mass, 1e-4f);
    // The fallback for a body without parts is a tenth of the mass on each axis: mass 2 gives 0.2.
    btVector3 inertia(mass, mass, mass);
    inertia *= 0.1f;
    if (b.solid) {
      b.compound->calculateLocalInertia(mass, inertia);
      // Bullet treats zero inertia as an axis that cannot turn, so each axis gets a small minimum.
      inertia.setMax(btVector3(1e-4f, 1e-4f, 1e-4f) * mass);
    }
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(flags);
    // A body that was kinematic would otherwise never be allowed to sleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    if (b.solid) {
      btVector3 lo, hi;
      b.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      // Sweeping starts once a step moves the body further than its smallest half extent. Half
      // extents of 0.5, 0.1 and 0.5 give a threshold of 0.1 and a sphere of radius 0.08, which
      // fits inside the thin side.
      const float r = std::min({half.x(), half.y(), half.z()});
      body.setCcdMotionThreshold(r);
      body.setCcdSweptSphereRadius(r * 0.8f);
    }
  }
  body.updateInertiaTensor();
  // Keeps the world from overwriting the body's own gravity when it is added, which would undo
  // useGravity == false.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.useGravity && !b.kinematic ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  ApplyDamping(b);
}

void PhysicsScene::ApplyDamping(BodyRec& b) {
  // Damping as v *= 1 / (1 + dt * drag) per step; Bullet applies (1 - d)^dt.
  const float dt = dampingDt_;
  // Solves (1 - d)^dt = 1 / (1 + dt * drag) for d. With dt = 0.02 and drag = 5 the step factor is
  // 1 / 1.1, so d = 1 - 1.1^-50, about 0.9915. The result depends on dt, which is why Step applies
  // damping again when dt changes.
  auto damping = [dt](float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt); };
  b.body->setDamping(damping(b.drag), damping(b.angularDrag));
}

void PhysicsScene::AddBody(BodyRec& b) {
  ++structure_;
  if (b.inWorld || !b.body || !b.comp) return;
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  inWorld_.push_back(b.body.get());
}

void PhysicsScene::RemoveBody(BodyRec& b, bool wake) {
  ++structure_;
  if (!b.inWorld) return;
  if (wake) WakeTouching(*world_, b.body.get());
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  Leave(b.body.get());
}

// Fills the gap with the last entry, so the order of inWorld_ is not kept. An object that is not
// listed is ignored.
void PhysicsScene::Leave(const btCollisionObject* o) {
  const auto it = std::find(inWorld_.begin(), inWorld_.end(), o);
  if (it == inWorld_.end()) return;
  *it = inWorld_.back();
  inWorld_.pop_back();
}

// Frees the records whose component has unregistered. By then Detach or Unregister has taken them
// out of the other records' lists.
void PhysicsScene::Compact() {
  ++structure_;
  hasDead_ = false;
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const auto& r) { return !r->comp; }),
                   colliders_.end());
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return !b->comp; }), bodies_.end());
}

// A short path that moves a controller's object at once, without a full sync. A missing or
// unsynced object, or a changed size, is left to the next Sync.
void PhysicsScene::ControllerMoved(CharacterController& cc) {
  ColliderRec* r = cc.rec_;
  if (!r || !r->object || !r->synced) {
    dirty_ = true;
    return;
  }
  const ColliderShape ws = cc.worldShape();
  if (!SameDims(ws, r->world)) {
    dirty_ = true;
    return;
  }
  r->world = ws;
  // Recorded so that the next Sync does not treat this move as a fresh change.
  r->version = cc.transform().version();
  r->object->setWorldTransform(ToBt(ws.world));
  if (r->inWorld) world_->updateSingleAabb(r->object.get());
}

// Returns the Bullet body after bringing it up to date, or null for an unregistered component.
// Rebuild frees these bodies, so the pointer should not be kept across one.
btRigidBody* PhysicsScene::BodyOf(const Rigidbody& rb) {
  if (!rb.rec_) return nullptr;
  // A body switched to or from kinematic (or given a new mass or frozen) answers as it is now.
  if (rb.isKinematic != rb.rec_->kinematic || rb.mass != rb.rec_->mass || rb.freezeRotation != rb.rec_->freezeRotation ||
      !rb.rec_->body)
    dirty_ = true;
  SyncIfDirty();
  return rb.rec_ ? rb.rec_->body.get() : nullptr;
}

void PhysicsScene::Teleport(const Rigidbody& rb) {
  btRigidBody* body = BodyOf(rb);
  if (!body) return;
  BodyRec& b = *rb.rec_;
  const btTransform pose = PoseOf(rb.transform());
  body->setWorldTransform(pose);
  // Setting both poses keeps Bullet from reading the jump of a kinematic body as a velocity.
  body->setInterpolationWorldTransform(pose);
  if (!b.kinematic) body->activate(true);
  b.version = rb.transform().version();
  if (b.inWorld) world_->updateSingleAabb(body);
}

// ------------------------------------------------------------------ step

void PhysicsScene::Step(float dt) {
  if (dt <= 0) return;
  // Stored before Sync, because bodies set up there compute their damping from dampingDt_.
  if (dt != dampingDt_) {
    dampingDt_ = dt;
    for (auto& b : bodies_)
      if (b->comp && b->body) ApplyDamping(*b);
  }
  Sync();
  for (auto& b : bodies_) {
    if (!b->comp || !b->body) continue;
    btRigidBody& body = *b->body;
    // A kinematic body gets only its world pose set, so Bullet sees the motion: from x = 0 to 0.1
    // in 0.02 s is a velocity of 5. Its target stays pending for WriteBack. A dynamic body is
    // placed outright, and its target is used up here.
    if (b->hasTarget) {
      body.setWorldTransform(b->target);
      if (!b->kinematic) {
        body.setInterpolationWorldTransform(b->target);
        body.activate(true);
        b->hasTarget = false;
      }
    }
    // Saved before the solver changes it, so collision events can report the speed of approach and
    // not what is left after the impact.
    b->preStepVelocity = body.getLinearVelocity();
  }
  // Zero substeps makes Bullet take a single step of exactly dt, with no time carried over to the
  // next call.
  world_->stepSimulation(dt, 0, dt);
  // Transforms are written first so that handlers see the new poses, and contacts are copied out
  // before handlers run, since those may change the world.
  WriteBack();
  CollectContacts();
  DispatchContacts();
}

void PhysicsScene::WriteBack() {
  for (auto& b : bodies_) {
    if (!b->comp || !b->body) continue;
    btRigidBody& body = *b->body;
    Transform& t = b->comp->transform();
    if (b->kinematic) {
      // Without a target the transform already leads and Bullet follows, so there is nothing to
      // write.
      if (!b->hasTarget) continue;
      b->hasTarget = false;
      t.SetPositionAndRotation(ToVec(b->target.getOrigin()), ToQuat(b->target.getRotation()));
    } else {
      // A sleeping body has not moved; writing its pose would only raise the transform's version.
      if (!body.isActive()) continue;
      const btTransform& w = body.getWorldTransform();
      t.SetPositionAndRotation(ToVec(w.getOrigin()), ToQuat(w.getRotation()));
      // Bullet refreshes bounds during collision detection, before it integrates the poses, so
      // they would otherwise lag one step behind.
      if (b->inWorld) world_->updateSingleAabb(&body);
    }
    // Without this the next Sync would take the scene's own write for an outside move, and would
    // wake and reposition the body.
    b->version = t.version();
  }
}

// ------------------------------------------------------------------ contacts

void PhysicsScene::CollectContacts() {
  pairs_.clear();
  pairKeys_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // A manifold can exist for overlapping bounds alone, with no contact points.
    if (points == 0) continue;
    const ObjInfo* ia = Info(m->getBody0());
    const ObjInfo* ib = Info(m->getBody1());
    if (!ia || !ib) continue;
    // Points are looked at one by one because, on a compound body, they can belong to different
    // child colliders.
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const ColliderRec* ca = ColliderAt(m->getBody0(), pt.m_index0);
      const ColliderRec* cb = ColliderAt(m->getBody1(), pt.m_index1);
      if (!ca || !cb || !ca->comp || !cb->comp) continue;
      const bool trigger = ca->trigger || cb->trigger;
      if (trigger) {
        if (pt.getDistance() > kTriggerTouch) continue;
      } else {
        // Solid contacts need a dynamic side to count, and controllers take no part in collision
        // events.
        if (!(ia->dynamic || ib->dynamic) || ca->controller || cb->controller) continue;
        if (pt.getDistance() > kCollisionTouch) continue;
      }
      const std::uint64_t key = PairKey(ca->serial, cb->serial);
      // One entry per collider pair: the first point within the limit supplies the position and
      // normal. Points rejected above do not claim the key, so a later one still can.
      if (!pairKeys_.insert(key).second) continue;
      // Colliders with an object of their own, including triggers on a body, count as standing
      // still.
      auto velocity = [](const ObjInfo* info) {
        return info->kind == ObjInfo::Kind::Body ? ToVec(static_cast<const BodyRec*>(info)->preStepVelocity) : Vec3(0);
      };
      // The older collider is side a: it hears of the contact first.
      const bool swap = cb->serial < ca->serial;
      Pair p;
      p.key = key;
      p.trigger = trigger;
      p.a = swap ? cb->comp : ca->comp;
      p.b = swap ? ca->comp : cb->comp;
      p.serialA = std::min(ca->serial, cb->serial);
      p.serialB = std::max(ca->serial, cb->serial);
      p.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from its second object to its first, so it turns round when the
      // sides are swapped.
      p.normalOnB = ToVec(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      p.velocityA = velocity(swap ? ib : ia);
      p.velocityB = velocity(swap ? ia : ib);
      pairs_.push_back(std::move(p));
    }
  }
}

void PhysicsScene::DispatchContacts() {
  std::vector<std::pair<Event, Pair>> events;
  // Works on a local list while borrowing the member's storage, so handlers cannot disturb the
  // loop and the capacity is reused from step to step.
  events.swap(events_);
  events.clear();
  for (const Pair& p : pairs_) {
    // A trigger pair seen in the last step gets a stay, a new one an enter. Solid pairs are
    // reported only when new.
    const bool known = previousKeys_.count(p.key) != 0;
    if (p.trigger) events.emplace_back(known ? Event::TriggerStay : Event::TriggerEnter, p);
    else if (!known) events.emplace_back(Event::CollisionEnter, p);
  }
  for (const Pair& p : previous_)
    if (p.trigger && !pairKeys_.count(p.key)) events.emplace_back(Event::TriggerExit, p);
  // The history is brought up to date before any handler runs. The events hold their own copies of
  // the pairs, so a handler that leads to Rebuild does not pull them away.
  previous_.swap(pairs_);
  previousKeys_.swap(pairKeys_);
  for (const auto& [e, p] : events) Deliver(e, p);
  events.clear();
  events_.swap(events);
}

bool PhysicsScene::Valid(const Ref<Collider>& c, std::uint64_t serial) const {
  const Collider* p = c.get();
  // The serial catches a collider that was unregistered and registered again since the contact was
  // collected: its new record has a new number, so the old event is dropped.
  return p && p->rec_ && p->rec_->serial == serial && !p->gameObject().destroyed();
}

// Tells both sides, a first, and for each side the collider's object and then its body's object.
void PhysicsScene::Deliver(Event e, const Pair& p) {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider>& self = side == 0 ? p.a : p.b;
    const Ref<Collider>& other = side == 0 ? p.b : p.a;
    const std::uint64_t selfSerial = side == 0 ? p.serialA : p.serialB;
    const std::uint64_t otherSerial = side == 0 ? p.serialB : p.serialA;
    auto valid = [&] { return Valid(self, selfSerial) && Valid(other, otherSerial); };
    // Checked again for the second side, as handlers of the first may have removed either
    // collider. It also means that no exit is delivered once one of the two is gone.
    if (!valid()) return;
    // The receiving objects: the collider's and its rigid body's.
    Ref<SceneObject> targets[2] = {&self->gameObject(), nullptr};
    // Skipped when the body sits on the collider's own object, which would otherwise hear the
    // event twice.
    if (const BodyRec* b = self->rec_->body; b && b->comp && &b->comp->gameObject() != targets[0].get())
      targets[1] = &b->comp->gameObject();
    Collision col;
    if (e == Event::CollisionEnter) {
      const BodyRec* ob = other->rec_->body;
      col.collider = other.get();
      col.object = &other->gameObject();
      col.rigidbody = ob ? ob->comp : nullptr;
      col.thisCollider = self.get();
      col.point = p.point;
      // normalOnB points from b toward a.
      col.normal = side == 0 ? p.normalOnB : -p.normalOnB;
      // Own velocity minus the other's: 4 against -1 along an axis gives 5 for side a and -5 for
      // side b.
      col.relativeVelocity = side == 0 ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
    }
    for (const Ref<SceneObject>& target : targets) {
      for (std::size_t i = 0;; ++i) {
        SceneObject* obj = target.get();
        // Rechecked before each call, because a handler may destroy objects, unregister colliders
        // or change the component list. Going by index with a fresh size avoids holding an
        // iterator into a list that may change.
        if (!obj || obj->destroyed() || !valid() || i >= obj->components().size()) break;
        Component* c = obj->components()[i].get();
        switch (e) {
          case Event::TriggerEnter: c->OnTriggerEnter(*other); break;
          case Event::TriggerStay: c->OnTriggerStay(*other); break;
          case Event::TriggerExit: c->OnTriggerExit(*other); break;
          case Event::CollisionEnter: c->OnCollisionEnter(col); break;
        }
      }
    }
  }
}

}  // namespace eng::phys
