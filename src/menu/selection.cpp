/*
 * Runs the menu screens on which the player picks a mode, then an episode and mission or an
 * environment and level. The screens share no state directly: a click writes selectedMode,
 * selectedEpisode or selectedMission into the persistent data holder, and the screen enabled next
 * reads it in OnEnable, so a choice has to be stored before the following screen is switched on.
 * What is open or locked comes from Prefs counters and flags read when a screen is enabled. Saved
 * progress counts from one while the indices passed around and stored count from zero, so the
 * conversions between them matter.
 */
#include "menu/selection.h"

#include <algorithm>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_util.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/ui/rect_transform.h"
#include "platform/storage/prefs.h"

using eng::Prefs;

namespace {

using menu::At;

// An index outside the list, such as -1, matches no entry, so everything in the list is hidden.
void ShowOnly(const std::vector<eng::Ref<eng::SceneObject>>& list, int i) {
  for (std::size_t k = 0; k < list.size(); ++k) menu::SetActive(list[k], static_cast<int>(k) == i);
}

using menu::Child;

// Can return null when no holder exists, so callers in this file test the result before writing a
// choice.
MMDataPersistenceHolderScript* Holder() { return MMDataPersistenceHolderScript::Instance.get(); }

}  // namespace

// ---------------------------------------------------------------- modes

void ModeSelectionScript::OnEnable() {
  for (const auto& o : ObjToDisable) menu::SetActive(o, false);
}

// Turns the objects back on whatever their state was before OnEnable hid them, so the list should
// hold just those that belong on screen whenever this one is closed.
void ModeSelectionScript::OnDisable() {
  for (const auto& o : ObjToDisable) menu::SetActive(o, true);
}

void ModeSelectionScript::OnModeSelectWithID(int modeID) {
  ShowOnly(modeIsSelected, modeID);
  if (MMDataPersistenceHolderScript* h = Holder()) h->selectedMode = modeID;
  menu::ButtonSound(0);
}

SORTIE_REGISTER(ModeSelectionScript, SORTIE_FIELD(modeIsSelected), SORTIE_FIELD(ObjToDisable),
                SORTIE_OP(OnModeSelectWithID))

void MM_ModeSelect::OnEnable() {
  // Only the sprite changes here; whether the card can be pressed is not touched.
  const auto card = [this](int i, bool unlocked) {
    if (eng::Image* img = At(Modes, i)) img->SetSprite(unlocked ? sprtUnlocked : sprtLocked);
  };
  const auto marker = [this](int i, bool on) {
    if (i < static_cast<int>(modeMarkers.size())) menu::SetActive(modeMarkers[static_cast<std::size_t>(i)], on);
  };
  // The whole block depends on the bar: without modeBars[0] the percentage, card and marker of
  // mode 0 keep the state they had.
  if (eng::Image* bar = At(modeBars, 0)) {
    float s = 0;
    // Each of the four episodes adds 2 * progress + 2, so a progress of 49 gives 100 and the sum
    // reaches 400. With all four at 0 the sum is 8, which shows as 2% and fills 0.02 of the bar.
    for (int i = 0; i <= 3; ++i) s += static_cast<float>((100 * Prefs::GetInt(keys::Episode(i)) + 100) / 50);
    if (eng::Text* t = At(modePercents, 0)) t->SetText(std::to_string(static_cast<int>(s) / 4) + "%");
    bar->SetFillAmount(s / 400);
    // The limit is on the sum, not the average: 319 still shows the unlocked sprite, while 320, an
    // average of 80%, shows the locked one.
    const bool open = static_cast<int>(s) <= 319;
    card(0, open);
    marker(0, open);
  }
  if (eng::Image* bar = At(modeBars, 1)) {
    // The saved value counts from zero, so one is added before scaling to 50. A saved 5 gives a =
    // 6, which shows 12% and is the first value to pass the a > 5 test below.
    const int a = Prefs::GetInt(keys::storymode, 0) + 1;
    bar->SetFillAmount(static_cast<float>(a) / 50);
    if (eng::Text* t = At(modePercents, 1)) t->SetText(std::to_string(a * 100 / 50) + "%");
    if (a > 5) {
      card(1, true);
      marker(1, true);
      // Overrides the marker that the first block may have just switched on, so this block has to
      // run after it for a single marker to remain.
      marker(0, false);
    } else {
      card(1, false);
      marker(1, false);
    }
  }
}

