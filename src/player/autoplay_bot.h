#pragma once
// The autoplay bot: plays a mission the way a person would, through the
// touch-controls layer only (the scripted input source feeding "Horizontal",
// "Vertical", "Mouse X", "Mouse Y", "Fire1", "Aim", "Reload",
// "ThrowGrenade", "Melee", "Jump"). It may look at the world to decide: it
// plans paths on the navigation mesh, finds the enemies (living bodies on the
// enemy layer), and checks what it can see and what the view's centre rests
// on. It walks toward the nearest enemy, strafes while it fights, turns and
// pitches the view onto a head or a chest and fires while the crosshair is on
// it, reloads between fights, throws a grenade at an enemy hiding behind
// cover, uses a health kit when low, and fetches a gun lying in sight (a
// dead enemy's, or one placed in the level) when its own runs dry, and
// walks around the mines it has seen.
//
//   AutoplayBot* bot = AutoplayBot::Attach(world);
//   while (!bot->result().finished()) world.Step(1 / 60.f);
//   std::puts(bot->result().Line().c_str());
//
// The result: victory when the mission manager declares it, defeat when the
// mission-failed screen comes up (the player died). After either it waits
// for the result screen to pay the mission's coins and records the mission;
// after a win it presses the screen's "Next" button while `missions` asks
// for more (or "Home", for a run that goes through the menu), and plays the
// next mission the same way. done() once the last
// mission is recorded (or a mission is lost).
#include <vector>

#include "platform/engine/component.h"
#include "player/autoplay_airstrike.h"
#include "player/autoplay_car.h"
#include "player/autoplay_companion.h"
#include "player/autoplay_result.h"

class mode_CaptureFlag;

class playercontroller;
class playerrotate;
class camerarotate;
class weaponselector;
class LandMineHandler;

class AutoplayBot : public eng::Component {
  SORTIE_COMPONENT(AutoplayBot, eng::Component)
 public:
  // Adds the bot on an object of its own that survives scene loads.
  static AutoplayBot* Attach(eng::World& world);

  bool passive = false;        // stands looking at the sky and never fires (a run meant to lose)
  // In a mission with an objective zone: keeps out of the zone and, once one
  // enemy is left, spares it and runs from it, so the objective's timer runs
  // out (a run meant to lose to the clock; a mission without a zone plays as usual).
  bool avoidObjective = false;
  int passiveAfterKills = -1;  // >= 0: turns passive once the mission has this many kills
  float turnSpeed = 540;       // degrees per second the view turns at most
  float engageRange = 60;      // enemies farther away are walked to, not shot
  float headshotRange = 22;    // aims at the head within this distance
  float preferredRange = 14;   // closes in beyond it, backs off well inside it
  float lookInterval = 0.2f;   // seconds between looks around
  bool useGrenades = true;
  int missions = 1;            // missions to play, one after another through "Next"
  bool homeAfterWin = false;   // press "Home" instead (a career run picks the next mission in the menu)
  float payTimeout = 60;       // real seconds to wait for a result screen to pay
  // Early in the first mission: opens the pause screen and its settings and
  // resumes, through their buttons (so a recorded run shows them).
  bool visitPause = false;
  // On a won mission's result screen, once it has paid: presses the
  // double-reward video's button and counts what the video paid.
  bool watchAds = false;
  // In a story mission: calls the companion in through the HUD's prompt (a
  // rewarded video) and again after she falls.
  bool callCompanion = false;

  void LateUpdate() override;
  // The mission in play (finished once won or lost).
  const AutoplayResult& result() const { return result_; }
  // The missions recorded so far, each with the coins its result screen paid.
  const std::vector<AutoplayResult>& results() const { return results_; }
  bool done() const { return done_; }

 private:
  struct Enemy {
    eng::Ref<eng::SceneObject> root;
    eng::Vec3 body{0, 0, 0};
    eng::Vec3 head{0, 0, 0};
    bool hasHead = false;
    bool visible = false;
    bool headVisible = false;
    float distance = 0;
  };

