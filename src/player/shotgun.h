#pragma once
// The pump shotgun: a gun of the weapon table whose shot is several pellets
// (`projectilecount` rays with the shot's spread), which pumps after every
// shot but the last in the clip (the spent shell flies out of `shellPos`) and
// reloads shell by shell: a lead-in clip, one insertion clip per missing
// shell, and a closing clip. Pulling the trigger during the insertions ends
// the reload after the shell in hand, so the gun can fire again at once.
// A reload never takes shells from the reserve: the reserve only has to be
// above 0 for a reload to start.
//
// It keeps the firearm's poses, zoom, grenade and health-kit buttons and the
// selector's named messages ("doNormal", "doRetract", "pickAmmo"); its frame
// runs whatever the HUD's state, and its firing gate opens only when no clip
// but the idle ones plays and no shot or pump is under way.
#include <string>

#include "player/generic_shooter.h"

class shotgun : public genericShooter {
  SORTIE_COMPONENT(shotgun, genericShooter)
 public:
  eng::Ref<eng::SceneObject> handshell;  // shell in the hand during the reload (optional)
  eng::AudioClip* pumpSound = nullptr;
  eng::AudioClip* reloadonceSound = nullptr;
  eng::AudioClip* reloadlastSound = nullptr;
  std::string toreloadAnim;    // reload lead-in
  std::string reloadonceAnim;  // one shell goes in
  std::string reloadlastAnim;  // reload close
  std::string pumpAnim;        // after a shot (optional: none on a drum gun)
  eng::Ref<eng::SceneObject> shell;     // template of the spent shell
  eng::Ref<eng::SceneObject> shellPos;  // where spent shells appear
  float shellejectdelay = 0.2f;         // from the pump to the shell flying out

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void onstart() override;
  void doRetract() override;
  void reload() override;
  void fire() override;
  bool FireGateOpen() const override;

  eng::Routine setfire();
  eng::Routine setreload();
  eng::Routine flashthemuzzle();
  eng::Routine ejectshell(float waitTime);
  eng::Routine DoWeaponPose();

  // True from a shot until its fire clip and pump are over.
  bool cycling() const { return cycling_; }

 private:
  void Shoot();
  void UpdateShotgunPose(float step, const player::WeaponControls& in);
  void UpdateShotgunEmpty(bool triggered);
  bool cycling_ = false;
  bool stopReload_ = false;    // the trigger was pulled during the insertions
  bool resumeReload_ = false;  // put away mid-reload: the next draw restarts it
};
