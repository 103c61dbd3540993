/*
 * Builds two mission lists from saved progress and starts a mission through the loading overlay.
 * Enabling a list first locks and wires its buttons, then opens those up to Progress(), which each
 * list reads from its own key. A click stores the index in the persistent data holder and shows
 * SelectBTN. From there the two differ: MissionSelectionScreen goes on with the clicked mission,
 * while MM_LS sets its current one from saved progress.
 */
#include "menu/mission_lists.h"

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_util.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/remote_values.h"

using eng::Prefs;
using menu::Child;

namespace {

// The hub is looked up when the start runs, not when it is handed over, so a hub that is gone by
// then is skipped.
void StartThroughLoading(bool forStoryMode) {
  auto start = [forStoryMode] {
    if (MainMenuHandler* hub = MainMenuHandler::instance) hub->TriggerSoloGP(forStoryMode);
  };
  if (LoadingScreen* overlay = LoadingScreen::instance) overlay->ShowLoading(start);
  else start();
}

}  // namespace

std::string MissionListBase::Label(int k) {
  const int n = k + 1;
  return std::string("LV. \n") + (n < 10 ? "0" : "") + std::to_string(n);
}

// An empty status leaves the status sprite alone, and missing buttons or children are skipped.
// Whether child 2 shows is not decided here: OnEnable and ResetList see to that.
void MissionListBase::Mark(int i, const std::string& status, const std::string& image, bool current, bool interactable) {
  eng::Button* b = menu::At(LevelContainer, i);
  if (!b) return;
  eng::SceneObject& o = b->gameObject();
  if (eng::SceneObject* mark = Child(o, 1)) mark->SetActive(current);
  if (eng::SceneObject* s = Child(o, 2); s && !status.empty())
    if (eng::Image* img = s->GetComponent<eng::Image>()) img->SetSprite(status);
  if (eng::Image* img = o.GetComponent<eng::Image>()) img->SetSprite(image);
  b->SetInteractable(interactable);
}

void MissionListBase::OnEnable() {
  for (int k = 0; k < static_cast<int>(LevelContainer.size()); ++k) {
    eng::Button* b = LevelContainer[static_cast<std::size_t>(k)].get();
    if (!b) continue;
    eng::SceneObject& o = b->gameObject();
    if (eng::SceneObject* l = Child(o, 0))
      if (eng::Text* t = l->GetComponent<eng::Text>()) t->SetText(Label(k));
    if (eng::SceneObject* s = Child(o, 2)) {
      s->SetActive(true);
      if (eng::Image* img = s->GetComponent<eng::Image>()) img->SetSprite(locked);
    }
    if (eng::SceneObject* mark = Child(o, 1)) mark->SetActive(false);
    b->SetInteractable(false);
    // The list can be enabled many times; without this, each opening would add another listener
    // and one click would be handled several times.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self = eng::Ref<MissionListBase>(this), k] {
      if (MissionListBase* l = self.get()) l->OnMissionClick(k);
    });
  }
  // Comes last because the loop above has just locked the whole list.
  ResetList();
}

void MissionListBase::ResetList() {
  menu::SetActive(SelectBTN, false);
  const int p = Progress();
  // With progress 3, buttons 0 to 2 become cleared, 3 becomes the new one and the rest stay
  // locked. With progress at or past the list's size all are cleared and nothing scrolls.
  for (int i = 0; i <= p && i < static_cast<int>(LevelContainer.size()); ++i) {
    eng::Button* b = LevelContainer[static_cast<std::size_t>(i)].get();
    if (!b) continue;
    if (i == p) {
      ScrollTo(*b);
      Mark(i, "", lvl_new, true, true);
      if (eng::SceneObject* s = Child(b->gameObject(), 2)) s->SetActive(false);
      if (ShowsSelectOnReset()) menu::SetActive(SelectBTN, true);
    } else {
      Mark(i, cleared, lvl_cleared, false, true);
    }
  }
}

// With snap_X at 515, a button at x 800 puts the content at -285.
void MissionListBase::ScrollTo(eng::Button& b) {
  eng::ScrollRect* view = levelscrollRect.get();
  eng::RectTransform* content = view ? view->content.get() : nullptr;
  const eng::RectTransform* rt = b.GetComponent<eng::RectTransform>();
  if (!content || !rt) return;
  // The button's place along the content, brought to snap_X from the view's edge.
  content->anchoredPosition.x = -rt->anchoredPosition.x + snap_X;
}

