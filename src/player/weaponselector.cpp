/*
 * Keeps one weapon in hand by running timed coroutines over the weapon table. Awake hides every
 * entry and picks the starting weapon, and Start draws it. A switch starts two coroutines, one
 * lowering the old weapon and one drawing the new; they coordinate through lowering_, which spares
 * the old weapon from immediate hiding, and drawGeneration_, which cancels outdated draws.
 * heldWeaponID names the weapon that counts as held even while its draw is pending, and it also
 * selects the reserve entry. Update then refreshes the HUD texts and reacts to the ladder flag and
 * the Inventory button.
 */
#include "player/weaponselector.h"

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "mission/story_mode_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "player/generic_shooter.h"
#include "player/in_game_inventory_handler.h"
#include "player/playercontroller.h"

namespace {

void SetText(const eng::Ref<eng::Text>& t, const std::string& value) {
  if (eng::Text* p = t.get()) p->SetText(value);
}

}  // namespace

int weaponselector::PrimaryForMission() {
  const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
  // A trial overrides the saved primary without changing it, so the saved choice applies again
  // once the flag is cleared.
  if (holder && holder->isTrailWeapon) return holder->trailWeaponID;
  return eng::Prefs::GetInt(keys::PrimaryWeaponID);
}

// An ID inside the table still gives null when its slot refers to no object, so callers must check
// the result.
eng::SceneObject* weaponselector::WeaponObject(int id) const {
  if (id < 0 || id >= static_cast<int>(Weapons.size())) return nullptr;
  return Weapons[static_cast<std::size_t>(id)].get();
}

// ---------------------------------------------------------------- lifecycle

void weaponselector::Awake() {
  if (!playercontrol) playercontrol = GetComponent<playercontroller>();
  for (const auto& w : Weapons)
    if (eng::SceneObject* o = w.get()) o->SetActive(false);
  grenade = kGrenadesPerMission;
  currentweapon = PrimaryForMission();
  weaponIndex = currentweapon;
  HaveWeapons.assign(Weapons.size(), true);
  if (WeaponsAmmo.empty()) {
    // Each entry mirrors its gun's reserve from the start, so that a pickup
    // adds to what the gun really holds.
    WeaponsAmmo.assign(Weapons.size(), 0);
    for (std::size_t i = 0; i < Weapons.size(); ++i)
      if (eng::SceneObject* o = Weapons[i].get())
        if (const auto* gun = o->GetComponent<genericShooter>()) WeaponsAmmo[i] = gun->ammo;
  }
  eng::log::Info("In game! equipped WID ", currentweapon);
  eng::log::Info("In game! equipped WID PP ", eng::Prefs::GetInt(keys::PrimaryWeaponID));
}

void weaponselector::OnEnable() { showAIM(true); }

void weaponselector::Start() {
  if (StoryMode_handler* story = StoryMode_handler::Instance.get()) story->wSelector = this;
  StartCoroutine(selectWeapon(currentweapon));
}

// ---------------------------------------------------------------- drawing

eng::Routine weaponselector::selectWeapon(int index) {
  // Each draw takes a new number and checks it after the wait. If draw 1 is pending when draw 2
  // starts, draw 1 wakes, finds 2 and ends without showing anything.
  const int generation = ++drawGeneration_;
  weaponIndex = index;
  for (std::size_t i = 0; i < Weapons.size(); ++i)
    if (eng::SceneObject* o = Weapons[i].get(); o && static_cast<int>(i) != lowering_) o->SetActive(false);
  if (playercontroller* pc = playercontrol.get()) pc->IsLowAmmo(false);
  if (!WeaponObject(index)) eng::log::Warn("weapon selector: no weapon ", index, " in the table");
  co_await eng::Wait(kDrawDelay);
  // A later draw has taken over: this one must not bring out a second weapon.
  if (generation != drawGeneration_) co_return;
  if (eng::SceneObject* o = WeaponObject(index)) {
    o->SetActive(true);
    o->SendMessage("doNormal");
  }
}

void weaponselector::SwitchWeaponWithIndex(int weaponID) {
  // A weapon still being drawn already counts as held, so asking for it again does not restart its
  // delay.
  if (weaponID == heldWeaponID()) return;
  // Read before isOnce and equipWeapon change below, since heldWeaponID would then name the new
  // weapon.
  const int replaced = heldWeaponID();
  // Lower first, so the weapon put away stays out for its hide clip.
  StartCoroutine(hidecurrentWeapon(replaced));
  StartCoroutine(selectWeapon(weaponID));
  isOnce = true;
  equipWeapon = weaponID;
}

