/*
 * Plays an element's intro in two stages: DoAnimate puts it into its start state, waits, then
 * launches the enabled tweens side by side. OnEnable must run first, since it fetches the
 * components the coroutine works on. A fade continues into OnCompleteFade, which takes the image
 * back to transparent.
 */
#include "ui/ui_animator.h"

#include "platform/animation/tween.h"
#include "platform/engine/world.h"

namespace UICustomAnimator {

void UIAnimator::OnEnable() {
  // With isImage off the reference stays empty, so the fade and the image's colour steps are
  // skipped; isText does the same for the text.
  image_ = isImage ? gameObject().GetComponent<eng::Image>() : nullptr;
  text_ = isText ? gameObject().GetComponent<eng::Text>() : nullptr;
  rect_ = gameObject().GetComponent<eng::RectTransform>();
  if (StartOnEnable) StartCoroutine(DoAnimate());
  // Repeats do not depend on StartOnEnable. The first comes a full RepeatingTime after showing:
  // with 5 and a delay of 1, its tweens start at about 6 s.
  if (Repeating && RepeatingTime > 0) InvokeRepeating("RepeatMethod", RepeatingTime, RepeatingTime);
}

// Ends the series here so that the next OnEnable does not add a second one beside it.
void UIAnimator::OnDisable() { CancelInvoke("RepeatMethod"); }

void UIAnimator::RepeatMethod() { StartCoroutine(DoAnimate()); }

eng::Routine UIAnimator::DoAnimate() {
  eng::RectTransform* rt = rect_.get();
  if (rt) {
    if (MoveInX && MoveInY) rt->anchoredPosition = {StartX, StartY};
    else if (MoveInX) rt->anchoredPosition.x = StartX;
    else if (MoveInY) rt->anchoredPosition.y = StartY;
  }
  if (eng::Image* img = image_.get(); img && DoFade) {
    eng::Color c = img->color;
    c.a = StartAlpha;
    img->SetColor(c);
  }
  // This comes after the fade's start state, so with both options on the image takes its alpha
  // from StartColor, not StartAlpha.
  if (DoColorTween) {
    if (eng::Image* img = image_.get()) img->SetColor(StartColor);
    if (eng::Text* t = text_.get()) t->SetColor(StartColor);
  }
  if (ScaleXY) transform().SetLocalScale(eng::Vec3(StartScale));
  // The start state is already applied, so the element holds it through the delay. A delay of 0 or
  // less goes straight on to the tweens.
  if (delay > 0) co_await eng::Wait(delay);

  const bool rt_ = IgnoreTimescale;
  // The references are read again because the components may have gone during the wait.
  if ((rt = rect_.get())) {
    if (MoveInX && MoveInY) eng::Tween::AnchoredPosition(*rt, {EndX, EndY}, time).SetRealtime(rt_);
    else if (MoveInX) eng::Tween::AnchoredAxis(*rt, 0, EndX, time).SetRealtime(rt_);
    else if (MoveInY) eng::Tween::AnchoredAxis(*rt, 1, EndY, time).SetRealtime(rt_);
  }
  if (eng::Image* img = image_.get(); img && DoFade) {
    // The callback holds a reference rather than a bare pointer, since the animator may be gone
    // when the fade ends. With time 1 the fade takes 0.5 s in and 0.5 s out.
    eng::Ref<UIAnimator> self(this);
    eng::Tween::Fade(*img, 1, time * 0.5f).SetRealtime(rt_).OnComplete([self] {
      if (UIAnimator* a = self.get()) a->OnCompleteFade();
    });
  }
  if (DoColorTween) {
    if (eng::Image* img = image_.get()) eng::Tween::ColorTo(*img, EndColor, DoColorTime).SetEase(ColorEase).SetRealtime(rt_);
    if (eng::Text* t = text_.get()) eng::Tween::ColorTo(*t, EndColor, DoColorTime).SetEase(ColorEase).SetRealtime(rt_);
  }
  if (ScaleXY) eng::Tween::Scale(gameObject(), EndScale, ScaleTime).SetRealtime(rt_);
}

void UIAnimator::OnCompleteFade() {
  if (eng::Image* img = image_.get()) eng::Tween::Fade(*img, 0, time * 0.5f).SetRealtime(IgnoreTimescale);
}

void UIAnimator::MoveXInOut(bool status) {
  // A call before the first OnEnable finds rect_ empty and fetches the component directly.
  eng::RectTransform* rt = rect_ ? rect_.get() : gameObject().GetComponent<eng::RectTransform>();
  if (!rt) return;
  // Jumps to the opposite end before sliding: with StartX -200 and EndX 0, true runs from -200 to
  // 0 and false from 0 to -200.
  rt->anchoredPosition.x = status ? StartX : EndX;
  eng::Tween::AnchoredAxis(*rt, 0, status ? EndX : StartX, time).SetRealtime(IgnoreTimescale);
}

void UIAnimator::OnCompleteDisable() {
  if (!DisableOnComplete) return;
  if (eng::SceneObject* o = DisableObject.get()) o->SetActive(false);
}

SORTIE_REGISTER(UIAnimator, SORTIE_FIELD(MoveInX), SORTIE_FIELD(StartX), SORTIE_FIELD(EndX), SORTIE_FIELD(XEasy),
                SORTIE_FIELD(MoveInY), SORTIE_FIELD(StartY), SORTIE_FIELD(EndY), SORTIE_FIELD(YEasy),
                SORTIE_FIELD(ScaleXY), SORTIE_FIELD(StartScale), SORTIE_FIELD(EndScale), SORTIE_FIELD(ScaleEase),
                SORTIE_FIELD(ScaleTime), SORTIE_FIELD(DoFade), SORTIE_FIELD(StartAlpha), SORTIE_FIELD(AlphaEase),
                SORTIE_FIELD(isImage), SORTIE_FIELD(isText), SORTIE_FIELD(DoColorTween), SORTIE_FIELD(StartColor),
                SORTIE_FIELD(EndColor), SORTIE_FIELD(DoColorTime), SORTIE_FIELD(ColorEase), SORTIE_FIELD(time),
                SORTIE_FIELD(delay), SORTIE_FIELD(IgnoreTimescale), SORTIE_FIELD(StartOnEnable),
                SORTIE_FIELD(Repeating), SORTIE_FIELD(RepeatingTime), SORTIE_FIELD(DisableOnComplete),
                SORTIE_FIELD(DisableObject), SORTIE_OP(DoAnimate), SORTIE_OP(RepeatMethod), SORTIE_OP(MoveXInOut),
                SORTIE_OP(OnCompleteFade), SORTIE_OP(OnCompleteDisable))

}  // namespace UICustomAnimator
