/*
 * Clears the rosters and trial data when the menu opens and, on request, writes the chosen mission
 * into the persistent holder and loads the gameplay scene through the loading overlay, or directly
 * when there is none.
 */
#include "menu/mission_quick_start.h"

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/render/screen_recorder.h"

void MissionQuickStartScript::OnEnable() {
  if (eng::Text* t = coinsText.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
  // Back in the menu: rosters and any free trial end here.
  if (MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance) {
    h->TeamBlueNames.clear();
    h->TeamRedNames.clear();
    h->TeamBlueFlagSprites.clear();
    h->TeamRedFlagSprites.clear();
    h->ResetTrailVideoData();
  }
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerMusic(0);
  eng::ScreenRecorder::Opened(gameObject(), "main-menu");
}

void MissionQuickStartScript::PlayStoryMission() {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(0);
  MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  // The first scene name is read below, so an empty list has to stop here, before the stored
  // selection is changed.
  if (!h || h->episodeSceneName.empty()) {
    eng::log::Error("menu: no persistent data holder with a gameplay scene");
    return;
  }
  h->selectedMode = 0;
  h->selectedEpisode = episode;
  h->selectedMission = mission;
  const std::string scene = h->episodeSceneName[0];
  eng::World* w = &gameObject().world();
  // Captures the world pointer and a copy of the name, so it does not need this component to be
  // there still when it runs.
  auto load = [w, scene] { w->LoadScene(scene); };
  if (LoadingScreen* overlay = LoadingScreen::instance) overlay->ShowLoading(load);
  else load();
}

SORTIE_REGISTER(MissionQuickStartScript, SORTIE_FIELD(coinsText), SORTIE_FIELD(episode), SORTIE_FIELD(mission),
                SORTIE_OP(PlayStoryMission))
