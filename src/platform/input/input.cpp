/*
 * Passes each static call on to the input system of the current world. The world is looked up on
 * every call, so nothing is cached here and a change of current world takes effect at once. Only
 * GetTouch adds a rule of its own, for bad indices.
 */
#include "platform/input/input.h"

#include "platform/input/input_system.h"

namespace eng {
namespace {
InputSystem& Sys() { return World::Current().Sys<InputSystem>(); }
}  // namespace

bool Input::GetButton(std::string_view n) { return Sys().GetButton(n); }
bool Input::GetButtonDown(std::string_view n) { return Sys().GetButtonDown(n); }
bool Input::GetButtonUp(std::string_view n) { return Sys().GetButtonUp(n); }
float Input::GetAxis(std::string_view n) { return Sys().GetAxis(n); }
float Input::GetAxisRaw(std::string_view n) { return Sys().GetAxisRaw(n); }
bool Input::GetKey(std::string_view n) { return Sys().GetKey(n); }
bool Input::GetKeyDown(std::string_view n) { return Sys().GetKeyDown(n); }
bool Input::GetKeyUp(std::string_view n) { return Sys().GetKeyUp(n); }
bool Input::anyKey() { return Sys().anyKey(); }
bool Input::GetMouseButton(int b) { return Sys().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Sys().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Sys().GetMouseButtonUp(b); }
Vec2 Input::mousePosition() { return Sys().mousePosition(); }
Vec2 Input::mouseScrollDelta() { return Sys().mouseScrollDelta(); }
int Input::touchCount() { return static_cast<int>(Sys().touches().size()); }
// An index outside the list, negative ones included, gives a default Touch instead of failing.
Touch Input::GetTouch(int i) {
  const auto& t = Sys().touches();
  return (i >= 0 && static_cast<std::size_t>(i) < t.size()) ? t[static_cast<std::size_t>(i)] : Touch{};
}
// The reference is to the system's own list, which is refilled each frame; copy it to keep touches
// longer.
const std::vector<Touch>& Input::touches() { return Sys().touches(); }

}  // namespace eng
