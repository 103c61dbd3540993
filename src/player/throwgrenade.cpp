/*
 * Carries a grenade throw from the request to the push on the thrown copy, with animation events
 * linking the steps. throwstuff pays for the grenade and raises the game manager's invincibility
 * flag; LetPlayerBeHurt lowers it at the end of Launch, or earlier if the throw cannot finish.
 */
#include "player/throwgrenade.h"

#include "mission/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody.h"
#include "player/grenade_support.h"
#include "player/weaponselector.h"

void throwgrenade::Awake() { FindCollaborators(); }

void throwgrenade::FindCollaborators() {
  if (!player) {
    if (auto* sel = GetComponentInParent<weaponselector>()) player = &sel->gameObject();
    else player = gameObject().world().Find("playerController");
  }
  if (!inventory)
    if (eng::SceneObject* p = player.get()) inventory = p->GetComponent<weaponselector>();
  if (!myanimation) myanimation = GetComponent<eng::Animation>();
  if (!myAudioSource) myAudioSource = GetComponent<eng::AudioSource>();
}

void throwgrenade::OnDisable() {
  // Put away before the grenade left the hand: the player must not stay unhurtable.
  if (holdsInvincibility_) LetPlayerBeHurt();
}

void throwgrenade::throwstuff() {
  // Fills only references that are still empty, so anything Awake could not find gets another
  // chance here.
  FindCollaborators();
  eng::Animation* anim = myanimation.get();
  weaponselector* sel = inventory.get();
  if ((anim && anim->isPlaying()) || !sel || sel->grenade <= 0) return;
  sel->grenade -= 1;
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) {
    gm->isInvincible = true;
    // Set only when this object raised the flag, so OnDisable does not clear invincibility that it
    // never asked for.
    holdsInvincibility_ = true;
  }
  player::PlayPitchedOneShot(myAudioSource.get(), throwSound, gameObject().world().random());
  // Without an animation no clip event would ever come, so the grenade is thrown at once.
  if (anim) anim->Play(kGetClip);
  else ThrowGrenade();
}

void throwgrenade::TriggerThrowAnimation() {
  if (eng::Animation* anim = myanimation.get()) anim->Play(kThrowClip);
}

void throwgrenade::ThrowGrenade() {
  eng::SceneObject* original = projectile.get();
  if (!original) {
    // Launch will not run in this case, so the flag has to be lowered here.
    LetPlayerBeHurt();
    return;
  }
  const eng::Transform& at = grenadeThrowPosition ? grenadeThrowPosition->transform() : transform();
  eng::log::Debug("grenade thrown, ", inventory ? inventory->grenade : 0, " left this mission");
  StartCoroutine(Launch(gameObject().world().Instantiate(*original, at.position(), at.rotation())));
}

eng::Routine throwgrenade::Launch(eng::Ref<eng::SceneObject> grenade) {
  co_await eng::NextFrame();
  if (eng::SceneObject* g = grenade.get())
    if (auto* body = g->GetComponent<eng::Rigidbody>()) body->AddRelativeForce(eng::Vec3(0, throwforce * 0.25f, throwforce));
  // Outside the null checks, so the player becomes hurtable again even if the grenade vanished
  // within the frame.
  LetPlayerBeHurt();
}

void throwgrenade::LetPlayerBeHurt() {
  holdsInvincibility_ = false;
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->isInvincible = false;
}

SORTIE_REGISTER(throwgrenade, SORTIE_FIELD(throwforce), SORTIE_FIELD(projectile),
                SORTIE_FIELD(grenadeThrowPosition), SORTIE_FIELD(throwSound), SORTIE_FIELD(myAudioSource),
                SORTIE_FIELD(player), SORTIE_FIELD(inventory), SORTIE_FIELD(myanimation), SORTIE_OP(throwstuff),
                SORTIE_OP(TriggerThrowAnimation), SORTIE_OP(ThrowGrenade))
