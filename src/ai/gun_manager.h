#pragma once
// The own soldier's gun: fires its bullet template from the muzzle point at
// random pauses while the soldier stands in its firing band, and reloads
// through the animator's reload events.
#include "platform/engine/component.h"

namespace TarvokAI {

class BaseEnemy;

class GunManager : public eng::Component {
  SORTIE_COMPONENT(GunManager, eng::Component)
 public:
  eng::Ref<eng::SceneObject> Bullet;  // bullet template (BulletsScript)
  eng::Ref<eng::SceneObject> Muzzle;  // muzzle flash
  int ClipSize = 10;
  int bulletsLeft = 0;
  float FiringDelay_min = 0.2f;
  float FiringDelay_max = 0.8f;
  float Inaccuracy = 3;  // degrees of spread either way about the muzzle's axes
  float fireRate = 0.4f;
  bool isFiring = false;
  bool isReloading = false;
  bool CanFire = false;
  bool HaveWeapon = false;
  float lastfire = 0;
  eng::Quat fireRotation{1, 0, 0, 0};
  eng::Ref<eng::SceneObject> tempBullet;  // the latest shot
  float frames = 0;
  float muzzleFlashTime = 0.05f;  // game seconds the flash stays up
  bool ShowLogs = true;

  // Started by BaseEnemy: disabled, full clip, unarmed animation.
  void Init(BaseEnemy& owner);
  // The soldier's frame step for firing.
  void Step();
  eng::Routine Fire();

  // Animation events of the reload state.
  void Animator_ReloadStart();
  void Animator_ReloadingEnd();

  void OnCharacterDeath();
  void GunPicked();
  void Activate();
  // Delayed call: the muzzle flash goes out.
  void HideMuzzle();

 private:
  BaseEnemy* owner_ = nullptr;
};

}  // namespace TarvokAI
