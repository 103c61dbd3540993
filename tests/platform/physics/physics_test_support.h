/*
 * Free functions build named primitives in whatever world they are given, and the fixture wraps
 * them around a world of its own, so a test can use the fixture's world or create a separate one
 * per case. An object is named, placed and put on its layer before its collider is added, and the
 * collider's fields are filled in last. Contacts reach a test through ContactLog, which is
 * attached to an object and read once the steps have run.
 */
#pragma once
// Small scenes for the physics tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace physicstest {

using eng::Vec3;

// Records the contacts its object receives, as "enter NAME", "exit NAME" and
// "hit NAME"; stays are only counted. `onEnter` runs after an enter is logged.
class ContactLog : public eng::Component {
  SORTIE_COMPONENT(ContactLog, eng::Component)
 public:
  // Trigger and solid contacts share this list in order of arrival, so a test can compare the
  // whole sequence; the end of a solid contact leaves no entry.
  std::vector<std::string> events;
  int stays = 0;
  // A copy of the latest solid contact: a later hit overwrites it, and trigger callbacks leave it
  // alone.
  eng::Collision last;
  std::function<void(eng::Collider&)> onEnter;

  void OnTriggerEnter(eng::Collider& c) override {
    events.push_back("enter " + c.gameObject().name());
    // The entry is already in the list here, so a handler can tell the first enter by a size of 1.
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(eng::Collider&) override { ++stays; }
  void OnTriggerExit(eng::Collider& c) override { events.push_back("exit " + c.gameObject().name()); }
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("hit " + c.object->name());
    last = c;
  }
};

inline eng::SceneObject* MakeBox(eng::World& w, const std::string& name, const Vec3& pos, const Vec3& size,
                                 int layer = 0, bool trigger = false) {
  eng::SceneObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->SetLayer(layer);
  auto* c = o->AddComponent<eng::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

inline eng::SceneObject* MakeSphere(eng::World& w, const std::string& name, const Vec3& pos, float radius,
                                    int layer = 0, bool trigger = false) {
  eng::SceneObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->SetLayer(layer);
  auto* c = o->AddComponent<eng::SphereCollider>();
  c->radius = radius;
  c->isTrigger = trigger;
  return o;
}

// A 40 x 1 x 40 floor whose top is at y = 0.
inline eng::SceneObject* MakeFloor(eng::World& w) { return MakeBox(w, "Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

// Runs whole fixed steps (the frame time equals the fixed step).
inline void Steps(eng::World& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(w.time().fixedDeltaTime);
}

class PhysicsTest : public ::testing::Test {
 protected:
  eng::World world;

  eng::SceneObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0,
                        bool trigger = false) {
    return MakeBox(world, name, pos, size, layer, trigger);
  }
  eng::SceneObject* Sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0,
                           bool trigger = false) {
    return MakeSphere(world, name, pos, radius, layer, trigger);
  }
  eng::SceneObject* Floor() { return MakeFloor(world); }
  // The qualified name is needed: inside the class, Steps finds this member, which hides the free
  // function.
  void Steps(int n) { physicstest::Steps(world, n); }
};

}  // namespace physicstest