void weaponselector::EquipPrimaryWeapon() {
  const int primary = PrimaryForMission();
  StartCoroutine(selectWeapon(primary));
  // Record it as held: a later switch must put this weapon away, and a switch
  // back to the weapon held before the reset must not be taken for a repeat.
  if (isOnce) equipWeapon = primary;
  else currentweapon = primary;
}

eng::Routine weaponselector::hidecurrentWeapon(int index) {
  // Kept as a Ref because the object may be destroyed during the wait; it is looked up again
  // before hiding.
  eng::Ref<eng::SceneObject> obj = WeaponObject(index);
  if (!obj) co_return;
  // An entry that is already inactive has no hide clip to protect, so it is not marked.
  if (obj->activeInHierarchy()) lowering_ = index;
  obj->SendMessage("doRetract");
  // The hide wait of 0.15 s is shorter than the draw delay of 0.5 s, so in a switch the old weapon
  // is gone about 0.35 s before the new one appears.
  co_await eng::Wait(kHideDelay);
  if (eng::SceneObject* o = obj.get()) o->SetActive(false);
  // Another entry may have been marked during the wait; its mark must stay, or the next draw would
  // cut off its hide clip.
  if (lowering_ == index) lowering_ = -1;
}

eng::Routine weaponselector::unhidecurrentWeapon(int index) {
  // Read without being advanced: raising a weapon again gives way to a pending draw and does not
  // cancel one.
  const int generation = drawGeneration_;
  co_await eng::Wait(kHideDelay);
  // Only the weapon still in hand comes back (a switch meanwhile draws its own).
  if (generation != drawGeneration_ || index != heldWeaponID()) co_return;
  if (eng::SceneObject* o = WeaponObject(index)) {
    o->SetActive(true);
    o->SendMessage("doNormal");
  }
}

void weaponselector::showAIM(bool show) {
  if (eng::SceneObject* a = AIM.get()) a->SetActive(show);
}

void weaponselector::playSwithSound() {
  if (eng::AudioSource* s = myaudioSource.get(); s && switchsound) s->PlayOneShot(switchsound, 1);
}

// ---------------------------------------------------------------- reserves

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
  if (weaponNumber < 0 || weaponNumber >= static_cast<int>(WeaponsAmmo.size())) return;
  int& reserve = WeaponsAmmo[static_cast<std::size_t>(weaponNumber)];
  // The gun receives the new total, not the amount picked up: with 60 in reserve, a pickup of 30
  // sends 90. An active weapon gets it as a message, an inactive gun by direct call, so both stay
  // in step with the table.
  reserve += amountAmmo;
  eng::SceneObject* o = WeaponObject(weaponNumber);
  if (!o) return;
  if (o->activeInHierarchy()) o->SendMessage("pickAmmo", eng::Arg(reserve));
  else if (auto* gun = o->GetComponent<genericShooter>()) gun->pickAmmo(reserve);
}

// Adds to the held weapon's reserve, whereas UpdateCurrentWeaponAmmo replaces it with the reported
// value. Neither one notifies the gun.
void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
  if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
  const int held = heldWeaponID();
  if (held >= 0 && held < static_cast<int>(WeaponsAmmo.size())) WeaponsAmmo[static_cast<std::size_t>(held)] += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
  // The reload that reports this runs on the weapon in hand.
  const int held = heldWeaponID();
  if (held >= 0 && held < static_cast<int>(WeaponsAmmo.size())) WeaponsAmmo[static_cast<std::size_t>(held)] = amountAmmo;
}

// ---------------------------------------------------------------- frame

void weaponselector::Update() {
  RefreshAmmoText();
  SetText(grenadetext, std::to_string(grenade));
  UpdateLadderHiding();
  UpdateWeaponGrid();
}

void weaponselector::RefreshAmmoText() {
  const int held = heldWeaponID();
  const int reserve = (held >= 0 && held < static_cast<int>(WeaponsAmmo.size())) ? WeaponsAmmo[static_cast<std::size_t>(held)] : 0;
  // The values last shown are remembered so that the strings are not rebuilt in frames where
  // nothing changed.
  if (held == shownHeld_ && currentammo == shownAmmo_ && reserve == shownReserve_) return;
  shownHeld_ = held;
  shownAmmo_ = currentammo;
  shownReserve_ = reserve;
  if (held == kKnifeID) {
    SetText(ammotext, "");
    SetText(clipSizeTM, "");
  } else {
    SetText(ammotext, std::to_string(currentammo));
  }
}

