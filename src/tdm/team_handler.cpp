/*
 * Runs the menu screen where a companion is viewed, bought and chosen. One index ties together
 * parallel lists of models, buttons, tags, prices, names and figures, while ownership and the
 * choice live in the stored preferences. A click swaps the model, sets the target figures and
 * locks the controls; Update then moves the bars frame by frame and unlocks the controls once they
 * have settled. Buying and selecting are separate steps. The small component at the end gives its
 * object a fixed yaw whenever it is enabled.
 */
#include "tdm/team_handler.h"

#include <algorithm>
#include <cmath>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "platform/animation/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"

namespace {

constexpr eng::Color kLockedGrey{0.55f, 0.56f, 0.54f, 1};

// Gives null for a missing parent or child, which Show accepts, so the two can be chained without
// a test between them.
eng::SceneObject* ChildOf(eng::SceneObject* o, int index) {
  if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
  return o->transform().GetChild(index);
}

void Show(eng::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

void Trigger(eng::SceneObject* model, const char* trigger) {
  if (!model) return;
  if (eng::Animator* a = model->GetComponentInChildren<eng::Animator>()) a->SetTrigger(trigger);
}

// The lists are filled separately and may differ in length, so each is checked on its own before
// use. The -1 that stands for no selection fails here too.
template <typename T>
bool InRange(const std::vector<T>& list, int id) {
  return id >= 0 && id < static_cast<int>(list.size());
}

}  // namespace

eng::SceneObject* TeamHandlerScript::Model(int id) const { return InRange(females, id) ? females[id].get() : nullptr; }

// Ownership is read from the preferences on each call, so a purchase counts as soon as its tag is
// written.
bool TeamHandlerScript::Owned(int id) const {
  return InRange(femaleCompanionTag, id) && eng::Prefs::GetInt(femaleCompanionTag[id]) != 0;
}

// The clamp keeps both the bar's fill and the percentage between 0 and 100%; a companion without a
// figure gets 0.
float TeamHandlerScript::Figure(const std::vector<float>& list, int id) const {
  return InRange(list, id) ? std::clamp(list[id], 0.0f, 1.0f) : 0.0f;
}

void TeamHandlerScript::SetControls(bool interactable) {
  if (eng::CanvasGroup* g = controls.get()) g->SetInteractable(interactable);
}

void TeamHandlerScript::OnEnable() {
  if (!femaleButton.empty())
    if (eng::SceneObject* status = ChildOf(femaleButton[0].get(), kStatusChild))
      if (const eng::Text* t = status->GetComponent<eng::Text>()) Unlockcolor = t->color;
  lockunlockstatus();
  OnTeamMemberClick(eng::Prefs::GetInt(keys::isSelectedFemaleCompanion));
  eng::ScreenRecorder::Opened(gameObject(), "companion", 1.2f);
}

void TeamHandlerScript::OnDisable() {
  // OnTeamMemberClick ignores the ID already selected. Without this reset, reopening on the same
  // companion would be taken for a repeated click and its model, hidden below, would not come
  // back.
  selectedTeamID = -1;
  // The screen may close while the bars are still moving, when the controls are locked and Update
  // can no longer unlock them.
  SetControls(true);
  if (girlsRotator) girlsRotator->SetEnabled(false);
  for (const auto& m : females) Show(m.get(), false);
}

void TeamHandlerScript::lockunlockstatus() {
  for (int i = 0; i < static_cast<int>(femaleButton.size()); ++i) {
    eng::SceneObject* b = femaleButton[i].get();
    if (!b) continue;
    const bool owned = Owned(i);
    if (owned)
      if (eng::Image* img = b->GetComponent<eng::Image>()) img->SetSprite(normalImageofbutton);
    Show(ChildOf(b, kUnlockedChild), owned);
    Show(ChildOf(b, kLockChild), !owned);
    if (eng::SceneObject* status = ChildOf(b, kStatusChild))
      if (eng::Text* t = status->GetComponent<eng::Text>()) {
        t->SetText(owned ? "UNLOCKED" : "LOCKED");
        t->SetColor(owned ? Unlockcolor : kLockedGrey);
      }
  }
}

void TeamHandlerScript::OnTeamMemberClick(int id) {
  // A stored index beyond the companions shows nothing rather than the wrong one.
  if (id == selectedTeamID || !InRange(females, id)) return;
  if (selectedTeamID != -1) {
    // The one shown before walks off.
    Trigger(Model(selectedTeamID), "isWalk");
  }
  // Stays locked until Update finds all the bars settled, so the normal way on from here runs
  // through ShowFigures.
  SetControls(false);
  if (girlsRotator) girlsRotator->SetEnabled(false);
  selectedTeamID = id;
  if (Owned(id)) {
    // An owned companion is either the stored choice or one that can be made so; that decides
    // which of the two buttons appears.
    SetButtonState(eng::Prefs::GetInt(keys::isSelectedFemaleCompanion) == id ? kSelected : kSelect);
  } else {
    SetButtonState(kBuy);
    if (eng::Text* t = buyTMAmount.get()) t->SetText(std::to_string(InRange(amountToBuy, id) ? amountToBuy[id] : 0));
  }
  SteHighlighter(id);
  // Goes through the whole list, so exactly one model can be showing whatever was active before.
  for (int i = 0; i < static_cast<int>(females.size()); ++i) Show(females[i].get(), i == id);
  if (eng::Text* t = femaleNameTM.get(); t && InRange(femaleNames, id)) t->SetText(femaleNames[id]);
  if (eng::Text* t = femaleSideName.get(); t && InRange(sideNames, id)) t->SetText(sideNames[id]);
  ShowFigures();
}

void TeamHandlerScript::ShowFigures() {
  const std::vector<float>* lists[4] = {&health, &damage, &fireRate, &accuracy};
  for (int k = 0; k < 4; ++k) {
    targets_[k] = Figure(*lists[k], selectedTeamID);
    // Float error can leave a product just short of a whole number: 57.99999 would floor to 57.
    // The added 0.0001 lifts it to 58, while 57.9 still reads 57.
    if (k < static_cast<int>(percentage.size()))
      if (eng::Text* t = percentage[k].get())
        t->SetText(std::to_string(static_cast<int>(std::floor(targets_[k] * 100 + 1e-4f))) + "%");
  }
  // Sets Update to work again; the text above jumps to the new figures at once, but the bars move
  // there in steps.
  barsSettled_ = false;
}

bool TeamHandlerScript::BarFiller(eng::Image* image, float amount) {
  // A missing bar counts as settled; otherwise it would keep the controls locked for good.
  if (!image) return true;
  const float now = image->fillAmount;
  // Within one step the bar is set to the target exactly. Stepping on regardless could make it
  // swing around the target and never settle.
  if (std::abs(now - amount) <= kBarStep) {
    image->SetFillAmount(amount);
    return true;
  }
  // The step is per call and not per second, so the time a bar takes depends on the frame rate.
  image->SetFillAmount(now + (amount > now ? kBarStep : -kBarStep));
  return false;
}

void TeamHandlerScript::Update() {
  if (barsSettled_) return;
  bool all = true;
  // BarFiller must stay on the left of &&. The other way round, one unsettled bar would make all
  // false and short-circuit the calls for the bars after it, so they would move one after another.
  for (int k = 0; k < 4 && k < static_cast<int>(bars.size()); ++k) all = BarFiller(bars[k].get(), targets_[k]) && all;
  if (!all) return;
  // The figures are up: the person may choose again and turn the model.
  barsSettled_ = true;
  SetControls(true);
  if (girlsRotator) girlsRotator->SetEnabled(true);
}

// Shows the one button whose index equals the state; a state that matches none hides them all.
void TeamHandlerScript::SetButtonState(int state) {
  for (int i = 0; i < static_cast<int>(btn.size()); ++i) Show(btn[i].get(), i == state);
}

void TeamHandlerScript::SteHighlighter(int id) {
  for (int i = 0; i < static_cast<int>(femaleButton.size()); ++i) Show(ChildOf(femaleButton[i].get(), kHighlightChild), i == id);
}

void TeamHandlerScript::btnOnBuyClick() {
  const int id = selectedTeamID;
  // Everything is checked before any coins are taken, and a companion already owned cannot be paid
  // for twice.
  if (!InRange(amountToBuy, id) || !InRange(femaleCompanionTag, id) || Owned(id)) return;
  const int price = amountToBuy[id];
  const int coins = eng::Prefs::GetInt(keys::haveCoins);
  // A negative price would add coins instead of taking them. A price equal to the balance is
  // accepted: 3000 from 3000 leaves 0.
  if (price < 0 || coins < price) return;
  eng::Prefs::SetInt(keys::haveCoins, coins - price);
  if (MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get())
    holder->ReductAmountM(price, cashTM);
  // Must be written before lockunlockstatus, which reads it back through Owned to repaint the
  // buttons.
  eng::Prefs::SetInt(femaleCompanionTag[id], 1);
  // Bought is not yet chosen, so the select button comes next.
  SetButtonState(kSelect);
  lockunlockstatus();
}

void TeamHandlerScript::btnOnSelectClick() {
  // Only an owned companion can join the missions.
  if (!Owned(selectedTeamID)) return;
  Trigger(Model(selectedTeamID), "jump");
  // OnEnable reads this value to decide which companion the screen opens on.
  eng::Prefs::SetInt(keys::isSelectedFemaleCompanion, selectedTeamID);
  SetButtonState(kSelected);
}

void TeamHandlerScript::btnOnNextClick() {
  if (MainMenuHandler* hub = MainMenuHandler::instance.get()) hub->TriggerScreenByID(11);
}

SORTIE_REGISTER(TeamHandlerScript, SORTIE_FIELD(females), SORTIE_FIELD(femaleButton), SORTIE_FIELD(btn),
                SORTIE_FIELD(amountToBuy), SORTIE_FIELD(femaleNames), SORTIE_FIELD(sideNames),
                SORTIE_FIELD(femaleCompanionTag), SORTIE_FIELD(femaleNameTM), SORTIE_FIELD(femaleSideName),
                SORTIE_FIELD(buyTMAmount), SORTIE_FIELD(cashTM), SORTIE_FIELD(bars), SORTIE_FIELD(percentage),
                SORTIE_FIELD(health), SORTIE_FIELD(damage), SORTIE_FIELD(fireRate), SORTIE_FIELD(accuracy),
                SORTIE_FIELD(selectedTeamID), SORTIE_FIELD(girlsRotator), SORTIE_FIELD(normalImageofbutton),
                SORTIE_FIELD(Unlockcolor), SORTIE_FIELD(controls), SORTIE_OP(OnTeamMemberClick),
                SORTIE_OP(btnOnBuyClick), SORTIE_OP(btnOnSelectClick), SORTIE_OP(btnOnNextClick),
                SORTIE_OP(lockunlockstatus), SORTIE_OP(SetButtonState), SORTIE_OP(SteHighlighter))

void TeamScreenFemaleHandler::OnEnable() {
  // Only the yaw is replaced; the pitch and roll set in the scene are kept.
  const eng::Vec3 e = eng::ToEulerDeg(transform().localRotation());
  transform().SetLocalRotation(eng::EulerDeg(e.x, kFacingYaw, e.z));
}

SORTIE_REGISTER(TeamScreenFemaleHandler, SORTIE_FIELD(rotateCamera))
