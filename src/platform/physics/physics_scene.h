#pragma once
// The Bullet world behind PhysicsSystem (physics layer only: includes Bullet).
//
// Components register records when they are enabled; the records build their
// Bullet objects lazily at the next sync, which also picks up changed fields,
// layers and transforms. Nothing here calls game code except DispatchContacts.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/raycast_hit.h"

namespace eng {
class CharacterController;
class Rigidbody;
}  // namespace eng

namespace eng::phys {

struct BodyRec;

// What a Bullet object's user pointer leads to.
struct ObjInfo {
  enum class Kind : std::uint8_t { Collider, Body };
  explicit ObjInfo(Kind k) : kind(k) {}
  Kind kind;
  int layer = 0;         // pair filtering layer, as added to the world
  bool trigger = false;  // a trigger collider
  bool dynamic = false;  // a simulated rigid body
  bool moving = false;   // not static: bodies, their triggers, controllers, moved colliders
  bool solid = true;     // false for a body without solid colliders
  const void* group = nullptr;  // the rigid body it belongs to: no pairs within one body
};

struct ColliderRec : ObjInfo {
  ColliderRec() : ObjInfo(Kind::Collider) {}
  Collider* comp = nullptr;  // null once unregistered
  std::uint64_t serial = 0;
  bool controller = false;
  // Which fields make its local shape, so a sync can compare just those.
  enum class Fields : std::uint8_t { Box, Sphere, Capsule, Controller, Other };
  Fields fields = Fields::Other;
  BodyRec* body = nullptr;  // the rigid body it belongs to (a part, or a trigger riding on it)
  bool part = false;        // a solid piece of body's compound shape
  int partIndex = -1;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object when not a part
  bool inWorld = false;
  bool moved = false;  // a collider without a body whose transform moved: kinematic from then on
  bool synced = false;
  bool needsBind = true;                // find its rigid body at the next sync
  const SceneObject* parent = nullptr;  // its object's parent when last bound
  // State at the last sync.
  Collider::LocalShape local;
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
  int objLayer = 0;
  std::uint64_t version = 0;
  ColliderShape world;      // world shape at the last sync
  btTransform childLocal;   // a part: pose in the body's frame
  // A part: its transform's versionBelow the body's object, and the body's
  // world scale, when childLocal was worked out.
  std::uint64_t localVersion = 0;
  Vec3 bodyScale{0, 0, 0};
};

struct BodyRec : ObjInfo {
  BodyRec() : ObjInfo(Kind::Body) {}
  Rigidbody* comp = nullptr;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> parts;     // solid colliders, in compound (registration) order
  std::vector<ColliderRec*> attached;  // every collider that belongs to it, triggers too
  bool partsDirty = true;
  // Grows whenever its compound shape is rebuilt or a part moves in it.
  std::uint64_t shapeRevision = 0;
  bool inWorld = false;
  bool synced = false;
  // Settings at the last sync.
  float mass = 1, drag = 0, angularDrag = 0;
  bool kinematic = false, useGravity = true, freezeRotation = false;
  int objLayer = 0;
  std::uint64_t version = 0;
  bool hasTarget = false;
  btTransform target;
  btVector3 preStepVelocity{0, 0, 0};
};

struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = true;
  const SceneObject* ignoreRoot = nullptr;  // skip colliders on this object and below it
};

struct SweepResult {
  bool hit = false;
  float fraction = 1;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  const ColliderRec* collider = nullptr;
};

// What a capsule sweep's walk of the broadphase offered its filter, in
// order: the same walk offering the same objects, taken or left alike,
// where and as they were, gives the same answer.
struct Offered {
  const btCollisionObject* object;
  bool taken;
  std::uint64_t parts;  // a body's parts the filter takes, one bit each
  std::uint64_t revision;  // a body's shapeRevision
  btTransform pose;
};
struct SweepMemo {
  bool valid = false;
  std::uint64_t structure = 0;
  Vec3 from{0, 0, 0}, to{0, 0, 0};
  float radius = 0, height = 0;
  QueryFilter filter;
  bool cut = false;  // the walk stopped asking once a hit at fraction 0 was found
  std::vector<Offered> offered;
  SweepResult result;
};

class PhysicsScene {
 public:
  explicit PhysicsScene(const Settings& settings);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // ---- Registration (components call these when enabled and disabled).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);

  // ---- Frame.
  void Sync();
  void SyncIfDirty() {
    if (dirty_) Sync();
  }
  void Step(float dt);
  // Drops every Bullet object and starts an empty Bullet world; records stay
  // and rebuild at the next sync in registration order.
  void Rebuild();
  void GravityChanged();
  void LayersChanged() {
    layersChanged_ = true;
    dirty_ = true;
  }

