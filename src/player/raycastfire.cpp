/*
 * Turns one trigger pull into a number of spread rays and settles each ray on its own: damage,
 * push, headshot bonus, impact effect and tracer. The worst result of all the rays then decides
 * the single hit marker, and the shot is reported as noise even when every ray missed. Melee takes
 * a shorter path with one ray and fixed values. Separately, a ray without spread runs every frame
 * to drive the crosshair and the auto-fire request. The headshot latch isOneHS is shared by all
 * shots and outlives the one that set it.
 */
#include "player/raycastfire.h"

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/combat_noise.h"
#include "platform/kits/soldier_health.h"
#include "platform/kits/soldier_hit_box.h"
#include "platform/kits/soldier_teams.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/storage/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "player/hit_feedback.h"
#include "player/slowmobullet.h"
#include "player/weapon_effects.h"
#include "player/weapon_support.h"

namespace {

// Components of other kits that a ray reaches by class name.
constexpr std::string_view kJetClass = "FlyingJetControllerScript";
constexpr std::string_view kLandMineClass = "LandMineHandler";
constexpr std::string_view kExplosiveBarrelClass = "ExplosiveBarrel";
constexpr float kJetDamage = 50;
constexpr float kLandMineDamage = 25;

// Returns the first component whose class is className or derives from it, or null when there is
// none or the class is not registered. Going by name keeps the other kits' headers out of this
// file.
eng::Component* FindByClass(const eng::SceneObject& obj, std::string_view className) {
  const eng::ClassInfo* cls = eng::ClassRegistry::Find(className);
  if (!cls) return nullptr;
  for (const auto& c : obj.components())
    if (c->GetClass().IsA(*cls)) return c.get();
  return nullptr;
}

// The object owning the hit's transform, or the struck object itself when there is no transform.
// Damage messages, the slow-motion target and the parent of impact effects use this object, while
// tags and layers are read from hit.object, so the two must not be swapped.
eng::SceneObject& HitTarget(const eng::RaycastHit& hit) {
  if (eng::Transform* t = hit.transform()) return t->gameObject();
  return *hit.object;
}

}  // namespace

// GM may still be null after this, so firebullet looks it up again and tests it before use.
void raycastfire::Awake() {
  if (!GM) GM = GameManagerScript::Instance.get();
}

// ---------------------------------------------------------------- shots

eng::Vec3 raycastfire::SpreadDirection(float spread) {
  eng::RandomSource& rnd = gameObject().world().random();
  const eng::Transform& t = transform();
  // Two separate statements fix the order of the random draws; inside one expression the compiler
  // could evaluate them in either order.
  const float u1 = rnd.Range(-spread, spread);
  const float u2 = rnd.Range(-spread, spread);
  // The offsets are added to a forward vector of length 1, so a spread of 0.1 tilts the ray by up
  // to about 5.7 degrees on each axis. The sum is not normalised, which makes pushes scaled by it
  // very slightly stronger for wide rays.
  return t.forward() + u1 * t.up() + u2 * t.right();
}

void raycastfire::fire(const player::Shot& shot) {
  Struck worst = Struck::Nothing;
  // Relies on the order of the Struck values, Nothing < Soldier < Head. Three rays giving Soldier,
  // Head, Nothing end as Head, so the marker shows once, as a headshot.
  for (int i = 0; i < shot.rays; ++i) worst = std::max(worst, firebullet(shot));
  ShowHitMarker(worst);
  // Soldiers within earshot hear the shot and come looking for its source.
  eng::CombatNoise::Report(gameObject().world(), transform().position(), noiseRadius, eng::kPlayerTeam,
                           transform().root());
}

