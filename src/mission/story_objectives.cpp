/*
 * Drives what a story mission has besides its waves: a zone won by staying inside, its countdown,
 * cutscenes, timed blasts, a scripted ending and a few readouts. mode_CaptureFlag reads the
 * mission kind from StoryMode_handler and reports a win to GameManagerScript, or to
 * EpisodeModeHandler when there is no game manager. A lost bomb mission goes through
 * CutsceneManager, whose blast scene ends in the failed screen, while its other scenes end by
 * spawning enemies. The components find each other through singleton instances that are checked
 * before use, so a scene lacking one skips that step. Delayed steps run as routines on game time.
 */
#include "mission/story_objectives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/follow_ai.h"
#include "core/mm_data_persistence_holder.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "mission/story_mode_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "ui/fill_bars.h"

using F_storyMode::StoryModeType;

namespace {

// The task bar's elements: the defusal bar, the capture bar, the bomb timer panel.
constexpr int kDefuseBar = 0;
// These constants are positions in UI_fillbar's tasks list, so reordering that list means changing
// them too.
constexpr int kCaptureBar = 2;
constexpr int kBombTimer = 3;

bool IsPlayer(const eng::Collider& other) { return other.gameObject().CompareTag("Player"); }

// Types `caption` into `text` a character at a time: each shown for a frame
// and then 0.1 s of game time, so a pause holds the typing too.
eng::Routine TypeOut(eng::Ref<eng::Text> text, std::string caption) {
  // Both parameters are taken by value because the routine outlives the call that started it. The
  // Ref is looked up again after each wait, since the text object may be destroyed in between.
  if (eng::Text* t = text.get()) t->SetText("");
  std::string shown;
  for (char c : caption) {
    shown += c;
    if (eng::Text* t = text.get()) t->SetText(shown);
    co_await eng::NextFrame();
    co_await eng::Wait(0.1f);
  }
}

// The failed screen is up, or the mission has been won.
bool MissionEnded() {
  // A declared victory counts as well as the failed screen, so the boss shot closes either way.
  // FailedScreenOpen below leaves victory out.
  if (const GameManagerScript* gm = GameManagerScript::Instance.get(); gm && gm->victoryDeclared()) return true;
  const GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
  return hud && hud->Screens.size() > 2 && hud->Screens[2] && hud->Screens[2]->activeInHierarchy();
}

int SelectedMode() {
  // Without a data holder the mode reads as 0, which Lost treats as a mode where losing has
  // consequences.
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance.get();
  return h ? h->selectedMode : 0;
}

}  // namespace

// ---------------------------------------------------------------- objective zone

StoryModeType mode_CaptureFlag::Mode() const {
  const StoryMode_handler* story = StoryMode_handler::Instance.get();
  return story ? story->CurrentMode : StoryModeType::OtherMode;
}

std::string mode_CaptureFlag::FormatTimer(float seconds) {
  // Zero and negative times are held at 0, so the text never shows a minus sign. 125.9 becomes 125
  // and reads "02:05". Minutes don't wrap into hours: 3600 reads "60:00".
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
  return buf;
}

void mode_CaptureFlag::ShowTask(int task, bool show) {
  F_storyMode::UI_fillbar* bars = F_storyMode::UI_fillbar::instance.get();
  // An index outside the list is ignored, so a HUD with fewer task elements just shows fewer of
  // them.
  if (!bars || task < 0 || task >= static_cast<int>(bars->tasks.size())) return;
  if (show) {
    bars->SetUI(task, 0, true);
    // Half filled on the record: the bar, its label and the bomb timer together.
    if (const eng::SceneObject* t = bars->tasks[static_cast<std::size_t>(task)].get())
      eng::ScreenRecorder::Opened(*t, task == kDefuseBar ? "bomb-defusal" : "flag-capture", 1.0f);
  } else if (eng::SceneObject* t = bars->tasks[static_cast<std::size_t>(task)].get()) {
    t->SetActive(false);
  }
}

