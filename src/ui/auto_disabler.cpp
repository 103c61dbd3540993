/*
 * Each showing starts a timed coroutine that ends in one of three ways: a headshot banner shrinks
 * to zero and hides through a delayed call, isDestroy removes the object, and otherwise it is
 * deactivated.
 */
#include "ui/auto_disabler.h"

#include "platform/engine/world.h"

void AutoDisabler::OnEnable() {
  CancelInvoke("DisablingHeadshotIcon");
  // A banner shown again while still shrunk gets its size back first; otherwise the next line
  // would record zero as its shown size.
  if (isHeadshotAnim && transform().localScale() == eng::Vec3(0, 0, 0)) transform().SetLocalScale(shownScale_);
  shownScale_ = transform().localScale();
  StartCoroutine(HideRoutine());
}

eng::Routine AutoDisabler::HideRoutine() {
  co_await eng::Wait(time);
  if (isHeadshotAnim) {
    transform().SetLocalScale(eng::Vec3(0, 0, 0));
    Invoke("DisablingHeadshotIcon", 2.0f);
  } else if (isDestroy) {
    gameObject().world().Destroy(&gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

// Hides the shrunk banner and gives it back its size for the next showing.
void AutoDisabler::DisablingHeadshotIcon() {
  gameObject().SetActive(false);
  transform().SetLocalScale(shownScale_);
}

SORTIE_REGISTER(AutoDisabler, SORTIE_FIELD(time), SORTIE_FIELD(isHeadshotAnim), SORTIE_FIELD(isDestroy),
                SORTIE_OP(DisablingHeadshotIcon))
