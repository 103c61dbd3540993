#pragma once
// An upright capsule moved by code, not by forces: Move sweeps it through the
// level with collide-and-slide, climbs steps up to stepOffset, refuses slopes
// steeper than slopeLimit and reports where it touched. It is a collider too:
// rays, overlaps and triggers see it, and rigid bodies bump into it.
#include <cstdint>

#include "platform/physics/collider.h"

namespace eng {

// Where the last Move touched something (bits; combine with | and test with HasFlag).
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint32_t(a) & std::uint32_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bit) { return (flags & bit) != CollisionFlags::None; }

class CharacterController : public Collider {
  SORTIE_COMPONENT(CharacterController, eng::Collider)
 public:
  float height = 2.0f;    // end to end, caps included
  float radius = 0.5f;
  float slopeLimit = 45.0f;  // degrees: steeper ground is a wall
  float stepOffset = 0.3f;   // highest step climbed without jumping
  float skinWidth = 0.08f;   // gap kept to what it touches
  float minMoveDistance = 0.001f;
  bool enableOverlapRecovery = true;  // push out of colliders it starts inside

  // Moves by `motion` (world units, this frame) and returns where it collided.
  CollisionFlags Move(const Vec3& motion);
  // Moves at `speed` (units per second, y ignored) for this frame, with
  // gravity. Returns isGrounded.
  bool SimpleMove(const Vec3& speed);

  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Displacement of the last Move divided by that frame's time.
  Vec3 velocity() const { return velocity_; }

  LocalShape localShape() const override;

 private:
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
};

}  // namespace eng
