#pragma once
// The ears of the scene. The static volume and pause flag are global, like
// the device's master controls: volume (0..1) scales every sound, and while
// paused no sound advances or is heard (sounds started meanwhile wait too).
// The component marks where 3D sounds are heard from (usually the camera).
#include "platform/engine/component.h"

namespace eng {

class AudioListener : public Component {
  SORTIE_COMPONENT(AudioListener, eng::Component)
 public:
  static float volume();
  static void SetVolume(float v);  // clamped to 0..1
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
