// The scene and template loader, fed any text: as a scene file when the text
// mentions "objects", else as a template, built staged (every object,
// component, field and reference made and checked) and then discarded. The
// templates it names come from assets/. A bad text must end as a
// SceneLoadError; a crash, another exception, a hang or a sanitizer report is
// a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::World* world = [] {
    eng::log::SetLevel(eng::LogLevel::Off);
    return new eng::World();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (text.find("\"objects\"") != std::string::npos) {
      auto staged = eng::BuildSceneFromText(*world, "fuzz.json", text);
      world->DiscardStaged(staged->roots);
    } else {
      world->scenes().AddTemplateJson("fuzz", text);
      world->DiscardStaged({eng::BuildTemplateFromLibrary(*world, "fuzz")});
    }
  } catch (const eng::SceneLoadError&) {
  }
  return 0;
}