void mode_CaptureFlag::Start() {
  // The capitalised fields are the settings and these two are the running counters. A FlagStayTime
  // of 0 or less means no time limit, because Update returns before counting.
  staytime = FlagStayTime;
  capturetime = CaptureTime;
  eng::World& w = gameObject().world();
  eng::SceneObject* t = w.CreateObject("toast", &gameObject());
  t->transform().SetSiblingIndex(0);
  toast.Reset(t);
  // The sounds get separate sources, so OnTriggerExit can stop the wire cutting without cutting
  // off a voice line or the closing sound.
  onecall.Reset(t->AddComponent<eng::AudioSource>());
  eng::SceneObject* wire = w.CreateObject("wirecut diffuse sound", t);
  wirecut.Reset(wire);
  wirecutsound.Reset(wire->AddComponent<eng::AudioSource>());
  toastsound.Reset(gameObject().AddComponent<eng::AudioSource>());
  // The hostage waits in the zone of a rescue mission only.
  if (eng::SceneObject* hostage = transform().Find("Hostage"))
    hostage->SetActive(Mode() == StoryModeType::RescueMission);
  // The timer panel is up from the start of a bomb mission, unlike the defusal bar, which shows
  // only while the player is in the zone.
  if (Mode() == StoryModeType::BombDiffuse) {
    if (F_storyMode::UI_fillbar* bars = F_storyMode::UI_fillbar::instance.get();
        bars && bars->tasks.size() > kBombTimer && bars->tasks[kBombTimer])
      bars->tasks[kBombTimer]->SetActive(true);
  }
}

void mode_CaptureFlag::Update() {
  // fail_Compelet means "decided", not "failed": Won, Lost and the check below all set it, and it
  // shuts off this method and the trigger handlers. Use won() to tell a win from a loss.
  if (fail_Compelet || staytime <= 0) return;
  // A mission already decided (its enemies all down, or the player dead)
  // leaves the objective where it stands: a running timer must not turn a
  // won mission into a lost one.
  if (const GameManagerScript* gm = GameManagerScript::Instance.get(); gm && gm->victoryDeclared()) {
    // won_ stays false here, because the mission was won by other means than this objective.
    fail_Compelet = true;
    ShowTask(kBombTimer, false);
    return;
  }
  staytime -= gameObject().world().time().deltaTime;
  const StoryModeType mode = Mode();
  if (mode == StoryModeType::BombDiffuse) {
    // The label is the panel's second child, hence the check for more than one child before
    // GetChild(1).
    if (F_storyMode::UI_fillbar* bars = F_storyMode::UI_fillbar::instance.get();
        bars && bars->tasks.size() > kBombTimer && bars->tasks[kBombTimer] &&
        bars->tasks[kBombTimer]->transform().childCount() > 1)
      if (auto* text = bars->tasks[kBombTimer]->transform().GetChild(1)->GetComponent<eng::Text>())
        text->SetText(FormatTimer(staytime));
  }
  // With FlagStayTime at 300 the loss comes after about 298 s, when the label reads about 00:02.
  // Lost sets fail_Compelet, so this fires once.
  if (staytime <= 2) Lost();
}

void mode_CaptureFlag::Lost() {
  // Set before the mode check, so the objective closes even in the modes that return without a
  // failed screen.
  fail_Compelet = true;
  const int selected = SelectedMode();
  if (selected != 0 && selected != 2) return;
  // The last enemy killed during the blast must not turn the lost mission into a won one.
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->ObjectiveLost();
  if (Mode() == StoryModeType::BombDiffuse) {
    ShowTask(kDefuseBar, false);
    // The blast cutscene opens the failed screen itself when it ends, in CutsceneManager::End.
    // Only without a cutscene manager is the screen opened directly, since otherwise it would
    // cover the blast.
    if (CutsceneManager* cut = CutsceneManager::Instance.get()) cut->BlastCutsceneplay();
    else if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->TriggerScreen(2, 0);
    gameObject().SetActive(false);
  } else if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) {
    hud->TriggerScreen(2, 0);
  }
}

