/*
 * Keeps each object's local pose and works out its world pose only when asked. A setter stamps its
 * transform with the next number of one global sequence and moves the global epoch on; descendants
 * are not touched. A reader compares the newest stamp on its parent chain with the one its cached
 * matrix was built from and rebuilds, parents first, only when they differ. World-space setters
 * convert into the parent's space and go through the local ones. Const reads write the caches
 * without locking, so they need the same single-threaded use as the setters.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace eng {

namespace {
// Incremented before use, so the first stamp is 1 and 0 stays free for "never computed" in
// cachedAt_.
std::uint64_t g_lastStamp = 0;

// translate(p) * rotate(q) * scale(s), written out: the two products would
// only add zeros to these numbers.
Mat4 LocalMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
  // Scaling the columns is the same as multiplying by the scale on the right. With no rotation, s
  // = (2,1,1) and p = (5,0,0), the point (1,0,0) lands at 2 + 5 = 7 on x.
  Mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}
}  // namespace

// Starts above the 0 in versionEpoch_ and refreshEpoch_, so a new transform does not pass for up
// to date.
std::uint64_t Transform::epoch_ = 1;

Transform::Transform(SceneObject& owner) : owner_(owner), stamp_(++g_lastStamp) { ++epoch_; }

void Transform::MarkDirty() {
  stamp_ = ++g_lastStamp;
  ++epoch_;
}

void Transform::HierarchyChanged() { ++epoch_; }

std::uint64_t Transform::WorkOutVersion() const {
  std::uint64_t v = stamp_;
  for (const SceneObject* p = parent_; p; p = p->transform().parent_) {
    const Transform& t = p->transform();
    // An ancestor's version remembered in this epoch already covers everything above it, so the
    // walk ends there. Own stamp 4, parent's stamp 9 and a grandparent remembered at 7 give 9.
    if (t.versionEpoch_ == epoch_) {
      v = std::max(v, t.version_);
      break;
    }
    v = std::max(v, t.stamp_);
  }
  version_ = v;
  versionEpoch_ = epoch_;
  return v;
}

std::uint64_t Transform::versionBelow(const SceneObject& ancestor) const {
  std::uint64_t v = 0;
  // Stops before the ancestor's own stamp: stamps 5 here, 8 on the parent and 12 on the ancestor
  // above give 8, so moving the ancestor alone changes nothing.
  for (const Transform* t = this; &t->owner_ != &ancestor; t = &t->parent_->transform()) {
    v = std::max(v, t->stamp_);
    if (!t->parent_) break;
  }
  return v;
}

void Transform::Refresh() const {
  if (refreshEpoch_ == epoch_) return;
  refreshEpoch_ = epoch_;
  if (!parent_) {
    // The epoch also moves for changes elsewhere; the stamp tells whether this root itself
    // changed.
    if (cachedAt_ == stamp_) return;
    world_ = LocalMatrix(localPos_, localRot_, localScale_);
    worldRot_ = localRot_;
    worldScale_ = localScale_;
    cachedAt_ = stamp_;
    return;
  }
  const Transform& p = parent_->transform();
  p.Refresh();  // now p.cachedAt_ is p.version()
  // Own stamp 3 under a parent cached at 8 gives 8. When an unrelated object moves, the epoch
  // changes but this stays 8, and the matrix is kept.
  const std::uint64_t v = std::max(stamp_, p.cachedAt_);
  if (cachedAt_ == v) return;
  world_ = p.world_ * LocalMatrix(localPos_, localRot_, localScale_);
  worldRot_ = glm::normalize(p.worldRot_ * localRot_);
  // The product per axis ignores rotation between parent and child, so under an unevenly scaled
  // parent it only approximates what world_ holds exactly.
  worldScale_ = p.worldScale_ * localScale_;
  cachedAt_ = v;
}

// Setting a transform to the very value it has is no change of pose: the
// version stays, so nothing that follows it is done again (an agent's object
// written back where it stands, say).
template <typename T>
static bool Same(const T& a, const T& b) {
  // Compares bits: 0.0 and -0.0 count as different, which costs just a rebuild, while a NaN with
  // the same bits counts as equal.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void Transform::SetLocalPosition(const Vec3& p) {
  if (Same(p, localPos_)) return;
  localPos_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  if (Same(n, localRot_)) return;
  localRot_ = n;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  Refresh();
  return world_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPos_;
  return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
  if (!parent_) return localRot_;
  Refresh();
  return worldRot_;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
  // Under an unrotated, unscaled parent at (10,0,0), the world point (12,0,0) is stored as the
  // local (2,0,0).
  if (!parent_) SetLocalPosition(p);
  else SetLocalPosition(Vec3(parent_->transform().worldToLocal() * Vec4(p, 1.0f)));
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse has to stand on the left.
  if (!parent_) SetLocalRotation(q);
  else SetLocalRotation(glm::inverse(parent_->transform().rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }

void Transform::Translate(const Vec3& d, Space space) {
  // The offset is turned by the object's rotation but not scaled, so d keeps its length in world
  // units.
  if (space == Space::Self) SetPosition(position() + rotation() * d);
  else SetPosition(position() + d);
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
  const Quat r = EulerDeg(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRot_ * r);
  else SetRotation(r * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float deg) {
  const Quat r = AngleAxisDeg(deg, axis);
  // Turns the offset from the point, then the object by the same rotation: 180 degrees about y
  // around the origin takes (1,0,0) to (-1,0,0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

void Transform::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->transform().parent_)
    if (p == &owner_) return;  // would make a cycle
  // The world pose is needed only to keep it (a scene load parents thousands
  // of new objects that keep their local pose).
  Vec3 wp(0), ws(1);
  Quat wr(1, 0, 0, 0);
  if (worldPositionStays) {
    // Read before parent_ changes, since these getters go through the parent.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  World& w = owner_.world();
  if (parent_) {
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
  } else if (!owner_.staged_) {
    w.RemoveRoot(&owner_);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->transform().children_.push_back(&owner_);
    if (!owner_.staged_ && parent_->scene_) owner_.scene_ = parent_->scene_;
  } else if (!owner_.staged_) {
    w.AddRoot(&owner_, owner_.scene_ ? *owner_.scene_ : w.activeScene());
  }
  if (worldPositionStays) {
    // The setters below may find the local values unchanged and skip their stamp, though the new
    // parent still changes the world pose.
    MarkDirty();
    SetPosition(wp);
    SetRotation(wr);
    if (parent_) {
      const Vec3 ps = parent_->transform().lossyScale();
      // Divides the parent's scale out again: a world scale of 6 under a parent of 2 is stored as
      // 3. An axis where the parent has 0 cannot be divided and takes the world value.
      SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
      SetLocalScale(ws);
    }
  } else {
    MarkDirty();
  }
  if (!owner_.staged_) owner_.RefreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

SceneObject* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    SceneObject* next = nullptr;
    if (part == "..") {
      // At a root this is null and ends the search. Empty parts stay in place, so "A//B" means
      // "A/B" and an empty path finds the object itself.
      next = cur->parent_;
    } else if (part == "." || part.empty()) {
      next = &cur->owner_;
    } else {
      // Takes the first child of that name in sibling order and does not come back to try a later
      // one of the same name.
      for (SceneObject* c : cur->children_)
        if (c->name() == part) {
          next = c;
          break;
        }
    }
    if (!next) return nullptr;
    cur = &next->transform();
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return &cur->owner_;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->transform().children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->transform().children_;
  sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
  // Clamped after the removal, so the size means the last place: of three children, index 9 ends
  // up at 2.
  i = std::clamp(i, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + i, &owner_);
}

SceneObject* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = &t->parent_->transform();
  return &t->owner_;
}

bool Transform::IsChildOf(const SceneObject& ancestor) const {
  // Starts at this transform, so an object counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_ ? &t->parent_->transform() : nullptr)
    if (&t->owner_ == &ancestor) return true;
  return false;
}

}  // namespace eng
