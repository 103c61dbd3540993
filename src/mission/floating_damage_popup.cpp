/*
 * Builds each damage number from code, with no prefab: Show projects the hit into canvas space and
 * assembles the object, then Update moves, fades and destroys it.
 */
#include "mission/floating_damage_popup.h"

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

FloatingDamagePopup* FloatingDamagePopup::Show(eng::SceneObject& parent, const eng::Vec3& worldPos, int number,
                                               bool critical) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  const eng::Vec3 screen = cam->WorldToScreenPoint(worldPos);
  if (screen.z <= 0) return nullptr;  // behind the view
  eng::World& w = parent.world();
  eng::SceneObject* o = w.CreateObject("DamageNumber", &parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  // Both anchors sit on one corner, so anchoredPosition counts from there as the screen point
  // does. That point is in pixels, hence the division by the canvas scale: x 900 at scale 1.5
  // becomes 600 units.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->sizeDelta = {160, 50};
  const eng::Canvas* canvas = rt->canvas();
  const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
  rt->anchoredPosition = eng::Vec2(screen.x, screen.y) / scale;
  auto* t = o->AddComponent<eng::Text>();
  t->SetText(std::to_string(number));
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->fontStyle = eng::FontStyle::Bold;
  t->fontSize = critical ? 38 : 26;
  t->SetColor(critical ? eng::Color(1, 0.25f, 0.15f, 1) : eng::Color(1, 1, 1, 1));
  return o->AddComponent<FloatingDamagePopup>();
}

void FloatingDamagePopup::Update() {
  // Unscaled time keeps the number moving through slow motion or a pause. With the default
  // lifetime of 0.8, alpha is 0.5 after 0.4 s.
  const float dt = gameObject().world().time().unscaledDeltaTime;
  age_ += dt;
  if (auto* rt = GetComponent<eng::RectTransform>()) rt->anchoredPosition.y += rise * dt;
  if (auto* t = GetComponent<eng::Text>()) t->SetAlpha(eng::Clamp01(1 - age_ / lifetime));
  if (age_ >= lifetime) gameObject().world().Destroy(&gameObject());
}

SORTIE_REGISTER(FloatingDamagePopup, SORTIE_FIELD(lifetime), SORTIE_FIELD(rise))