void mode_CaptureFlag::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayer(other) || fail_Compelet) return;
  // The entry already counts as one step of the hold, but only OnTriggerStay checks for the win.
  // With CaptureTime 2 and steps of 0.5 s, entering leaves 1.5 and the third stay reaches 0 and
  // wins.
  capturetime -= gameObject().world().time().deltaTime;
  switch (Mode()) {
    case StoryModeType::BombDiffuse:
      if (onecall) onecall->PlayOneShot(diffusing);
      if (wirecutsound) wirecutsound->PlayOneShot(bombwirecut);
      ShowTask(kDefuseBar, true);
      break;
    case StoryModeType::RescueMission:
      if (onecall) onecall->PlayOneShot(arecleared);
      // On the record with the player inside, the hostage beside it.
      eng::ScreenRecorder::Opened(gameObject(), "rescue-zone", 1.0f);
      break;
    case StoryModeType::CaptureFlag:
      if (onecall) onecall->PlayOneShot(flagcapture);
      ShowTask(kCaptureBar, true);
      break;
    default:
      break;
  }
}

void mode_CaptureFlag::OnTriggerStay(eng::Collider& other) {
  if (!IsPlayer(other) || fail_Compelet) return;
  capturetime -= gameObject().world().time().deltaTime;
  if (capturetime <= 0) Won();
}

void mode_CaptureFlag::Won() {
  // In the other kinds this returns without setting fail_Compelet, so the countdown goes on and
  // can still lose the mission.
  const StoryModeType mode = Mode();
  if (mode != StoryModeType::BombDiffuse && mode != StoryModeType::RescueMission &&
      mode != StoryModeType::CaptureFlag)
    return;  // the other kinds react only to the timer
  // Decided before anything is announced, so Update and the trigger handlers do nothing from here
  // on.
  fail_Compelet = true;
  won_ = true;
  // Only one of the two managers announces the victory; the episode handler is the fallback when
  // no game manager exists.
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->ShowVictory();
  else if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get()) episode->ShowVictoryTag();
  if (mode == StoryModeType::RescueMission) {
    // Freed: the hostage follows the player out.
    if (eng::SceneObject* hostage = transform().Find("Hostage"))
      if (auto* follow = hostage->GetComponent<FollowAi_Sctipt>())
        follow->Player.Reset(gameObject().world().FindWithTag("Player"));
  }
  // A rescue has no bar to take down, so only the other two kinds clean up the HUD here.
  if (mode == StoryModeType::BombDiffuse) {
    if (toastsound) toastsound->PlayOneShot(bombdiffused);
    ShowTask(kDefuseBar, false);
    ShowTask(kBombTimer, false);
  } else if (mode == StoryModeType::CaptureFlag) {
    if (toastsound) toastsound->PlayOneShot(flagcapture);
    ShowTask(kCaptureBar, false);
  }
}

void mode_CaptureFlag::OnTriggerExit(eng::Collider& other) {
  if (!IsPlayer(other) || fail_Compelet) return;
  // Leaving restores the full time, so the hold has to be unbroken: 1.5 s inside, a step out, and
  // the next try needs the whole 2 s again.
  capturetime = CaptureTime;
  if (Mode() == StoryModeType::BombDiffuse) {
    ShowTask(kDefuseBar, false);
    if (wirecutsound) wirecutsound->Stop();
  } else if (Mode() == StoryModeType::CaptureFlag) {
    ShowTask(kCaptureBar, false);
  }
}

SORTIE_REGISTER(mode_CaptureFlag, SORTIE_FIELD(FlagStayTime), SORTIE_FIELD(CaptureTime), SORTIE_FIELD(staytime),
                SORTIE_FIELD(capturetime), SORTIE_FIELD(fail_Compelet), SORTIE_FIELD(diffusing),
                SORTIE_FIELD(bombwirecut), SORTIE_FIELD(bombexplosion), SORTIE_FIELD(bombdiffused),
                SORTIE_FIELD(flagcapture), SORTIE_FIELD(arecleared), SORTIE_FIELD(wirecut), SORTIE_FIELD(toast),
                SORTIE_FIELD(onecall), SORTIE_FIELD(toastsound), SORTIE_FIELD(wirecutsound))

