/*
 * Adds tagged aircraft one at a time around the spawner, using a template that PickTemplate draws
 * ahead, at Start and again after each spawn.
 */
#include "sequences/air_strike_spawner.h"

#include "platform/engine/world.h"

namespace AirStrike {

void EnemySpawner::PickTemplate() {
  const int n = static_cast<int>(Objectman.size());
  indexSpawn = n > 0 ? gameObject().world().random().Range(0, n) : 0;
}

void EnemySpawner::Start() {
  PickTemplate();
  timetemp = static_cast<float>(gameObject().world().time().time);
}

void EnemySpawner::Update() {
  if (!Enabled || Objectman.empty()) return;
  eng::World& w = gameObject().world();
  const float now = static_cast<float>(w.time().time);
  if (now - timetemp <= timeSpawn) return;
  // A full sky leaves timetemp alone, so once the interval has passed, a freed place is filled on
  // the next Update rather than after another wait.
  if (static_cast<int>(w.FindObjectsWithTag(Tag).size()) >= enemyCount) return;
  eng::SceneObject* tmpl = Objectman[static_cast<std::size_t>(indexSpawn)].get();
  if (!tmpl) return;
  eng::RandomSource& rnd = w.random();
  auto draw = [&] { return radius > 0 ? static_cast<float>(rnd.Range(-radius, radius)) : 0.0f; };
  // Drawn in its own statement because C++ does not fix the order of evaluating function
  // arguments; x takes the first random number and z the second.
  const float dx = draw();
  const eng::Vec3 offset(dx, 0, draw());
  eng::SceneObject* made = w.Instantiate(*tmpl, transform().position() + offset, eng::Quat(1, 0, 0, 0));
  made->SetTag(Tag);
  timetemp = now;
  PickTemplate();
}

SORTIE_REGISTER_AS(EnemySpawner, "AirStrike.EnemySpawner", SORTIE_FIELD(Enabled), SORTIE_FIELD(Objectman),
                   SORTIE_FIELD(timeSpawn), SORTIE_FIELD(enemyCount), SORTIE_FIELD(radius), SORTIE_FIELD(Tag),
                   SORTIE_FIELD(Type), SORTIE_FIELD(timetemp), SORTIE_FIELD(indexSpawn))

}  // namespace AirStrike
