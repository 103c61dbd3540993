#pragma once
// The weapon selector on the player object: owns the table of every weapon
// of the game as an in-play object (indexed by weapon ID; 23 is the knife,
// 31 the remote bomb), decides which one is active, keeps the per-weapon
// reserve counts and the mission's grenade count, and feeds the HUD's
// ammunition and grenade texts.
//
// Drawing a weapon takes 0.5 s during which nothing is held. A switch made
// while an earlier draw is still pending replaces that draw: the latest
// switch wins and at most one weapon is ever active.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/ui/text.h"

class InGameInventoryHandlerScript;
class playercontroller;

class weaponselector : public eng::Component {
  SORTIE_COMPONENT(weaponselector, eng::Component)
 public:
  static constexpr int kKnifeID = 23;
  static constexpr int kRemoteBombID = 31;
  static constexpr int kNoWeapon = 1000;
  static constexpr int kGrenadesPerMission = 10;
  static constexpr float kDrawDelay = 0.5f;
  static constexpr float kHideDelay = 0.15f;

  std::vector<eng::Ref<eng::SceneObject>> Weapons;  // the weapon table, by weapon ID
  eng::Ref<InGameInventoryHandlerScript> inventory;  // the quick weapon panel
  std::vector<bool> HaveWeapons;  // one per table entry, all true (rebuilt at Awake)
  std::vector<int> WeaponsAmmo;   // reserve per table entry; created zeroed when empty
  int grenade = kGrenadesPerMission;  // grenades that may still be thrown this mission
  float lastGrenade = 0;              // time since scene load of the last throw
  eng::AudioClip* switchsound = nullptr;
  eng::Ref<eng::AudioSource> myaudioSource;
  eng::Ref<eng::Text> ammotext;     // rounds in the clip
  eng::Ref<eng::Text> clipSizeTM;   // clip size
  eng::Ref<eng::Text> grenadetext;  // grenades
  int currentammo = 10;             // written every frame by the held weapon
  eng::Ref<eng::SceneObject> AIM;   // the crosshair object
  int currentweapon = 0;            // chosen at Awake: the trial weapon or the saved primary
  eng::Ref<playercontroller> playercontrol;
  int equipWeapon = kNoWeapon;  // most recently switched to
  bool isOnce = false;          // a switch has happened
  bool canswitch = true;        // cleared while a reload runs
  bool hideweapons = false;     // set by the player controller on a ladder
  int weaponIndex = 0;          // the entry the ladder and the weapon grid lower and raise
  eng::Ref<eng::SceneObject> weaponGrid;  // the keyboard weapon grid ("Inventory" button); without one the button steps through the loadout

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Draws weapon `index` after 0.5 s (every weapon is put away at once).
  eng::Routine selectWeapon(int index);
  // Switches the held weapon; ignored when `weaponID` is already the one held.
  void SwitchWeaponWithIndex(int weaponID);
  // Draws the trial weapon when one is granted, else the saved primary (and
  // from then on that is the weapon a switch puts away).
  void EquipPrimaryWeapon();
  // Lowers one entry ("doRetract") and hides it 0.15 s later.
  eng::Routine hidecurrentWeapon(int index);
  // Shows one entry again 0.15 s later and draws it ("doNormal").
  eng::Routine unhidecurrentWeapon(int index);
  void showAIM(bool show);
  // Adds reserve rounds to a weapon; the weapon chosen at Awake hears of it ("pickAmmo").
  void PickAmmo(int weaponNumber, int amountAmmo);
  void InitCurrentWeaponAmmo(int amountAmmo);
  void UpdateCurrentWeaponAmmo(int amountAmmo);
  void playSwithSound();

  // The weapon in hand or being drawn: the last switch's, else the one chosen at Awake.
  int heldWeaponID() const { return isOnce ? equipWeapon : currentweapon; }
  // The ID the selector starts a mission with: the trial weapon when granted, else the saved primary.
  static int PrimaryForMission();
  // The table entry, or null for an ID outside the table.
  eng::SceneObject* WeaponObject(int id) const;
  // The loadout weapon after the held one: primary, secondary, knife, again.
  int NextLoadoutWeapon() const;
  bool gridOpen() const { return gridOpen_; }

 private:
  void RefreshAmmoText();
  void UpdateLadderHiding();
  void UpdateWeaponGrid();

  int drawGeneration_ = 0;  // a draw completes only while it is the latest one
  int lowering_ = -1;     // the entry being lowered (left active for its hide clip)
  int shownAmmo_ = -1;
  int shownReserve_ = -1;
  int shownHeld_ = -1;
  bool wasHidden_ = false;
  bool gridOpen_ = false;
};
