#pragma once
// Drives the UI through the same pointer path the window uses, for tests and
// the autoplay bot: a covered, inactive or disabled widget does not respond.
// Each action queues pointer events and steps the world one frame (dt) so they
// are handled as in play.
#include <string_view>

#include "platform/ui/rect.h"

namespace eng {

class SceneObject;
class World;

struct UITestDriver {
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kPointer = 0;  // the finger the driver uses

  // The object at `path` ("Canvas/Panel/PlayButton"), active or not; nullptr when there is none.
  static SceneObject* FindAny(World& w, std::string_view path);
  // The centre of the object's rect on screen. False when the path names nothing.
  static bool CenterOf(World& w, std::string_view path, Vec2& out);

  // Presses and releases at the centre of the object's rect. True when the
  // click reached a widget on that object.
  static bool Click(World& w, std::string_view path, float dt = kFrame);
  // Presses and releases at a screen point; true when some widget took the click.
  static bool ClickAt(World& w, Vec2 pos, float dt = kFrame);
  // Presses at `from`, moves to `to` in `steps` frames, releases there.
  static void Drag(World& w, Vec2 from, Vec2 to, int steps = 4, float dt = kFrame);
  // Focuses the field at `path` by a click, types `text`, and submits when asked.
  static bool Type(World& w, std::string_view path, std::string_view text, bool submit = true, float dt = kFrame);
};

}  // namespace eng