// ---------------------------------------------------------------- mission clock

void TimeCalculatorScript::Update() { Advance(gameObject().world().time().deltaTime); }

// The numbers aren't padded, so 1 minute and 5.9 seconds reads "1 : 5". Hours are counted but not
// written to the text, which goes back to minute 0 after an hour.
void TimeCalculatorScript::Advance(float dt) {
  secondsCount += dt;
  if (eng::Text* t = timerText.get())
    t->SetText(std::to_string(minuteCount) + " : " + std::to_string(static_cast<int>(secondsCount)));
  if (secondsCount >= 60) {
    secondsCount = 0;
    minuteCount += 1;
  } else if (minuteCount >= 60) {
    minuteCount = 0;
    hourCount += 1;
  }
}

SORTIE_REGISTER(TimeCalculatorScript, SORTIE_FIELD(timerText), SORTIE_FIELD(secondsCount), SORTIE_FIELD(minuteCount),
                SORTIE_FIELD(hourCount))

// ---------------------------------------------------------------- random blasts

void TimerBombInstantiatorScript::Start() { StartCoroutine(Blasts()); }

eng::Routine TimerBombInstantiatorScript::Blasts() {
  eng::World& w = gameObject().world();
  while (true) {
    // The wait comes first, so no blast happens in the first 5 s, and a round skipped by the
    // continue below still waits before it tries again.
    co_await eng::Wait(w.random().Range(5.0f, 10.0f));
    // The list is rebuilt each round, because points may be destroyed while the routine waits. The
    // draw below is then made among live points only.
    std::vector<eng::SceneObject*> points;
    for (const auto& p : explosionPoints)
      if (p) points.push_back(p.get());
    eng::SceneObject* tmpl = explosion.get();
    if (!tmpl || points.empty()) continue;
    eng::SceneObject* at = points[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(points.size())))];
    eng::SceneObject* blast = w.Instantiate(*tmpl, at->transform().position(), at->transform().rotation());
    // Activated explicitly, so the copy shows even when the template itself is kept hidden.
    blast->SetActive(true);
    blasts_ += 1;
  }
}

SORTIE_REGISTER(TimerBombInstantiatorScript, SORTIE_FIELD(explosion), SORTIE_FIELD(explosionPoints))

// ---------------------------------------------------------------- cutscenes

F_storyMode::CutsceneData& CutsceneManager::Record(Kind k) {
  // Blast leaves the switch for the final return, so each kind yields a record. The result is a
  // reference to the member, not a copy.
  switch (k) {
    case Kind::Bomb: return BombDiffuseScene;
    case Kind::Flag: return CaptureFlagScene;
    case Kind::Rescue: return RescueScene;
    case Kind::Blast: break;
  }
  return BombBlastScene;
}

void CutsceneManager::BombCutsceneplay() { Play(Kind::Bomb); }
void CutsceneManager::FlagCutsceneplay() { Play(Kind::Flag); }
void CutsceneManager::RescueCutsceneplay() { Play(Kind::Rescue); }
void CutsceneManager::BlastCutsceneplay() { Play(Kind::Blast); }

// Only the opening scenes are chosen here; the blast is started by mode_CaptureFlag::Lost. With no
// story handler the answer is false, as for a mode without a scene.
bool CutsceneManager::PlayForCurrentMode() {
  const StoryMode_handler* story = StoryMode_handler::Instance.get();
  switch (story ? story->CurrentMode : StoryModeType::OtherMode) {
    case StoryModeType::BombDiffuse: BombCutsceneplay(); return true;
    case StoryModeType::CaptureFlag: FlagCutsceneplay(); return true;
    case StoryModeType::RescueMission: RescueCutsceneplay(); return true;
    default: return false;
  }
}

