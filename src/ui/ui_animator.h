#pragma once
// The UI animator: when its element appears it sets a start state (anchored
// position, image alpha, colour, scale), waits `delay` seconds of game time
// and tweens to the end state; with Repeating it replays every
// RepeatingTime seconds while the element stays visible. The tweens run on
// real time with IgnoreTimescale, so intros play on a paused screen (but a
// delay does not pass while the game time scale is 0).
//
// The ease fields other than ColorEase are kept for the scenes but the
// slide, fade and scale use the tween library's default ease.
#include "platform/animation/ease.h"
#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace UICustomAnimator {

class UIAnimator : public eng::Component {
  SORTIE_COMPONENT(UIAnimator, eng::Component)
 public:
  bool MoveInX = true;
  float StartX = 0, EndX = 0;
  eng::Ease XEasy = eng::Ease::Linear;
  bool MoveInY = false;
  float StartY = 0, EndY = 0;
  eng::Ease YEasy = eng::Ease::Linear;
  bool ScaleXY = false;
  float StartScale = 0, EndScale = 1;
  eng::Ease ScaleEase = eng::Ease::InOutBounce;
  float ScaleTime = 0.5f;
  bool DoFade = true;
  float StartAlpha = 0;
  eng::Ease AlphaEase = eng::Ease::Linear;
  bool isImage = true;
  bool isText = false;
  bool DoColorTween = false;
  eng::Color StartColor{1, 1, 1, 0};
  eng::Color EndColor{1, 1, 1, 1};
  float DoColorTime = 1;
  eng::Ease ColorEase = eng::Ease::Linear;
  float time = 1;   // slide duration; the fade takes half of it each way
  float delay = 1;  // game seconds between the start state and the tweens
  bool IgnoreTimescale = true;
  bool StartOnEnable = true;
  bool Repeating = true;
  float RepeatingTime = 5;
  bool DisableOnComplete = false;
  eng::Ref<eng::SceneObject> DisableObject;

  void OnEnable() override;
  void OnDisable() override;

  eng::Routine DoAnimate();
  void RepeatMethod();
  void MoveXInOut(bool status);
  void OnCompleteFade();
  void OnCompleteDisable();

 private:
  eng::Ref<eng::Image> image_;
  eng::Ref<eng::Text> text_;
  eng::Ref<eng::RectTransform> rect_;
};

}  // namespace UICustomAnimator
