#pragma once
// The falling player of a jump opening. The body is a rigid body that falls
// under its own drag; the movement stick steers it, the canopy opens on the
// open button, Space (or the gamepad's jump button) or when the body passes
// an open trigger, and touching the landing trigger runs the landing
// listeners (the switch to the on-foot controller) two seconds later.
//
// Ground contact anywhere lands the body as well, opening the canopy first
// when it was never opened: a player who misses the landing zone, or never
// opens the chute, would otherwise lie in the sky-dive controller for good
// and the mission could never go on.
#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event.h"

class OrbitFollowCamera;

class SkyDiveController : public eng::Component {
  SORTIE_COMPONENT(SkyDiveController, eng::Component)
 public:
  eng::Ref<eng::Animator> playerAnimator;     // the body's; found on the object or below when unset
  eng::Ref<eng::Animator> ParachuteAnimator;  // the canopy's
  eng::Ref<eng::AudioSource> Playersounds;
  eng::AudioClip* Air = nullptr;  // the wind, looped through the fall
  eng::AudioClip* Opening = nullptr;
  eng::AudioClip* Landing = nullptr;
  eng::Ref<eng::SceneObject> ParachuteBTN;  // the on-screen open button
  eng::Ref<eng::SceneObject> MovingEffect;  // speed lines of the free fall
  eng::Ref<OrbitFollowCamera> PlayerCamera;
  float PlayerDistance = 8;
  float ParachuteDistance = 12;
  float timef = 1;  // how far the camera goes toward ParachuteDistance each frame (1: at once)
  eng::Event OnPlayerLandInvke;
  float WaitForLandingInvoke = 2;
  eng::Ref<eng::Rigidbody> rb;
  float AngularDrag = 0;
  float NewAngularDrag = 5;
  bool ParachuteOpened = false;
  bool once = false;  // the canopy is open and the landing is still to be handled
  float Horizontal = 0;
  float Vertical = 0;
  float x = 0;  // base pitch under the canopy, degrees
  float Sensitivity = 2;
  eng::Vec3 targetRoation{0, 0, 0};
  eng::Vec3 movement{0, 0, 0};
  eng::Vec3 movement1{0, 0, 0};
  eng::Vec3 inputDir{0, 0, 0};
  float PlayerMoveSpeed = 2;
  std::string OpenParachuteTag = "openparachute";
  // The body's linear drag under the canopy: what slows the descent once it
  // is open (the free-fall drag is the rigid body's own).
  float CanopyDrag = 0.9f;
  // Where the area's ground lies: a body beyond this half size (x, z) of
  // AreaCentre is carried back in by the wind, so a jump over the edge still
  // comes down on the area, and one that has fallen past its edge below the
  // ground's level is set down on the edge. A zero size leaves it free.
  eng::Vec3 AreaCentre{0, 0, 0};
  eng::Vec2 AreaHalfSize{0, 0};

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

  void OpenParachute();
  void LandingParachute();

  // The landing has been handled (by the trigger or the ground).
  bool landed() const { return landed_; }
  // Times the canopy has been opened (a second opening is a fault).
  int openings() const { return openings_; }

 private:
  eng::Routine CameraDistance();
  eng::Routine LandRoutine();
  void Land();
  bool landed_ = false;
  int openings_ = 0;
};

// What the body and canopy animators drive: the body's lean (degrees about
// its side axis) and the canopy's unfolding (0 packed, 1 open), called by
// the animators' state events.
class SkyDivePose : public eng::Component {
  SORTIE_COMPONENT(SkyDivePose, eng::Component)
 public:
  eng::Vec3 openScale{1, 1, 1};  // the local scale of the unfolded canopy

  void SetLean(float degrees);
  void SetUnfold(float amount);
};
