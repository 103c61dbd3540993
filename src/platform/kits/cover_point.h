#pragma once
// Places a soldier can take cover at. Marked ones are objects with a
// CoverPoint (the object's position, its forward pointing at the obstacle);
// the rest are found around the level's static boxes from knee to above head
// height. CoverSystem keeps them, answers "where can I hide from there", and
// lets one soldier hold a point at a time.
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/world.h"
#include "platform/physics/layers.h"

namespace eng {

class CoverPoint : public Component {
  SORTIE_COMPONENT(CoverPoint, eng::Component)
 public:
  // Height of the cover: below 1.4 the soldier crouches behind it and stands
  // to fire over it; higher, it steps out to the side to fire.
  float height = 1.0f;
  void OnEnable() override;
  void OnDisable() override;
};

struct CoverSpot {
  Vec3 position{0, 0, 0};  // on the ground, behind the obstacle
  Vec3 toObstacle{0, 0, 1};  // flat, unit: from the spot toward the obstacle
  float height = 1.0f;
  bool low() const { return height < 1.4f; }
  int index = -1;  // in CoverSystem::spots()
};

class CoverSystem : public WorldSystem {
 public:
  explicit CoverSystem(World& world) : world_(world) {}

  // Scenery (static boxes) that can shelter a crouching man: from this high...
  static constexpr float kMinHeight = 0.8f;
  // ...and no bigger across than this (walls of the level are not cover).
  static constexpr float kMaxSpan = 24.0f;

  // Builds the spots now (done on first use and after each scene load).
  void Rebuild();
  const std::vector<CoverSpot>& spots();

  // The best free spot within `radius` of `from` that hides a crouching man
  // from `threat` (the obstacle between them, the line from the spot's
  // crouched head to the threat blocked by scenery in `blockers`), not
  // nearer to the threat than `minThreatDistance`. Prefers near spots that
  // keep the threat within `maxThreatDistance`.
  std::optional<CoverSpot> Find(const Vec3& from, const Vec3& threat, float radius, float minThreatDistance,
                                float maxThreatDistance, LayerMask blockers, const void* user);
  // Whether a spot still hides from `threat`.
  bool Shelters(const CoverSpot& spot, const Vec3& threat, LayerMask blockers) const;

  // One holder per spot.
  bool Claim(int index, const void* user);
  void Release(int index, const void* user);

  void OnSceneLoaded(Scene& scene) override { dirty_ = true; }
  void MarkDirty() { dirty_ = true; }

 private:
  void AddAround(const struct ColliderShape& box);
  World& world_;
  std::vector<CoverSpot> spots_;
  std::vector<const void*> holders_;
  bool dirty_ = true;
};

}  // namespace eng