SORTIE_REGISTER(MM_ModeSelect, SORTIE_FIELD(Modes), SORTIE_FIELD(modeBars), SORTIE_FIELD(modePercents),
                SORTIE_FIELD(modeMarkers), SORTIE_FIELD(sprtLocked), SORTIE_FIELD(sprtUnlocked),
                SORTIE_FIELD(OnStoryModeSelection), SORTIE_OP(Storymode))

// ---------------------------------------------------------------- episodes

void EpisodeSelectionHandlerScript::OpenEpisodesByProgress() {
  // A progress of 7 is the first to open the next episode: Episode(0) = 7 sets IsEpisode(1). Flags
  // are only ever set here, not cleared, and the flag of episode 0 is not written, so it must come
  // from elsewhere.
  for (int i = 0; i < kEpisodes; ++i)
    if (Prefs::GetInt(keys::Episode(i)) > 6) Prefs::SetInt(keys::IsEpisode(i + 1), 1);
}

void EpisodeSelectionHandlerScript::OnEnable() {
  // Must come before UpdateEpisodeState, which reads the flags written here; the other way round,
  // a newly earned episode would still be locked on this visit.
  OpenEpisodesByProgress();
  UpdateEpisodeState();
  for (int j = 0; j < kEpisodes; ++j)
    if (eng::Text* t = At(progressTexts, j)) t->SetText(std::to_string(Prefs::GetInt(keys::Episode(j))) + " / 50");
  if (const MMDataPersistenceHolderScript* h = Holder()) Highlight(h->selectedEpisode);
}

void EpisodeSelectionHandlerScript::UpdateEpisodeState() {
  for (int j = 0; j < kEpisodes; ++j) {
    // Open episodes are skipped, not unlocked: this method only applies the locked look, and
    // relies on the button and lock of an open card already being in their open state.
    if (Prefs::GetInt(keys::IsEpisode(j)) != 0) continue;
    if (eng::Button* b = At(btnEpisode, j)) b->SetInteractable(false);
    if (j < static_cast<int>(locks.size())) menu::SetActive(locks[static_cast<std::size_t>(j)], true);
  }
}

void EpisodeSelectionHandlerScript::Highlight(int episode) { ShowOnly(highlighters, episode); }

void EpisodeSelectionHandlerScript::OnEpisodeClick(int episodeID) {
  // Stored before missionSelection is activated, because a mission grid reads selectedEpisode in
  // its OnEnable to build its title, labels and progress key.
  if (MMDataPersistenceHolderScript* h = Holder()) h->selectedEpisode = episodeID;
  Highlight(episodeID);
  menu::SetActive(missionSelection, true);
  gameObject().SetActive(false);
  menu::ButtonSound(0);
}

SORTIE_REGISTER(EpisodeSelectionHandlerScript, SORTIE_FIELD(highlighters), SORTIE_FIELD(btnEpisode),
                SORTIE_FIELD(locks), SORTIE_FIELD(missionSelection), SORTIE_FIELD(progressTexts), SORTIE_OP(OnEpisodeClick),
                SORTIE_OP(UpdateEpisodeState))

// ---------------------------------------------------------------- mission grid

int EpisodeMissionSelectionScript::Progress() const { return Prefs::GetInt(prefixTag); }

