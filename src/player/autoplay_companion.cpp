/*
 * Presses the companion's call button with a simulated touch and adds up the shots of each
 * companion gun it has seen. Step must run for Greeting to return anything, since the greeting
 * window opens when the first gun is found. Presses are spaced in real time, while the call delay
 * and the greeting run on game time.
 */
#include "player/autoplay_companion.h"

#include <algorithm>

#include "ai/f_companion.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_gun.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/autoplay_result.h"

void AutoplayCompanion::Step(eng::World& w, double gameTime, AutoplayResult& result) {
  const double now = w.time().unscaledTime;
  FCompanionRespawnScript* prompt = w.FindObjectOfType<FCompanionRespawnScript>();
  if (prompt && gameTime >= kCallAfter && now >= nextPress_) {
    if (eng::SceneObject* call = prompt->transform().Find("Call"); call && call->activeInHierarchy()) {
      // A finger on the middle of the button.
      eng::Rect local;
      eng::Affine2 toScreen;
      eng::ResolveUI(*call, local, toScreen);
      const eng::Vec2 at = toScreen.Apply(local.center());
      w.Sys<eng::UISystem>().PointerDown(0, at);
      w.Sys<eng::UISystem>().PointerUp(0, at);
    }
    // The wait also starts when the button is hidden, so it is looked up at most once every 3 s.
    nextPress_ = now + 3;  // a video that was not there is asked for again later
  }
  for (FCompanionHandlerScript* c : w.FindObjectsOfType<FCompanionHandlerScript>()) {
    eng::SoldierGun* gun = c->GetComponent<eng::SoldierGun>();
    // Matching by pointer keeps a gun from being listed, and counted, twice.
    if (gun && std::none_of(guns_.begin(), guns_.end(), [gun](const auto& g) { return g.first.get() == gun; }))
      guns_.emplace_back(eng::Ref<eng::SoldierGun>(gun), 0);
  }
  int total = shotsOfGone_;
  for (auto it = guns_.begin(); it != guns_.end();) {
    if (!it->first) {
      // Banks the last count of a gun that is gone, so the total never loses it: 12 shots from a
      // fallen companion and 5 from the next give 17.
      shotsOfGone_ += it->second;
      total += it->second;
      it = guns_.erase(it);
      continue;
    }
    it->second = it->first->shotsFired();
    total += it->second;
    ++it;
  }
  if (!guns_.empty() || shotsOfGone_ > 0 || result.companionShots >= 0) result.companionShots = total;
  if (greetUntil_ < 0 && !guns_.empty()) greetUntil_ = gameTime + kGreeting;
}

const eng::Vec3* AutoplayCompanion::Greeting(eng::World& w, double gameTime) {
  if (greetUntil_ < 0 || gameTime >= greetUntil_) return nullptr;
  const FCompanionHandlerScript* her = w.FindObjectOfType<FCompanionHandlerScript>();
  if (!her) return nullptr;
  greetAt_ = her->transform().position() + eng::Vec3(0, 1.3f, 0);
  // Points at a member that the next call overwrites, so callers should not hold on to it.
  return &greetAt_;
}
