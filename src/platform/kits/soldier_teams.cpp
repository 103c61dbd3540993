/*
 * Keeps track of who can be fought and answers whom a given side may shoot at. Soldiers are held
 * by raw pointer, so each has to be removed before it goes away, while the others sit behind refs
 * that can turn null and are swept out later. Hostiles joins both lists and the tagged player into
 * one target list.
 */
#include "platform/kits/soldier_teams.h"

#include <algorithm>

#include "platform/kits/tactical_soldier.h"
#include "platform/physics/collider.h"

namespace eng {

void SoldierRegistry::Add(TacticalSoldier& s) {
  if (std::find(soldiers_.begin(), soldiers_.end(), &s) == soldiers_.end()) soldiers_.push_back(&s);
}

void SoldierRegistry::Remove(TacticalSoldier& s) {
  auto it = std::find(soldiers_.begin(), soldiers_.end(), &s);
  if (it != soldiers_.end()) soldiers_.erase(it);
}

void SoldierRegistry::AddOther(SceneObject& o, int team) {
  if (!HasOther(o)) others_.push_back({Ref<SceneObject>(&o), team});
}

void SoldierRegistry::RemoveOther(SceneObject& o) {
  std::erase_if(others_, [&o](const Other& x) { return !x.object || x.object.get() == &o; });
}

bool SoldierRegistry::HasOther(const SceneObject& o) const {
  return std::any_of(others_.begin(), others_.end(), [&o](const Other& x) { return x.object.get() == &o; });
}

SceneObject* SoldierRegistry::player() {
  // The frame number starts at all ones, so the first call does a lookup; a null result is kept
  // for the frame too.
  if (playerFrame_ != world_.time().frameCount) {
    playerFrame_ = world_.time().frameCount;
    player_.Reset(world_.FindWithTag(kPlayerTag));
  }
  return player_.get();
}

Vec3 SoldierRegistry::AimPointOf(SceneObject& o) {
  if (const TacticalSoldier* s = o.GetComponent<TacticalSoldier>()) return s->bodyCentre();
  if (Collider* c = o.GetComponentInChildren<Collider>()) {
    // Only the first collider found is tried; if it is a trigger or unregistered, the fixed height
    // is used.
    if (c->registered() && !c->isTrigger) return c->worldShape().position();
  }
  return o.transform().position() + Vec3(0, 1.2f, 0);
}

void SoldierRegistry::Hostiles(int team, std::vector<CombatTarget>& out) {
  out.clear();
  for (TacticalSoldier* s : soldiers_) {
    if (s->team == team || !s->alive() || !s->isActiveAndEnabled()) continue;
    out.push_back({&s->gameObject(), s, s->team, s->bodyCentre()});
  }
  // Sweeping first lets the loop below use each object without a null check.
  std::erase_if(others_, [](const Other& x) { return !x.object; });
  for (const Other& x : others_) {
    SceneObject* o = x.object.get();
    if (x.team == team || !o->activeInHierarchy() || o->destroyed()) continue;
    out.push_back({o, nullptr, x.team, AimPointOf(*o)});
  }
  if (team != kPlayerTeam) {
    if (SceneObject* p = player()) out.push_back({p, nullptr, kPlayerTeam, AimPointOf(*p)});
  }
}

}  // namespace eng