void MissionListBase::OnMissionClick(int missionCount) {
  menu::ButtonSound(0);
  if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance) h->selectedMission = missionCount;
  menu::SetActive(SelectBTN, true);
  currentMission = missionCount;
}

// The text is taken by value because the routine outlives the call that starts it. The label is
// fetched again after each wait, as it may have gone meanwhile.
eng::Routine MissionListBase::ShowTextbyTyping(std::string text) {
  if (eng::Text* t = LevelDescription.get()) t->SetText("");
  for (char c : text) {
    co_await eng::WaitRealtime(0.01f);
    co_await eng::NextFrame();
    if (eng::Text* t = LevelDescription.get()) t->SetText(t->text + c);
  }
}

SORTIE_REGISTER_ABSTRACT(MissionListBase, SORTIE_FIELD(LevelContainer), SORTIE_FIELD(SelectBTN),
                         SORTIE_FIELD(LevelDescription), SORTIE_FIELD(levelscrollRect), SORTIE_FIELD(currentMission),
                         SORTIE_FIELD(locked), SORTIE_FIELD(cleared), SORTIE_FIELD(lvl_locked), SORTIE_FIELD(lvl_cleared),
                         SORTIE_FIELD(lvl_new), SORTIE_FIELD(snap_X), SORTIE_FIELD(UnlockAllLevel),
                         SORTIE_OP(OnMissionClick), SORTIE_OP(ShowTextbyTyping))

int MissionSelectionScreen::Progress() const { return Prefs::GetInt(keys::Episode(0)); }

void MissionSelectionScreen::OnMissionClick(int missionCount) {
  const int p = Progress();
  // Takes the highlight off the open missions first; run after the lines below, it would wipe the
  // clicked one's as well.
  for (int i = 0; i <= p && i < static_cast<int>(LevelContainer.size()); ++i) Mark(i, cleared, lvl_cleared, false, true);
  MissionListBase::OnMissionClick(missionCount);
  if (eng::Button* b = menu::At(LevelContainer, missionCount)) {
    if (eng::Image* img = b->GetComponent<eng::Image>()) img->SetSprite(lvl_new);
    if (eng::SceneObject* mark = Child(b->gameObject(), 1)) mark->SetActive(true);
  }
}

void MissionSelectionScreen::SelectButton() {
  MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  if (h) h->selectedMode = 0;
  if (RemoteValues* r = RemoteValues::Instance; r && h) r->LogCustomEvent("Selected_Level_" + std::to_string(h->selectedMission));
  StartThroughLoading(false);
}

SORTIE_REGISTER(MissionSelectionScreen, SORTIE_OP(SelectButton))

int MM_LS::Progress() const { return Prefs::GetInt(keys::storymode, 0); }

void MM_LS::OnEnable() {
  MissionListBase::OnEnable();
  SetLevelsForothers();
}

void MM_LS::SetLevelsForothers() {
  if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance) h->Levels = Levels;
}

void MM_LS::OnMissionClick(int missionCount) {
  // Must come before the base call: ResetList hides SelectBTN, which the base click then shows.
  ResetList();
  MissionListBase::OnMissionClick(missionCount);
}

void MM_LS::SelectButton() {
  const int story = Prefs::GetInt(keys::storymode, 0);
  if (Prefs::GetInt(keys::firstTimeEvent) == 0) Prefs::SetInt(keys::firstTimeEvent, 10);
  currentMission = story;
  // Progress 50 opens screen 8 and starts nothing; the holder is left as it was.
  if (story == 50) {
    if (MainMenuHandler* hub = MainMenuHandler::instance) hub->TriggerScreenByID(8);
    return;
  }
  if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance) {
    h->selectedMode = 0;
    h->selectedEpisode = 0;
  }
  StartThroughLoading(true);
}

SORTIE_REGISTER(MM_LS, SORTIE_FIELD(Levels), SORTIE_OP(SelectButton), SORTIE_OP(SetLevelsForothers))
