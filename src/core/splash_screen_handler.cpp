/*
 * Runs the start-up sequence: the first Update starts one routine that loads the menu scene in the
 * background while a simulated progress and a tip are shown. The loaded scene is held back until
 * AcceptPrivacyPanel releases it, called either by the routine when consent is already saved or by
 * the panel's button.
 */
#include "core/splash_screen_handler.h"

#include "core/loading_progress.h"
#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/storage/prefs.h"
#include "platform/render/screen_recorder.h"

void SplashScreenHandlerScript::Start() {
  eng::DeviceApp::SetSleepTimeout(eng::DeviceApp::kNeverSleep);
  eng::ScreenRecorder::Opened(gameObject(), "splash");
}

void SplashScreenHandlerScript::Update() {
  // The flag is set before the routine starts, so later frames cannot begin a second menu load.
  if (CallOnce) return;
  CallOnce = true;
  core::ResetBars({txt_percent, LongFillbar, ShortFillbar});
  StartCoroutine(SplashRoutine());
}

eng::Routine SplashScreenHandlerScript::SplashRoutine() {
  co_await eng::WaitRealtime(1);
  a = gameObject().world().LoadSceneAsync(kMenuScene);
  // Set right after the load begins; otherwise the menu could replace the splash as soon as it is
  // ready.
  a->allowSceneActivation = false;
  core::ShowRandomTip(txt_Tips.get(), Tips);
  // 95 to 99 steps; at the default 0.02 seconds each, the progress takes about 1.9 to 2 seconds,
  // whatever the real load does.
  const int steps = gameObject().world().random().Range(95, 100);
  co_await core::RunProgress({txt_percent, LongFillbar, ShortFillbar}, steps, loadingstatusTim);
  co_await eng::WaitRealtime(_LoadingTime);
  if (eng::Prefs::GetInt(keys::privacyPanel, 0) != 0) {
    AcceptPrivacyPanel();
  } else if (eng::SceneObject* panel = PrivacyPanel.get()) {
    panel->SetActive(true);
    eng::ScreenRecorder::Opened(*panel, "privacy");
  }
}

void SplashScreenHandlerScript::AcceptPrivacyPanel() {
  // Consent is saved before the scene is let in, so the next start skips the panel. The null test
  // below covers a call made before the load exists.
  eng::Prefs::SetInt(keys::privacyPanel, 1);
  if (a) a->allowSceneActivation = true;
}

void SplashScreenHandlerScript::OpenPrivacylink() { eng::DeviceLinks::Open(privacyPolicyLink); }

SORTIE_REGISTER(SplashScreenHandlerScript, SORTIE_FIELD(PrivacyPanel), SORTIE_FIELD(privacyPolicyLink),
                SORTIE_FIELD(loadingTM), SORTIE_FIELD(count), SORTIE_FIELD(_LoadingTime), SORTIE_FIELD(Loading_BG),
                SORTIE_FIELD(txt_Tips), SORTIE_FIELD(txt_percent), SORTIE_FIELD(LongFillbar),
                SORTIE_FIELD(ShortFillbar), SORTIE_FIELD(loadingstatusTim), SORTIE_FIELD(Tips),
                SORTIE_FIELD(CallOnce), SORTIE_OP(AcceptPrivacyPanel), SORTIE_OP(OpenPrivacylink))
