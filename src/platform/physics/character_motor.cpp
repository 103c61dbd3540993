#include "platform/physics/character_motor.h"

#include <algorithm>
#include <cmath>

namespace eng::phys {
namespace {
const Vec3 kUp(0, 1, 0);
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;
constexpr float kFlagNormal = 0.2f;  // |normal.y| beyond this is below or above, else a side
}  // namespace

void CharacterMotor::Classify(const Vec3& n, CollisionFlags& flags) {
  if (n.y > kFlagNormal) flags |= CollisionFlags::Below;
  else if (n.y < -kFlagNormal) flags |= CollisionFlags::Above;
  else flags |= CollisionFlags::Sides;
}

Vec3 CharacterMotor::Recover(const Vec3& center) {
  Vec3 c = center;
  for (int i = 0; i < 4; ++i) {
    const Vec3 push = scene_.Depenetration(c, p_.radius, p_.height, p_.filter);
    if (glm::length(push) < 1e-5f) break;
    c += push;
  }
  return c;
}

CharacterMotor::Face CharacterMotor::FaceUnder(const SweepResult& hit) {
  Vec3 flat(hit.normal.x, 0, hit.normal.z);
  const float fl = glm::length(flat);
  if (fl > 1e-4f) flat /= fl;
  // A short ray just inside the contact, straight down, finds the face itself.
  const Vec3 origin = hit.point - flat * 0.01f + kUp * 0.05f;
  RaycastHit face;
  if (scene_.Raycast(origin, -kUp, 0.1f, p_.filter, &face))
    return {face.normal.y >= p_.slopeCos - 1e-4f, face.point.y, face.normal};
  return {hit.normal.y >= p_.slopeCos - 1e-4f, hit.point.y, hit.normal};
}

Vec3 CharacterMotor::Vertical(const Vec3& center, float amount, float snap, Pass& pass, bool flagHits) {
  const Vec3 dir = amount > 0 ? kUp : -kUp;
  const float len = std::abs(amount);
  const float reach = len + snap + p_.skin;
  const SweepResult hit = scene_.SweepCapsule(center, center + dir * reach, p_.radius, p_.height, p_.filter);
  if (!hit.hit) return center + dir * len;
  const float cosA = std::max(-glm::dot(dir, hit.normal), 0.05f);
  const float stop = hit.fraction * reach - p_.skin / cosA;
  if (stop >= len + snap) return center + dir * len;  // ends short of it: not touching
  if (flagHits) Classify(hit.normal, pass.flags);
  if (amount < 0) {
    pass.landed = true;
    pass.face = FaceUnder(hit);
    pass.landNormal = hit.normal;
  }
  return center + dir * std::max(stop, 0.0f);
}

Vec3 CharacterMotor::Across(const Vec3& center, const Vec3& motion, Pass& pass) {
  Vec3 c = center, remaining = motion, firstWall(0);
  bool haveWall = false;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < kMinMove) break;
    const Vec3 dir = remaining / len;
    const float reach = len + p_.skin;
    const SweepResult hit = scene_.SweepCapsule(c, c + dir * reach, p_.radius, p_.height, p_.filter);
    if (!hit.hit) {
      c += remaining;
      break;
    }
    // Everything met sideways is a vertical wall here.
    Vec3 wall(hit.normal.x, 0, hit.normal.z);
    const float wl = glm::length(wall);
    const float cosA = wl > 1e-4f ? -glm::dot(dir, wall / wl) : 0;
    if (cosA <= 1e-4f) {
      c += remaining;
      break;
    }
    wall /= wl;
    const float stop = hit.fraction * reach - p_.skin / std::max(cosA, 0.05f);
    if (stop >= len) {
      c += remaining;
      break;
    }
    Classify(hit.normal, pass.flags);
    const float t = std::max(stop, 0.0f);
    c += dir * t;
    remaining = dir * (len - t);
    remaining -= wall * glm::dot(remaining, wall);
    // In a corner of two walls the only way on is up their crease: stop.
    if (haveWall && glm::dot(remaining, firstWall) < 0) break;
    if (glm::dot(remaining, motion) <= 0) break;
    firstWall = wall;
    haveWall = true;
  }
  return c;
}

CharacterMotor::Pass CharacterMotor::Run(const Vec3& center, const Vec3& across, float vertical, float lift,
                                         float snap) {
  Pass pass;
  Vec3 c = center;
  const float rise = lift + std::max(vertical, 0.0f);
  if (rise > 0) c = Vertical(c, rise, 0, pass, vertical > 0);
  const float lifted = std::clamp(c.y - center.y, 0.0f, lift);
  if (glm::length(across) > kMinMove) c = Across(c, across, pass);
  const float fall = lifted + std::max(-vertical, 0.0f);
  if (fall > 0 || snap > 0) c = Vertical(c, -std::max(fall, 1e-6f), snap, pass, true);
  pass.center = c;
  return pass;
}

CharacterMotor::Result CharacterMotor::Move(const Vec3& center, const Vec3& motion, bool wasGrounded) {
  const float vertical = motion.y;
  const Vec3 across(motion.x, 0, motion.z);
  // It stands a skin above the ground, so a lift of stepOffset - skin clears
  // steps up to stepOffset.
  const float lift = p_.stepOffset - p_.skin;
  const bool step = wasGrounded && lift > 0 && glm::length(across) > kMinMove && vertical <= 0;
  // Walking down steps it keeps to the ground rather than leaving it.
  const float snap = step ? p_.stepOffset : 0;
  Pass pass = Run(center, across, vertical, step ? lift : 0, snap);
  // Stepped onto ground too steep to stand on, or onto an edge higher than a
  // step (a ramp's face may rise faster at speed): walk as if there were no step.
  if (step && pass.landed && pass.center.y > center.y + 1e-3f) {
    const float ground = center.y - p_.height / 2 - p_.skin;
    const bool onFace = glm::dot(pass.landNormal, pass.face.normal) > 0.995f;
    const bool lowEnough = pass.face.height - ground <= p_.stepOffset + 1e-3f;
    if (!pass.face.walkable || !(onFace || lowEnough)) pass = Run(center, across, vertical, 0, 0);
  }
  if (!HasFlag(pass.flags, CollisionFlags::Below) && vertical <= 0) {
    const Vec3 probe = pass.center - kUp * (2 * p_.skin);
    const SweepResult ground = scene_.SweepCapsule(pass.center, probe, p_.radius, p_.height, p_.filter);
    if (ground.hit && ground.normal.y > kFlagNormal) pass.flags |= CollisionFlags::Below;
  }
  return {pass.center, pass.flags};
}

}  // namespace eng::phys