void EpisodeMissionSelectionScript::OnEnable() {
  // Kept in msh because BtnOnLevelClick writes through it later. Without a holder the grid is not
  // built at all, since mode and episode are unknown.
  msh = Holder();
  MMDataPersistenceHolderScript* h = msh.get();
  if (!h) {
    eng::log::Warn("mission grid: no persistent data holder");
    return;
  }
  // One grid serves every episode: a prefix key ("Episode_") is completed
  // with the chosen episode.
  if (h->selectedMode == 2) prefixTag = keys::LevelCountEnv(h->selectedEpisode);
  else if (!prefixTag.empty() && prefixTag.back() == '_') prefixTag += std::to_string(h->selectedEpisode);
  const int progress = Progress();
  // Preselects the first mission not yet completed. The count of completed missions doubles as its
  // zero-based index: a progress of 4 selects index 4, which is mission 5.
  h->selectedMission = progress;
  if (eng::Text* t = titleText.get())
    t->SetText((h->selectedMode == 2 ? "ENVIRONMENT " : "EPISODE ") + std::to_string(h->selectedEpisode + 1));

  eng::World& w = gameObject().world();
  eng::SceneObject* tmpl = screenTemplate.get();
  // The pages are made afresh on each enable and destroyed in OnDisable. Without a template no
  // page is made, and the loops below have nothing to do.
  for (int k = 1; tmpl && k <= screenCount; ++k) {
    eng::SceneObject* page = w.Instantiate(*tmpl, screenParentObj.get());
    page->SetName("Screen_" + std::to_string(k));
    page->SetActive(true);
    screen.emplace_back(page);
  }
  LevelSelectionScreenHandler* clicks = GetComponent<LevelSelectionScreenHandler>();
  for (const auto& p : screen) {
    eng::SceneObject* page = p.get();
    for (eng::SceneObject* btnObj : page->transform().children()) {
      eng::Button* btn = btnObj->GetComponent<eng::Button>();
      if (!btn) continue;
      btnLevels.emplace_back(btn);
      // The template's buttons must keep this child order: 0 highlight, 1 number text, 2 mission
      // label, 3 completed mark, 5 lock. Reordering children in the template breaks the lookups
      // below without a compile error.
      eng::SceneObject* number = Child(*btnObj, 1);
      LevelTextCount.emplace_back(number ? number->GetComponent<eng::Text>() : nullptr);
      levelHighLighter.emplace_back(Child(*btnObj, 0));
      totalCount += 1;
      // Numbering runs on across pages, so mission n sits at index n - 1 in btnLevels,
      // LevelTextCount and levelHighLighter. Children without a Button are passed over and use up
      // no number.
      const int n = totalCount;
      // Buttons past the limit are hidden but still entered in the lists, which keeps the indices
      // in step with the numbers.
      if (n > levelLimit) btnObj->SetActive(false);
      // With a progress of 3, missions 1 to 4 can be pressed, 1 to 3 carry the completed mark and
      // 5 onwards show the lock.
      const bool open = progress + 1 >= n;
      btn->SetInteractable(open);
      if (eng::SceneObject* lock = Child(*btnObj, 5)) lock->SetActive(!open);
      if (eng::SceneObject* done = Child(*btnObj, 3)) done->SetActive(n <= progress);
      // The name is data, not decoration: LevelClick parses it to learn which mission was pressed.
      btnObj->SetName(std::to_string(n));
      if (eng::Text* t = LevelTextCount.back().get()) t->SetText(std::to_string(n));
      if (eng::SceneObject* label = Child(*btnObj, 2))
        if (eng::Text* t = label->GetComponent<eng::Text>())
          t->SetText("MISSION " + std::to_string(h->selectedEpisode + 1) + "-" + std::to_string(n));
      btn->onClick.RemoveAllListeners();
      // The listener holds Refs and resolves them at the press instead of keeping raw pointers.
      // With a LevelSelectionScreenHandler on this object the press goes on to start play; without
      // one, BtnOnLevelClick only records the zero-based choice.
      btn->onClick.AddListener([self = eng::Ref<EpisodeMissionSelectionScript>(this),
                                handler = eng::Ref<LevelSelectionScreenHandler>(clicks),
                                obj = eng::Ref<eng::SceneObject>(btnObj), n] {
        if (LevelSelectionScreenHandler* c = handler.get()) c->LevelClick(obj.get());
        else if (EpisodeMissionSelectionScript* g = self.get()) g->BtnOnLevelClick(n - 1);
      });
    }
    page->SetActive(false);
  }
  eng::ScreenRecorder::Opened(gameObject(), "mission-map");
  // The page index has to be known before the calls below, which show that page and set the
  // previous and next buttons from it. On the first of three pages, previous is off and next is
  // on.
  countScreenIndex = FindDefaultScreen(progress);
  ShowOnlyPage(countScreenIndex);
  SetHighLighter(progress);
  SetInteractable(0, countScreenIndex > 0);
  SetInteractable(1, countScreenIndex < static_cast<int>(screen.size()) - 1);
}