// The layer is tested before the tag, so a "HitBox" or "Headshot" object outside the enemy layer
// shows no marker, although firebullet still handles it by its tag.
raycastfire::Struck raycastfire::StruckBy(const eng::SceneObject& hitObj) {
  if (hitObj.layer() != kEnemyLayer) return Struck::Nothing;
  if (hitObj.CompareTag("Headshot")) return Struck::Head;
  return hitObj.CompareTag("HitBox") ? Struck::Soldier : Struck::Nothing;
}

void raycastfire::ShowHitMarker(Struck worst) {
  if (worst == Struck::Nothing) return;
  if (HitMarker* m = hitMarker.get()) m->Show(worst == Struck::Head);
}

raycastfire::Struck raycastfire::firebullet(const player::Shot& shot) {
  if (!GM) GM = GameManagerScript::Instance.get();
  const eng::Vec3 dir = SpreadDirection(shot.spread);
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(transform().position(), dir, hit, shot.range, mask)) return Struck::Nothing;
  eng::SceneObject& hitObj = *hit.object;
  // Must come before everything below: a companion gets no damage, push, hit mark or impact
  // effect, and the ray ends there.
  if (hitObj.layer() == kCompanionLayer) return Struck::Nothing;
  const Struck struck = StruckBy(hitObj);

  // What this ray does; a headshot raises it for this ray only.
  float damage = shot.damage;
  float force = shot.force;
  const std::string tag = hitObj.tag();
  // While the latch is on, a ray into a head deals plain shot.damage and adds nothing to the
  // count, but still returns Struck::Head. With two rays of one shot on the same head, the first
  // deals headshotDamage and the second damage.
  if (tag == "Headshot" && !isOneHS) {
    damage = shot.headshotDamage;
    force = kHeadshotForce;
    if (GM) GM->TriggerHeadshot();
    eng::Prefs::SetInt(keys::PlayerHeadshots, core::SaturatingAdd(eng::Prefs::GetInt(keys::PlayerHeadshots), 1));
    isOneHS = true;
    if (GM) GM->TriggerFloatingDamage(&hitObj, 1);
    Invoke("AutoIsOneHSDisabler", kHeadshotLatch);
  }
  if (tag == "HitBox") {
    if (GM) GM->TriggerFloatingDamage(&hitObj, 0);
  }
  // Must precede the Damage message, so that a death caused by this ray already finds the player
  // in hitBy.
  MarkHit(hitObj);
  if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(dir * force, hit.point);

  // The slow-motion bullet replaces both the damage message and the tracer of this ray; the push
  // above and the impact below happen either way.
  if (!TrySlowMotionShot(hit)) {
    HitTarget(hit).SendMessageUpwards("Damage", eng::Arg(damage));
    DrawTracer(hit.point);
  }

  PlaceImpact(ImpactFor(tag), hit);
  // These two get a fixed amount by a direct call, whatever the weapon's damage, once for each ray
  // that hits and in addition to the Damage message.
  if (tag == "Jet") {
    if (eng::Component* jet = FindByClass(hitObj, kJetClass)) jet->CallOperation("DoDamage", eng::Arg(kJetDamage));
  } else if (tag == "LandMine") {
    if (eng::Component* mine = FindByClass(hitObj, kLandMineClass)) mine->CallOperation("DoDamage", eng::Arg(kLandMineDamage));
  }
  return struck;
}

bool raycastfire::TrySlowMotionShot(const eng::RaycastHit& hit) {
  if (!GM || !GM->_LastBullet || !Position || !slomoBullet) return false;
  // Only body hits qualify, so a headshot takes the normal path. Explosive barrels are ruled out
  // by class because the tag alone would let one through if it carries "HitBox".
  if (!hit.object->CompareTag("HitBox") || FindByClass(*hit.object, kExplosiveBarrelClass)) return false;
  const eng::Transform& from = Position->transform();
  eng::SceneObject* copy = gameObject().world().Instantiate(*slomoBullet, from.position(), from.rotation());
  if (auto* bullet = copy->GetComponent<slowmobullet>()) bullet->target = &HitTarget(hit);
  return true;
}