void CutsceneManager::Play(Kind k) {
  F_storyMode::CutsceneData& rec = Record(k);
  OnCutsceneCanvas(true);
  ShowTextbyTyping(rec.TextOnScreen);
  if (eng::SceneObject* scene = rec.Cutscene.get()) scene->SetActive(true);
  // On the record once the caption has been typed out (0.1 s a character).
  if (const eng::SceneObject* canvas = CutsceneCanvas.get())
    eng::ScreenRecorder::Opened(*canvas, k == Kind::Blast ? "blast-cutscene" : "cutscene",
                                std::min(rec.Play_Time - 0.2f, 0.12f * static_cast<float>(rec.TextOnScreen.size())));
  // The delay is passed by value, so changing Play_Time later doesn't move an ending that is
  // already scheduled.
  StartCoroutine(Stop(k, rec.Play_Time));
}

// One switch for both sides: the player's UI is off exactly when the canvas is asked to be on.
void CutsceneManager::OnCutsceneCanvas(bool control) {
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->ToSetPlayerUI(!control);
  if (eng::SceneObject* canvas = CutsceneCanvas.get()) canvas->SetActive(control);
}

void CutsceneManager::ShowTextbyTyping(std::string TexttoShow) {
  // A caption still being typed is stopped first, or two routines would write to the same text in
  // turn.
  if (typing_) StopCoroutine(typing_);
  typing_ = StartCoroutine(Typing(std::move(TexttoShow)));
}

eng::Routine CutsceneManager::Typing(std::string text) { return TypeOut(CutsceneText, std::move(text)); }

eng::Routine CutsceneManager::Stop(Kind k, float after) {
  co_await eng::Wait(after);
  End(k);
}

namespace {

bool FailedScreenOpen() {
  const GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
  return hud && hud->Screens.size() > 2 && hud->Screens[2] && hud->Screens[2]->activeInHierarchy();
}

}  // namespace

void CutsceneManager::LateUpdate() {
  // The mission ended while a cutscene played (the player killed): the
  // failed screen stops the game clock, so the cutscene would hang over it.
  // It closes at once; the controls stay hidden and no wave follows.
  eng::SceneObject* canvas = CutsceneCanvas.get();
  // The active canvas is the sign that a cutscene is running. Hiding it below makes this return
  // again, so the closing steps run once.
  if (!canvas || !canvas->activeSelf() || !FailedScreenOpen()) return;
  // This drops the pending Stop as well, so End doesn't run and spawn enemies. The canvas is then
  // hidden directly, since OnCutsceneCanvas(false) would bring the player's UI back.
  StopAllCoroutines();
  typing_ = {};
  canvas->SetActive(false);
  // Which scene is playing isn't stored, so all four are hidden.
  for (Kind k : {Kind::Bomb, Kind::Flag, Kind::Rescue, Kind::Blast})
    if (eng::SceneObject* scene = Record(k).Cutscene.get()) scene->SetActive(false);
}

void CutsceneManager::End(Kind k) {
  endings_ += 1;
  OnCutsceneCanvas(false);
  if (eng::SceneObject* scene = Record(k).Cutscene.get()) scene->SetActive(false);
  // A blast means the mission is lost, so it leads to the failed screen and returns before the
  // enemy counter and the spawn that follow an opening scene.
  if (k == Kind::Blast) {
    if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->TriggerScreen(2, 0);
    return;
  }
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->SetEnemyCounter(1);
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get()) episode->SpawnEnemy();
}

void CutsceneManager::SkipCutscene() {
  RescueScene.Play_Time = 0;
  CaptureFlagScene.Play_Time = 0;
  BombBlastScene.Play_Time = 0;
  const StoryMode_handler* story = StoryMode_handler::Instance.get();
  switch (story ? story->CurrentMode : StoryModeType::OtherMode) {
    case StoryModeType::BombDiffuse: StartCoroutine(Stop(Kind::Bomb, BombDiffuseScene.Play_Time)); break;
    case StoryModeType::CaptureFlag: StartCoroutine(Stop(Kind::Flag, 0)); break;
    case StoryModeType::RescueMission: StartCoroutine(Stop(Kind::Rescue, 0)); break;
    default: break;
  }
}

