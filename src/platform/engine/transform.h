#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

class SceneObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner);

  SceneObject& gameObject() const { return owner_; }

  // Local (relative to the parent).
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return ToEulerDeg(localRot_); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(EulerDeg(deg)); }

  // World.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return ToEulerDeg(rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(EulerDeg(deg)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& d, Space space = Space::Self);
  void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float deg);
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  // Keeps the world pose by default.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  // Descendant by "A/B/C" path of names.
  SceneObject* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  SceneObject* root() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  // Grows whenever the world pose of this transform changes (for caches).
  // Asked again before anything moved, it answers from what it remembered:
  // a physics sync asks it of every collider twice a frame.
  std::uint64_t version() const { return versionEpoch_ == epoch_ ? version_ : WorkOutVersion(); }
  // The same over the chain from this transform up to `ancestor`, which is
  // left out: it grows when this transform moves against `ancestor` (0 when
  // this is `ancestor`'s own; the whole chain when it is no ancestor).
  std::uint64_t versionBelow(const SceneObject& ancestor) const;

 private:
  friend class SceneObject;
  friend class World;
  // The local pose or the parent changed. Costs the same however many
  // descendants there are: they see it through version().
  void MarkDirty();
  // A parent link was set or cut without MarkDirty (objects made, copied or
  // taken apart by the world): the remembered versions are stale.
  static void HierarchyChanged();
  // Brings the cached world pose up to date (parents first).
  void Refresh() const;
  std::uint64_t WorkOutVersion() const;

  // Moves on whenever a local pose or a parent link changes anywhere. Between
  // two such changes every version() is what it was: a physics sync or a run
  // of queries asks for the versions of many transforms that share ancestors,
  // and each is worked out once instead of walking to the root every time.
  static std::uint64_t epoch_;

  SceneObject& owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPos_{0, 0, 0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // When the local pose or the parent last changed, from one sequence for
  // every transform: the world pose depends on nothing else than these
  // stamps along the parent chain, and version() is the newest of them.
  std::uint64_t stamp_;
  // The world pose as of version() == cachedAt_ (0: never computed).
  mutable std::uint64_t cachedAt_ = 0;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  // version() and Refresh() as of a moment when no pose or parent link has
  // changed since (see epoch_).
  mutable std::uint64_t version_ = 0;
  mutable std::uint64_t versionEpoch_ = 0;
  mutable std::uint64_t refreshEpoch_ = 0;
};

}  // namespace eng