int EpisodeMissionSelectionScript::FindDefaultScreen(int progress) {
  if (screenCount <= 0) return countScreenIndex;
  for (int k = 0; k < screenCount; ++k) {
    // countTemp is the number of missions covered up to page k, so multiplier must equal the
    // number of buttons on a page. On a first call with multiplier 26 and progress 30, page 0
    // covers indices 0 to 25 without a match, then page 1 covers up to 51 and index 1 is returned.
    countTemp += multiplier;
    for (int j = 0; j < countTemp; ++j) {
      if (j == progress) {
        isFindDefaultScreen = true;
        return countScreenIndex;
      }
      if (isFindDefaultScreen) return countScreenIndex;
    }
    countScreenIndex += 1;
  }
  return countScreenIndex;
}

void EpisodeMissionSelectionScript::ShowOnlyPage(int page) {
  for (std::size_t k = 0; k < screen.size(); ++k) menu::SetActive(screen[k], static_cast<int>(k) == page);
}

void EpisodeMissionSelectionScript::SetInteractable(int which, bool on) {
  if (eng::Button* b = At(screenBtns, which)) b->SetInteractable(on);
}

void EpisodeMissionSelectionScript::OnDisable() {
  eng::World& w = gameObject().world();
  for (const auto& p : screen)
    if (eng::SceneObject* page = p.get()) w.Destroy(page);
  // The lists and totalCount are emptied together with the pages; otherwise the next OnEnable
  // would append to stale entries and go on numbering after the last mission instead of from 1.
  screen.clear();
  btnLevels.clear();
  LevelTextCount.clear();
  levelHighLighter.clear();
  totalCount = 0;
}

// levelID is zero-based. The choice is stored but play is not started, unlike in
// LevelSelectionScreenHandler::LevelClick.
void EpisodeMissionSelectionScript::BtnOnLevelClick(int levelID) {
  if (MMDataPersistenceHolderScript* h = msh.get()) h->selectedMission = levelID;
  ShowOnly(isSelectedLevels, levelID);
}

void EpisodeMissionSelectionScript::BtnOnNextScreenClick() {
  // Moving forward means there is a page to go back to, so previous is enabled first. Next is
  // switched off on reaching the last page, and that is what keeps the index within the list.
  SetInteractable(0, true);
  countScreenIndex += 1;
  ShowOnlyPage(countScreenIndex);
  if (countScreenIndex >= static_cast<int>(screen.size()) - 1) SetInteractable(1, false);
  menu::ButtonSound(0);
}

void EpisodeMissionSelectionScript::BtnOnPreviousScreenClick() {
  SetInteractable(1, true);
  countScreenIndex = std::max(0, countScreenIndex - 1);
  ShowOnlyPage(countScreenIndex);
  if (countScreenIndex == 0) SetInteractable(0, false);
  menu::ButtonSound(0);
}

// levelCount is a zero-based index over all pages, so the highlight may sit on a page that is not
// showing.
void EpisodeMissionSelectionScript::SetHighLighter(int levelCount) {
  for (std::size_t k = 0; k < levelHighLighter.size(); ++k)
    menu::SetActive(levelHighLighter[k], static_cast<int>(k) == levelCount);
}

