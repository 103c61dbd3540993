#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace eng {

class Component;
class ClassInfo;
class World;
struct Scene;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

// `c` as a T, or null: dynamic_cast, answered from the reflection record of
// classes declared with SORTIE_COMPONENT (a walk up a few base pointers
// instead of the RTTI search).
template <typename T, typename C>
T* ComponentAs(C* c) {
  if constexpr (requires { typename T::Self; }) {
    if constexpr (std::is_same_v<typename T::Self, T>)
      return c->GetClass().IsA(T::StaticClass()) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }
  // Path of names from the root, "A/B/C".
  std::string Path() const;
  bool destroyed() const { return pendingDestroy_; }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const ClassInfo& cls);
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  // GetComponentsInChildren into `out` (appended, same order), for callers that keep a buffer.
  template <typename T>
  void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Named messages: call the operation `op` on every component of this object
  // that has it (upwards: then on each parent; broadcast: on every active
  // descendant too). A missing receiver is ignored unless required. Returns
  // whether any component received it.
  bool SendMessage(std::string_view op, const Arg& arg = {}, SendOptions opt = SendOptions::DontRequireReceiver);
  bool SendMessageUpwards(std::string_view op, const Arg& arg = {}, SendOptions opt = SendOptions::DontRequireReceiver);
  bool BroadcastMessage(std::string_view op, const Arg& arg = {}, SendOptions opt = SendOptions::DontRequireReceiver);

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c);
  bool Deliver(std::string_view op, const Arg& arg);
  void RefreshActive(bool parentActive);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool staged_ = false;  // being built by a load; hooks wait until it is placed
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::size_t index_ = 0;  // position in the world's object list
};

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* c : transform_.children())
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void SceneObject::AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
  for (SceneObject* c : transform_.children()) c->AppendComponentsInChildren<T>(includeInactive, out);
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren<T>(includeInactive, out);
  return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->transform_.parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng
