/*
 * Fills a caller's World with a fixed set of objects and hands back raw pointers to the ones a
 * test may want to change or look at. BuildTestScene does the work, using AddMesh for the solid
 * objects and UiRect for the interface; both create one object, place it and return it for further
 * setup. The returned struct owns nothing, so its pointers must not be used once the world or the
 * objects are gone. Each call adds a complete new set, so a world should be given to it once.
 * Everything is inline so that several test sources can include the header.
 */
#pragma once
// A small lit scene for the renderer tests: ground, a red cube, a pillar
// casting a shadow towards the camera's left, a sun, a camera, and a UI panel
// with a label.
#include <string>

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rendertest {

inline constexpr eng::Color kGround{0.55f, 0.55f, 0.55f, 1};
inline constexpr eng::Color kCubeRed{0.9f, 0.1f, 0.08f, 1};
inline constexpr eng::Color kPanel{0.05f, 0.12f, 0.35f, 1};

// Ground, Ball, Capsule and Canvas have no pointer here; a test that needs one has to look it up
// by name in the world.
struct TestScene {
  eng::Camera* camera = nullptr;
  eng::Light* sun = nullptr;
  eng::SceneObject* cube = nullptr;
  eng::SceneObject* pillar = nullptr;
  eng::SceneObject* panel = nullptr;
  eng::SceneObject* label = nullptr;
};

// Position and scale are local, which is the same as world space when no parent is given. It
// returns the renderer, and callers who want the object take it from gameObject().
inline eng::MeshRenderer* AddMesh(eng::World& w, const char* name, eng::PrimitiveMesh mesh, eng::Vec3 pos, eng::Vec3 scale,
                                  eng::Color color, eng::SceneObject* parent = nullptr) {
  eng::SceneObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(pos);
  o->transform().SetLocalScale(scale);
  auto* mr = o->AddComponent<eng::MeshRenderer>();
  mr->mesh = mesh;
  mr->color = color;
  return mr;
}

inline eng::SceneObject* UiRect(eng::World& w, eng::SceneObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                                eng::Vec2 size) {
  eng::SceneObject* o = w.CreateObject(name, parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  // One argument sets both anchors and the pivot, so pos is measured from a point of the parent to
  // the same point of the new rectangle.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

inline TestScene BuildTestScene(eng::World& w) {
  using namespace eng;
  TestScene s;
  SceneObject* cam = w.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 3, -6});
  // Must come after SetPosition, since the direction is worked out from where the camera stands: 8
  // forward and 2.5 down, about 17 degrees below level.
  cam->transform().LookAt({0, 0.5f, 2});
  s.camera = cam->AddComponent<Camera>();
  s.camera->fieldOfView = 60;

  SceneObject* sun = w.CreateObject("Sun");
  // Light from above, the right and behind the camera: shadows fall forward-left.
  sun->transform().SetRotation(EulerDeg(50, -40, 0));
  s.sun = sun->AddComponent<Light>();
  s.sun->shadows = LightShadows::Soft;
  s.sun->intensity = 1.0f;
  w.CreateObject("Environment")->AddComponent<RenderSettings>();

  // The unit plane spans 10 by 10, so this one is 40 by 40 and reaches from z = -16 to 24, which
  // puts ground under the camera at z = -6 too.
  AddMesh(w, "Ground", PrimitiveMesh::Plane, {0, 0, 4}, {4, 1, 4}, kGround);
  s.cube = &AddMesh(w, "Cube", PrimitiveMesh::Cube, {1.2f, 0.5f, 1.5f}, {1, 1, 1}, kCubeRed)->gameObject();
  // The unit cylinder is 2 high, so a scale of 1.5 makes it 3 high, and a centre at 1.5 stands it
  // on the ground. The other solids are placed by the same rule: half their height above zero.
  s.pillar = &AddMesh(w, "Pillar", PrimitiveMesh::Cylinder, {-1.5f, 1.5f, 3.5f}, {0.6f, 1.5f, 0.6f}, {0.8f, 0.75f, 0.6f, 1})->gameObject();
  AddMesh(w, "Ball", PrimitiveMesh::Sphere, {0.2f, 0.6f, 5.5f}, {1.2f, 1.2f, 1.2f}, {0.2f, 0.6f, 0.9f, 1});
  AddMesh(w, "Capsule", PrimitiveMesh::Capsule, {2.8f, 1.0f, 4.5f}, {0.8f, 1, 0.8f}, {0.3f, 0.75f, 0.3f, 1});

  SceneObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  s.panel = UiRect(w, canvas, "Panel", {0, 1}, {24, -24}, {420, 120});
  auto* img = s.panel->AddComponent<Image>();
  img->sprite = "panel";
  img->color = kPanel;
  // A child of the panel, so it moves and hides with it. It also fits inside: 20 + 380 is below
  // 420, and 20 + 80 is below 120.
  s.label = UiRect(w, s.panel, "Label", {0, 1}, {20, -20}, {380, 80});
  auto* text = s.label->AddComponent<Text>();
  text->text = "SORTIE 42";
  text->fontSize = 48;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleLeft;
  text->color = Color::White();
  return s;
}

}  // namespace rendertest
