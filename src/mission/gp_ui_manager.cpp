#include "mission/gp_ui_manager.h"

#include "core/coin_counter.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/render/screen_recorder.h"
#include "player/camerarotate.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

eng::SceneObject* Entry(const std::vector<eng::Ref<eng::SceneObject>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

// A pair of looks: element 0 shown when on, element 1 when off.
void ShowPair(const std::vector<eng::Ref<eng::SceneObject>>& pair, bool on) {
  if (eng::SceneObject* o = Entry(pair, 0)) o->SetActive(on);
  if (eng::SceneObject* o = Entry(pair, 1)) o->SetActive(!on);
}

// Flips the saved switch when asked, then returns its value.
bool ReadSwitch(std::string_view key, bool flip) {
  if (flip) eng::Prefs::SetInt(key, eng::Prefs::GetInt(key) == 0 ? 1 : 0);
  return eng::Prefs::GetInt(key) != 0;
}

}  // namespace

void GP_UIManagerScript::Awake() {
  if (!instance) instance = this;
  msh = MMDataPersistenceHolderScript::Instance.get();
  OnMusic(false);
  OnSoundClick(false);
  Invoke("SetDefaultSensitivity", 1.5f);
  SetFireState();
  // The player may be placed after the HUD is created, in any mode.
  Invoke("ToSetState", 1.0f);
}