  // The double-reward video step of AfterResult; true while it still waits.
  bool WatchRewardVideo(eng::World& w, double now);
  bool FindPlayer();
  void UpdateMatchResult();
  void UpdateResult();
  // After the mission's end: waits for the payment, records the mission and
  // presses "Next" or stops.
  void AfterResult();
  void StartNextMission();
  // One step of the pause visit; true while the visit holds the controls.
  bool VisitPause();
  void Look();  // refreshes enemies_
  bool Sees(const eng::Vec3& from, const eng::Vec3& point, const eng::SceneObject& root) const;
  void Steer(float dt);
  // The objective zone of the mission while it is still to be won, else null.
  static const mode_CaptureFlag* ObjectiveToHold(eng::World& w);
  void Move(const eng::Vec3& wanted, float dt);
  // `dir` bent away from the mines the bot has seen close by (and from the
  // objective zone, when it keeps out of it).
  eng::Vec3 AroundMines(eng::Vec3 dir) const;
  // The last enemy of a mission with a zone to keep out of: not shot, but run from.
  bool SparingLastEnemy();
  void Evade(float dt);
  void AimAt(const eng::Vec3& point, float dt);
  bool CrosshairOnEnemy() const;
  // The nearest pickup within reach that shows a gun, or null.
  eng::SceneObject* WeaponPickupInSight(const eng::Vec3& me) const;
  eng::Vec3 ViewPosition() const;
  eng::Vec3 ViewForward() const;
  void SetFire(bool on);
  void SetAim(bool on);
  void Tap(const char* button);
  // Holds the run button while `on`.
  void HoldRun(bool on);
  bool PlayerLow() const;  // the player below half its health

  eng::Ref<playercontroller> player_;
  eng::Ref<playerrotate> yaw_;
  eng::Ref<camerarotate> pitch_;
  eng::Ref<weaponselector> weapons_;
  eng::Ref<eng::SceneObject> camera_;

  AutoplayResult result_;
  AutoplayAirStrike airStrike_;  // pilots the jet on an air-strike mission
  std::vector<AutoplayResult> results_;
  bool done_ = false;
  bool recorded_ = false;       // result_ is in results_
  double videoPressedAt_ = -1;  // real time the double-reward button was pressed (-1: not yet)
  int coinsBeforeVideo_ = 0;
  int pauseStep_ = 0;           // of the pause visit; 4 once done
  double pauseStepAt_ = 0;      // real time of its next step
  double finishedAt_ = 0;       // real time of the mission's end
  double nextPress_ = 0;        // real time of the next press of "Next"
  eng::Ref<eng::Component> mission_;  // the mission manager of the mission in play
  AutoplayCompanion companion_;
  std::vector<Enemy> enemies_;
  std::vector<eng::Ref<LandMineHandler>> mines_;  // seen, not yet gone off
  eng::Ref<eng::SceneObject> target_;
  double nextLook_ = 0;
  double lastSeenTarget_ = -1;
  eng::Vec3 lastTargetPos_{0, 0, 0};

  // Path following.
  std::vector<eng::Vec3> path_;
  std::size_t corner_ = 0;
  eng::Vec3 pathGoal_{0, 0, 0};
  double nextPlan_ = 0;
  eng::Vec3 progressFrom_{0, 0, 0};
  double progressSince_ = 0;
  double unstickUntil_ = 0;
  float unstickSide_ = 1;
  float strafe_ = 1;
  double nextStrafeFlip_ = 0;

  double nextEvadePlan_ = 0;
  eng::Vec3 evadeGoal_{0, 0, 0};
  bool runHeld_ = false;
  bool sparing_ = false;  // the last enemy is being spared (until the mission ends)

  double nextGrenade_ = 0;
  double grenadeAimUntil_ = 0;
  double nextKit_ = 0;
  double nextReload_ = 0;
  double nextSwitch_ = 0;  // earliest next weapon switch
  int knifeSwitches_ = 0;  // switches away from the knife so far
  bool fireHeld_ = false;
  bool aimHeld_ = false;
  AutoplayCar car_;  // the walk to the car and the drive, in a car mission
};