SORTIE_REGISTER(EpisodeMissionSelectionScript, SORTIE_FIELD(isSelectedLevels), SORTIE_FIELD(btnLevelSprites),
                SORTIE_FIELD(levelLimit), SORTIE_FIELD(screenCount), SORTIE_FIELD(screenParentObj),
                SORTIE_FIELD(screenTemplate), SORTIE_FIELD(screenBtns), SORTIE_FIELD(prefixTag),
                SORTIE_FIELD(multiplier), SORTIE_FIELD(titleText), SORTIE_OP(BtnOnLevelClick),
                SORTIE_OP(BtnOnNextScreenClick), SORTIE_OP(BtnOnPreviousScreenClick), SORTIE_OP(SetHighLighter))

void LevelSelectionScreenHandler::LevelClick(eng::SceneObject* level) {
  if (!level) return;
  // A locked mission's button takes no press; a call from elsewhere is
  // refused the same way.
  if (const eng::Button* b = level->GetComponent<eng::Button>(); b && !b->IsInteractable()) return;
  int number = 0;
  try {
    // stoi throws invalid_argument for a name without a leading number and out_of_range for one
    // too large for an int; both derive from std::exception and end in the warning, with the
    // selection unchanged.
    number = std::stoi(level->name());
  } catch (const std::exception&) {
    eng::log::Warn("mission grid: button ", level->name(), " carries no mission number");
    return;
  }
  // The name counts from one and the holder from zero, so "12" stores 11. This comes before
  // OnBtnPlayClick so that the choice is in place when play starts.
  if (MMDataPersistenceHolderScript* h = Holder()) h->selectedMission = number - 1;
  if (EpisodeMissionSelectionScript* grid = GetComponent<EpisodeMissionSelectionScript>()) grid->SetHighLighter(number - 1);
  if (MainMenuHandler* hub = MainMenuHandler::instance) hub->OnBtnPlayClick();
}

SORTIE_REGISTER(LevelSelectionScreenHandler, SORTIE_OP(LevelClick))

// ---------------------------------------------------------------- environments

void LevelSelectionHandler::OnEnable() {
  // Has to be set before OnEnvClickByID, which records the environment and reads the mode through
  // msh. Opening the screen thus always resets the choice to environment 0.
  msh = Holder();
  OnEnvClickByID(0);
  RefreshOpenEnvironments();
}

void LevelSelectionHandler::DisableObjAnimator() {}

void LevelSelectionHandler::RefreshOpenEnvironments() {
  // A progress of 16 or more in any one of environments 1, 2 or 3 opens 4 to 7 together. The flags
  // are saved first so that the loop below can pick them up where soloEnvStatusTag names the same
  // keys.
  if (Prefs::GetInt(keys::Env(1)) > 15 || Prefs::GetInt(keys::Env(2)) > 15 || Prefs::GetInt(keys::Env(3)) > 15)
    for (int i = 4; i <= 7; ++i) Prefs::SetInt(keys::isEnv(i), 1);
  for (std::size_t i = 0; i < soloEnvStatusTag.size(); ++i) {
    // A closed environment is left as it is; this method only unlocks. soloEnvStatusTag, btnEnv
    // and envLocks are matched by position and must keep the same order.
    if (Prefs::GetInt(soloEnvStatusTag[i]) == 0) continue;
    if (eng::Button* b = At(btnEnv, static_cast<int>(i))) b->SetInteractable(true);
    if (i < envLocks.size()) menu::SetActive(envLocks[i], false);
  }
}

void LevelSelectionHandler::MarkLevel(int index) { ShowOnly(isSelectedLevels, index); }

