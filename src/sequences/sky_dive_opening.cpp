#include "sequences/sky_dive_opening.h"

#include "core/mm_data_persistence_holder.h"
#include "mission/game_manager.h"
#include "mission/mission_start_script.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/touch_controls.h"
#include "sequences/mission_sequences.h"
#include "sequences/sky_dive_controller.h"
#include "ui/ui_actions.h"

void SkyDiveOpening::Awake() {
  const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance;
  jump_ = holder && holder->selectedMode == 0 &&
          sequences::ForMission(holder->selectedEpisode, holder->selectedMission).jump;
  if (!jump_) return;
  eng::World& w = gameObject().world();
  // The level start waits for the landing.
  if (auto* start = w.FindObjectOfType<MissionStartScript>(true)) {
    start->placePlayer = false;
    start->startSpawning = false;
  }
  if (GameManagerScript* gm = GameManagerScript::Instance) {
    const int episode = holder->selectedEpisode;
    if (episode >= 0 && episode < static_cast<int>(gm->missionPlacementHolder.size()))
      if (eng::SceneObject* area = gm->missionPlacementHolder[static_cast<std::size_t>(episode)].get())
        if (eng::SceneObject* sentries = area->transform().Find("Sentries")) sentries->SetActive(false);
  }
  if (eng::SceneObject* f = Flight.get()) f->SetActive(true);
  else eng::log::Warn("jump opening: no flight rig");
  aboard_ = true;
}

void SkyDiveOpening::Update() {
  if (!aboard_) return;
  // On the first frame, once everything of the scene has started: the
  // on-foot player waits out of play (and out of the enemies' sight) until
  // the landing.
  aboard_ = false;
  if (GameManagerScript* gm = GameManagerScript::Instance)
    if (eng::SceneObject* p = gm->player.get()) p->SetActive(false);
  ui::SetAllActive(HideInFlight, false);
  // On a touch screen the stick and the jump button stay: they steer the fall
  // and open the canopy; there is nothing to shoot with up there.
  if (auto* touch = gameObject().world().FindSys<eng::TouchControls>()) touch->showShooting = false;
}

void SkyDiveOpening::SwitchToFirstPerson() {
  if (landed_ || !jump_) return;
  landed_ = true;
  eng::SceneObject* spot = LandingSpot.get();
  if (spot) {
    eng::Vec3 at = Diver ? Diver->transform().position() : LandingZone ? LandingZone->transform().position() : eng::Vec3(0);
    at.y += 0.1f;
    spot->transform().SetPositionAndRotation(at, eng::EulerDeg(0, LandingFacing, 0));
  }
  if (GameManagerScript* gm = GameManagerScript::Instance) gm->ResetPlayerFPSPosition(spot);
  ui::SetAllActive(HideInFlight, true);
  if (auto* touch = gameObject().world().FindSys<eng::TouchControls>()) touch->showShooting = true;
  if (auto* start = gameObject().world().FindObjectOfType<MissionStartScript>(true)) start->StartWaves();
  eng::log::Info("jump opening: landed at ", spot ? spot->transform().position().x : 0.0f, ", ",
                 spot ? spot->transform().position().z : 0.0f);
  // The body's own landing routine is what calls this: the flight part goes
  // away on the next frame, not from inside it.
  StartCoroutine(PutFlightAway());
}

eng::Routine SkyDiveOpening::PutFlightAway() {
  co_await eng::NextFrame();
  if (eng::SceneObject* f = Flight.get()) f->SetActive(false);
}

SORTIE_REGISTER(SkyDiveOpening, SORTIE_FIELD(Flight), SORTIE_FIELD(Diver), SORTIE_FIELD(LandingZone),
                SORTIE_FIELD(LandingSpot), SORTIE_FIELD(HideInFlight), SORTIE_FIELD(LandingFacing),
                SORTIE_OP(SwitchToFirstPerson))