  // ---- Queries (engine types in, engine types out).
  bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f, RaycastHit* hit);
  void RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                  std::vector<RaycastHit>& out);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, const QueryFilter& f,
                  RaycastHit* hit);
  void SphereCastAll(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, const QueryFilter& f,
                     std::vector<RaycastHit>& out);
  void OverlapSphere(const Vec3& center, float radius, const QueryFilter& f, std::vector<Collider*>& out);
  bool CheckSphere(const Vec3& center, float radius, const QueryFilter& f);

  // ---- Character controllers.
  // Sweeps an upright capsule (centre to centre) against solid colliders.
  SweepResult SweepCapsule(const Vec3& from, const Vec3& to, float radius, float height, const QueryFilter& f);
  // How far to move an upright capsule to get it out of what it overlaps
  // (zero when it overlaps nothing); one pass.
  Vec3 Depenetration(const Vec3& center, float radius, float height, const QueryFilter& f);
  // Puts a controller's own object where its transform now is.
  void ControllerMoved(CharacterController& cc);

  // ---- Rigid bodies: null when the component is not registered.
  btRigidBody* BodyOf(const Rigidbody& rb);
  // Puts a body where its transform now is (velocity kept).
  void Teleport(const Rigidbody& rb);

  // ---- Inspection.
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
  // Resolves a Bullet object (and a compound child index) to its collider.
  static const ColliderRec* ColliderAt(const btCollisionObject* obj, int childIndex);
  static const ObjInfo* Info(const btCollisionObject* obj) {
    return static_cast<const ObjInfo*>(obj->getUserPointer());
  }

 private:
  struct Pair {
    std::uint64_t key = 0;  // both serials
    Ref<Collider> a, b;
    std::uint64_t serialA = 0, serialB = 0;
    bool trigger = false;
    Vec3 point{0, 0, 0}, normalOnB{0, 0, 0};  // collisions: from b toward a
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  };
  enum class Event : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

  void CreateWorld();
  void DestroyWorld();
  BodyRec* FindBody(const Collider& c) const;
  void Bind(ColliderRec& r);
  void Detach(ColliderRec& r);
  static bool InSync(const ColliderRec& r);
  static bool InSync(const BodyRec& b);
  void SyncCollider(ColliderRec& r);
  void SyncBody(BodyRec& b);
  void RebuildParts(BodyRec& b);
  void AddObject(ColliderRec& r);
  void RemoveObject(ColliderRec& r, bool wake = true);
  void AddBody(BodyRec& b);
  void RemoveBody(BodyRec& b, bool wake = true);
  void ApplyBodySettings(BodyRec& b);
  void ApplyDamping(BodyRec& b);
  void WriteBack();
  void CollectContacts();
  void DispatchContacts();
  void Deliver(Event e, const Pair& p);
  bool Valid(const Ref<Collider>& c, std::uint64_t serial) const;
  void Compact();
  // The objects in the world the filter takes whose bounds meet [lo, hi]:
  // all that a query inside those bounds can meet. False when none.
  bool Candidates(const btVector3& lo, const btVector3& hi, const QueryFilter& f,
                  std::vector<btCollisionObject*>& out) const;

  const Settings& settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btSphereShape> emptyShape_;  // shape of a body with no solid colliders

  std::vector<std::unique_ptr<ColliderRec>> colliders_;  // registration order
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
  std::vector<btCollisionObject*> candidates_;  // scratch of the sphere queries
  // Every collider's and body's object in the Bullet world, in no order: the
  // sphere queries' first look runs down it.
  std::vector<btCollisionObject*> inWorld_;
  void Leave(const btCollisionObject* o);
  std::vector<const btDbvtNode*> rayStack_;     // scratch of the rays' walks

  bool SameWalk(const SweepMemo& m, const btConvexShape& capsule, const btTransform& from,
                const btTransform& to) const;
  SweepMemo sweepMemos_[4];
  unsigned nextMemo_ = 0;
  // Grows whenever objects join or leave the world, colliders bind to bodies
  // or a body's parts are rebuilt: remembered sweeps are void then.
  std::uint64_t structure_ = 0;
  std::uint64_t nextSerial_ = 1;
  bool dirty_ = true;
  bool bindsPending_ = false;  // some collider waits for Bind
  bool layersChanged_ = false;
  bool hasDead_ = false;
  float dampingDt_ = 0.02f;

  std::vector<Pair> pairs_, previous_;
  std::vector<std::pair<Event, Pair>> events_;
  std::unordered_set<std::uint64_t> pairKeys_, previousKeys_;
};

}  // namespace eng::phys
