#pragma once
// One change an input source made in a frame, as a value: what a journal
// records from the sources and plays back in their place.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/math.h"

namespace eng {

struct InputWrite {
  enum Kind : std::uint8_t {
    Button,         // source, name, held
    Axis,           // source, name, v.x
    AxisDelta,      // name, v.x
    Key,            // source, name, held
    MousePosition,  // v
    MouseButton,    // source, index, held
    Scroll,         // v
    TouchDown,      // index (finger), v
    TouchMove,      // index, v
    TouchUp,        // index, v
    TouchCancel,    // index
    ReleaseAll,     // a source let go of everything (the window lost focus)
    SourceGone,     // source: removed, so nothing of it is held any more
  };
  static constexpr int kKindCount = SourceGone + 1;

  Kind kind = Button;
  int source = 0;
  std::string name;
  int index = 0;
  Vec2 v{0, 0};
  bool held = false;

  static InputWrite Make(Kind kind, int source, std::string name, int index, Vec2 v, bool held) {
    InputWrite w;
    w.kind = kind;
    w.source = source;
    w.name = std::move(name);
    w.index = index;
    w.v = v;
    w.held = held;
    return w;
  }
  bool operator==(const InputWrite&) const = default;
};

}  // namespace eng