// The ray itself starts at the view, but the line is drawn from the muzzle when one is set, so the
// shot appears to leave the gun.
void raycastfire::DrawTracer(const eng::Vec3& hitPoint) {
  if (!lineprefab) return;
  const eng::Transform& view = transform();
  eng::SceneObject* tracer = gameObject().world().Instantiate(*lineprefab, view.position(), view.rotation());
  auto* line = tracer->GetComponentInChildren<eng::LineRenderer>();
  if (!line) return;
  const eng::Vec3 start = currentmuzzle ? currentmuzzle->transform().position() : view.position();
  line->SetPosition(0, start);
  line->SetPosition(1, hitPoint);
}

// Tags without an entry, such as "Jet" and "LandMine", give null, which PlaceImpact accepts and
// ignores.
eng::SceneObject* raycastfire::ImpactFor(const std::string& tag) const {
  if (tag == "Untagged") return impactnormal.get();
  if (tag == "concrete") return impactconcrete.get();
  if (tag == "nodecal") return impactnodecal.get();
  if (tag == "metal") return impactmetal.get();
  if (tag == "wood") return impactwood.get();
  if (tag == "water") return impactwater.get();
  if (tag == "glass") return impactglass.get();
  if (tag == "flesh" || tag == "HitBox" || tag == "Headshot") return impactblood.get();
  return nullptr;
}

void raycastfire::PlaceImpact(eng::SceneObject* effect, const eng::RaycastHit& hit) {
  if (!effect) return;
  eng::World& w = gameObject().world();
  // The effects' own random source: an impact's look must not shift the game's draws.
  const float turn = static_cast<float>(w.Sys<eng::ParticleSimulation>().random().Range(-90, 90));
  // Carries the effect's up axis onto the surface normal. The random turn is multiplied on the
  // right, so it acts first and spins the effect about that normal without tilting it. On a level
  // floor this rotation is the identity and only the turn remains.
  const eng::Quat onSurface = glm::rotation(eng::Up(), glm::normalize(hit.normal));
  const eng::Quat rot = onSurface * eng::AngleAxisDeg(turn, eng::Up());
  eng::SceneObject* copy = w.Instantiate(*effect, hit.point, rot);
  if (const auto* fx = copy->GetComponent<HitEffect>(); fx && fx->tintFromSurface)
    if (const auto* surface = hit.object->GetComponent<eng::MeshRenderer>()) {
      // Most of the surface's colour, a little of the effect's own so a
      // black or white surface still gives a visible puff.
      const eng::Color s = surface->color;
      for (eng::ParticleSystem* ps : copy->GetComponentsInChildren<eng::ParticleSystem>()) {
        auto tint = [&](eng::Color& c) {
          // Seven parts surface to three parts effect, with the effect's own alpha kept. A channel
          // of 1 in the effect over 0.5 in the surface gives 0.3 + 0.35 = 0.65; over a black
          // surface it stays at 0.3.
          c = eng::Color{0.3f * c.r + 0.7f * s.r, 0.3f * c.g + 0.7f * s.g, 0.3f * c.b + 0.7f * s.b, c.a};
        };
        tint(ps->startColor);
        tint(ps->endColor);
      }
    }
  // Attached to the struck object so that the effect follows it when it moves.
  copy->transform().SetParent(&HitTarget(hit), true);
}

void raycastfire::MarkHit(eng::SceneObject& hitObj) const {
  // A soldier's hit box (the head's too) learns who hit it, so its death
  // counts for the player whichever part or weapon it was.
  if (auto* box = hitObj.GetComponent<eng::SoldierHitBox>())
    if (eng::SoldierHealth* health = box->myScript.get()) health->hitBy = playerID;
}

