/*
 * Drives the mission's HUD: screens, banners, saved switches, aiming aids and the buttons that
 * leave the scene. A screen request fades the HUD, waits in ScreenRoutine, then shows an entry of
 * Screens and lowers the time scale; BtnOnResumeClick takes the same steps back. Screen 0 is
 * pause, 1 mission complete and 2 mission failed. isGamePause links these paths, since Update
 * reads it to decide what the Pause button does. Settings live in Prefs: a click writes the value
 * first, and the display is then refreshed from what was saved.
 */
#include "mission/gp_ui_manager.h"

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "core/loading_screen.h"
#include "core/sound_manager.h"
#include "menu/on_rewarded_complete.h"
#include "mission/game_manager.h"
#include "mission/mission_complete_handler.h"
#include "mission/mission_failed_handler.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/engine/log.h"
#include "platform/services/quality_settings.h"
#include "platform/services/device_network.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/render/screen_recorder.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

// The lists are filled in the scene and may be shorter than the code expects; a missing entry
// gives null and the caller skips it.
eng::SceneObject* Entry(const std::vector<eng::Ref<eng::SceneObject>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

// A pair of looks: element 0 shown when on, element 1 when off.
void ShowPair(const std::vector<eng::Ref<eng::SceneObject>>& pair, bool on) {
  // Each look is fetched on its own, so a list with only one element still works.
  if (eng::SceneObject* o = Entry(pair, 0)) o->SetActive(on);
  if (eng::SceneObject* o = Entry(pair, 1)) o->SetActive(!on);
}

// Flips the saved switch when asked, then returns its value.
bool ReadSwitch(std::string_view key, bool flip) {
  // Any value other than 0 counts as on, so a flip always ends at 0 or 1.
  if (flip) eng::Prefs::SetInt(key, eng::Prefs::GetInt(key) == 0 ? 1 : 0);
  return eng::Prefs::GetInt(key) != 0;
}

}  // namespace

void GP_UIManagerScript::Awake() {
  instance.KeepFirst(this);
  msh = MMDataPersistenceHolderScript::Instance.get();
  // False means read without flipping: the button looks and the audio sources take the saved state
  // at start.
  OnMusic(false);
  OnSoundClick(false);
  // Until this runs, the look uses the sensitivities set in the scene. SetFireState below may
  // already write defaultSensitivity to the horizontal one.
  Invoke("SetDefaultSensitivity", 1.5f);
  SetFireState();
  // The player may be placed after the HUD is created, in any mode.
  Invoke("ToSetState", 1.0f);
  // Loaded before ChangeGameQuality can be used, as that method steps up or down from this number.
  selectedQualityID = eng::Prefs::GetInt(keys::GameQuality);
  SetQuatlity(selectedQualityID);
}

