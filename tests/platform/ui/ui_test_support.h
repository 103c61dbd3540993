#pragma once
// Builds small UI trees in code for the widget tests. The default screen and
// canvas reference are both 1280x720, so one canvas unit is one pixel.
#include <string>

#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace uitest {

struct RectDesc {
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 pos{0, 0};
  eng::Vec2 size{100, 100};
};

inline RectDesc Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
inline RectDesc Centered(eng::Vec2 size, eng::Vec2 pos = {0, 0}) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size}; }

inline eng::SceneObject* MakeCanvas(eng::World& w, const std::string& name = "Canvas", int sortingOrder = 0) {
  eng::SceneObject* o = w.CreateObject(name);
  o->AddComponent<eng::RectTransform>();
  o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

inline eng::SceneObject* MakeRect(eng::World& w, eng::SceneObject* parent, const std::string& name, const RectDesc& s) {
  eng::SceneObject* o = w.CreateObject(name, parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = s.anchorMin;
  rt->anchorMax = s.anchorMax;
  rt->pivot = s.pivot;
  rt->anchoredPosition = s.pos;
  rt->sizeDelta = s.size;
  return o;
}

// A rect with a raycast-target image.
inline eng::SceneObject* MakeImage(eng::World& w, eng::SceneObject* parent, const std::string& name, const RectDesc& s,
                                   eng::Color c = eng::Color::White()) {
  eng::SceneObject* o = MakeRect(w, parent, name, s);
  o->AddComponent<eng::Image>()->color = c;
  return o;
}

}  // namespace uitest
