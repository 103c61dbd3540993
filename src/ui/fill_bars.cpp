/*
 * Three independent components write progress into image fill amounts. UI_fillbar animates its bar
 * itself, in a coroutine that SetUI or ShowUI starts from zero; the other two show a value at the
 * moment they are called.
 */
#include "ui/fill_bars.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace F_storyMode {

void UI_fillbar::Awake() { instance.KeepLatest(this); }

void UI_fillbar::SetUI(int type, float /*time*/, bool state) {
  // An index outside the task list leaves the current task and its bar as they are.
  if (type < 0 || type >= static_cast<int>(tasks.size())) return;
  CurrentThing = tasks[static_cast<std::size_t>(type)].get();
  if (eng::SceneObject* t = CurrentThing.get()) t->SetActive(state);
  starttimer = true;
  fillamount = 0;
  StartCoroutine(Progress());
}

// Refills the bar of whatever task is current, without changing whether that task is shown.
void UI_fillbar::ShowUI() {
  fillamount = 0;
  StartCoroutine(Progress());
}

eng::Routine UI_fillbar::Progress() {
  while (true) {
    fillamount += gameObject().world().time().deltaTime * fillspeed;
    eng::Image* bar = nullptr;
    // The bar is looked up each frame on the task's first child, so a task that has gone or has no
    // child skips the drawing while the amount still rises; at fillspeed 0.5 the run takes about 2
    // seconds.
    if (eng::SceneObject* t = CurrentThing.get(); t && t->transform().childCount() > 0)
      bar = t->transform().GetChild(0)->GetComponent<eng::Image>();
    if (bar) bar->SetFillAmount(fillamount);
    if (fillamount >= 1) co_return;
    co_await eng::NextFrame();
  }
}

SORTIE_REGISTER(UI_fillbar, SORTIE_FIELD(tasks), SORTIE_FIELD(CurrentThing), SORTIE_FIELD(fillamount),
                SORTIE_FIELD(fillspeed), SORTIE_FIELD(starttimer), SORTIE_OP(ShowUI))

}  // namespace F_storyMode

void fillbar::SetFillBars(float levels, float totalLevels) {
  // A zero total counts as no progress instead of dividing by it. The percent is cut, not rounded:
  // 3 of 8 gives 0.375 and "37%".
  const float ratio = totalLevels != 0 ? levels / totalLevels : 0;
  eng::log::Debug("level progress ", ratio);
  if (eng::Image* img = fillImg.get()) img->SetFillAmount(ratio);
  if (eng::Text* t = PercentageText.get()) t->SetText(std::to_string(static_cast<int>(ratio * 100)) + "%");
}

SORTIE_REGISTER(fillbar, SORTIE_FIELD(fillImg), SORTIE_FIELD(PercentageText))

void progressbarMode::FillImage(float val) {
  // Inside this class the name fillbar means the image member, not the class above.
  if (eng::Image* img = fillbar.get()) img->SetFillAmount(val);
  if (eng::Image* img = Upside_bar.get()) img->SetFillAmount(val);
}

void progressbarMode::FillPercent(int val) {
  if (val < 3) val = 0;
  if (eng::Text* t = txt_percent.get()) t->SetText(std::to_string(val) + "%");
  if (eng::Text* t = Upside_Tex.get()) t->SetText(std::to_string(val) + " Missions");
}

SORTIE_REGISTER(progressbarMode, SORTIE_FIELD(fillbar), SORTIE_FIELD(txt_percent), SORTIE_FIELD(Upside_bar),
                SORTIE_FIELD(Upside_Tex), SORTIE_OP(FillImage), SORTIE_OP(FillPercent))