SORTIE_REGISTER(CutsceneManager, SORTIE_FIELD(CaptureFlagScene), SORTIE_FIELD(BombDiffuseScene),
                SORTIE_FIELD(RescueScene), SORTIE_FIELD(BombBlastScene), SORTIE_FIELD(CutsceneCanvas),
                SORTIE_FIELD(CutsceneText), SORTIE_OP(BombCutsceneplay), SORTIE_OP(FlagCutsceneplay),
                SORTIE_OP(RescueCutsceneplay), SORTIE_OP(BlastCutsceneplay), SORTIE_OP(SkipCutscene),
                SORTIE_OP(OnCutsceneCanvas), SORTIE_OP(ShowTextbyTyping))

// ---------------------------------------------------------------- boss intro

void BossCutSceneHandler::OnEnable() {
  // Groups are hidden only when DisableUI is set, but GiveUIBack restores all of them regardless,
  // to alpha 1 rather than to an earlier value.
  if (DisableUI)
    for (const auto& g : UI)
      if (eng::CanvasGroup* group = g.get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
      }
  if (Caption && !CaptionText.empty()) StartCoroutine(TypeOut(Caption, CaptionText));
  // Its shot wakes after this object, in the same activation.
  if (const eng::SceneObject* shot = rootObj.get(); shot && shot->activeSelf())
    eng::ScreenRecorder::Opened(*shot, "boss-intro", 0.12f * static_cast<float>(CaptionText.size()));
}

bool BossCutSceneHandler::playing() const {
  const eng::SceneObject* shot = rootObj.get();
  // A shot under a hidden parent counts as not playing, even if its own flag is on.
  return shot && shot->activeInHierarchy();
}

void BossCutSceneHandler::LateUpdate() {
  if (!playing() || !MissionEnded()) return;
  // A DisableRoot still pending from EnableFadeIn would otherwise show the boss tag over the
  // result screen. For the same reason the steps below restore the HUD themselves instead of
  // calling DisableRoot.
  CancelInvoke("DisableRoot");
  StopAllCoroutines();
  GiveUIBack();
  if (eng::SceneObject* fade = fadeInEffect.get()) fade->SetActive(false);
  if (eng::SceneObject* shot = rootObj.get()) shot->SetActive(false);
}

void BossCutSceneHandler::PlayVO() {
  if (auto* source = GetComponent<eng::AudioSource>()) source->Play();
}

void BossCutSceneHandler::EnableFadeIn() {
  if (eng::SceneObject* fade = fadeInEffect.get()) fade->SetActive(true);
  // The method is scheduled by name, so this string, the one in CancelInvoke and the method's name
  // must change together.
  Invoke("DisableRoot", kFadeTime);
}

void BossCutSceneHandler::GiveUIBack() {
  for (const auto& g : UI)
    if (eng::CanvasGroup* group = g.get()) {
      group->SetAlpha(1);
      group->SetInteractable(true);
    }
}

void BossCutSceneHandler::DisableRoot() {
  GiveUIBack();
  if (eng::SceneObject* tag = bossIsComingTag.get()) {
    tag->SetActive(true);
    eng::ScreenRecorder::Opened(*tag, "boss-coming");
  }
  // Hiding the shot makes playing() false, which also ends the checks in LateUpdate.
  if (eng::SceneObject* shot = rootObj.get()) shot->SetActive(false);
}

SORTIE_REGISTER(BossCutSceneHandler, SORTIE_FIELD(DisableUI), SORTIE_FIELD(UI), SORTIE_FIELD(fadeInEffect),
                SORTIE_FIELD(rootObj), SORTIE_FIELD(bossIsComingTag), SORTIE_FIELD(Caption), SORTIE_FIELD(CaptionText),
                SORTIE_OP(PlayVO), SORTIE_OP(EnableFadeIn), SORTIE_OP(DisableRoot))

// ---------------------------------------------------------------- scripted level end

