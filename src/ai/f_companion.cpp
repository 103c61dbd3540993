/*
 * Offers the companion for a rewarded video and offers her again after she falls.
 * CompanionAvailable gates both the prompt's own Start and ShowPrompt, so the two agree on when it
 * may be seen. ShowRewardedVideo leaves the request in the preferences and in a static reward
 * type, then hands over to the ad layer or, without one, straight to the episode handler. On the
 * soldier, the first hit that leaves no health leads to one delayed ShowPrompt call.
 */
#include "ai/f_companion.h"

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/on_rewarded_complete.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"
#include "platform/render/camera.h"
#include "platform/render/screen_recorder.h"
#include "platform/services/device_network.h"
#include "platform/storage/prefs.h"
#include "services/ads_wrapper_script.h"

bool FCompanionRespawnScript::CompanionAvailable() {
  const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
  const GameManagerScript* gm = GameManagerScript::Instance.get();
  if (!holder || holder->selectedMode != 0 || !gm || !EpisodeModeHandler::Instance) return false;
  const int index = eng::Prefs::GetInt(keys::isSelectedFemaleCompanion);
  // The index comes from saved preferences and may not fit this mission's list: with two entries,
  // -1 and 2 both end here instead of reading outside it.
  if (index < 0 || index >= static_cast<int>(gm->FemaleCompanion.size())) return false;
  return gm->FemaleCompanion[static_cast<std::size_t>(index)] && eng::Prefs::GetInt(keys::isFemaleCompanion(index)) != 0;
}

void FCompanionRespawnScript::ShowPrompt(eng::World& world) {
  if (!CompanionAvailable()) return;
  // The argument includes inactive objects, which matters because a hidden prompt is an inactive
  // one.
  if (FCompanionRespawnScript* prompt = world.FindObjectOfType<FCompanionRespawnScript>(true))
    prompt->gameObject().SetActive(true);
}

void FCompanionRespawnScript::Start() {
  if (!CompanionAvailable()) gameObject().SetActive(false);
}

void FCompanionRespawnScript::ShowRewardedVideo() {
  if (!eng::DeviceNetwork::IsReachable()) return;
  // The request and the reward type are written before the video is asked for, so they are in
  // place whenever it completes.
  eng::Prefs::SetInt(keys::SpawnFCompanion, 1);
  if (const GP_UIManagerScript* hud = GP_UIManagerScript::instance.get(); hud && hud->isTestingRewardedVideo)
    eng::Prefs::SetInt(keys::FreeCash, 1);
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::FCompanion;
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) {
    ads->ShowRewardedVideo();
    return;
  }
  // No ad layer (a build without one): what the video would earn, at once.
  eng::log::Info("companion: no ad layer, the video counts as watched");
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) episode->SpawnF_CompanionOnRewardedVideo();
}

SORTIE_REGISTER(FCompanionRespawnScript, SORTIE_FIELD(msgTM), SORTIE_OP(ShowRewardedVideo), SORTIE_OP(ChangeTM))

void FCompanionHandlerScript::Update() {
  if (reported_ || fallen_ || !gameObject().world().FindSys<eng::ScreenRecorder>()) return;
  const eng::Camera* view = eng::Camera::main();
  if (!view) return;
  const eng::Vec3 eye = view->transform().position();
  const eng::Vec3 to = transform().position() + eng::Vec3(0, 1.2f, 0) - eye;
  const float distance = glm::length(to);
  // The distance test comes first, so the division never meets zero. A dot product of 0.94 keeps
  // her within about 20 degrees of the view's centre.
  if (distance < 2 || distance > 30 || glm::dot(to / distance, view->transform().forward()) < 0.94f) return;
  reported_ = true;
  eng::ScreenRecorder::Opened(gameObject(), "companion-joined");
}

void FCompanionHandlerScript::OnSoldierDamaged(float) {
  const eng::SoldierHealth* health = GetComponent<eng::SoldierHealth>();
  // Hits on the fallen body stop at fallen_, so they cannot queue a second prompt.
  if (fallen_ || !health || health->health > 0) return;
  fallen_ = true;
  Invoke("BringBackPrompt", promptDelay);
}

void FCompanionHandlerScript::BringBackPrompt() { FCompanionRespawnScript::ShowPrompt(gameObject().world()); }

SORTIE_REGISTER(FCompanionHandlerScript, SORTIE_FIELD(promptDelay), SORTIE_OP(OnSoldierDamaged),
                SORTIE_OP(BringBackPrompt))
