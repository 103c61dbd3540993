#pragma once
// Arrows on the HUD toward whoever shot the player from off screen.
//
// DI_System (one on the HUD) owns the arrows, one per shooter: a hit from a
// shooter that already has one sets its timer back to 5 s and restarts its
// countdown. The entry points the soldiers' bullets call go to every enabled
// DI_System of the world: CheckIfObjectInSight (with none, everything counts
// as in sight, so no arrow is asked for) and CreateIndicator.
//
// DamageIndicator is one arrow: it fades in, holds for `timer` whole
// seconds, fades out and goes; all the while it turns to point from the
// middle of the screen toward the shooter as seen from the player's facing,
// and keeps pointing at the last place the shooter was once it has died.
//
// TestIndicator asks for an arrow toward itself a random 0 to 8 s after it
// starts, when it is not in sight (a test emitter to place in a scene).
#include <functional>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

class DamageIndicator : public eng::Component {
  SORTIE_COMPONENT(DamageIndicator, eng::Component)
 public:
  static constexpr float kHoldSeconds = 5;
  static constexpr float kFadeIn = 4;   // opacity per second
  static constexpr float kFadeOut = 2;

  float timer = kHoldSeconds;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::RectTransform> rect;
  eng::Ref<eng::SceneObject> Target;  // the shooter
  eng::Ref<eng::SceneObject> Player;
  std::function<void()> unRegister;
  eng::Quat tRot{1, 0, 0, 0};  // the shooter's last known rotation
  eng::Vec3 tPos{0, 0, 0};     // and position

  void OnEnable() override;
  void Register(eng::SceneObject* target, eng::SceneObject* player, std::function<void()> onGone);
  void Restart();
  void StartTimer();
  // The arrow's turn on the screen (degrees about the screen's axis) for a
  // shooter at `shooter` and a player at `player` facing `playerYaw`.
  static float ScreenAngle(const eng::Vec3& shooter, const eng::Vec3& player, float playerYaw);

 private:
  eng::Routine CountDown();
  eng::Routine Rotate();
  void EnsureParts();
  eng::RoutineId countDown_{};
  bool rotating_ = false;
};

class DI_System : public eng::Component {
  SORTIE_COMPONENT(DI_System, eng::Component)
 public:
  eng::Ref<eng::SceneObject> indicatorPrefab;  // template of one arrow (a DamageIndicator)
  eng::Ref<eng::SceneObject> holder;           // the HUD rectangle the arrows go in
  eng::Ref<eng::Camera> camera;                // the player's view (the main camera when not set)
  eng::Ref<eng::SceneObject> player;           // the player (found when not set)
  eng::Ref<eng::Animator> hurtScreen;          // kept for the scene; not driven here

  void OnEnable() override;

  // The entry points of the soldiers' bullets, over every enabled DI_System of `world`.
  static void CreateIndicator(eng::World& world, eng::SceneObject* shooter);
  static bool CheckIfObjectInSight(eng::World& world, const eng::SceneObject* target);
  // What a bullet does when it hits the player: an arrow toward a shooter
  // out of sight, unless the player cannot be hurt just now.
  static void OnPlayerHit(eng::SceneObject& playerObject, eng::SceneObject* shooter);

  void Create(eng::SceneObject* shooter);
  bool InSight(const eng::SceneObject* target) const;
  // The live arrow of `shooter`, or null.
  DamageIndicator* IndicatorOf(const eng::SceneObject* shooter) const;
  std::size_t liveIndicators() const;

 private:
  struct Entry {
    eng::Ref<eng::SceneObject> shooter;
    eng::Ref<DamageIndicator> arrow;
  };
  eng::SceneObject* FindPlayer();
  std::vector<Entry> Indicators;
};

class TestIndicator : public eng::Component {
  SORTIE_COMPONENT(TestIndicator, eng::Component)
 public:
  float destroyTimer = 20;  // kept for the scene; not used
  void Start() override;
  void Register();
};
