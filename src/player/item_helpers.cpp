/*
 * Runs small scene components around items and weapons: a hold-to-take objective, melee hands, an
 * invincibility switch, a recoloured weapon model, a store preview and a one-time weapon trigger.
 * They do not call one another; what they have in common is the Show helper and scene references
 * that may be unset. Where timing matters the work is handed to a routine, so a press starts the
 * filling, a swing strikes later and the preview's effect appears after a delay.
 */
#include "player/item_helpers.h"

#include <algorithm>

#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/animation/animation.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "player/grenade_support.h"
#include "player/raycastfire.h"
#include "player/weapon_support.h"

namespace {

bool IsPlayer(const eng::Collider& c) { return c.gameObject().CompareTag("Player"); }

void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

// The flag lives on the game manager and playercontroller::Damage reads it, so while it is set a
// hit is dropped whole, fall damage included.
void SetInvincible(bool on) {
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->isInvincible = on;
}

}  // namespace

// ---------------------------------------------------------------- objective item

void PlayerPickUpItemScript::ShowButton(bool on) {
  Show(btnPressButton, on);
  if (eng::Image* f = filler.get()) f->gameObject().SetActive(on);
}

void PlayerPickUpItemScript::OnTriggerEnter(eng::Collider& other) {
  if (isComplete || !IsPlayer(other)) return;
  if (eng::Image* f = filler.get()) f->SetFillAmount(0);  // every visit starts from empty
  ShowButton(true);
  Show(effect, false);
}

void PlayerPickUpItemScript::OnTriggerExit(eng::Collider& other) {
  if (isComplete || !IsPlayer(other)) return;
  if (eng::Image* f = filler.get()) f->SetFillAmount(0);
  ShowButton(false);
  Show(effect, true);
}

void PlayerPickUpItemScript::OnPress() {
  isPress = true;
  // Stays set after the release until Update has seen it, so the clean-up there runs once per
  // hold.
  isTap = true;
}

void PlayerPickUpItemScript::OnRelease() { isPress = false; }

void PlayerPickUpItemScript::Update() {
  if (!isTap || isComplete) return;
  if (isPress) {
    // Each held frame adds one more routine, so the fill speeds up the longer the button is down.
    // At 60 frames per second there are 60 routines after one second, together adding about 0.4
    // per second, and the fill is full after a little over 2 s.
    progress_.push_back(StartCoroutine(Progress()));
    return;
  }
  isTap = false;
  // The routines are stopped by id, or a quick second press would find the old ones still adding
  // to the new fill.
  for (eng::RoutineId id : progress_) StopCoroutine(id);
  progress_.clear();
  if (eng::Image* f = filler.get()) f->SetFillAmount(0);
}

eng::Routine PlayerPickUpItemScript::Progress() {
  while (isPress && !isComplete) {
    co_await eng::Wait(kTick);
    eng::Image* f = filler.get();
    // The button may have been released, or another routine may have finished the item, during the
    // wait, so the state is tested again before adding.
    if (!f || !isPress || isComplete) co_return;
    f->SetFillAmount(std::min(1.0f, f->fillAmount + kStep));
    if (f->fillAmount >= 1) Complete();
  }
}

void PlayerPickUpItemScript::Complete() {
  // Once, whichever of the routines gets there first.
  if (isComplete) return;
  // Set before anything else: it ends the other routines and makes both trigger handlers and
  // Update return early.
  isComplete = true;
  Show(objToPick, true);
  Show(objToPick, false);
  player::CallOnFirst(gameObject().world(), "LevelPlacemenetManager", "SetKIllBAseInLevel", eng::Arg(6));
  ShowButton(false);
  Show(bombIcon, true);
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->TriggerPopUpMessage(messageOnPickup);
  // Last, because this switches off the object the component itself sits on.
  gameObject().SetActive(false);
}

// ---------------------------------------------------------------- melee hands

void InsulinHandlerScript::melee() {
  eng::SceneObject* holder = myanimation ? myanimation.get() : &gameObject();
  auto* anim = holder->GetComponent<eng::Animation>();
  // A swing in progress blocks the next one, and an empty list must stop here because the draw
  // below indexes into it. Without an Animation the sound and the strike still happen.
  if ((anim && anim->isPlaying()) || attackAnims.empty()) return;
  eng::RandomSource& rnd = gameObject().world().random();
  // The upper bound is exclusive: three clips give an index of 0, 1 or 2.
  const std::string& clip = attackAnims[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(attackAnims.size())))];
  player::PlayPitchedOneShot(myAudioSource.get(), attackSound, rnd);
  if (anim) anim->Play(clip);
  StartCoroutine(Strike(firedelay));
}

