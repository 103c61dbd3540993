/*
 * Keeps a camera above the player and turns enemy positions into marker positions on the HUD
 * image. The follower moves in LateUpdate, while the marker component works in Update at its own
 * interval: it finds the follower's camera, gathers enemies from hit-box colliders and from marker
 * components, and hands one list of world points to Place, which reuses the image's children as a
 * pool.
 */
#include "mission/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "player/raycastfire.h"

namespace {

constexpr int kEnemyLayer = raycastfire::kEnemyLayer;

// The soldier a body part belongs to: the highest ancestor still on the enemy layer.
const eng::SceneObject* EnemyRoot(const eng::SceneObject& part) {
  // The walk stops at the first ancestor off the enemy layer, so a container on another layer is
  // not taken for the soldier. A part with no parent is its own root.
  const eng::SceneObject* r = &part;
  while (const eng::SceneObject* p = r->transform().parent()) {
    if (p->layer() != kEnemyLayer) break;
    r = p;
  }
  return r;
}

}  // namespace

void MiniMapScript::LateUpdate() {
  if (!player) player = gameObject().world().FindWithTag("Player");
  const eng::SceneObject* p = player.get();
  if (!p) return;
  const eng::Vec3 at = p->transform().position();
  eng::Transform& t = transform();
  // The height stays as set, so only the ground position follows the player.
  t.SetPosition({at.x, t.position().y, at.z});
  t.SetEulerAngles({90, p->transform().eulerAngles().y, 0});
}

SORTIE_REGISTER(MiniMapScript, SORTIE_FIELD(player))

void MiniMapEnemyMarkers::Update() {
  eng::World& w = gameObject().world();
  // Unscaled time keeps the markers refreshing while the game is slowed or frozen.
  if (w.time().unscaledTime < nextLook_) return;
  nextLook_ = w.time().unscaledTime + refreshInterval;
  if (!mapCamera)
    if (auto* follower = w.FindObjectOfType<MiniMapScript>()) mapCamera = follower->GetComponent<eng::Camera>();
  const eng::Camera* cam = mapCamera.get();
  if (!cam) return;
  // The view's half-diagonal around the camera's ground point.
  const float reach = cam->orthographicSize * 1.5f;
  eng::Vec3 centre = cam->transform().position();
  centre.y = 0;
  std::vector<const eng::SceneObject*> roots;
  std::vector<eng::Vec3> enemies;
  // With an orthographicSize of 20, reach is 30 and the sphere's radius 80. The centre lies at
  // height 0, so the margin also takes in bodies standing higher; Place drops what falls outside
  // the view.
  for (eng::Collider* c : eng::Physics::OverlapSphere(centre, reach + 50, eng::LayerBit(kEnemyLayer),
                                                      eng::QueryTriggerInteraction::Ignore)) {
    const eng::SceneObject& part = c->gameObject();
    if (!part.CompareTag("HitBox") && !part.CompareTag("Headshot")) continue;
    const eng::SceneObject* root = EnemyRoot(part);
    // Several hit boxes can share one soldier; comparing roots gives each soldier a single entry.
    if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
    roots.push_back(root);
    // A soldier that carries a marker is shown by its marker alone.
    if (!root->GetComponentInChildren<MiniMapMarker>(true)) enemies.push_back(root->transform().position());
  }
  for (const MiniMapMarker* m : w.FindObjectsOfType<MiniMapMarker>()) {
    const eng::Vec3 at = m->transform().position();
    if (std::hypot(at.x - centre.x, at.z - centre.z) <= reach + 50) enemies.push_back(at);
  }
  Place(enemies);
}

void MiniMapEnemyMarkers::Place(const std::vector<eng::Vec3>& enemies) {
  const eng::Camera* cam = mapCamera.get();
  if (!cam || !gameObject().GetComponent<eng::RectTransform>()) return;
  eng::Rect area;
  eng::Affine2 toScreen;
  eng::ResolveUI(gameObject(), area, toScreen);
  std::size_t shown = 0;
  const auto& markers = transform().children();
  for (const eng::Vec3& e : enemies) {
    if (shown >= markers.size()) break;
    // Viewport coordinates run from 0 to 1 across the view: x = 0.75 on an area 200 wide gives
    // (0.75 - 0.5) * 200 = 50.
    const eng::Vec3 v = cam->WorldToViewportPoint(e);
    if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
    eng::SceneObject* m = markers[shown++];
    if (auto* rt = m->GetComponent<eng::RectTransform>())
      rt->anchoredPosition = {(v.x - 0.5f) * area.width, (v.y - 0.5f) * area.height};
    m->SetActive(true);
  }
  // Children left over from a fuller pass are hidden; an empty list hides them all.
  for (; shown < markers.size(); ++shown) markers[shown]->SetActive(false);
}

SORTIE_REGISTER(MiniMapMarker)

SORTIE_REGISTER(MiniMapEnemyMarkers, SORTIE_FIELD(mapCamera), SORTIE_FIELD(refreshInterval))
