#pragma once
// The flight overlay on the player's aircraft: a crosshair in the middle of
// the screen (the chase view's or the cockpit's) and a marker over every
// object of the target tags ahead of the aircraft and of the camera within
// sight range; the target the current weapon has locked gets the lock
// marker on top.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace eng {
class Camera;
}  // namespace eng
class FlightSystem;

namespace AirStrike {

enum class NavMode { Third = 0, Cockpit = 1 };

class Indicator : public eng::Component {
  SORTIE_COMPONENT(Indicator, eng::Component)
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  std::vector<std::string> NavTexture{"frame"};  // marker sprite per tag
  std::string Crosshair = "crosshair";
  std::string Crosshair_in = "ring";
  eng::Vec2 CrosshairOffset{0, 0};
  eng::Vec2 CrosshairOffset_in{0, 0};
  float DistanceSee = 800;
  float Alpha = 0.7f;
  std::vector<eng::Ref<eng::Camera>> CockpitCamera;
  int PrimaryCameraIndex = 0;
  bool Show = true;
  NavMode Mode = NavMode::Third;
  eng::Ref<FlightSystem> flight;
  eng::Ref<eng::Camera> CurrentCamera;
  std::string LockTexture = "ring";
  float MarkerSize = 48;  // pixels

  void Awake() override;
  void Update() override;

  // What the overlay shows over a target this frame (for the bot's checks and tests).
  int markersDrawn() const { return markers_; }
  bool lockShown() const { return lockShown_; }

 private:
  void Draw(eng::Camera& cam);
  int markers_ = 0;
  bool lockShown_ = false;
  bool lockReported_ = false;
};

}  // namespace AirStrike