void GP_UIManagerScript::OnEnable() {
  if (eng::Text* t = inGameCashCount.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
  eng::ScreenRecorder::Opened(gameObject(), "hud");
}

// ---------------------------------------------------------------- screens

void GP_UIManagerScript::SetFaded(bool faded) {
  for (const auto& o : HideScreenThingsForPanels)
    if (eng::SceneObject* p = o.get())
      if (auto* g = p->GetComponent<eng::CanvasGroup>()) g->SetAlpha(faded ? 0.0f : 1.0f);
}

void GP_UIManagerScript::TriggerScreen(int screenID, float time) {
  SetFaded(true);
  StartCoroutine(ScreenRoutine(screenID, time));
}

void GP_UIManagerScript::TriggerScreenWithoutDelay(int screenID) { TriggerScreen(screenID, 0); }

eng::Routine GP_UIManagerScript::ScreenRoutine(int screenID, float time) {
  if (time > 0) co_await eng::WaitRealtime(time);
  if (eng::SceneObject* failed = Entry(Screens, 2); failed && failed->activeInHierarchy()) co_return;
  if (eng::SceneObject* s = Entry(Screens, screenID)) {
    s->SetActive(true);
    static constexpr const char* kScreenNames[] = {"pause", "mission-complete", "mission-failed"};
    eng::ScreenRecorder::Opened(*s, screenID >= 0 && screenID < 3 ? kScreenNames[screenID] : "screen");
  }
  ToSetTimeScle(false);
  ToSetOtherUI(false);
  if (SoundManagerScript* s = SoundManagerScript::Instance) {
    if (screenID == 2) s->TriggerMusic(3);
    else if (screenID == 1) s->TriggerMusic(2);
  }
}

void GP_UIManagerScript::ToSetTimeScle(bool toSet) {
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
  if (eng::SceneObject* s = Entry(Screens, 0)) s->SetActive(false);
  ToSetTimeScle(true);
  ToSetOtherUI(true);
}

void GP_UIManagerScript::ToSetOtherUI(bool toSet) {
  for (const auto& o : otherUI) SetActive(o, toSet);
}

void GP_UIManagerScript::ToSetShootingUI(bool toSet) {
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
  const std::size_t i = toSet ? 0 : 1;
  if (img && i < btnCrouchSprites.size()) img->SetSprite(btnCrouchSprites[i]);
}

void GP_UIManagerScript::SetDefaultSensitivity() {
  // An unset (or zero) sensitivity would freeze the view: keep the defaults.
  const float saved = eng::Prefs::GetFloat(keys::ControllerSensitivity);
  if (saved <= 0) return;
  defaultSensitivity = saved;
  if (playerrotate* x = rotCameraX.get()) x->normalSens = defaultSensitivity;
  if (camerarotate* y = rotCameraY.get()) y->normalSens = defaultSensitivity;
}

// ---------------------------------------------------------------- banners and counters

void GP_UIManagerScript::EnableSoloTag() {
  SetActive(soloVictoryTag, true);
  if (const eng::SceneObject* tag = soloVictoryTag.get()) eng::ScreenRecorder::Opened(*tag, "victory");
}

void GP_UIManagerScript::EnableSoloTagWithDelay() { Invoke("EnableSoloTag", 2.5f); }

void GP_UIManagerScript::AddInGameCashCounter() {
  StartCoroutine(core::CountCoinsText(500, +1, false, inGameCashCount));
  if (eng::SceneObject* fx = cashAnimText.get(); fx && !fx->activeSelf()) fx->SetActive(true);
}

void GP_UIManagerScript::TriggerPopUpMessage(std::string message) {
  if (eng::Text* t = popupText.get()) {
    t->SetText("");
    t->SetText(std::move(message));
  }
  SetActive(popupDialog, true);
  if (const eng::SceneObject* p = popupDialog.get()) eng::ScreenRecorder::Opened(*p, "popup");
  CancelInvoke("DisablePopUp");
  Invoke("DisablePopUp", popupStayTime);
}

void GP_UIManagerScript::DisablePopUp() { SetActive(popupDialog, false); }

// ---------------------------------------------------------------- switches

void GP_UIManagerScript::OnMusic(bool isOnClick) {
  SoundManagerScript* s = SoundManagerScript::Instance;
  if (s) s->TriggerBtnSFX(0);
  const bool on = ReadSwitch(keys::isMusic, isOnClick);
  ShowPair(btnMusics, on);
  if (!s) return;
  s->isMusic = on;
  if (eng::AudioSource* src = s->musicSource.get()) src->mute = !on;
}

void GP_UIManagerScript::OnSoundClick(bool isOnClick) {
  SoundManagerScript* s = SoundManagerScript::Instance;
  if (s) s->TriggerBtnSFX(0);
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
  if (!eng::Input::GetButtonDown("Pause")) return;
  eng::SceneObject* pauseScreen = Entry(Screens, 0);
  if (!isGamePause) TriggerScreenWithoutDelay(0);
  else if (pauseScreen && pauseScreen->activeInHierarchy()) BtnOnResumeClick();
}

// ---------------------------------------------------------------- crosshair

void GP_UIManagerScript::SetCrossHairOnEnemy(bool onEnemy) {
  for (const auto& i : crossHairImages)
    if (eng::Image* img = i.get()) img->SetColor(onEnemy ? eng::Color::Red() : eng::Color::Green());
  if (onEnemy) {
    if (eng::Input::GetButton("Fire1")) OnEnemyShootCrossHair();
    const weaponselector* inv = inventoryHandler.get();
    if (!(inv && inv->heldWeaponID() == weaponselector::kKnifeID))
      if (playerrotate* x = rotCameraX.get()) x->normalSens = 0.5f;
    return;
  }
  SetActive(onEnemyShootCrosshair, false);
  if (defaultSensitivity > 0)
    if (playerrotate* x = rotCameraX.get()) x->normalSens = defaultSensitivity;
}

void GP_UIManagerScript::SetCrossHairOnCompanion(bool onCompanion) {
  for (const auto& i : crossHairImages)
    if (eng::Image* img = i.get()) img->SetColor(onCompanion ? crosshairColorOnCompanion : eng::Color::White());
}

void GP_UIManagerScript::OnEnemyShootCrossHair() {
  if (eng::SceneObject* o = onEnemyShootCrosshair.get(); o && !o->activeSelf()) o->SetActive(true);
}

// ---------------------------------------------------------------- auto-fire

namespace {
constexpr float kFireButtonScaleAuto = 2.0f;
constexpr float kFireButtonScaleManual = 2.84576f;
}  // namespace

void GP_UIManagerScript::OnAutoFireClick() {
  eng::Prefs::SetInt(keys::isAutoFire, eng::Prefs::GetInt(keys::isAutoFire) == 0 ? 1 : 0);
  SetFireState();
}

void GP_UIManagerScript::ToSetState() {
  if (!rayCast) rayCast = eng::FindObjectOfType<raycastfire>();
  if (raycastfire* r = rayCast.get()) r->isAutoFire = eng::Prefs::GetInt(keys::isAutoFire) == 1;
}

void GP_UIManagerScript::SetFireState() {
  const bool on = eng::Prefs::GetInt(keys::isAutoFire) == 1;
  if (!on) SetCrossHairOnEnemy(false);
  ToSetState();
  if (eng::SceneObject* b = Entry(btnFireObj, 0)) {
    const float k = on ? kFireButtonScaleAuto : kFireButtonScaleManual;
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
                SORTIE_FIELD(autoFireColor),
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
                SORTIE_OP(ToSetState))
