/*
 * Runs the loading overlay around a scene load that the caller passes in as a function.
 * ShowLoading empties the bars and starts a coroutine, which shows the overlay, plays the
 * simulated count, runs the function, waits and hides everything again. The coroutine outlives the
 * load because Awake marks its object to survive scene changes.
 */
#include "core/loading_screen.h"

#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "services/remote_values.h"
#include "platform/render/screen_recorder.h"

void LoadingScreen::Awake() {
  instance.KeepLatest(this);
  gameObject().world().DontDestroyOnLoad(&gameObject());
  if (RemoteValues* r = RemoteValues::Instance) {
    // The key reads 0 until it is written here, so the first-open event is logged on one start
    // while the game-start event follows on every Awake.
    if (eng::Prefs::GetInt(keys::firstTimeEventCall, 0) == 0) {
      eng::Prefs::SetInt(keys::firstTimeEventCall, 10);
      r->LogCustomEvent("Open_First");
    }
    r->LogCustomEvent("Game_Start");
  }
}

void LoadingScreen::ShowLoading(std::function<void()> action) {
  core::ResetBars({txt_percent, LongFillbar, ShortFillbar});
  StartCoroutine(LoadingRoutine(std::move(action)));
}

eng::Routine LoadingScreen::LoadingRoutine(std::function<void()> action) {
  if (eng::SceneObject* bg = Loading_BG.get()) {
    bg->SetActive(true);
    eng::ScreenRecorder::Opened(*bg, "loading");
  }
  core::ShowRandomTip(txt_Tips.get(), Tips);
  // The loading overlay carries the loading-screen ad (square banner or native).
  if (RemoteValues* r = RemoteValues::Instance) r->ShowLoadingAd();
  // The upper bound is excluded, so at 0.02 s a step the count lasts from 1.2 s (60 steps) to 1.98
  // s (99).
  const int steps = gameObject().world().random().Range(60, 100);
  co_await core::RunProgress({txt_percent, LongFillbar, ShortFillbar}, steps, loadingstatusTim);
  if (action) action();
  co_await eng::WaitRealtime(waitTim);
  // The reference is fetched again because the action and the wait may have outlived the object
  // seen earlier.
  if (eng::SceneObject* bg = Loading_BG.get()) bg->SetActive(false);
  if (RemoteValues* r = RemoteValues::Instance) r->HideLoadingAd();
}

SORTIE_REGISTER(LoadingScreen, SORTIE_FIELD(Loading_BG), SORTIE_FIELD(txt_Tips), SORTIE_FIELD(txt_percent),
                SORTIE_FIELD(LongFillbar), SORTIE_FIELD(ShortFillbar), SORTIE_FIELD(loadingstatusTim),
                SORTIE_FIELD(waitTim), SORTIE_FIELD(Tips))
