/*
 * Turns a hierarchy path into a screen point, queues pointer events there and steps the world so
 * that UISystem handles them. Whether an action worked is read back from UISystem's click count,
 * last clicked object and focused field.
 */
#include "platform/ui/ui_test_driver.h"

#include "platform/engine/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_system.h"

namespace eng {

SceneObject* UITestDriver::FindAny(World& w, std::string_view path) {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& s : w.loadedScenes())
    for (SceneObject* r : s->roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      // A failed lookup does not end the search, since another root of the same name, here or in a
      // later scene, may hold the rest of the path.
      if (SceneObject* f = r->transform().Find(path.substr(slash + 1))) return f;
    }
  return nullptr;
}

bool UITestDriver::CenterOf(World& w, std::string_view path, Vec2& out) {
  SceneObject* o = FindAny(w, path);
  if (!o) return false;
  Rect local;
  Affine2 toScreen;
  ResolveUI(*o, local, toScreen);
  out = toScreen.Apply(local.center());
  return true;
}

bool UITestDriver::ClickAt(World& w, Vec2 pos, float dt) {
  UISystem& ui = w.Sys<UISystem>();
  // The count tells a second click on the same widget from no click at all, which lastClicked()
  // could not.
  const std::uint64_t before = ui.clickCount();
  ui.PointerDown(kPointer, pos);
  ui.PointerUp(kPointer, pos);
  w.Step(dt);
  return ui.clickCount() != before;
}

bool UITestDriver::Click(World& w, std::string_view path, float dt) {
  Vec2 c;
  if (!CenterOf(w, path, c)) return false;
  // By id: the click may destroy the target (a button that loads another scene).
  const std::uint64_t target = FindAny(w, path)->InstanceId();
  // The id is compared only after a click was counted, so one left from an earlier click cannot
  // match.
  return ClickAt(w, c, dt) && w.Sys<UISystem>().lastClickedObjectId() == target;
}

void UITestDriver::Drag(World& w, Vec2 from, Vec2 to, int steps, float dt) {
  UISystem& ui = w.Sys<UISystem>();
  if (steps < 1) steps = 1;
  ui.PointerDown(kPointer, from);
  w.Step(dt);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from x = 0 to 100 the moves go to 25, 50, 75 and 100, so the pointer arrives a
    // frame before its release.
    ui.PointerMove(kPointer, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    w.Step(dt);
  }
  ui.PointerUp(kPointer, to);
  w.Step(dt);
}

bool UITestDriver::Type(World& w, std::string_view path, std::string_view text, bool submit, float dt) {
  Vec2 c;
  if (!CenterOf(w, path, c)) return false;
  UISystem& ui = w.Sys<UISystem>();
  ui.PointerDown(kPointer, c);
  ui.PointerUp(kPointer, c);
  w.Step(dt);
  // Text goes to whichever field has focus, so stop unless the click focused this one.
  if (!ui.focusedField() || &ui.focusedField()->gameObject() != FindAny(w, path)) return false;
  ui.TypeText(text);
  if (submit) ui.Submit();
  w.Step(dt);
  return true;
}

}  // namespace eng