void GP_UIManagerScript::OnEnable() {
  // Refreshed on each enable, so coins or sensitivity saved while the HUD was off show correctly.
  // The slider is set without notifying, so that filling it in does not count as a change by the
  // player.
  if (eng::Text* t = inGameCashCount.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
  if (eng::Slider* sl = controllerSensitivitySlider.get())
    sl->SetValueWithoutNotify(eng::Prefs::GetFloat(keys::ControllerSensitivity));
  eng::ScreenRecorder::Opened(gameObject(), "hud");
}

// ---------------------------------------------------------------- screens

void GP_UIManagerScript::SetFaded(bool faded) {
  // Only the alpha changes and the objects stay active, so their scripts keep running. An object
  // without a CanvasGroup is left as it is.
  for (const auto& o : HideScreenThingsForPanels)
    if (eng::SceneObject* p = o.get())
      if (auto* g = p->GetComponent<eng::CanvasGroup>()) g->SetAlpha(faded ? 0.0f : 1.0f);
}

void GP_UIManagerScript::TriggerScreen(int screenID, float time) {
  // The fade happens at once, even when the screen itself is to appear later.
  SetFaded(true);
  StartCoroutine(ScreenRoutine(screenID, time));
}

void GP_UIManagerScript::TriggerScreenWithoutDelay(int screenID) {
  // Only the pause screen takes the banner down; BtnOnResumeClick puts it back.
  if (screenID == 0)
    if (RemoteValues* values = RemoteValues::Instance) values->HideBanner();
  TriggerScreen(screenID, 0);
}

void GP_UIManagerScript::TriggerOnPauseAd() {
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->PauseMenuAds();
}

bool GP_UIManagerScript::ScreenShowing(int screenID) const {
  // False for a missing entry too, so a scene without that screen behaves as if it were closed.
  const eng::SceneObject* s = Entry(Screens, screenID);
  return s && s->activeInHierarchy();
}

eng::Routine GP_UIManagerScript::ScreenRoutine(int screenID, float time) {
  // Real time, so slow motion at the end of a mission does not stretch the delay.
  if (time > 0) co_await eng::WaitRealtime(time);
  // The failed screen is final. The test comes after the wait so it also catches a failure during
  // it: if the complete screen is asked for with a 3 s delay and the failed one opens after 1 s,
  // the first request is dropped.
  if (ScreenShowing(2)) co_return;
  if (eng::SceneObject* s = Entry(Screens, screenID)) {
    s->SetActive(true);
    // The complete screen puts itself on record (the banner opens it too); the
    // failed screen's counting takes 2 s.
    if (screenID == 0) eng::ScreenRecorder::Opened(*s, "pause");
    else if (screenID == 2) eng::ScreenRecorder::Opened(*s, "mission-failed", 2.5f);
    else if (screenID != 1) eng::ScreenRecorder::Opened(*s, "screen");
  }
  ToSetTimeScle(false);
  ToSetOtherUI(false);
  if (SoundManagerScript* s = SoundManagerScript::Instance) {
    // The result screens bring their own music; the pause screen leaves the current track alone.
    if (screenID == 2) s->TriggerMusic(3);
    else if (screenID == 1) s->TriggerMusic(2);
  }
}

void GP_UIManagerScript::ToSetTimeScle(bool toSet) {
  // The time scale and isGamePause have to change together, because Update trusts the flag and not
  // the scale. True means play. It also undoes the fade, whereas the way into a pause leaves that
  // to TriggerScreen, which fades before its wait.
  eng::TimeState& t = gameObject().world().time();
  if (toSet) {
    t.timeScale = 1;
    isGamePause = false;
    SetFaded(false);
  } else {
    t.timeScale = kPausedTimeScale;
    isGamePause = true;
  }
}

void GP_UIManagerScript::BtnOnResumeClick() {
  // The screen is closed before the flag is cleared, so the next Pause press finds a state that
  // opens it again.
  if (eng::SceneObject* s = Entry(Screens, 0)) s->SetActive(false);
  ToSetTimeScle(true);
  ToSetOtherUI(true);
  if (RemoteValues* values = RemoteValues::Instance) values->ShowBannerTop();
}

void GP_UIManagerScript::ToSetOtherUI(bool toSet) {
  for (const auto& o : otherUI) SetActive(o, toSet);
}

void GP_UIManagerScript::ToSetShootingUI(bool toSet) {
  // Touches only the first element, which ToSetPlayerUI covers as well: a later
  // ToSetPlayerUI(true) brings back shooting controls hidden here.
  if (eng::SceneObject* o = Entry(controllerUI, 0)) o->SetActive(toSet);
}

void GP_UIManagerScript::ToSetPlayerUI(bool toSet) {
  for (const auto& o : controllerUI) SetActive(o, toSet);
}

void GP_UIManagerScript::ToSetTDMPlayerUI(bool toSet) {
  for (const auto& o : TDMPlayerUI) SetActive(o, toSet);
  if (eng::Canvas* c = controlFreakCanvas.get()) c->SetEnabled(true);
}

void GP_UIManagerScript::DisableSoloModeOtherUI() {
  for (const auto& o : soloModeUI) SetActive(o, false);
}

void GP_UIManagerScript::SetPlaneUIOff() { SetActive(PlaneUI, false); }

void GP_UIManagerScript::SetBtnCrouchState(bool toSet) {
  eng::Image* img = btnCrouchImage.get();
  // Sprite 0 is for true and 1 for false. If the list has no such sprite, the button keeps its
  // present picture.
  const std::size_t i = toSet ? 0 : 1;
  if (img && i < btnCrouchSprites.size()) img->SetSprite(btnCrouchSprites[i]);
}

void GP_UIManagerScript::SetDefaultSensitivity() {
  // An unset (or zero) sensitivity would freeze the view: keep the defaults.
  const float saved = eng::Prefs::GetFloat(keys::ControllerSensitivity);
  if (saved <= 0) return;
  // Kept as well as applied: SetCrossHairOnEnemy slows the horizontal look over an enemy and
  // restores it from this field.
  defaultSensitivity = saved;
  if (playerrotate* x = rotCameraX.get()) x->normalSens = defaultSensitivity;
  if (camerarotate* y = rotCameraY.get()) y->normalSens = defaultSensitivity;
}

// ---------------------------------------------------------------- banners and counters

void GP_UIManagerScript::EnableSoloTag() {
  SetActive(soloVictoryTag, true);
  if (const eng::SceneObject* tag = soloVictoryTag.get()) eng::ScreenRecorder::Opened(*tag, "victory");
}

// Invoke goes by the method's name, so the string must follow any rename of EnableSoloTag.
void GP_UIManagerScript::EnableSoloTagWithDelay() { Invoke("EnableSoloTag", 2.5f); }

void GP_UIManagerScript::AddInGameCashCounter() {
  StartCoroutine(core::CountCoinsText(500, +1, false, inGameCashCount));
  // An effect that is already on is left alone when kills follow closely.
  if (eng::SceneObject* fx = cashAnimText.get(); fx && !fx->activeSelf()) fx->SetActive(true);
}

void GP_UIManagerScript::TriggerPopUpMessage(std::string message) {
  if (eng::Text* t = popupText.get()) {
    t->SetText("");
    t->SetText(std::move(message));
  }
  SetActive(popupDialog, true);
  if (const eng::SceneObject* p = popupDialog.get()) eng::ScreenRecorder::Opened(*p, "popup");
  // The old hide call is dropped so that each message gets its full time. With a stay of 3 s,
  // messages at 0 s and 2 s leave the popup up until 5 s; without the cancel, the first call would
  // close it at 3 s.
  CancelInvoke("DisablePopUp");
  Invoke("DisablePopUp", popupStayTime);
}

void GP_UIManagerScript::DisablePopUp() { SetActive(popupDialog, false); }

// ---------------------------------------------------------------- switches

void GP_UIManagerScript::OnMusic(bool isOnClick) {
  SoundManagerScript* s = SoundManagerScript::Instance;
  if (s) s->TriggerBtnSFX(0);
  // Read, and flipped on a click, even when there is no sound manager, so the choice is saved and
  // the buttons show it; only the audio part below needs the manager.
  const bool on = ReadSwitch(keys::isMusic, isOnClick);
  ShowPair(btnMusics, on);
  if (!s) return;
  s->isMusic = on;
  // Muting keeps the track running, so switching music back on continues it instead of starting it
  // over.
  if (eng::AudioSource* src = s->musicSource.get()) src->mute = !on;
}

void GP_UIManagerScript::OnSoundClick(bool isOnClick) {
  SoundManagerScript* s = SoundManagerScript::Instance;
  if (s) s->TriggerBtnSFX(0);
  // Same steps as OnMusic with its own key, buttons and audio source, so the two switches do not
  // affect each other.
  const bool on = ReadSwitch(keys::isSound, isOnClick);
  ShowPair(btnSounds, on);
  if (!s) return;
  s->isSound = on;
  if (eng::AudioSource* src = s->soundSource.get()) src->mute = !on;
}

void GP_UIManagerScript::TriggerBtnSFX(int sfxID) {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(sfxID);
}

void GP_UIManagerScript::Update() {
  // A press has three outcomes: in play it opens the pause screen, on the pause screen it resumes,
  // and when the game is paused for another reason, such as a result screen or the reward panel,
  // it does nothing.
  if (!eng::Input::GetButtonDown("Pause")) return;
  if (!isGamePause) {
    TriggerScreenWithoutDelay(0);
    TriggerOnPauseAd();
  } else if (ScreenShowing(0)) {
    BtnOnResumeClick();
  }
}

// ---------------------------------------------------------------- crosshair

void GP_UIManagerScript::SetCrossHairOnEnemy(bool onEnemy) {
  // SetCrossHairOnCompanion colours the same images, so the call made last decides what is seen.
  for (const auto& i : crossHairImages)
    if (eng::Image* img = i.get()) img->SetColor(onEnemy ? eng::Color::Red() : eng::Color::Green());
  if (onEnemy) {
    // The hit marker needs the fire button held while the aim is on an enemy. It goes off when the
    // aim leaves, not when the button is released.
    if (eng::Input::GetButton("Fire1")) OnEnemyShootCrossHair();
    const weaponselector* inv = inventoryHandler.get();
    // Horizontal look slows to 0.5 over an enemy to make the aim stick. The knife is exempt, and
    // with no inventory set the weapon counts as something other than a knife. The vertical look
    // keeps its speed.
    if (!(inv && inv->heldWeaponID() == weaponselector::kKnifeID))
      if (playerrotate* x = rotCameraX.get()) x->normalSens = 0.5f;
    return;
  }
  SetActive(onEnemyShootCrosshair, false);
  // Puts back the speed from before the slowdown: with a default of 3 the look goes from 3 to 0.5
  // on the enemy and to 3 again off it. A default of 0 is not applied, since it would stop the
  // view from turning.
  if (defaultSensitivity > 0)
    if (playerrotate* x = rotCameraX.get()) x->normalSens = defaultSensitivity;
}

void GP_UIManagerScript::SetCrossHairOnCompanion(bool onCompanion) {
  // Off a companion the crosshair turns white, not the green that SetCrossHairOnEnemy(false)
  // gives.
  for (const auto& i : crossHairImages)
    if (eng::Image* img = i.get()) img->SetColor(onCompanion ? crosshairColorOnCompanion : eng::Color::White());
}

void GP_UIManagerScript::OnEnemyShootCrossHair() {
  // Called repeatedly while the player fires, so an active marker is not switched on again.
  if (eng::SceneObject* o = onEnemyShootCrosshair.get(); o && !o->activeSelf()) o->SetActive(true);
}

// ---------------------------------------------------------------- auto-fire

namespace {
constexpr float kFireButtonScaleAuto = 2.0f;
constexpr float kFireButtonScaleManual = 2.84576f;
}  // namespace

void GP_UIManagerScript::OnAutoFireClick() {
  // Saved before the refresh, because SetFireState takes the state from Prefs and not from an
  // argument.
  eng::Prefs::SetInt(keys::isAutoFire, eng::Prefs::GetInt(keys::isAutoFire) == 0 ? 1 : 0);
  SetFireState();
}

void GP_UIManagerScript::ToSetState() {
  // The weapon ray is looked up once and kept. If there is none yet, nothing is set and the next
  // call searches again, which is why Awake also schedules a later one.
  if (!rayCast) rayCast = eng::FindObjectOfType<raycastfire>();
  if (raycastfire* r = rayCast.get()) r->isAutoFire = eng::Prefs::GetInt(keys::isAutoFire) == 1;
}

void GP_UIManagerScript::SetFireState() {
  const bool on = eng::Prefs::GetInt(keys::isAutoFire) == 1;
  // Going back to manual fire also clears a red crosshair and restores the slowed horizontal look.
  if (!on) SetCrossHairOnEnemy(false);
  ToSetState();
  if (eng::SceneObject* b = Entry(btnFireObj, 0)) {
    const float k = on ? kFireButtonScaleAuto : kFireButtonScaleManual;
    // One factor on all three axes keeps the button's proportions while its size shows the mode.
    b->transform().SetLocalScale({k, k, k});
  }
  if (eng::Image* img = btnAutoFireImage_.get()) img->SetColor(on ? autoFireColor : eng::Color::White());
  ShowPair(btnAutoFire, on);
  ShowPair(btnAutoFireGP, on);
}

// ---------------------------------------------------------------- links

void GP_UIManagerScript::OnPrivacyPolicyClick() { eng::DeviceLinks::Open(privacyPolicyURL); }
void GP_UIManagerScript::OnRateUsClick() { eng::DeviceLinks::Open(eng::DeviceApp::StoreLink()); }
void GP_UIManagerScript::OnMoreGamesClick() { eng::DeviceLinks::Open(moreGamesURL); }

// ---------------------------------------------------------------- quality, sensitivity, sprint

void GP_UIManagerScript::ChangeGameQuality(int btnID) {
  TriggerBtnSFX(0);
  // A missing button gives null, so the quality can still be stepped in a scene that has fewer
  // buttons.
  auto button = [this](int i) -> eng::Button* {
    return i < static_cast<int>(btnQualityHandler.size()) ? btnQualityHandler[static_cast<std::size_t>(i)].get()
                                                          : nullptr;
  };
  // Button 0 raises the level and button 1 lowers it. Raising from 1 gives 2 and locks button 0;
  // lowering from 1 gives 0 and locks button 1. Either step unlocks the opposite button, as there
  // is then room to go back.
  if (btnID == 0) {
    if (selectedQualityID == 1)
      if (eng::Button* b = button(0)) b->interactable = false;
    selectedQualityID += 1;
    if (eng::Button* b = button(1)) b->interactable = true;
  } else if (btnID == 1) {
    if (selectedQualityID == 1)
      if (eng::Button* b = button(1)) b->interactable = false;
    selectedQualityID -= 1;
    if (eng::Button* b = button(0)) b->interactable = true;
  }
  SetQuatlity(selectedQualityID);
}

void GP_UIManagerScript::SetQuatlity(int QualityID) {
  if (QualityID >= 0 && QualityID < eng::QualitySettings::kLevelCount) {
    // The label and the engine's level change together, within the same range check.
    if (eng::Text* t = qualityNameTM.get()) t->SetText(eng::QualitySettings::LevelName(QualityID));
    gameObject().world().Sys<eng::QualitySettings>().SetLevel(QualityID);
  }
  eng::Prefs::SetInt(keys::GameQuality, QualityID);
}

void GP_UIManagerScript::SetSensitivity(float value) {
  eng::Slider* sl = controllerSensitivitySlider.get();
  if (!sl) return;
  // The value is read back from the slider for saving, so a slider that limits its range decides
  // what is stored and not the number passed in.
  sl->SetValue(value);
  eng::Prefs::SetFloat(keys::ControllerSensitivity, sl->value);
  // The horizontal look takes the new value at the next SetCrossHairOnEnemy(false).
  defaultSensitivity = sl->value;
}

void GP_UIManagerScript::IncreaseSensitivity() {
  TriggerBtnSFX(1);
  // Steps from the slider's present value, so the slider and not the saved number is the starting
  // point: 2.0 becomes 2.3.
  if (eng::Slider* sl = controllerSensitivitySlider.get()) SetSensitivity(sl->value + 0.3f);
}

void GP_UIManagerScript::DecreaseSensitivity() {
  TriggerBtnSFX(0);
  if (eng::Slider* sl = controllerSensitivitySlider.get()) SetSensitivity(sl->value - 0.3f);
}

void GP_UIManagerScript::ToSetSensitivity(eng::Slider* slider) {
  // This is a different key from ControllerSensitivity, which the HUD's own slider saves and
  // SetDefaultSensitivity loads.
  if (slider) eng::Prefs::SetFloat(keys::sensitivity, slider->value);
}

void GP_UIManagerScript::ToSetTouchSensitivity(float toSet) {
  // Applied to the player at once through the mission manager, and saved even when there is none.
  // defaultSensitivity stays as it was, so leaving an enemy with the crosshair sets the look back
  // to that.
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->ToSetTouchSensitivity(toSet);
  eng::Prefs::SetFloat(keys::sensitivity, toSet);
}

void GP_UIManagerScript::StartSprint() {
  // Looked up on first use, since the player may be placed after the HUD exists; without one the
  // press does nothing.
  if (!_playercontroller) _playercontroller = gameObject().world().FindObjectOfType<playercontroller>();
  playercontroller* pc = _playercontroller.get();
  if (!pc) return;
  // One button both starts and stops the run. The colour and the two joystick knobs follow the new
  // state, with exactly one of the knobs asked to show.
  pc->isRun = !pc->isRun;
  if (eng::Image* img = btnRun.get()) img->SetColor(pc->isRun ? eng::Color(1, 0.92f, 0.016f, 1) : eng::Color::White());
  SetActive(joystickNob, !pc->isRun);
  SetActive(demoJoyStickNob, pc->isRun);
}

// ---------------------------------------------------------------- result buttons

namespace {

// The overlay's count, then `action`; straight away when there is no overlay.
void ThroughLoading(std::function<void()> action) {
  // The action may run well after the click, so the callers hand over lambdas that hold the world
  // and a copy of the scene's name but not this HUD. With no overlay it runs before this function
  // returns, ahead of whatever the caller does next.
  if (LoadingScreen* l = LoadingScreen::instance) l->ShowLoading(std::move(action));
  else action();
}

constexpr const char* kMainMenuScene = "_MainMenu";

}  // namespace

int GP_UIManagerScript::NextMission(int mission) {
  // Steps by one and wraps at 50: 48 gives 49, and 49 gives 1.
  const int next = mission + 1;
  return next >= 50 ? 1 : next;
}

void GP_UIManagerScript::OnBtnNextLevelCkick() {
  eng::World& w = gameObject().world();
  // The scene's name is copied at the click, so the scene loaded is the one the button was pressed
  // in.
  ThroughLoading([&w, scene = w.activeScene().name] {
    MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
    if (h && h->selectedMode == 2) w.LoadScene(kMainMenuScene);
    // The holder must carry the new number before the scene loads, because the mission manager
    // reads selectedMission while the new scene starts up.
    if (h) h->selectedMission = NextMission(h->selectedMission);
    if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(1);
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->AdmobOnlyAds();
    w.LoadScene(scene);
  });
}

void GP_UIManagerScript::btnOnRestartClick() {
  eng::World& w = gameObject().world();
  // An ad comes only with a restart from the pause or failed screen, and only when the remote
  // values service exists. The screens are tested now, before loading begins.
  if (RemoteValues::Instance && (ScreenShowing(0) || ScreenShowing(2)))
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->AdmobOnlyAds();
  TriggerBtnSFX(1);
  ThroughLoading([&w, scene = w.activeScene().name] { w.LoadScene(scene); });
}

void GP_UIManagerScript::btnOnMMClick() {
  eng::World& w = gameObject().world();
  // Without an overlay the load is requested right here, and the sound and the ad follow it.
  ThroughLoading([&w] { w.LoadScene(kMainMenuScene); });
  TriggerBtnSFX(1);
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->AdmobOnlyAds();
}

void GP_UIManagerScript::btnOnWeaponStoreClick() {
  TriggerBtnSFX(1);
  eng::World& w = gameObject().world();
  ThroughLoading([&w] {
    // Set on the holder before the load, so the flag is already in place when the menu scene
    // starts.
    if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance) h->isWeaponStore = true;
    w.LoadScene(kMainMenuScene);
  });
}

