/*
 * Builds the small world that the soldier tests run in and records what reaches a probed object.
 * Load registers the soldier template and opens a scene of floor plus scenery, so it has to come
 * before Soldier, which looks that template up by name. Run then advances the world in steps of a
 * sixtieth of a second, and HitProbe turns incoming messages into strings whose order a test can
 * compare.
 */
#include "kit_arena.h"

#include <cstdio>

#include "platform/physics/capsule_collider.h"

namespace kittest {

std::string Box(const char* name, eng::Vec3 pos, eng::Vec3 size) {
  // The name goes into the JSON unescaped, so it must hold no quotes, and the whole object has to
  // fit in 255 characters because snprintf cuts off the rest.
  char buf[256];
  std::snprintf(buf, sizeof buf,
                R"({"name": "%s", "position": [%g, %g, %g], "components": [{"type": "BoxCollider", "size": [%g, %g, %g]}]})",
                name, pos.x, pos.y, pos.z, size.x, size.y, size.z);
  return buf;
}

void HitProbe::Damage(float d) {
  taken += d;
  // The event text drops the fraction while taken keeps it: 10.7 is logged as damage:10.
  events.push_back("damage:" + std::to_string(static_cast<int>(d)));
}
void HitProbe::RecordhitByEnemyID(int id) { events.push_back("id:" + std::to_string(id)); }
void HitProbe::OnSoldierDamaged(float d) { events.push_back("notice:" + std::to_string(static_cast<int>(d))); }

SORTIE_REGISTER(HitProbe, SORTIE_OP(Damage), SORTIE_OP(RecordhitByEnemyID), SORTIE_OP(OnSoldierDamaged))

namespace {

// The root sits at the feet and Model is 0.95 up, which puts the torso's centre at 0.95 + 0.2 =
// 1.15, the height the bullet tests aim at. Tests find parts by paths such as Model/Torso, so the
// child names matter.
const char* kSoldierJson = R"({
  "name": "KitSoldier", "layer": 14,
  "components": [
    {"type": "NavMeshAgent", "speed": 2, "radius": 0.4, "height": 1.9, "angularSpeed": 360, "acceleration": 10},
    {"type": "Animator", "runtimeAnimatorController": "tactical_soldier"},
    {"type": "SoldierHealth", "health": 100},
    {"type": "SoldierGun", "bullet": "@enemy_tactical_bullet", "muzzle": "./Model/Muzzle", "damage": 10},
    {"type": "TacticalSoldier", "eyes": "./Model/Eyes"}
  ],
  "children": [
    {"name": "Model", "layer": 14, "position": [0, 0.95, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true, "mass": 70}],
     "children": [
       {"name": "Torso", "layer": 14, "tag": "HitBox", "position": [0, 0.2, 0],
        "components": [{"type": "BoxCollider", "size": [0.5, 1.5, 0.35]}, {"type": "SoldierHitBox"}]},
       {"name": "Head", "layer": 14, "tag": "Headshot", "position": [0, 0.9, 0],
        "components": [{"type": "SphereCollider", "radius": 0.17}, {"type": "SoldierHitBox", "damageMultiplier": 2}]},
       {"name": "Eyes", "layer": 14, "position": [0, 0.7, 0.25]},
       {"name": "Muzzle", "layer": 14, "position": [0.15, 0.5, 0.6]}
     ]}
  ]})";

}  // namespace

void Yard::Load(const std::string& scenery) {
  world.scenes().AddTemplateJson(kSoldierTemplate, kSoldierJson);
  // A box 1 thick centred at -0.5 has its top at y 0, so objects placed at height 0 stand on it.
  std::string objects =
      R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [90, 1, 90]}]})";
  if (!scenery.empty()) objects += "," + scenery;
  world.scenes().AddSceneJson("yard", "{\"objects\": [" + objects + "]}");
  world.LoadScene("yard");
}

eng::TacticalSoldier* Yard::Spawn(const std::string& tmpl, eng::Vec3 pos, float yawDeg, int team) {
  eng::SceneObject* t = world.Template(tmpl);
  // A fatal ASSERT cannot be used in a function that returns a value, so a missing template is
  // reported here and the caller gets null.
  EXPECT_NE(t, nullptr) << tmpl;
  if (!t) return nullptr;
  eng::SceneObject* o = world.Instantiate(*t, pos, eng::EulerDeg(0, yawDeg, 0));
  auto* s = o->GetComponent<eng::TacticalSoldier>();
  EXPECT_NE(s, nullptr) << tmpl;
  if (s) s->team = team;
  return s;
}

eng::TacticalSoldier* Yard::Soldier(eng::Vec3 pos, float yawDeg, int team) {
  return Spawn(kSoldierTemplate, pos, yawDeg, team);
}

HitProbe* Yard::Player(eng::Vec3 pos) {
  eng::SceneObject* p = world.CreateObject("Player");
  p->SetTag("Player");
  p->transform().SetPosition(pos);
  auto* c = p->AddComponent<eng::CapsuleCollider>();
  c->center = eng::Vec3(0, 1, 0);
  c->radius = 0.4f;
  c->height = 1.8f;
  return p->AddComponent<HitProbe>();
}

// A remainder shorter than a frame still costs a full step: 0.01 seconds runs one step, and 0 runs
// none.
void Yard::Run(float seconds) {
  for (float t = 0; t < seconds; t += 1 / 60.f) world.Step(1 / 60.f);
}

}  // namespace kittest
