#include "sequences/air_strike_sequence.h"

#include <algorithm>

#include "ai/f_companion.h"
#include "core/mm_data_persistence_holder.h"
#include "core/sound_manager.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/air_player_manager.h"
#include "platform/render/render_settings.h"
#include "sequences/mission_sequences.h"

int AirStrikeSequence::KillsFor(int mission) const {
  return std::clamp(baseKills + killsPerTen * std::max(0, mission) / 10, 1, std::max(1, maxKills));
}

void AirStrikeSequence::Awake() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  flying_ = h && h->selectedMode == 0 && sequences::ForMission(h->selectedEpisode, h->selectedMission).airStrike;
  if (eng::SceneObject* f = Flight.get()) f->SetActive(flying_);
  if (flying_) Instance.KeepLatest(this);
}

void AirStrikeSequence::Start() {
  if (!flying_) return;
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  const int kills = KillsFor(h ? h->selectedMission : 0);
  // The mission manager set its target from the waves as the scene woke;
  // here the aircraft take their place.
  if (GameManagerScript* gm = GameManagerScript::Instance) {
    gm->totalInLevelEnemy = kills;
    if (eng::Text* t = gm->enemiesCounter.get())
      t->SetText(std::to_string(gm->totalKilledEnemies) + "/" + std::to_string(kills));
  }
  if (EpisodeModeHandler* episode = EpisodeModeHandler::Instance) {
    episode->onHoldEnemies = 0;
    episode->allEnemiesSpawned = true;
  }
  // The area's fog is set for a fight on foot; from the air the battle is
  // seen kilometres away.
  for (eng::RenderSettings* r : gameObject().world().FindObjectsOfType<eng::RenderSettings>()) {
    r->fogStartDistance = std::max(r->fogStartDistance, fogStart);
    r->fogEndDistance = std::max(r->fogEndDistance, fogEnd);
  }
  eng::log::Info("air strike: ", kills, " aircraft to shoot down");
}

void AirStrikeSequence::Update() {
  if (!flying_) return;
  GameManagerScript* gm = GameManagerScript::Instance;
  // The cannon, the missiles and the wrecks follow the sound switch (it may
  // change on the pause screen).
  if (const SoundManagerScript* sound = SoundManagerScript::Instance) eng::AirSounds::on = sound->isSound;
  // The mission start puts the on-foot player in place; he waits it out.
  if (gm)
    if (eng::SceneObject* p = gm->player.get(); p && p->activeSelf()) p->SetActive(false);
  if (!controlsHidden_)
    if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) {
      hud->ToSetShootingUI(false);
      controlsHidden_ = true;
    }
  // Nobody joins the player in the cockpit: the companion's call-in prompt
  // (shown as the mission starts) goes.
  if (flightTime_ < 2)
    if (auto* prompt = gameObject().world().FindObjectOfType<FCompanionRespawnScript>()) prompt->gameObject().SetActive(false);
  if (PlayerJet) {
    flightTime_ += gameObject().world().time().deltaTime;
    if (gm && gm->victoryDeclared() && !wonLogged_) {
      wonLogged_ = true;
      const auto* hp = PlayerJet->GetComponent<eng::DamageManager>();
      eng::log::Info("air strike: won after ", flightTime_, " s of flight, the jet at ", hp ? hp->HP : 0, " HP");
    }
    return;
  }
  if (jetLost_ || (gm && gm->victoryDeclared())) return;
  jetLost_ = true;
  eng::log::Info("air strike: the jet is lost");
  Invoke("ShowFailedScreen", kFailedScreenDelay);
}

void AirStrikeSequence::ShowFailedScreen() {
  eng::log::Info("Level Failed");
  if (GP_UIManagerScript* hud = GP_UIManagerScript::instance) hud->TriggerScreen(2, 0);
}

void AircraftDownReport::OnAircraftDestroyed(eng::SceneObject* killer) {
  if (reported) return;
  reported = true;
  if (!eng::AirPlayerManager::IsPlayerAircraft(killer)) return;
  GameManagerScript* gm = GameManagerScript::Instance;
  if (!gm || gm->victoryDeclared()) return;
  gm->totalKilledEnemies += 1;
  gm->SetEnemyCounter(0);
}

SORTIE_REGISTER(AirStrikeSequence, SORTIE_FIELD(Flight), SORTIE_FIELD(PlayerJet), SORTIE_FIELD(baseKills),
                SORTIE_FIELD(killsPerTen), SORTIE_FIELD(maxKills), SORTIE_FIELD(fogStart), SORTIE_FIELD(fogEnd), SORTIE_OP(ShowFailedScreen))
SORTIE_REGISTER(AircraftDownReport, SORTIE_FIELD(reported), SORTIE_OP(OnAircraftDestroyed))