void GP_UIManagerScript::WatchVideo_2xReward() {
  if (!eng::DeviceNetwork::IsReachable()) return;
  // The reward's kind has to be in place before the video starts, since it is a shared static and
  // not an argument of the call. Offline, neither the kind nor the ad is touched.
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::DoubleCoin;
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->ShowRewardedVideo();
}

void GP_UIManagerScript::CounterAfterDoubleEarn() {
  eng::World& w = gameObject().world();
  int amount = 0;
  // The failed screen is looked for first and the complete one only if there is none. With neither
  // in the scene nothing is paid.
  if (auto* failed = w.FindObjectOfType<MissionFailedHandlerScript>()) {
    amount = failed->RewardedAmount;
    cashTM = failed->achievedCoinsTM.get();
    // The failed screen has no reward button to hide; the empty reference turns the last line into
    // a no-op instead of acting on an earlier button.
    btnReward.Reset();
  } else if (auto* complete = w.FindObjectOfType<MissionCompleteHandlerScript>()) {
    amount = complete->RewardedAmount;
    cashTM = complete->achievedCoinsTM.get();
    btnReward = complete->btnRewarded.get();
    // On the complete screen the row of buttons returns and the refusal button goes, as the offer
    // has been used.
    SetActive(complete->btnHolder, true);
    SetActive(complete->btnNoThanks, false);
  } else {
    return;
  }
  // An amount of 200 becomes 400 and then 600. Both sums saturate, so a very large reward does not
  // wrap to a negative one.
  StartCoroutine(core::PayCoins(core::SaturatingAdd(core::SaturatingAdd(amount, amount), amount), cashTM));
  SetActive(btnReward, false);
}