void LevelSelectionHandler::OnEnvClickByID(int env_ID) {
  ShowOnly(envShine, 0);
  // All highlights and check marks are cleared before the chosen one is set, so no earlier choice
  // stays marked.
  for (const auto& h : envHighter) menu::SetActive(h, false);
  for (const auto& c : EnvCheck)
    if (eng::Image* i = c.get(); i && !checksSprites.empty()) i->SetSprite(checksSprites[0]);
  if (env_ID < static_cast<int>(envHighter.size())) menu::SetActive(envHighter[static_cast<std::size_t>(env_ID)], true);
  if (eng::Image* i = At(EnvCheck, env_ID); i && checksSprites.size() > 1) i->SetSprite(checksSprites[1]);
  const std::string name = env_ID >= 0 && env_ID < static_cast<int>(envName.size()) ? envName[static_cast<std::size_t>(env_ID)] : "";
  for (const auto& t : levelDesText)
    if (eng::Text* text = t.get()) text->SetText(name);
  MMDataPersistenceHolderScript* h = msh.get();
  if (h) h->selectedEpisode = env_ID;
  if (eng::RectTransform* c = levelHolderContent.get()) c->anchoredPosition = {0, 0};
  // In mode 1 the environment is recorded, but the level buttons, their locks and selectedMission
  // stay untouched.
  if (h && h->selectedMode == 1) return;
  // Every level is locked, then the environment's progress opens its first
  // levels. The first level of an open environment is always playable (a
  // fresh progress of 0 would otherwise open none).
  for (std::size_t i = 0; i < btnLevels.size(); ++i) {
    if (eng::Button* b = btnLevels[i].get()) {
      b->SetInteractable(false);
      if (eng::Image* img = b->GetComponent<eng::Image>(); img && !btnLevelSprites.empty()) img->SetSprite(btnLevelSprites[0]);
    }
    if (i < btnLocks.size()) menu::SetActive(btnLocks[i], true);
  }
  const std::string key = env_ID >= 0 && env_ID < static_cast<int>(soloModeEnvTags.size()) ? soloModeEnvTags[static_cast<std::size_t>(env_ID)] : "";
  const int v = std::max(1, key.empty() ? 0 : Prefs::GetInt(key));
  // The saved value is used as the number of open levels: 5 opens indices 0 to 4, and anything
  // above kMaxLevels is cut to 42.
  for (int i = 0; i < std::min(v, kMaxLevels); ++i) {
    if (eng::Button* b = At(btnLevels, i)) {
      b->SetInteractable(true);
      if (eng::Image* img = b->GetComponent<eng::Image>(); img && btnLevelSprites.size() > 1) img->SetSprite(btnLevelSprites[1]);
    }
    if (i < static_cast<int>(btnLocks.size())) menu::SetActive(btnLocks[static_cast<std::size_t>(i)], false);
  }
  // Marks the highest open level as a zero-based index: v = 5 gives 4, v = 42 gives 41, and 43 or
  // more also gives 41, the last level.
  const int mark = std::min(v, 43) == 43 ? 41 : std::min(v, kMaxLevels) - 1;
  MarkLevel(mark);
  if (h) h->selectedMission = mark;
}

void LevelSelectionHandler::BtnOnLevelClick(int levelID) {
  // Refuses a locked level even when the call does not come from a button press, so
  // selectedMission keeps its earlier value.
  if (const eng::Button* b = At(btnLevels, levelID); b && !b->IsInteractable()) return;
  if (MMDataPersistenceHolderScript* h = msh.get()) h->selectedMission = levelID;
  MarkLevel(levelID);
  menu::ButtonSound(0);
}

void LevelSelectionHandler::OnDisable() {
  // Leaves every level locked while the screen is closed; the next OnEnable opens them again
  // through OnEnvClickByID, which stops before that step in mode 1.
  for (const auto& b : btnLevels)
    if (eng::Button* btn = b.get()) btn->SetInteractable(false);
  for (const auto& l : btnLocks) menu::SetActive(l, true);
}