void Env_1Level10EndDetectorScript::OnTriggerEnter(eng::Collider& other) {
  // isOnce is the "already fired" mark here, not a setting as in the trigger volumes, so ticking
  // it beforehand disables the ending.
  if (isOnce || !IsPlayer(other)) return;
  isOnce = true;
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) {
    gm->ToSetFpsController(false);
    gm->isInvincible = true;
  }
  if (eng::SceneObject* e = effect.get()) e->SetActive(false);
  if (eng::Animator* chief = policeChiefAnimator.get()) chief->SetTrigger("isTalk");
  for (const auto& o : cutSceneData)
    if (eng::SceneObject* p = o.get()) {
      p->SetActive(true);
      eng::ScreenRecorder::Opened(*p, "level-end", 2.0f);
    }
  for (const auto& o : objToEnable)
    if (eng::SceneObject* p = o.get()) p->SetActive(true);
  // Disabling comes last, so an object listed in both objToEnable and objToDisable ends up hidden.
  for (const auto& o : objToDisable)
    if (eng::SceneObject* p = o.get()) p->SetActive(false);
}

void Env_1Level10EndDetectorScript::TriggerMissionCompleteScreen() {
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) hud->TriggerScreen(1, 5);
}

SORTIE_REGISTER(Env_1Level10EndDetectorScript, SORTIE_FIELD(isOnce), SORTIE_FIELD(policeChiefAnimator),
                SORTIE_FIELD(tpsPlayerPos), SORTIE_FIELD(effect), SORTIE_FIELD(cutSceneData), SORTIE_FIELD(objToEnable),
                SORTIE_FIELD(objToDisable), SORTIE_OP(TriggerMissionCompleteScreen))

// ---------------------------------------------------------------- altitude countdown

void HightDown_Script::StartCountDown() { StartCoroutine(CountDown()); }

eng::Routine HightDown_Script::CountDown() {
  // A step of 0 or less would never reach the end: one step then, at most.
  for (int value = StartingValue; value >= EndingValue; value -= MinusValue) {
    if (eng::Text* t = HightText.get()) t->SetText(std::to_string(value));
    co_await eng::Wait(WaitDelay);
    if (MinusValue <= 0) break;
  }
  if (eng::Text* t = HightText.get()) t->SetText("0");
}

SORTIE_REGISTER(HightDown_Script, SORTIE_FIELD(HightText), SORTIE_FIELD(StartingValue), SORTIE_FIELD(EndingValue),
                SORTIE_FIELD(WaitDelay), SORTIE_FIELD(MinusValue), SORTIE_OP(StartCountDown))

// ---------------------------------------------------------------- cutscene camera

eng::Vec3 CutsceneCameraOrbit::Centre() const {
  // Looked up on each call, so the camera keeps up with a moving player when there is no child
  // named "Objective". With neither, it circles the world origin.
  if (const EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get())
    if (const eng::SceneObject* zone = episode->transform().Find("Objective")) return zone->transform().position();
  if (const eng::SceneObject* player = gameObject().world().FindWithTag("Player")) return player->transform().position();
  return eng::Vec3(0);
}

void CutsceneCameraOrbit::OnEnable() {
  since_ = gameObject().world().time().time;
  // Placed at once, so the first frame shown is already on the circle and not at the camera's old
  // position.
  LateUpdate();
}

void CutsceneCameraOrbit::LateUpdate() {
  // The subtraction is done in double before the cast, so a long session doesn't make the motion
  // coarse.
  const float t = static_cast<float>(gameObject().world().time().time - since_);
  // The circle starts at 200 degrees, measured from +z towards +x. With the defaults, 8 s later
  // the angle is 360, which puts the camera at the centre plus (0, 7, 14); a full turn takes 18 s.
  const float a = (200.0f + t * degreesPerSecond) * eng::kDeg2Rad;
  const eng::Vec3 c = Centre();
  transform().SetPosition(c + eng::Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
  transform().LookAt(c + eng::Vec3(0, 1, 0));
}

SORTIE_REGISTER(CutsceneCameraOrbit, SORTIE_FIELD(radius), SORTIE_FIELD(height), SORTIE_FIELD(degreesPerSecond))