void GP_UIManagerScript::DoubleCashAd() {
  // Leaves a saved flag and pays nothing itself; the same holds for ClaimReward and
  // WatchadToGiveTrail, each with its own key. Offline no flag is written.
  if (eng::DeviceNetwork::IsReachable()) eng::Prefs::SetInt(keys::MissionCompletDouble, 1);
}

void GP_UIManagerScript::ClaimReward() {
  if (eng::DeviceNetwork::IsReachable()) eng::Prefs::SetInt(keys::GiveMCReward, 1);
}

void GP_UIManagerScript::WatchadToGiveTrail() {
  if (eng::DeviceNetwork::IsReachable()) eng::Prefs::SetInt(keys::GiveTrail, 1);
}

// EnableSoloTag, DisablePopUp, SetDefaultSensitivity and ToSetState are also started by name
// through Invoke, so a rename has to cover the string, the method and its entry here.
SORTIE_REGISTER(GP_UIManagerScript, SORTIE_FIELD(privacyPolicyURL), SORTIE_FIELD(rateUsURL), SORTIE_FIELD(moreGamesURL),
                SORTIE_FIELD(Screens), SORTIE_FIELD(soloVictoryTag), SORTIE_FIELD(TDMPlayerUI),
                SORTIE_FIELD(controllerUI), SORTIE_FIELD(HideScreenThingsForPanels),
                SORTIE_FIELD(otherUI), SORTIE_FIELD(isGamePause), SORTIE_FIELD(popupDialog), SORTIE_FIELD(popupText),
                SORTIE_FIELD(popupStayTime), SORTIE_FIELD(soloModeUI), SORTIE_FIELD(btnSounds),
                SORTIE_FIELD(btnMusics), SORTIE_FIELD(PlaneUI), SORTIE_FIELD(controlFreakCanvas),
                SORTIE_FIELD(inGameCashCount), SORTIE_FIELD(cashAnimText), SORTIE_FIELD(msh),
                SORTIE_FIELD(CarSitButton),
                SORTIE_FIELD(btnCrouchSprites), SORTIE_FIELD(btnCrouchImage), SORTIE_FIELD(rotCameraX),
                SORTIE_FIELD(rotCameraY), SORTIE_FIELD(defaultSensitivity), SORTIE_FIELD(inventoryHandler),
                SORTIE_FIELD(crossHairImages), SORTIE_FIELD(onEnemyShootCrosshair),
                SORTIE_FIELD(crosshairColorOnCompanion), SORTIE_FIELD(rayCast), SORTIE_FIELD(btnAutoFire),
                SORTIE_FIELD(btnAutoFireGP), SORTIE_FIELD(btnFireObj), SORTIE_FIELD(btnAutoFireImage_),
                SORTIE_FIELD(autoFireColor), SORTIE_FIELD(btnQualityHandler), SORTIE_FIELD(selectedQualityID),
                SORTIE_FIELD(qualityNameTM), SORTIE_FIELD(controllerSensitivitySlider), SORTIE_FIELD(btnRun),
                SORTIE_FIELD(joystickNob), SORTIE_FIELD(demoJoyStickNob), SORTIE_FIELD(_playercontroller),
                SORTIE_FIELD(isTestingRewardedVideo), SORTIE_FIELD(cashTM), SORTIE_FIELD(btnReward),
                SORTIE_OP(TriggerScreenWithoutDelay), SORTIE_OP(BtnOnResumeClick), SORTIE_OP(ToSetTimeScle),
                SORTIE_OP(IsGameStatus), SORTIE_OP(EnableSoloTag), SORTIE_OP(EnableSoloTagWithDelay),
                SORTIE_OP(AddInGameCashCounter), SORTIE_OP(TriggerPopUpMessage), SORTIE_OP(DisablePopUp),
                SORTIE_OP(ToSetOtherUI), SORTIE_OP(DisableUIOnDance), SORTIE_OP(ToSetShootingUI),
                SORTIE_OP(ToSetPlayerUI), SORTIE_OP(ToSetTDMPlayerUI), SORTIE_OP(DisableSoloModeOtherUI),
                SORTIE_OP(SetPlaneUIOff), SORTIE_OP(SetBtnCrouchState), SORTIE_OP(OnMusic),
                SORTIE_OP(OnSoundClick), SORTIE_OP(TriggerBtnSFX), SORTIE_OP(OnPrivacyPolicyClick),
                SORTIE_OP(OnRateUsClick), SORTIE_OP(OnMoreGamesClick), SORTIE_OP(ResetTrailData),
                SORTIE_OP(SetDefaultSensitivity), SORTIE_OP(SetCrossHairOnEnemy), SORTIE_OP(SetCrossHairOnCompanion),
                SORTIE_OP(OnEnemyShootCrossHair), SORTIE_OP(OnAutoFireClick), SORTIE_OP(SetFireState),
                SORTIE_OP(ToSetState), SORTIE_OP(TriggerOnPauseAd), SORTIE_OP(ChangeGameQuality),
                SORTIE_OP(SetQuatlity), SORTIE_OP(IncreaseSensitivity), SORTIE_OP(DecreaseSensitivity),
                SORTIE_OP(ToSetTouchSensitivity), SORTIE_OP(StartSprint), SORTIE_OP(OnBtnNextLevelCkick),
                SORTIE_OP(btnOnRestartClick), SORTIE_OP(btnOnMMClick), SORTIE_OP(btnOnWeaponStoreClick),
                SORTIE_OP(WatchVideo_2xReward), SORTIE_OP(CounterAfterDoubleEarn), SORTIE_OP(DoubleCashAd),
                SORTIE_OP(ClaimReward), SORTIE_OP(WatchadToGiveTrail))
