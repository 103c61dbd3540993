/*
 * Flies the jump opening without any state of its own: each call works out the stage from the
 * scene, testing for landed first, then aboard, then falling. A false return hands the controls to
 * the caller, either because there is no jump or because it is over.
 */
#include "player/autoplay_skydive.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "sequences/plane_move.h"
#include "sequences/sky_dive_controller.h"
#include "sequences/sky_dive_opening.h"

namespace autoplay {

namespace {

constexpr float kJumpReach = 12;   // exit this close (horizontally) to the zone's centre: jump
constexpr float kSteerGain = 0.25f;  // stick per metre off the centre (full stick from 4 m)

float Flat(const eng::Vec3& a, const eng::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void Record(AutoplayResult& result) {
  // Runs on every call after landing, so the check keeps "jump" from piling up.
  if (result.sequences.find("jump") != std::string::npos) return;
  result.sequences += result.sequences.empty() ? "jump" : " jump";
}

}  // namespace

bool PilotSkyDive(eng::World& w, AutoplayResult& result) {
  SkyDiveOpening* opening = w.FindObjectOfType<SkyDiveOpening>();
  if (!opening || !opening->jumpMission()) return false;
  eng::ScriptedInput& in = w.Sys<eng::InputSystem>().scripted();
  if (opening->landed()) {
    Record(result);
    return false;
  }
  const eng::SceneObject* zone = opening->LandingZone.get();
  // Without a landing zone the bot aims for the world origin.
  const eng::Vec3 centre = zone ? zone->transform().position() : eng::Vec3(0);
  if (PlaneMove* plane = w.FindObjectOfType<PlaneMove>(); plane && !plane->Jumped) {
    const eng::SceneObject* exit = plane->PlaneExitPoint.get();
    // The tap repeats each frame within reach until the plane reports the jump.
    if (exit && Flat(exit->transform().position(), centre) < kJumpReach) in.Tap("Jump");
    return true;
  }
  SkyDiveController* diver = opening->Diver.get();
  // No body to steer, or already down: centre the stick but keep hold of the controls until the
  // opening itself has landed.
  if (!diver || !diver->gameObject().activeInHierarchy() || diver->landed()) {
    in.SetAxis("Vertical", 0);
    in.SetAxis("Horizontal", 0);
    return true;
  }
  // The stick moves the body along world axes: forward is +x, right is -z.
  const eng::Vec3 me = diver->transform().position();
  // A centre 2 m further along +x gives half stick forward; one 8 m further along +z gives full
  // stick left.
  in.SetAxis("Vertical", std::clamp((centre.x - me.x) * kSteerGain, -1.0f, 1.0f));
  in.SetAxis("Horizontal", std::clamp(-(centre.z - me.z) * kSteerGain, -1.0f, 1.0f));
  if (!diver->ParachuteOpened && me.y - centre.y < kCanopyHeight) in.Tap("Jump");
  return true;
}

}  // namespace autoplay
