/*
 * Runs the transport plane's flight and jump, the paratroopers dropped after it, and the rotation
 * of plane sets. The key, the trigger and the end of the route lead to Jump, which acts once,
 * shows the player's things and starts DropEnemies. That coroutine accounts for each planned
 * paratrooper, either by making it or by taking it off the kill target. PlaneSpawner works apart
 * from this and carries its choice from one run to the next in the saved planeSpawn value.
 */
#include "sequences/plane_move.h"

#include <algorithm>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "platform/animation/tween.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"

void PlaneMove::Start() {
  OnCutsceneInvoke.Invoke();
  if (eng::SceneObject* end = EndPoint.get()) {
    eng::Tween::Move(gameObject(), end->transform().position(), Speed)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this] {
          if (!Jumped) Jump();
        });
  }
  if (eng::SceneObject* cam = PlaneCamera.get()) eng::ScreenRecorder::Opened(*cam, "plane");
}

void PlaneMove::Update() {
  if ((eng::Input::GetKeyDown("space") || eng::Input::GetButtonDown("Jump")) && !Jumped) Jump();
}

void PlaneMove::OnTriggerEnter(eng::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  eng::log::Debug("Trigger :", tag);
  if (tag == "jumpplane" && !Jumped) {
    eng::log::Debug("Jump :", tag);
    Jump();
  }
}

void PlaneMove::Jump() {
  // One jump however it is asked for (button, key, trigger, the route's end).
  if (Jumped) return;
  if (eng::SceneObject* cam = PlaneCamera.get()) cam->SetActive(false);
  eng::SceneObject* exit = PlaneExitPoint.get();
  // Placed before it is shown, so it does not appear at its old spot first. Without an exit point
  // the things are still shown, where they stand.
  if (PlayerThings.size() > 1 && PlayerThings[1] && exit)
    PlayerThings[1]->transform().SetPositionAndRotation(exit->transform().position(), exit->transform().rotation());
  for (const auto& o : PlayerThings)
    if (o) o->SetActive(true);
  StartCoroutine(DropEnemies());
  Jumped = true;
}

eng::Routine PlaneMove::DropEnemies() {
  co_await eng::Wait(EnemyDeployDely);
  eng::World& w = gameObject().world();
  std::vector<eng::SceneObject*> templates;
  for (const auto& e : Enemys)
    if (e) templates.push_back(e.get());
  // The delay may lie on either side of 0.7, so the bounds are put in order: 0.5 gives pauses of
  // 0.5 to 0.7 s, and 2 gives 0.7 to 2 s.
  const float lo = std::min(0.7f, EnemyDeployDely), hi = std::max(0.7f, EnemyDeployDely);
  for (int i = 0; i < EnemystoDeply; ++i) {
    // Looked up on each round, because the exit point may be gone after a wait.
    eng::SceneObject* exit = PlaneExitPoint.get();
    if (templates.empty() || !exit) {
      // Every paratrooper is in the mission's kill target: one that cannot
      // be made leaves it, or the mission could never be won.
      undeployable_ += 1;
      if (GameManagerScript* gm = GameManagerScript::Instance) gm->DropFromKillTarget();
    } else {
      eng::SceneObject* t = templates[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(templates.size())))];
      // Switched on explicitly, as a template may be kept inactive.
      w.Instantiate(*t, exit->transform().position(), exit->transform().rotation())->SetActive(true);
      deployed_ += 1;
    }
    co_await eng::Wait(w.random().Range(lo, hi));
  }
}

SORTIE_REGISTER(PlaneMove, SORTIE_FIELD(StartPoint), SORTIE_FIELD(EndPoint), SORTIE_FIELD(Speed),
                SORTIE_FIELD(PlayerThings), SORTIE_FIELD(PlaneCamera), SORTIE_FIELD(PlaneExitPoint),
                SORTIE_FIELD(Enemys), SORTIE_FIELD(EnemystoDeply), SORTIE_FIELD(EnemyDeployDely),
                SORTIE_FIELD(OnCutsceneInvoke), SORTIE_FIELD(Jumped), SORTIE_OP(Jump))

namespace {

void ShowSet(const std::vector<eng::Ref<eng::SceneObject>>& set, bool on) {
  for (const auto& o : set)
    if (o) o->SetActive(on);
}

}  // namespace

void PlaneSpawner::Awake() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  // The saved value is left alone here, so the rotation resumes where it stopped.
  if (h && h->selectedMode == 1) {
    ShowSet(Plane_0, false);
    ShowSet(Plane_1, false);
    ShowSet(Plane_2, false);
    shown_ = -1;
    return;
  }
  setPlaneOn(eng::Prefs::GetInt(keys::planeSpawn, 0));
}

// Steps through a cycle: 0 shows Plane_1 and saves 1, 1 shows Plane_0 and saves 2, 2 shows Plane_2
// and saves 0.
void PlaneSpawner::setPlaneOn(int set) {
  // 0 shows the second set, 1 the first, anything else the third.
  const int show = set == 0 ? 1 : set == 1 ? 0 : 2;
  const int next = set == 0 ? 1 : set == 1 ? 2 : 0;
  const std::vector<eng::Ref<eng::SceneObject>>* sets[3] = {&Plane_0, &Plane_1, &Plane_2};
  // Hidden before the chosen set is shown, so an object listed in two sets ends up visible.
  for (int i = 0; i < 3; ++i)
    if (i != show) ShowSet(*sets[i], false);
  ShowSet(*sets[show], true);
  shown_ = show;
  eng::Prefs::SetInt(keys::planeSpawn, next);
}

SORTIE_REGISTER(PlaneSpawner, SORTIE_FIELD(Plane_0), SORTIE_FIELD(Plane_1), SORTIE_FIELD(Plane_2),
                SORTIE_OP(setPlaneOn))
