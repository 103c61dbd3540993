#pragma once
// Base of every behaviour on a scene object. Hooks, in the order the world
// calls them: Awake (created, or first activated), OnEnable, Start (before the
// first Update/FixedUpdate), FixedUpdate (each physics step), Update, LateUpdate,
// OnDisable, OnDestroy. Contact and IK hooks are called by the physics and
// animation layers.
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace eng {

class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  static const ClassInfo& StaticClass();
  virtual const ClassInfo& GetClass() const { return StaticClass(); }

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  const std::string& tag() const { return owner_->tag(); }
  bool CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts (physics layer) and the animator's IK pass.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnAnimatorIK(int layer) {}

  // Timed routines owned by this component.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of this component's operations by name (game time).
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking(std::string_view op) const;

  // Shortcuts to the object's.
  template <typename T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const { return owner_->GetComponentInChildren<T>(includeInactive); }
  template <typename T>
  T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
  bool SendMessage(std::string_view op, const Arg& arg = {}) { return owner_->SendMessage(op, arg); }
  bool SendMessageUpwards(std::string_view op, const Arg& arg = {}) { return owner_->SendMessageUpwards(op, arg); }
  bool BroadcastMessage(std::string_view op, const Arg& arg = {}) { return owner_->BroadcastMessage(op, arg); }

  // Calls an operation of this component by name; false when it has none or
  // the argument does not fit.
  bool CallOperation(std::string_view op, const Arg& arg = {});

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool listed_ = false;       // in the world's per-frame lists
  bool startQueued_ = false;
  int routineCount_ = 0;
  int hookSlot_[3] = {-1, -1, -1};
  std::size_t classSlot_ = static_cast<std::size_t>(-1);  // place in the world's list of its class
};

}  // namespace eng