void LevelSelectionHandler::TriggerGameplyaScene() {
  MMDataPersistenceHolderScript* h = msh.get();
  // Checked before the loading screen appears, so a bad index logs an error and leaves the player
  // on the menu.
  if (!h || h->selectedEpisode < 0 || h->selectedEpisode >= static_cast<int>(h->episodeSceneName.size())) {
    eng::log::Error("environment select: no gameplay scene for environment ", h ? h->selectedEpisode : -1);
    return;
  }
  menu::SetActive(loadingScreen, true);
  StartCoroutine(LoadGameplay(h->episodeSceneName[static_cast<std::size_t>(h->selectedEpisode)]));
}

// The scene name is taken by value because the coroutine goes on after TriggerGameplyaScene has
// returned; the copy lives in the coroutine's own frame.
eng::Routine LevelSelectionHandler::LoadGameplay(std::string scene) {
  asyncLoadLevel = gameObject().world().LoadSceneAsync(scene);
  // The local pointer keeps this load alive, and the loop watching it, even if asyncLoadLevel is
  // later replaced.
  std::shared_ptr<eng::AsyncLoad> load = asyncLoadLevel;
  while (load && !load->isDone) {
    // Scales progress so that 0.9 fills the bar: 0.45 shows as half.
    if (eng::Image* bar = loadingBar.get()) bar->SetFillAmount(load->progress / 0.9f);
    co_await eng::NextFrame();
  }
}

SORTIE_REGISTER(LevelSelectionHandler, SORTIE_FIELD(btnLevels), SORTIE_FIELD(btnLocks), SORTIE_FIELD(isSelectedLevels),
                SORTIE_FIELD(btnLevelSprites), SORTIE_FIELD(levelDesText), SORTIE_FIELD(envHighter),
                SORTIE_FIELD(EnvCheck), SORTIE_FIELD(checksSprites), SORTIE_FIELD(envName), SORTIE_FIELD(btnEnv),
                SORTIE_FIELD(envLocks), SORTIE_FIELD(envShine), SORTIE_FIELD(loadingScreen), SORTIE_FIELD(loadingBar),
                SORTIE_FIELD(soloEnvStatusTag), SORTIE_FIELD(soloModeEnvTags), SORTIE_FIELD(levelHolderContent),
                SORTIE_OP(DisableObjAnimator), SORTIE_OP(OnEnvClickByID), SORTIE_OP(BtnOnLevelClick),
                SORTIE_OP(TriggerGameplyaScene))

// ---------------------------------------------------------------- battleground price

void EnvSelectionScript::BtnOnEnvClick(int envID) {
  // An id without an entry in envAmount costs 0, so it passes the coin test unless the balance is
  // negative.
  const int price = envID >= 0 && envID < static_cast<int>(envAmount.size()) ? envAmount[static_cast<std::size_t>(envID)] : 0;
  // Holding exactly the price is enough. On refusal the earlier environment, border and playAmount
  // all stay as they were.
  if (Prefs::GetInt(keys::haveCoins) < price) {
    menu::SetActive(notEnoughCoins, true);
    return;
  }
  if (MMDataPersistenceHolderScript* h = Holder()) h->selectedEpisode = envID;
  ShowOnly(btnBorder, envID);
  // Choosing only remembers the price; the coins are taken in AmountTDMReduct, so a player can
  // switch between battlegrounds without paying for each.
  playAmount = price;
}

void EnvSelectionScript::AmountTDMReduct() {
  Prefs::SetInt(keys::haveCoins, Prefs::GetInt(keys::haveCoins) - playAmount);
  if (MMDataPersistenceHolderScript* h = Holder()) h->ReductAmountM(playAmount, coinText);
}

SORTIE_REGISTER(EnvSelectionScript, SORTIE_FIELD(btnEnv), SORTIE_FIELD(btnBorder), SORTIE_FIELD(envAmount),
                SORTIE_FIELD(notEnoughCoins), SORTIE_FIELD(playAmount), SORTIE_FIELD(coinText),
                SORTIE_OP(BtnOnEnvClick), SORTIE_OP(AmountTDMReduct))
