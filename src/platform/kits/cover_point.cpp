/*
 * Builds a list of cover spots from marked points and static box colliders, then picks among them
 * for a soldier under threat. Enabling or disabling a point, or loading a scene, only sets a dirty
 * flag; the next call to spots, Find or Claim does the rebuild. A spot's index is its place in
 * both the spot list and the holder list, so the two must stay the same length, and a rebuild
 * drops every claim. Find ranks the spots by cheap distance and angle tests and leaves the ray
 * test in Shelters to the best few.
 */
#include "platform/kits/cover_point.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/soldier_teams.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/physics.h"
#include "platform/physics/static_geometry.h"

namespace eng {
namespace {

constexpr float kStandOff = 0.75f;    // spot distance from the obstacle's face
constexpr float kSpotSpacing = 2.5f;  // along long faces
constexpr float kChestHigh = 0.75f;   // what must be hidden, crouched

// Returns a unit vector in the ground plane, or zero when the input is almost vertical; AddAround
// and Rebuild detect that by a length below 0.5.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}

}  // namespace

void CoverPoint::OnEnable() {
  if (CoverSystem* s = gameObject().world().FindSys<CoverSystem>()) s->MarkDirty();
}

void CoverPoint::OnDisable() {
  if (CoverSystem* s = gameObject().world().FindSys<CoverSystem>()) s->MarkDirty();
}

const std::vector<CoverSpot>& CoverSystem::spots() {
  if (dirty_) Rebuild();
  return spots_;
}

void CoverSystem::AddAround(const ColliderShape& box) {
  if (box.type != ColliderShapeType::Box) return;
  if (box.layer == kEnemyLayer || box.layer == kCompanionLayer) return;
  const Vec3 c = box.position();
  const Vec3 ax[3] = {Vec3(box.world[0]), Vec3(box.world[1]), Vec3(box.world[2])};
  // World-space extent along each world axis.
  Vec3 ext(0);
  // Half size along the world axes, for a box turned any way. With half extents of 1, a box turned
  // 45 degrees about y gets about 1.41 in x and z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(ax[i]) * box.halfExtents[i];
  if (ext.x * 2 > kMaxSpan || ext.z * 2 > kMaxSpan) return;
  const float top = c.y + ext.y;
  const float bottom = c.y - ext.y;
  NavigationSystem& nav = world_.Sys<NavigationSystem>();
  // The two local axes that lie most flat are the box's sides.
  for (int i = 0; i < 3; ++i) {
    const Vec3 n = Flat(ax[i]);
    // For unit axes, a y part above 0.5 means a tilt of more than 30 degrees, too steep to be a
    // side.
    if (glm::length(n) < 0.5f || std::abs(ax[i].y) > 0.5f) continue;
    const int j = (i == 0) ? 2 : 0;  // the axis along the face (flat one of the others)
    const Vec3 along = Flat(ax[j]);
    const float halfFace = box.halfExtents[j];
    const int count = std::max(1, static_cast<int>(std::floor(halfFace * 2 / kSpotSpacing)));
    for (int side = -1; side <= 1; side += 2) {
      const Vec3 face = c + n * (box.halfExtents[i] * static_cast<float>(side));
      for (int k = 0; k < count; ++k) {
        // Spreads the spots evenly, the outer ones 1.25 in from the corners. A face 10 long gets 4
        // spots, at -3.75, -1.25, 1.25 and 3.75; one shorter than 5 gets a single spot in the
        // middle.
        const float t = count == 1 ? 0.0f : (-halfFace + kSpotSpacing * 0.5f) + (2 * halfFace - kSpotSpacing) * k / (count - 1);
        Vec3 want = face + along * t + n * (kStandOff * static_cast<float>(side));
        want.y = bottom + 0.1f;
        NavMeshHit hit;
        if (!nav.SamplePosition(want, 1.0f, hit)) continue;
        const Vec3 d = hit.position - want;
        if (d.x * d.x + d.z * d.z > 0.3f * 0.3f) continue;  // the mesh is elsewhere (another obstacle)
        const float height = top - hit.position.y;
        // Height counts from the ground found, not from the box's bottom. Ground more than 0.6
        // above that bottom is refused too.
        if (height < kMinHeight || hit.position.y > bottom + 0.6f) continue;
        CoverSpot s;
        s.position = hit.position;
        s.toObstacle = -n * static_cast<float>(side);
        s.height = std::min(height, 3.0f);
        s.index = static_cast<int>(spots_.size());
        spots_.push_back(s);
      }
    }
  }
}

void CoverSystem::Rebuild() {
  dirty_ = false;
  spots_.clear();
  NavigationSystem& nav = world_.Sys<NavigationSystem>();
  for (CoverPoint* p : world_.FindObjectsOfType<CoverPoint>()) {
    NavMeshHit hit;
    const Vec3 at = p->transform().position();
    CoverSpot s;
    // A marked point is kept even when no navmesh is found near it, at its own position.
    s.position = nav.SamplePosition(at, 1.5f, hit) ? hit.position : at;
    s.toObstacle = Flat(p->transform().forward());
    if (glm::length(s.toObstacle) < 0.5f) s.toObstacle = Vec3(0, 0, 1);
    s.height = p->height;
    s.index = static_cast<int>(spots_.size());
    spots_.push_back(s);
  }
  ForEachStaticCollider(world_, [this](const ColliderShape& shape) { AddAround(shape); });
  // Holders keep their claims only while the spot list stays the same.
  holders_.assign(spots_.size(), nullptr);
}

bool CoverSystem::Shelters(const CoverSpot& spot, const Vec3& threat, LayerMask blockers) const {
  // Low cover pulls the ray's start down to 0.1 under its top: height 0.8 gives 0.7, while height
  // 1.0 keeps the full 0.75.
  const Vec3 chest = spot.position + Vec3(0, std::min(kChestHigh, spot.height - 0.1f), 0);
  Vec3 toThreat = threat - chest;
  const float dist = glm::length(toThreat);
  if (dist < 1.0f) return false;
  toThreat /= dist;
  // The threat must lie within about 75 degrees of the direction to the obstacle, seen from above.
  if (glm::dot(spot.toObstacle, Flat(toThreat)) < 0.25f) return false;
  // Stop short of the threat so its own body does not count as cover.
  const Vec3 end = threat - toThreat * 0.7f;
  RaycastHit hit;
  // Soldiers' layers are taken out of the mask, so a body in the line does not pass for cover.
  if (!Physics::Linecast(chest, end, hit, blockers & ~LayerBits({kEnemyLayer, kCompanionLayer}),
                         QueryTriggerInteraction::Ignore))
    return false;
  return hit.distance < 2.5f;  // the obstacle is right in front, not somewhere far along the line
}

std::optional<CoverSpot> CoverSystem::Find(const Vec3& from, const Vec3& threat, float radius,
                                           float minThreatDistance, float maxThreatDistance, LayerMask blockers,
                                           const void* user) {
  if (dirty_) Rebuild();
  struct Cand {
    float score;
    int index;
  };
  std::vector<Cand> cands;
  const float fromThreat = std::hypot(threat.x - from.x, threat.z - from.z);
  for (const CoverSpot& s : spots_) {
    const void* h = holders_[static_cast<std::size_t>(s.index)];
    if (h && h != user) continue;
    const Vec3 d = s.position - from;
    const float dist = glm::length(d);
    if (dist > radius) continue;
    const Vec3 t = threat - s.position;
    const float dThreat = std::sqrt(t.x * t.x + t.z * t.z);
    if (dThreat < minThreatDistance) continue;
    if (glm::dot(s.toObstacle, Flat(t)) < 0.25f) continue;
    // Lower is better. A spot 6 away whose threat distance is 35, against a maximum of 30, scores
    // 6 + 5 * 2 = 16.
    float score = dist;
    if (dThreat > maxThreatDistance) score += (dThreat - maxThreatDistance) * 2;
    // Going from 20 to 12 away from the threat adds 4.
    score += std::max(0.0f, fromThreat - dThreat) * 0.5f;  // running at the threat is worse
    if (h == user) score -= 1.0f;                          // keep what it holds
    cands.push_back({score, s.index});
  }
  // Equal scores fall back to the index, which keeps the choice repeatable.
  std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
    return a.score < b.score || (a.score == b.score && a.index < b.index);
  });
  int tried = 0;
  for (const Cand& c : cands) {
    // Each try can cost a line cast, so only the 8 best candidates are tested; if none of them
    // shelters, the result is empty.
    if (++tried > 8) break;
    const CoverSpot& s = spots_[static_cast<std::size_t>(c.index)];
    if (Shelters(s, threat, blockers)) return s;
  }
  return std::nullopt;
}

bool CoverSystem::Claim(int index, const void* user) {
  if (dirty_) Rebuild();
  if (index < 0 || index >= static_cast<int>(holders_.size())) return false;
  const void*& h = holders_[static_cast<std::size_t>(index)];
  // The present holder may claim its spot again and succeeds.
  if (h && h != user) return false;
  h = user;
  return true;
}

void CoverSystem::Release(int index, const void* user) {
  if (index < 0 || index >= static_cast<int>(holders_.size())) return;
  const void*& h = holders_[static_cast<std::size_t>(index)];
  // A release by anyone but the holder changes nothing.
  if (h == user) h = nullptr;
}

SORTIE_REGISTER(CoverPoint, SORTIE_FIELD(height))

}  // namespace eng
