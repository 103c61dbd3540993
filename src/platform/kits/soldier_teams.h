#pragma once
// Sides, layers and the registry of everyone a tactical soldier may fight.
//
// Team 0 is the player's side (team A in a deathmatch; companions), team 1
// the other (story enemies; team B). The player is found by its tag "Player"
// and is on team 0. Enemy bodies are on layer 14, companions' on layer 24.
#include <vector>

#include "platform/engine/world.h"

namespace eng {

class TacticalSoldier;

inline constexpr int kPlayerTeam = 0;
inline constexpr int kEnemyTeam = 1;
inline constexpr int kEnemyLayer = 14;
inline constexpr int kCompanionLayer = 24;
inline constexpr const char* kPlayerTag = "Player";

// Someone a soldier can aim at: a living soldier or the player.
struct CombatTarget {
  SceneObject* object = nullptr;       // the soldier's root, or the player's tagged object
  TacticalSoldier* soldier = nullptr;  // null for the player
  int team = kPlayerTeam;
  Vec3 aimPoint{0, 0, 0};  // centre of the body, world space
};

class SoldierRegistry : public WorldSystem {
 public:
  explicit SoldierRegistry(World& world) : world_(world) {}

  void Add(TacticalSoldier& s);
  void Remove(TacticalSoldier& s);
  const std::vector<TacticalSoldier*>& soldiers() const { return soldiers_; }

  // Others the soldiers fight that are not tactical soldiers (another kind
  // of soldier the game has), each on its side, from when they are added
  // until they are removed (at their death) or leave play.
  void AddOther(SceneObject& o, int team);
  void RemoveOther(SceneObject& o);
  bool HasOther(const SceneObject& o) const;

  // Every living target not on `team` (soldiers and others), the player
  // included when `team` is not the player's. The player is looked up once a frame.
  void Hostiles(int team, std::vector<CombatTarget>& out);
  // The player's tagged object this frame, or null.
  SceneObject* player();
  // Where to aim at an object: the centre of its first enabled collider,
  // else 1.2 units above its origin.
  static Vec3 AimPointOf(SceneObject& o);

 private:
  World& world_;
  std::vector<TacticalSoldier*> soldiers_;
  struct Other {
    Ref<SceneObject> object;
    int team = kEnemyTeam;
  };
  std::vector<Other> others_;
  std::uint64_t playerFrame_ = ~std::uint64_t{0};
  Ref<SceneObject> player_;
};

}  // namespace eng
