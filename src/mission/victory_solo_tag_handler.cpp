/*
 * Freezes play when a result banner is enabled and later opens the screen that follows it.
 * OnEnable does the freezing and picks the voice line; TriggerMCScreen is a separate, later call
 * that chooses a screen from the mode and mission held by the MMDataPersistenceHolderScript
 * singleton. Both read the mode through SelectedMode, so they agree on which kind of match has
 * ended.
 */
#include "mission/victory_solo_tag_handler.h"

#include "core/saved_keys.h"
#include "core/mm_data_persistence_holder.h"
#include "core/sound_manager.h"
#include "mission/gp_ui_manager.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

int SelectedMode() {
  // With no holder the mode counts as 0, the one that leads to the mission complete screens.
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  return h ? h->selectedMode : 0;
}

}  // namespace

bool VictorySoloTagHandlerScript::ShowsRewardBox(int mission) {
  const bool boxMission = mission == 0 || mission == 2 || mission == 6 || mission == 8;
  // An unset key reads as 0, so the box shows until a nonzero value is stored; mission 4 never
  // shows it.
  return boxMission && eng::Prefs::GetInt(keys::CReward(mission), 0) == 0;
}

void VictorySoloTagHandlerScript::OnEnable() {
  eng::World& w = gameObject().world();
  w.time().timeScale = 0;
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->isGamePause = true;
  for (const auto& c : canvases)
    if (eng::CanvasGroup* g = c.get()) {
      g->SetAlpha(0);
      g->SetBlocksRaycasts(false);
    }
  if (SoundManagerScript* s = SoundManagerScript::Instance) {
    if (isMissionFailed) s->TriggerAtMissionFailedVO();
    else s->TriggerAtMissionComplteVO();
  }
  if (SelectedMode() != 0) SetActive(resultPanel, true);
  if (RemoteValues* values = RemoteValues::Instance) values->HideBanner();
}

void VictorySoloTagHandlerScript::TriggerMCScreen() {
  const int mode = SelectedMode();
  if (mode == 1) {
    SetActive(tdmScreen, true);
    return;
  }
  // Modes other than 0 and 1 open nothing here; their resultPanel was already shown by OnEnable.
  if (mode != 0) return;
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  if (ShowsRewardBox(h ? h->selectedMission : 0)) {
    SetActive(missionCompleteScreen, true);
  } else {
    SetActive(missionCompleteScreen, false);
    SetActive(missionCompleteScreen1, true);
  }
}

SORTIE_REGISTER(VictorySoloTagHandlerScript, SORTIE_FIELD(missionCompleteScreen), SORTIE_FIELD(missionCompleteScreen1),
                SORTIE_FIELD(tdmScreen), SORTIE_FIELD(resultPanel), SORTIE_FIELD(canvases),
                SORTIE_FIELD(isMissionFailed), SORTIE_OP(TriggerMCScreen), SORTIE_OP(TriggerSlam))
