#pragma once
// Base of everything the engine hands out by reference (scene objects and
// components), and Ref<T>: a weak reference that reads as null once its target
// has been destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process.
  std::uint64_t InstanceId() const { return (std::uint64_t(gen_) << 32) | slot_; }
  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return gen_; }

  // True while the object exists (it may be pending destruction).
  static bool IsAlive(std::uint32_t slot, std::uint32_t gen) {
    return slot < generations_.size() && generations_[slot] == gen;
  }

 protected:
  friend class World;
  // Ends the object's life as far as references can tell, as destruction
  // would, while its memory stays: for a world whose objects are left to the
  // end of the process. The destructor then leaves the id alone.
  void Retire();

 private:
  // Generation per slot, odd while a live object holds the slot (read on
  // every Ref access, hence inline).
  static inline std::vector<std::uint32_t> generations_;
  static inline std::vector<std::uint32_t> freeSlots_;
  std::uint32_t slot_;
  std::uint32_t gen_;
};

// Weak reference by slot and generation: O(1) to check, never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) {
    Reset(o.get());
  }

  T* get() const { return (ptr_ && Object::IsAlive(slot_, gen_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  // Exact-match overloads, so comparing with a pointer never competes with
  // the built-in pointer comparison through the conversion above.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, T* p) { return a.get() == p; }
  friend bool operator==(const Ref& a, const T* p) { return a.get() == p; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      const Object* o = p;
      slot_ = o->slot();
      gen_ = o->generation();
    } else {
      slot_ = gen_ = 0;
    }
  }
  // The raw pointer even if destroyed; only for remapping copies.
  T* raw() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

}  // namespace eng
