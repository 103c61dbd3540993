// The animation data readers, fed any text: as an animator controller and as
// a clip. A bad text must end as an AnimationDataError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/data_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    eng::AnimatorController::FromText("fuzz", text, "fuzz.json");
  } catch (const eng::AnimationDataError&) {
  }
  try {
    eng::AnimationClip::FromText("fuzz", text, "fuzz.json");
  } catch (const eng::AnimationDataError&) {
  }
  return 0;
}
