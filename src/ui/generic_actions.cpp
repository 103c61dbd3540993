/*
 * Small components that scenes wire up to react when an object is shown or hidden, or when an
 * animation clip raises an event. They mostly switch lists of objects through ui::SetAllActive,
 * which skips missing entries. Beyond that they play sounds, restart clips, call the weapon
 * selection component by name, and lock or release a screen's controls as their object comes and
 * goes.
 */
#include "ui/generic_actions.h"

#include "core/sound_manager.h"
#include "mission/mission_complete_handler.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "player/weapon_support.h"
#include "ui/ui_actions.h"

namespace TarvokAI {

void AutoHide::OnEnable() {
  // A hide left over from an earlier showing would cut this one short, so the countdown starts
  // afresh.
  CancelInvoke("AutoHideInit");
  Invoke("AutoHideInit", _hideTime);
}

void AutoHide::AutoHideInit() { gameObject().SetActive(false); }

SORTIE_REGISTER(AutoHide, SORTIE_FIELD(_hideTime), SORTIE_OP(AutoHideInit))

}  // namespace TarvokAI

void GenericActionScript::OnEnable() {
  const SoundManagerScript* s = SoundManagerScript::Instance;
  // Without a sound manager the object stays silent, just as with the sound switched off.
  if (s && s->isSound)
    if (auto* src = gameObject().GetComponent<eng::AudioSource>()) src->Play();
  // The hiding list runs first, so an object in both lists ends up on.
  ui::SetAllActive(objToDisable, false);
  ui::SetAllActive(objToEnableOnEnable, true);
}

void GenericActionScript::OnDisable() {
  // The flag gates the enabling list alone; the disabling list below runs either way and comes
  // last, so an object in both ends up off.
  if (toEnableObjOnDisable) ui::SetAllActive(objToEnableOnDisable, true);
  ui::SetAllActive(objToDisableOnDisable, false);
}

SORTIE_REGISTER(GenericActionScript, SORTIE_FIELD(toEnableObjOnDisable), SORTIE_FIELD(objToDisable),
                SORTIE_FIELD(objToEnableOnEnable), SORTIE_FIELD(objToEnableOnDisable),
                SORTIE_FIELD(objToDisableOnDisable))

void GenericAnimatorEventActionScript::DoDisable() { gameObject().SetActive(false); }

void GenericAnimatorEventActionScript::EnableGameobject() {
  // Sets normal speed whatever the scale was before, even when objToEnable is empty.
  gameObject().world().time().timeScale = 1;
  ui::SetAllActive(objToEnable, true);
}

void GenericAnimatorEventActionScript::DisableGameobject() { ui::SetAllActive(objToDisable, false); }

void GenericAnimatorEventActionScript::ChangeEquipedWeaponSprite() {
  // The component and its operation are given as strings, so the compiler does not catch a rename
  // on the other side.
  player::CallOnFirst(gameObject().world(), "WeaponSelectionScript", "ChangeEquipWeaponImage");
}

void GenericAnimatorEventActionScript::TriggetSFX(int clipID) {
  // The index comes from the clip event; one outside the list plays nothing.
  if (clipID < 0 || clipID >= static_cast<int>(clips.size())) return;
  if (gameObject().world().FindObjectOfType<MissionCompleteHandlerScript>()) return;
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerSFX(clips[static_cast<std::size_t>(clipID)]);
}

void GenericAnimatorEventActionScript::PlayShinnyEffect() {
  for (const auto& e : shinyEffects)
    if (eng::Animation* a = e.get()) {
      // Stopping first makes a clip that is still running begin again.
      a->Stop();
      a->Play();
    }
}

SORTIE_REGISTER(GenericAnimatorEventActionScript, SORTIE_FIELD(clips), SORTIE_FIELD(objToEnable),
                SORTIE_FIELD(objToDisable), SORTIE_FIELD(shinyEffects), SORTIE_OP(DoDisable),
                SORTIE_OP(EnableGameobject), SORTIE_OP(DisableGameobject), SORTIE_OP(ChangeEquipedWeaponSprite),
                SORTIE_OP(TriggetSFX), SORTIE_OP(PlayShinnyEffect))

SORTIE_REGISTER(AnimatorGeneric, SORTIE_FIELD(FunCall), SORTIE_FIELD(AudioCall), SORTIE_OP(OpenCard),
                SORTIE_OP(CardScroll))

void AnimatorGenericEventScript::ToDisabledAnimator() {
  // The object may carry either kind of animation component, or both; each one found is switched
  // off.
  if (auto* a = gameObject().GetComponent<eng::Animator>()) a->SetEnabled(false);
  if (auto* a = gameObject().GetComponent<eng::Animation>()) a->SetEnabled(false);
  if (isWeaponHolder) player::CallOnFirst(gameObject().world(), "WeaponSelectionScript", "WeaponFireTesterClick");
}

void AnimatorGenericEventScript::DisableObj() { gameObject().SetActive(false); }

SORTIE_REGISTER(AnimatorGenericEventScript, SORTIE_FIELD(isWeaponHolder), SORTIE_OP(ToDisabledAnimator),
                SORTIE_OP(DisableObj))

namespace {
// The speed an agent gets on release, whatever it had before OnEnable set it to 0.
constexpr float kReleasedAgentSpeed = 7;
}

void ToEnableOrDisableInteractionScript::OnEnable() {
  ui::SetAllActive(objToDisable, false);
  for (const auto& b : btnToDisable)
    if (eng::Button* p = b.get()) p->interactable = false;
  // Pairs images and sprites by position and stops at the shorter list: 3 images with 2 sprites
  // change the first two.
  for (std::size_t i = 0; i < flagImages.size() && i < flagsSprites.size(); ++i)
    if (eng::Image* img = flagImages[i].get()) img->SetOverrideSprite(flagsSprites[i]);
  if (eng::NavMeshAgent* a = agent.get()) a->speed = 0;
}

// Turns every listed object and button on, including those that were already off before OnEnable.
// The override sprites are not touched here and stay as set.
void ToEnableOrDisableInteractionScript::OnDisable() {
  ui::SetAllActive(objToDisable, true);
  for (const auto& b : btnToDisable)
    if (eng::Button* p = b.get()) p->interactable = true;
  if (eng::NavMeshAgent* a = agent.get()) a->speed = kReleasedAgentSpeed;
}

void ToEnableOrDisableInteractionScript::ToSetAnimator() {
  // Unlike ToDisabledAnimator, this leaves an eng::Animation component running.
  if (auto* a = gameObject().GetComponent<eng::Animator>()) a->SetEnabled(false);
}

SORTIE_REGISTER(ToEnableOrDisableInteractionScript, SORTIE_FIELD(flagImages), SORTIE_FIELD(flagsSprites),
                SORTIE_FIELD(objToDisable), SORTIE_FIELD(btnToDisable), SORTIE_FIELD(agent),
                SORTIE_OP(ToSetAnimator))
