/*
 * Asks the physics engine for the colliders on one layer around this object and keeps their
 * owners, once at start and again on each call. The list is held in the field and also returned as
 * a copy.
 */
#include "ai/enemy_spawning_point_detector.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

void EnemySpawningPointDetector::Start() { GetEnemiesSpawningPoints(); }

std::vector<eng::Ref<eng::SceneObject>> EnemySpawningPointDetector::GetEnemiesSpawningPoints() {
  surroundingEnemies.clear();
  eng::Physics::SyncTransforms();
  for (eng::Collider* c : eng::Physics::OverlapSphere(transform().position(), radius, eng::LayerBit(kSpawnPointLayer))) {
    eng::SceneObject* o = &c->gameObject();
    // An object with three colliders in range turns up three times in the query but is listed
    // once.
    const bool listed = std::any_of(surroundingEnemies.begin(), surroundingEnemies.end(),
                                    [o](const eng::Ref<eng::SceneObject>& r) { return r.get() == o; });
    if (!listed) surroundingEnemies.emplace_back(o);
  }
  return surroundingEnemies;
}

SORTIE_REGISTER(EnemySpawningPointDetector, SORTIE_FIELD(radius), SORTIE_FIELD(surroundingEnemies),
                SORTIE_OP(GetEnemiesSpawningPoints))
