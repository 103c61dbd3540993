#pragma once
// The game's own main-menu scene, driven by pointer presses on its widgets.
#include <functional>
#include <string>

#include "game_support/game_fixture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_driver.h"

namespace menutest {

class MenuTest : public gametest::GameTest {
 protected:
  // Seeds a first run, applies `setup` to the store, then loads the menu.
  void OpenMenu(const std::function<void()>& setup = {}) {
    store.SetInt("privacyPanel", 1);
    world.LoadScene("_MainMenu");  // seeds the first run
    if (setup) {
      setup();
      world.LoadScene("_MainMenu");  // the menu as it opens with that state
    }
    Frame();
  }
  // Story progress as a first run leaves it: episodes 0-3 open, none played.
  void ResetProgress() {
    for (int e = 0; e < 5; ++e) {
      store.SetInt("Episode_" + std::to_string(e), 0);
      store.SetInt("IsEpisode_" + std::to_string(e), e < 4 ? 1 : 0);
    }
  }
  bool Click(const std::string& path) {
    const bool hit = eng::UITestDriver::Click(world, path);
    Frame();
    return hit;
  }
  bool Visible(const std::string& path) {
    eng::SceneObject* o = eng::UITestDriver::FindAny(world, path);
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    eng::SceneObject* o = eng::UITestDriver::FindAny(world, path);
    const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    const double end = world.time().unscaledTime + seconds;
    while (!done() && world.time().unscaledTime < end) Frame();
    return done();
  }
};

}  // namespace menutest
