#pragma once
// The ray firer shared by every gun the player holds. It sits on the view
// camera, so every ray leaves the centre of the view along its forward axis.
// A shot (player::Shot, handed over by the gun for each trigger pull) becomes
// ray casts; whatever a ray hits receives the named message
// "Damage" (sent upward through its parents), a push on its rigid body, the
// headshot bookkeeping, an impact effect and a tracer. Every frame it also
// looks at what the centre of the view points at: that colours the crosshair
// and, with auto-fire on, asks the held gun to fire (`startFire`).
//
// Layers: enemies are on layer 14 and companions on layer 24 (a companion
// is never hurt by the player's rays). Tags: "HitBox" (enemy body),
// "Headshot" (enemy head), the surface tags of the scenery, "Jet", "LandMine".
// A trigger pull (or a knife strike) that hits a soldier flashes the
// crosshair's hit marker once, red when any of its rays was a headshot.
// Impact effects whose HitEffect asks for it take the colour of the surface
// they land on (dust off sand is sandy, off a wall the wall's colour).
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/kits/soldier_teams.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"
#include "player/shot.h"

class GameManagerScript;
class HitMarker;

class raycastfire : public eng::Component {
  SORTIE_COMPONENT(raycastfire, eng::Component)
 public:
  static constexpr int kEnemyLayer = eng::kEnemyLayer;
  static constexpr int kCompanionLayer = eng::kCompanionLayer;
  static constexpr float kHeadshotDamage = player::Shot{}.headshotDamage;
  static constexpr float kHeadshotForce = 2000;
  static constexpr float kHeadshotLatch = 1.5f;  // seconds during which one headshot counts
  static constexpr float kMeleeRange = 3;
  static constexpr float kMeleeDamage = 1000;
  static constexpr float kMeleeForce = 5000;
  static constexpr float kMeleeSpread = 0.1f;

  eng::Ref<eng::SceneObject> slomoBullet;  // template: the last-bullet slow-motion shot
  // How far the view-centre tracking looks (crosshair colour, auto-fire):
  // the drawn weapon's reach, set when it is drawn (the knife's is 2).
  float range = 100;
  eng::LayerMask mask = eng::kDefaultRaycastLayers;  // layers the rays test
  eng::Ref<eng::SceneObject> lineprefab;   // template: tracer with a LineRenderer
  eng::Ref<eng::SceneObject> currentmuzzle;  // where the tracer starts; set by the gun per shot
  eng::Ref<eng::SceneObject> impactnormal;
  eng::Ref<eng::SceneObject> impactconcrete;
  eng::Ref<eng::SceneObject> impactwood;
  eng::Ref<eng::SceneObject> impactblood;
  eng::Ref<eng::SceneObject> impactwater;
  eng::Ref<eng::SceneObject> impactmetal;
  eng::Ref<eng::SceneObject> impactglass;
  eng::Ref<eng::SceneObject> impactmelee;
  eng::Ref<eng::SceneObject> impactmeleeBlood;
  eng::Ref<eng::SceneObject> impactnodecal;
  eng::Ref<GameManagerScript> GM;  // found at Awake
  int playerID = 0;                // the shooter's identity, written into hit enemies
  float noiseRadius = 45;          // how far soldiers hear a shot
  bool isAutoFire = false;         // set by the HUD from the saved keys::isAutoFire
  bool startFire = false;          // auto-fire request: the view centre rests on an enemy
  eng::Ref<eng::Animator> crossHair;  // bool "isFire"
  eng::Ref<HitMarker> hitMarker;      // optional
  bool isFireBtnPressed = false;   // the fire button was held this frame (written by the gun)
  eng::Ref<eng::SceneObject> Position;  // where slow-motion bullets start
  bool isOneHS = false;            // a headshot was scored less than 1.5 s ago

  void Awake() override;
  void Update() override;

  // One shot: `shot.rays` rays in this frame, then the noise of the shot.
  void fire(const player::Shot& shot);
  // What one ray struck, for the hit marker.
  enum class Struck { Nothing, Soldier, Head };
  // One ray of `shot`.
  Struck firebullet(const player::Shot& shot);
  // A short melee strike (the knife): 3 units, damage 1000, push 5000.
  void fireMelee();
  // Delayed call 1.5 s after a headshot.
  void AutoIsOneHSDisabler();

  // The impact template for a surface tag (null: no effect).
  eng::SceneObject* ImpactFor(const std::string& tag) const;

 private:
  void MarkHit(eng::SceneObject& hitObj) const;
  static Struck StruckBy(const eng::SceneObject& hitObj);
  void ShowHitMarker(Struck worst);
  // Ray from the view with a random spread of `spread` on the up and right axes.
  eng::Vec3 SpreadDirection(float spread);
  void PlaceImpact(eng::SceneObject* effect, const eng::RaycastHit& hit);
  void DrawTracer(const eng::Vec3& hitPoint);
  bool TrySlowMotionShot(const eng::RaycastHit& hit);
  void TrackViewCentre();
};