eng::Routine InsulinHandlerScript::Strike(float wait) {
  co_await eng::Wait(wait);
  // Looked up at the first strike and kept for later ones; a set `rayfirer` is preferred to
  // searching the scene.
  if (!weaponfirer) weaponfirer = rayfirer ? rayfirer->GetComponent<raycastfire>() : eng::FindObjectOfType<raycastfire>();
  if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void InsulinTHandlerScript::OnEnable() { SetInvincible(true); }
void InsulinTHandlerScript::OnDisable() { SetInvincible(false); }

// ---------------------------------------------------------------- weapon displays

void PickUpWeaponEquipScript::Paint(const eng::Color& c, bool scopeShown) {
  for (const auto& m : meshes)
    if (eng::MeshRenderer* r = m.get()) r->color = c;
  Show(scope, scopeShown);
}

void PickUpWeaponEquipScript::OnEnable() {
  // The flag has to be set before the object is shown, or the weapon keeps its current look.
  if (isEnemyEquiped) RefreshGunTexture();
}

void PickUpWeaponEquipScript::RefreshGunTexture() {
  Paint(equipMat, false);
  // Used up here, so the next showing is plain unless the flag is set again.
  isEnemyEquiped = false;
}

void PickUpWeaponEquipScript::OnDisable() {
  Paint(orgMat, true);
  isEnemyEquiped = false;
}

void StoreDoublePistolHandlerScript::OnEnable() { StartCoroutine(FireSecond()); }

eng::Routine StoreDoublePistolHandlerScript::FireSecond() {
  co_await eng::Wait(delay);
  if (auto* anim = GetComponent<eng::Animation>(); anim && !secondPistolFire.empty()) anim->Play(secondPistolFire);
  Show(VFXPistol, true);
}

void StoreDoublePistolHandlerScript::OnDisable() { Show(VFXPistol, false); }

void TriggerWeaponOnCollisionScript::OnTriggerEnter(eng::Collider& other) {
  if (isOnce || !IsPlayer(other)) return;
  // Set before the message and the switching, so a further entry does nothing even if one of these
  // calls leads back here.
  isOnce = true;
  if (eng::SceneObject* p = PCW.get()) p->SendMessage("EquipWeapon", eng::Arg(kRemoteBomb));
  Show(effect, false);
  for (const auto& o : objToEnable) Show(o, true);
  // Runs after the enabling, so an object in both lists ends up hidden.
  for (const auto& o : objToDisable) Show(o, false);
}

SORTIE_REGISTER(PlayerPickUpItemScript, SORTIE_FIELD(objToPick), SORTIE_FIELD(isComplete), SORTIE_FIELD(isPress),
                SORTIE_FIELD(isTap), SORTIE_FIELD(filler), SORTIE_FIELD(btnPressButton), SORTIE_FIELD(effect),
                SORTIE_FIELD(bombIcon), SORTIE_FIELD(messageOnPickup), SORTIE_OP(OnPress), SORTIE_OP(OnRelease))
SORTIE_REGISTER(InsulinHandlerScript, SORTIE_FIELD(attackSound), SORTIE_FIELD(myAudioSource),
                SORTIE_FIELD(attackAnims), SORTIE_FIELD(rayfirer), SORTIE_FIELD(weaponfirer),
                SORTIE_FIELD(myanimation), SORTIE_FIELD(firedelay), SORTIE_OP(melee))
SORTIE_REGISTER(InsulinTHandlerScript)
SORTIE_REGISTER(PickUpWeaponEquipScript, SORTIE_FIELD(meshes), SORTIE_FIELD(isEnemyEquiped), SORTIE_FIELD(orgMat),
                SORTIE_FIELD(equipMat), SORTIE_FIELD(scope), SORTIE_OP(RefreshGunTexture))
SORTIE_REGISTER(StoreDoublePistolHandlerScript, SORTIE_FIELD(secondPistolFire), SORTIE_FIELD(VFXPistol),
                SORTIE_FIELD(delay))
SORTIE_REGISTER(TriggerWeaponOnCollisionScript, SORTIE_FIELD(isOnce), SORTIE_FIELD(PCW), SORTIE_FIELD(effect),
                SORTIE_FIELD(objToEnable), SORTIE_FIELD(objToDisable))
