/*
 * Gives engine tests two components: one whose lifecycle hooks append to a shared journal, so a
 * test can check which hooks ran and in what order, and one that overrides no hook. The journal is
 * a single process-wide list that nothing here clears, so entries from one test stay for the next
 * unless a test empties it.
 */
#pragma once
// Small components shared by the engine tests.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace enginetest {

// Every hook call as "name:Hook", in order.
std::vector<std::string>& Journal();

class Recorder : public eng::Component {
  SORTIE_COMPONENT(Recorder, eng::Component)
 public:
  std::string label = "r";
  int updates = 0;
  float lastArg = 0;
  std::string lastText;
  eng::Ref<eng::SceneObject> target;
  eng::Ref<Recorder> peer;
  std::vector<eng::Ref<eng::SceneObject>> list;

  void Awake() override { Journal().push_back(label + ":Awake"); }
  void OnEnable() override { Journal().push_back(label + ":OnEnable"); }
  void Start() override { Journal().push_back(label + ":Start"); }
  void Update() override {
    ++updates;
    Journal().push_back(label + ":Update");
  }
  void OnDisable() override { Journal().push_back(label + ":OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ":OnDestroy"); }

  void Ping() { Journal().push_back(label + ":Ping"); }
  void Damage(float amount) {
    lastArg = amount;
    Journal().push_back(label + ":Damage");
  }
  // Adds no journal entry, unlike Ping and Damage; the effect shows only in lastText.
  void Say(std::string t) { lastText = t; }
};

// A component with no per-frame hooks.
class Quiet : public eng::Component {
  SORTIE_COMPONENT(Quiet, eng::Component)
 public:
  int value = 0;
  void Bump() { ++value; }
};

}  // namespace enginetest