// Head and body take the same damage here: the headshot latch, count and bonus are not touched,
// and no tracer is drawn or noise reported. The head still matters for the marker's colour.
void raycastfire::fireMelee() {
  const eng::Vec3 dir = SpreadDirection(kMeleeSpread);
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(transform().position(), dir, hit, kMeleeRange, mask)) return;
  // A companion is never hurt by the player, whatever the weapon.
  if (hit.object->layer() == kCompanionLayer) return;
  if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(dir * kMeleeForce, hit.point);
  MarkHit(*hit.object);
  HitTarget(hit).SendMessageUpwards("Damage", eng::Arg(kMeleeDamage));
  ShowHitMarker(StruckBy(*hit.object));
  const std::string& tag = hit.object->tag();
  eng::SceneObject* effect = nullptr;
  if (tag == "flesh") {
    effect = impactblood.get();
  } else {
    // Soldiers have their own melee blood effect, "flesh" shares the one used by bullets, and
    // every other surface gets impactmelee whatever its material.
    effect = (tag == "HitBox" || tag == "Headshot") ? impactmeleeBlood.get() : impactmelee.get();
    eng::log::Debug("Impact melee!");
  }
  PlaceImpact(effect, hit);
}

// Invoke in firebullet refers to this method by its name as a string, so a rename must change
// both. The latch blocks a second headshot from scheduling another call while one is pending.
void raycastfire::AutoIsOneHSDisabler() { isOneHS = false; }

// ---------------------------------------------------------------- view centre

void raycastfire::Update() { TrackViewCentre(); }

void raycastfire::TrackViewCentre() {
  GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
  const eng::Transform& view = transform();
  eng::RaycastHit hit;
  const bool any = eng::Physics::Raycast(view.position(), view.forward(), hit, range, mask);
  // The test of any comes first because hit.object is only filled in when the ray struck
  // something.
  const bool onEnemy = any && hit.object->layer() == kEnemyLayer;
  if (!isAutoFire) {
    // Auto-fire switched off while it was firing must not keep the gun firing.
    startFire = false;
    // Without auto-fire the crosshair animation follows the fire button; with it, the enemy under
    // the view centre.
    if (crossHair) crossHair->SetBool("isFire", isFireBtnPressed);
    if (!any || !hud) return;
    hud->SetCrossHairOnEnemy(onEnemy);
    if (!onEnemy) hud->SetCrossHairOnCompanion(hit.object->layer() == kCompanionLayer);
    return;
  }
  // Auto-fire: fire while the centre rests on an enemy. A ray into nothing
  // (the enemy fell, the view turned to the sky) stops it as well.
  startFire = onEnemy;
  if (crossHair) crossHair->SetBool("isFire", onEnemy);
  if (hud) hud->SetCrossHairOnEnemy(onEnemy);
}

SORTIE_REGISTER(raycastfire, SORTIE_FIELD(slomoBullet), SORTIE_FIELD(range), SORTIE_FIELD(mask), SORTIE_FIELD(lineprefab),
                SORTIE_FIELD(currentmuzzle), SORTIE_FIELD(impactnormal), SORTIE_FIELD(impactconcrete),
                SORTIE_FIELD(impactwood), SORTIE_FIELD(impactblood), SORTIE_FIELD(impactwater),
                SORTIE_FIELD(impactmetal), SORTIE_FIELD(impactglass), SORTIE_FIELD(impactmelee),
                SORTIE_FIELD(impactmeleeBlood), SORTIE_FIELD(impactnodecal), SORTIE_FIELD(GM), SORTIE_FIELD(hitMarker), SORTIE_FIELD(playerID),
                SORTIE_FIELD(noiseRadius),
                SORTIE_FIELD(isAutoFire), SORTIE_FIELD(startFire), SORTIE_FIELD(crossHair),
                SORTIE_FIELD(isFireBtnPressed), SORTIE_FIELD(Position), SORTIE_FIELD(isOneHS), SORTIE_OP(fireMelee),
                SORTIE_OP(AutoIsOneHSDisabler))