void weaponselector::UpdateLadderHiding() {
  // Acts only in the frame where the flag changes; without this, a new hide or show coroutine
  // would start every frame.
  if (hideweapons == wasHidden_) return;
  wasHidden_ = hideweapons;
  if (hideweapons) StartCoroutine(hidecurrentWeapon(weaponIndex));
  else StartCoroutine(unhidecurrentWeapon(weaponIndex));
}

int weaponselector::NextLoadoutWeapon() const {
  // With a loadout of 0, 5 and 23 and weapon 23 held, at is 2 and step 1 gives (2 + 1 + 3) % 3 =
  // 0, the primary. If primary and secondary are the same weapon, the later match wins and the
  // step leads on to the knife.
  const int loadout[] = {PrimaryForMission(), eng::Prefs::GetInt(keys::SecondaryWeaponID), kKnifeID};
  const int held = heldWeaponID();
  int at = -1;
  for (int i = 0; i < 3; ++i)
    if (loadout[i] == held) at = i;
  // The next one after the held weapon that the table has (the first when
  // the held one is not part of the loadout).
  for (int step = 1; step <= 3; ++step) {
    const int id = loadout[(at + step + 3) % 3];
    if (id != held && WeaponObject(id)) return id;
  }
  // Nothing else can be drawn; SwitchWeaponWithIndex ignores a switch to the held weapon.
  return held;
}

void weaponselector::UpdateWeaponGrid() {
  playercontroller* pc = playercontrol.get();
  if (!weaponGrid) {
    // No grid in this scene: the button steps through the loadout.
    if (eng::Input::GetButtonDown("Inventory") && canswitch && !hideweapons) SwitchWeaponWithIndex(NextLoadoutWeapon());
    return;
  }
  if (!gridOpen_) {
    // A running reload or a ladder blocks opening the grid, but neither blocks closing it.
    if (eng::Input::GetButtonDown("Inventory") && canswitch && !hideweapons) {
      gridOpen_ = true;
      playSwithSound();
      if (pc) pc->respondstoInput = false;
      if (eng::SceneObject* g = weaponGrid.get()) g->SetActive(true);
      // The weapon is lowered while the grid is open, and closing brings it back through a normal
      // draw with its full delay.
      StartCoroutine(hidecurrentWeapon(weaponIndex));
    }
    return;
  }
  // Reached only if the grid was already open when the frame began, so the press that opened it
  // cannot also close it.
  if (eng::Input::GetButtonDown("Fire1") || eng::Input::GetButtonDown("Inventory")) {
    gridOpen_ = false;
    playSwithSound();
    if (pc) pc->respondstoInput = true;
    if (eng::SceneObject* g = weaponGrid.get()) g->SetActive(false);
    StartCoroutine(selectWeapon(weaponIndex));
  }
}

SORTIE_REGISTER(weaponselector, SORTIE_FIELD(Weapons), SORTIE_FIELD(inventory), SORTIE_FIELD(WeaponsAmmo),
                SORTIE_FIELD(grenade), SORTIE_FIELD(lastGrenade), SORTIE_FIELD(switchsound),
                SORTIE_FIELD(myaudioSource), SORTIE_FIELD(ammotext), SORTIE_FIELD(clipSizeTM),
                SORTIE_FIELD(grenadetext), SORTIE_FIELD(currentammo), SORTIE_FIELD(AIM), SORTIE_FIELD(currentweapon),
                SORTIE_FIELD(playercontrol), SORTIE_FIELD(equipWeapon), SORTIE_FIELD(isOnce), SORTIE_FIELD(canswitch),
                SORTIE_FIELD(hideweapons), SORTIE_FIELD(weaponIndex), SORTIE_FIELD(weaponGrid),
                SORTIE_OP(selectWeapon), SORTIE_OP(SwitchWeaponWithIndex), SORTIE_OP(EquipPrimaryWeapon),
                SORTIE_OP(hidecurrentWeapon), SORTIE_OP(unhidecurrentWeapon), SORTIE_OP(showAIM),
                SORTIE_OP(InitCurrentWeaponAmmo), SORTIE_OP(UpdateCurrentWeaponAmmo), SORTIE_OP(playSwithSound))
