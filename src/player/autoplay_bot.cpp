#include "player/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "core/saved_keys.h"
#include "mission/episode_mode_handler.h"
#include "mission/game_manager.h"
#include "mission/gp_ui_manager.h"
#include "mission/mission_complete_handler.h"
#include "mission/mission_failed_handler.h"
#include "mission/story_mode_handler.h"
#include "mission/story_objectives.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/autoplay_skydive.h"
#include "player/camerarotate.h"
#include "player/explosives.h"
#include "player/generic_shooter.h"
#include "player/in_game_weapon_pickup.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"
#include "services/ad_screens.h"
#include "tdm/dtm_manager_script.h"
#include "tdm/tdm_results.h"

namespace {

constexpr int kEnemyLayer = raycastfire::kEnemyLayer;
constexpr int kPlayerLayer = 8;
constexpr int kWeaponLayer = 9;
constexpr float kSearchRadius = 120;
constexpr float kPickupSearch = 60;
constexpr float kMineClearance = 2.5f;
constexpr float kZoneClearance = 6;   // from the zone's centre (its trigger is 5 x 5)
constexpr float kEvadeDistance = 30;  // beyond the reach of every soldier's fire
constexpr float kKnifeReach = 2.6f;  // the strike's ray is 3 units from the view
constexpr int kKnifeSwitches = 4;     // tries of the loadout before fighting with the knife  // how wide a berth the bot gives a mine it has seen
constexpr float kLeadGain = 0.35f;  // per frame, of the view's lag behind the point
constexpr float kMaxLead = 4;       // degrees

// What the bot's eyes and the player's rays are stopped by.
constexpr eng::LayerMask kSightMask =
    eng::kDefaultRaycastLayers & ~eng::LayerBits({kPlayerLayer, kWeaponLayer});

eng::Vec3 Flat(eng::Vec3 v) {
  v.y = 0;
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : eng::Vec3(0);
}

float YawOf(const eng::Vec3& d) { return std::atan2(d.x, d.z) * eng::kRad2Deg; }
float PitchOf(const eng::Vec3& d) { return std::atan2(d.y, std::hypot(d.x, d.z)) * eng::kRad2Deg; }

// The soldier a body part belongs to: the highest ancestor still on the enemy layer.
eng::SceneObject* EnemyRoot(eng::SceneObject& part) {
  eng::SceneObject* r = &part;
  while (eng::SceneObject* p = r->transform().parent()) {
    if (p->layer() != kEnemyLayer) break;
    r = p;
  }
  return r;
}

genericShooter* HeldGun(weaponselector* sel) {
  if (!sel) return nullptr;
  eng::SceneObject* w = sel->WeaponObject(sel->heldWeaponID());
  return w && w->activeInHierarchy() ? w->GetComponentInChildren<genericShooter>() : nullptr;
}

// A gun with nothing left to fire, or about to be.
bool RunningDry(const genericShooter* gun) { return gun && gun->ammo <= 0 && gun->currentammo <= gun->clipSize / 4; }

}  // namespace

eng::SceneObject* AutoplayBot::WeaponPickupInSight(const eng::Vec3& me) const {
  // What a person sees: a pickup that shows a gun (not the ones that show
  // nothing, not a grenade or a kit).
  eng::SceneObject* best = nullptr;
  float bestDistance = kPickupSearch;
  for (InGameWeaponPickupScript* p : gameObject().world().FindObjectsOfType<InGameWeaponPickupScript>()) {
    if (!p->available() || !p->HoldsWeapon() || p->OfferedWeapon() < 0) continue;
    if (!p->pickupEffect || !p->pickupEffect->activeSelf()) continue;
    const float d = glm::length(p->transform().position() - me);
    if (d < bestDistance) {
      bestDistance = d;
      best = &p->gameObject();
    }
  }
  return best;
}

namespace {

// The chief of a level with a scripted end, while he still waits.
const Env_1Level10EndDetectorScript* LevelEndToReach(eng::World& w) {
  const auto* end = w.FindObjectOfType<Env_1Level10EndDetectorScript>();
  return end && end->isActiveAndEnabled() && !end->isOnce ? end : nullptr;
}

}  // namespace

const mode_CaptureFlag* AutoplayBot::ObjectiveToHold(eng::World& w) {
  const mode_CaptureFlag* zone = w.FindObjectOfType<mode_CaptureFlag>();
  if (!zone || !zone->isActiveAndEnabled() || zone->fail_Compelet) return nullptr;
  return zone;
}

AutoplayBot* AutoplayBot::Attach(eng::World& world) {
  eng::SceneObject* o = world.CreateObject("AutoplayBot");
  world.DontDestroyOnLoad(o);
  world.Sys<eng::InputSystem>().scripted();  // the bot's input source exists from now on
  return o->AddComponent<AutoplayBot>();
}

bool AutoplayBot::FindPlayer() {
  if (player_) return true;
  eng::World& w = gameObject().world();
  playercontroller* pc = w.FindObjectOfType<playercontroller>();
  if (!pc) return false;
  player_.Reset(pc);
  yaw_.Reset(pc->GetComponent<playerrotate>());
  pitch_.Reset(pc->GetComponentInChildren<camerarotate>());
  weapons_.Reset(pc->GetComponent<weaponselector>());
  camera_.Reset(pitch_ ? &pitch_->gameObject() : &pc->gameObject());
  path_.clear();
  target_.Reset();
  return true;
}

eng::Vec3 AutoplayBot::ViewPosition() const {
  if (eng::SceneObject* c = camera_.get()) return c->transform().position();
  return player_ ? player_->transform().position() + eng::Vec3(0, 1.7f, 0) : eng::Vec3(0);
}

eng::Vec3 AutoplayBot::ViewForward() const {
  if (eng::SceneObject* c = camera_.get()) return c->transform().forward();
  return player_ ? player_->transform().forward() : eng::Vec3(0, 0, 1);
}

void AutoplayBot::UpdateResult() {
  // The result stands as it was decided, however long the run goes on after.
  if (result_.finished()) return;
  eng::World& w = gameObject().world();
  GameManagerScript* gm = GameManagerScript::Instance.get();
  if (!gm || result_.finished()) return;
  if (mission_.get() != gm) {
    // A mission scene (re)loaded: its player and enemies are new.
    mission_.Reset(gm);
    player_.Reset();
    sparing_ = false;
  }
  if (gm->selectedMode() == 1) {
    UpdateMatchResult();
    if (result_.finished()) finishedAt_ = w.time().unscaledTime;
    return;
  }
  result_.kills = gm->totalKilledEnemies;
  result_.killTarget = gm->totalInLevelEnemy;
  result_.headshots = gm->totalHeadshot;
  result_.gameTime = w.time().time - w.time().sceneLoadTime;
  if (gm->soloMode())
    if (const StoryMode_handler* story = StoryMode_handler::Instance.get()) {
      const MMDataPersistenceHolderScript* holder = MMDataPersistenceHolderScript::Instance.get();
      result_.kind = EpisodeModeHandler::KindName(story->CurrentMode, holder ? holder->selectedMission : 0);
    }
  car_.Record(result_);
  if (gm->victoryDeclared()) {
    result_.outcome = AutoplayResult::Outcome::Victory;
  } else if (GP_UIManagerScript* hud = GP_UIManagerScript::instance.get()) {
    auto shown = [&](std::size_t i) { return hud->Screens.size() > i && hud->Screens[i] && hud->Screens[i]->activeInHierarchy(); };
    if (shown(2)) result_.outcome = AutoplayResult::Outcome::Defeat;
    // A level with a scripted end opens its complete screen without the kills.
    else if (shown(1)) result_.outcome = AutoplayResult::Outcome::Victory;
  }
  if (result_.finished()) finishedAt_ = w.time().unscaledTime;
}

void AutoplayBot::UpdateMatchResult() {
  eng::World& w = gameObject().world();
  result_.tdm = true;
  result_.gameTime = w.time().time - w.time().sceneLoadTime;
  const DTMManagerScript* dtm = DTMManagerScript::Instance.get();
  if (!dtm) return;
  result_.blue = dtm->TeamAKills;
  result_.red = dtm->TeamBKills;
  for (const PlayerInfo& p : dtm->teamAplayersData)
    if (p.playerID == DTMManagerScript::kPlayerPlace) {
      result_.playerKills = p.playerKills;
      result_.playerDeaths = p.playerDeaths;
    }
  // The match is over once its result panel has paid.
  const auto* panel = w.FindObjectOfType<TDMVictoryDefeatScript>();
  if (!panel || panel->coinsPaid < 0) return;
  result_.coins = panel->coinsPaid;
  result_.outcome = result_.blue > result_.red   ? AutoplayResult::Outcome::Victory
                    : result_.blue < result_.red ? AutoplayResult::Outcome::Defeat
                                                 : AutoplayResult::Outcome::Draw;
}

namespace {

// The coins a result screen has finished paying, or -1 while it has not.
template <typename Screen>
int PaidBy(eng::World& w) {
  const Screen* s = w.FindObjectOfType<Screen>();
  return s && s->rewardCounted() ? s->RewardedAmount : -1;
}

// Presses and releases on the middle of a button, as a finger would; the
// UI system takes it at the next frame's start.
bool Press(eng::World& w, const eng::SceneObject* button) {
  if (!button || !button->activeInHierarchy()) return false;
  eng::Rect local;
  eng::Affine2 toScreen;
  eng::ResolveUI(*button, local, toScreen);
  const eng::Vec2 at = toScreen.Apply(local.center());
  eng::UISystem& ui = w.Sys<eng::UISystem>();
  ui.PointerDown(0, at);
  ui.PointerUp(0, at);
  return true;
}

}  // namespace

void AutoplayBot::AfterResult() {
  eng::World& w = gameObject().world();
  const double now = w.time().unscaledTime;
  if (!recorded_ && result_.tdm) {
    // A match: paid with its result; the panel returns to the menu on its own.
    results_.push_back(result_);
    recorded_ = true;
    done_ = true;
    return;
  }
  if (!recorded_) {
    const bool won = result_.victory();
    const int paid = won ? PaidBy<MissionCompleteHandlerScript>(w) : PaidBy<MissionFailedHandlerScript>(w);
    const bool timedOut = now - finishedAt_ > payTimeout;
    if (paid < 0 && !timedOut) return;
    if (won && paid >= 0 && WatchRewardVideo(w, now)) return;
    result_.coins = paid;
    results_.push_back(result_);
    recorded_ = true;
    if (!won || static_cast<int>(results_.size()) >= missions) {
      done_ = true;
      return;
    }
    nextPress_ = now;
  }
  if (done_) return;
  // Still on the result screen: press "Next" or "Home" (again, should a press be lost).
  if (GameManagerScript::Instance.get() == mission_.get() && now >= nextPress_) {
    const auto* screen = w.FindObjectOfType<MissionCompleteHandlerScript>();
    eng::SceneObject* row = screen ? screen->btnHolder.get() : nullptr;
    eng::SceneObject* button = !screen ? nullptr
                               : homeAfterWin ? (row ? row->transform().Find("Home") : nullptr)
                                              : screen->btnNextLevel.get();
    if (Press(w, button)) nextPress_ = now + 5;
    else nextPress_ = now + 0.5;
  }
  if (GameManagerScript::Instance && GameManagerScript::Instance.get() != mission_.get()) StartNextMission();
}

bool AutoplayBot::WatchRewardVideo(eng::World& w, double now) {
  if (!watchAds) return false;
  AdScreens* ads = AdScreens::Instance;
  if (videoPressedAt_ < 0 && ads && ads->showingAd()) return true;  // the mission-over ad first
  if (videoPressedAt_ < 0) {
    const auto* screen = w.FindObjectOfType<MissionCompleteHandlerScript>();
    coinsBeforeVideo_ = eng::Prefs::GetInt(keys::haveCoins);
    if (!screen || !Press(w, screen->btnRewarded.get())) return false;  // no video offered
    videoPressedAt_ = now;
    return true;
  }
  // The video ends and pays within a frame or two in a headless run; a
  // person's screen takes its length.
  if (now - videoPressedAt_ < 1.0) return true;
  if (ads && ads->showingAd()) return true;
  result_.videoCoins = eng::Prefs::GetInt(keys::haveCoins) - coinsBeforeVideo_;
  return false;
}

bool AutoplayBot::VisitPause() {
  constexpr int kDone = 4;
  eng::World& w = gameObject().world();
  GP_UIManagerScript* hud = GP_UIManagerScript::instance.get();
  if (!visitPause || pauseStep_ >= kDone || !hud || result_.gameTime < 2.0) return false;
  const double now = w.time().unscaledTime;
  if (now < pauseStepAt_) return pauseStep_ > 0;
  eng::SceneObject* pause = hud->Screens.empty() ? nullptr : hud->Screens[0].get();
  auto find = [](eng::SceneObject* root, const char* path) { return root ? root->transform().Find(path) : nullptr; };
  // The pause button, the settings button, the settings' back button, resume.
  const char* const steps[] = {"Controls/PauseButton", "Quick/More", "Settings/Panel/Back", "Resume"};
  eng::SceneObject* root = pauseStep_ == 0 ? &hud->gameObject() : pause;
  if (!Press(w, find(root, steps[pauseStep_]))) {
    pauseStep_ = kDone;  // a HUD without these controls: nothing to visit
    return false;
  }
  pauseStep_ += 1;
  pauseStepAt_ = now + (pauseStep_ == 3 ? 0.3 : 1.5);
  return pauseStep_ < kDone;
}

void AutoplayBot::StartNextMission() {
  result_ = AutoplayResult{};
  companion_.Reset();
  recorded_ = false;
  videoPressedAt_ = -1;
  player_.Reset();
  target_.Reset();
  enemies_.clear();
  path_.clear();
  fireHeld_ = aimHeld_ = false;
  nextLook_ = nextPlan_ = nextGrenade_ = nextKit_ = nextReload_ = nextSwitch_ = 0;
  lastSeenTarget_ = -1;
}

bool AutoplayBot::Sees(const eng::Vec3& from, const eng::Vec3& point, const eng::SceneObject& root) const {
  eng::RaycastHit hit;
  if (!eng::Physics::Linecast(from, point, hit, kSightMask, eng::QueryTriggerInteraction::Ignore)) return true;
  return hit.object && hit.object->transform().IsChildOf(root);
}

void AutoplayBot::Look() {
  enemies_.clear();
  playercontroller* pc = player_.get();
  if (!pc) return;
  const eng::Vec3 me = pc->transform().position();
  const eng::Vec3 eye = ViewPosition();
  // Mines lie in the open: the bot remembers each one it has had in sight.
  std::erase_if(mines_, [](const eng::Ref<LandMineHandler>& m) { return !m || m->spent(); });
  for (LandMineHandler* m : gameObject().world().FindObjectsOfType<LandMineHandler>()) {
    if (m->spent() || m->isDroneFireSFX) continue;
    if (std::any_of(mines_.begin(), mines_.end(), [&](const eng::Ref<LandMineHandler>& k) { return k.get() == m; }))
      continue;
    const eng::Vec3 at = m->transform().position();
    if (glm::length(at - me) < kSearchRadius && Sees(eye, at + eng::Vec3(0, 0.1f, 0), m->gameObject()))
      mines_.emplace_back(m);
  }
  for (eng::Collider* c : eng::Physics::OverlapSphere(me, kSearchRadius, eng::LayerBit(kEnemyLayer),
                                                      eng::QueryTriggerInteraction::Ignore)) {
    eng::SceneObject& part = c->gameObject();
    const bool head = part.CompareTag("Headshot");
    if (!head && !part.CompareTag("HitBox")) continue;
    eng::SceneObject* root = EnemyRoot(part);
    auto it = std::find_if(enemies_.begin(), enemies_.end(), [&](const Enemy& e) { return e.root.get() == root; });
    if (it == enemies_.end()) {
      enemies_.push_back({});
      it = enemies_.end() - 1;
      it->root.Reset(root);
      it->body = c->worldShape().position();
    }
    const eng::Vec3 p = c->worldShape().position();
    if (head) {
      it->head = p;
      it->hasHead = true;
    } else if (p.y > it->body.y || !it->root) {
      it->body = p;  // the highest body box: the chest
    }
  }
  for (Enemy& e : enemies_) {
    e.distance = glm::length(e.body - eye);
    if (e.distance > engageRange) continue;
    e.visible = Sees(eye, e.body, *e.root);
    e.headVisible = e.hasHead && Sees(eye, e.head, *e.root);
    e.visible = e.visible || e.headVisible;
  }
  // Keep to the current target while it stays in view; else the nearest in view.
  const Enemy* best = nullptr;
  for (const Enemy& e : enemies_) {
    if (!e.visible) continue;
    const float score = e.distance - (e.root.get() == target_.get() ? 8.0f : 0.0f);
    if (!best || score < best->distance - (best->root.get() == target_.get() ? 8.0f : 0.0f)) best = &e;
  }
  const double now = gameObject().world().time().time;
  if (best) {
    target_ = best->root;
    lastSeenTarget_ = now;
    lastTargetPos_ = best->body;
  } else if (target_ && now - lastSeenTarget_ > 6) {
    target_.Reset();
  }
  if (target_ && !target_->activeInHierarchy()) target_.Reset();
}

bool AutoplayBot::CrosshairOnEnemy() const {
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(ViewPosition(), ViewForward(), hit, engageRange * 1.5f, kSightMask,
                             eng::QueryTriggerInteraction::Ignore))
    return false;
  return hit.object && hit.object->layer() == kEnemyLayer &&
         (hit.object->CompareTag("HitBox") || hit.object->CompareTag("Headshot"));
}

void AutoplayBot::AimAt(const eng::Vec3& point, float dt) {
  playerrotate* yaw = yaw_.get();
  camerarotate* pitch = pitch_.get();
  if (!yaw || !pitch) return;
  eng::ScriptedInput& in = gameObject().world().Sys<eng::InputSystem>().scripted();
  const eng::Vec3 to = point - ViewPosition();
  if (glm::length(to) < 0.1f) return;
  const float maxStep = turnSpeed * std::max(dt, 1e-3f);
  // Against where the look components are heading, not where they are yet:
  // they ease toward their target rotation.
  const eng::Transform& body = yaw->transform();
  const eng::Quat parent = body.parent() ? body.parent()->transform().rotation() : eng::Quat(1, 0, 0, 0);
  // The view trails its target rotation; leading by the part it trails
  // keeps it on a point that moves across the view (strafing, a running
  // enemy) instead of a degree or two behind.
  const float yawNow = YawOf(parent * yaw->tRotation * eng::Vec3(0, 0, 1));
  const float pitchNow = PitchOf(pitch->tRotation * eng::Vec3(0, 0, 1));
  const eng::Vec3 seen = ViewForward();
  const float yawLead = std::clamp(eng::WrapAngle(YawOf(to) - YawOf(seen)), -kMaxLead, kMaxLead);
  const float pitchLead = std::clamp(PitchOf(to) - PitchOf(seen), -kMaxLead, kMaxLead);
  const float dYaw = std::clamp(eng::WrapAngle(YawOf(to) - yawNow) + kLeadGain * yawLead, -maxStep, maxStep);
  const float dPitch = std::clamp(PitchOf(to) - pitchNow + kLeadGain * pitchLead, -maxStep, maxStep);
  const float sx = aimHeld_ ? yaw->aimSens : yaw->normalSens;
  const float sy = aimHeld_ ? pitch->aimSens : pitch->normalSens;
  if (sx > 0 && std::abs(dYaw) > 1e-3f) in.AddAxisDelta("Mouse X", dYaw / sx);
  if (sy > 0 && std::abs(dPitch) > 1e-3f) in.AddAxisDelta("Mouse Y", dPitch / sy);
}

eng::Vec3 AutoplayBot::AroundMines(eng::Vec3 dir) const {
  if (!player_ || glm::length(dir) < 1e-3f) return dir;
  const eng::Vec3 me = player_->transform().position();
  for (const eng::Ref<LandMineHandler>& mine : mines_) {
    if (!mine) continue;
    const eng::Vec3 m = mine->transform().position();
    const eng::Vec3 away(me.x - m.x, 0, me.z - m.z);
    const float d = glm::length(away);
    if (d >= kMineClearance || d < 1e-3f) continue;
    // Steer off the mine, harder the closer it is, and never straight at it.
    const eng::Vec3 out = away / d;
    const float toward = -glm::dot(Flat(dir), out);
    dir += out * (2.5f * (1 - d / kMineClearance) + std::max(0.0f, toward));
  }
  if (avoidObjective)
    if (const mode_CaptureFlag* zone = ObjectiveToHold(gameObject().world())) {
      const eng::Vec3 z = zone->transform().position();
      const eng::Vec3 away(me.x - z.x, 0, me.z - z.z);
      const float d = glm::length(away);
      if (d < kZoneClearance && d > 1e-3f) {
        const eng::Vec3 out = away / d;
        dir += out * (3 * (1 - d / kZoneClearance) + std::max(0.0f, -glm::dot(Flat(dir), out)));
      }
    }
  return dir;
}

bool AutoplayBot::SparingLastEnemy() {
  // Held once begun: the zone goes with the blast, and the enemy is still spared while it plays.
  sparing_ = sparing_ || (avoidObjective && result_.killTarget > 0 && result_.kills >= result_.killTarget - 1 &&
                          ObjectiveToHold(gameObject().world()) != nullptr);
  return sparing_;
}

void AutoplayBot::Evade(float dt) {
  eng::World& w = gameObject().world();
  const double now = w.time().time;
  const eng::Vec3 me = player_->transform().position();
  SetFire(false);
  SetAim(false);
  const Enemy* near = nullptr;
  for (const Enemy& e : enemies_)
    if (e.root && (!near || e.distance < near->distance)) near = &e;
  if (PlayerLow() && now >= nextKit_) {
    nextKit_ = now + 6;
    Tap("Melee");  // the health-kit button
  }
  // Where to run: the spawn point of the area farthest from the enemy and
  // clear of the zone, not one that means running past the enemy.
  if (near && now >= nextEvadePlan_) {
    nextEvadePlan_ = now + 1.5;
    const eng::Vec3 enemy = near->body;
    const mode_CaptureFlag* zone = ObjectiveToHold(w);
    float best = -1;
    eng::Vec3 goal = me;
    if (const EpisodeModeHandler* episode = EpisodeModeHandler::Instance.get())
      for (const auto& holder : {episode->PSpawnHolder, episode->SSpawnHolder}) {
        if (!holder) continue;
        for (const eng::SceneObject* p : holder->transform().children()) {
          const eng::Vec3 at = p->transform().position();
          if (zone && glm::length(Flat(at - zone->transform().position())) < kZoneClearance + 2) continue;
          const eng::Vec3 way = Flat(at - me), toEnemy = Flat(enemy - me);
          const bool pastEnemy = glm::length(way) > 1 && glm::dot(glm::normalize(way), glm::normalize(toEnemy)) > 0.3f &&
                                 glm::length(way) > glm::length(toEnemy) * 0.5f;
          const float score = glm::length(Flat(at - enemy)) - (pastEnemy ? 100.0f : 0.0f);
          if (score > best) {
            best = score;
            goal = at;
          }
        }
      }
    evadeGoal_ = goal;
    path_.clear();
    corner_ = 0;
    eng::NavMeshPath path;
    if (w.Sys<eng::NavigationSystem>().CalculatePath(me, goal, path) && path.status != eng::NavMeshPathStatus::Invalid)
      path_ = path.corners;
  }
  while (corner_ < path_.size() && std::hypot(path_[corner_].x - me.x, path_[corner_].z - me.z) < 0.7f) ++corner_;
  eng::Vec3 along(0);
  if (corner_ < path_.size()) along = Flat(path_[corner_] - me);
  // Far enough and there: stand, facing away from the enemy so the view's
  // auto-fire never finds it.
  const bool safe = !near || near->distance > kEvadeDistance;
  const bool run = glm::length(along) > 0.5f && !(safe && corner_ >= path_.size());
  HoldRun(run);
  if (run) {
    Move(along, dt);
    AimAt(ViewPosition() + along * 10.0f, dt);
  } else {
    Move(eng::Vec3(0), dt);
    if (near) AimAt(ViewPosition() + Flat(me - near->body) * 10.0f + eng::Vec3(0, 2, 0), dt);
  }
}

void AutoplayBot::Move(const eng::Vec3& wanted, float dt) {
  eng::ScriptedInput& in = gameObject().world().Sys<eng::InputSystem>().scripted();
  const eng::Vec3 worldDir = AroundMines(wanted);
  const eng::Vec3 f = Flat(ViewForward());
  const eng::Vec3 r(f.z, 0, -f.x);
  const eng::Vec3 d = Flat(worldDir);
  float v = glm::dot(d, f);
  float h = glm::dot(d, r);
  if (glm::length(worldDir) < 1e-3f) v = h = 0;
  in.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
  in.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
}

void AutoplayBot::SetFire(bool on) {
  if (on == fireHeld_) return;
  fireHeld_ = on;
  eng::ScriptedInput& in = gameObject().world().Sys<eng::InputSystem>().scripted();
  if (on) in.Press("Fire1");
  else in.Release("Fire1");
}

void AutoplayBot::SetAim(bool on) {
  if (on == aimHeld_) return;
  aimHeld_ = on;
  eng::ScriptedInput& in = gameObject().world().Sys<eng::InputSystem>().scripted();
  if (on) in.Press("Aim");
  else in.Release("Aim");
}

void AutoplayBot::HoldRun(bool on) {
  if (on == runHeld_) return;
  runHeld_ = on;
  eng::ScriptedInput& in = gameObject().world().Sys<eng::InputSystem>().scripted();
  if (on) in.Press("Run1");
  else in.Release("Run1");
}

bool AutoplayBot::PlayerLow() const {
  const playercontroller* pc = player_.get();
  return pc && pc->hitpoints < pc->maxhitpoints * 0.5f;
}

void AutoplayBot::Tap(const char* button) { gameObject().world().Sys<eng::InputSystem>().scripted().Tap(button); }

void AutoplayBot::Steer(float dt) {
  eng::World& w = gameObject().world();
  const double now = w.time().time;
  playercontroller* pc = player_.get();
  const eng::Vec3 me = pc->transform().position();
  eng::RandomSource& rnd = w.random();

  // The target's parts as they stand this frame.
  Enemy* tgt = nullptr;
  for (Enemy& e : enemies_)
    if (e.root.get() == target_.get()) tgt = &e;
  if (tgt && tgt->root) {
    for (eng::Collider* c : tgt->root->GetComponentsInChildren<eng::Collider>()) {
      if (!c->registered()) continue;
      if (c->gameObject().CompareTag("Headshot")) tgt->head = c->worldShape().position();
      else if (c->gameObject().CompareTag("HitBox") && c->worldShape().position().y >= tgt->body.y - 0.3f)
        tgt->body = c->worldShape().position();
    }
  }
  genericShooter* gun = HeldGun(weapons_.get());
  // Running dry with a gun lying in sight: fetch it first, and fight on the
  // way only while the clip still holds rounds.
  const bool knife = weapons_ && weapons_->heldWeaponID() == weaponselector::kKnifeID;
  eng::SceneObject* pickup = !passive && (RunningDry(gun) || knife) ? WeaponPickupInSight(me) : nullptr;
  const bool fighting = tgt && tgt->visible && now - lastSeenTarget_ < 0.5 && !(pickup && (!gun || gun->currentammo <= 0));

  if (SparingLastEnemy()) {
    Evade(dt);
    return;
  }
  HoldRun(false);
  // A mission objective still to be won: the bot makes for its zone and
  // holds it, fighting from there (a passive bot keeps away from it, and so
  // does one told to avoid it).
  const mode_CaptureFlag* zone = passive || avoidObjective ? nullptr : ObjectiveToHold(w);
  // A level that ends at its chief: the bot walks there, fighting on the way.
  const Env_1Level10EndDetectorScript* levelEnd = passive ? nullptr : LevelEndToReach(w);
  const bool inZone = zone && std::hypot(zone->transform().position().x - me.x, zone->transform().position().z - me.z) < 1.5f;

  // Where to go: a gun to pick up, the objective, the target, else the
  // nearest enemy the bot knows of.
  eng::Vec3 goal = me;
  bool hasGoal = false;
  // A car mission: to the car first.
  const std::optional<eng::Vec3> carGoal = passive ? std::nullopt : car_.WalkGoal(w, me);
  if (carGoal) {
    goal = *carGoal;
    hasGoal = true;
  } else if (pickup) {
    goal = pickup->transform().position();
    hasGoal = true;
  } else if (zone) {
    goal = zone->transform().position();
    hasGoal = !inZone;
  } else if (levelEnd) {
    goal = levelEnd->transform().position();
    hasGoal = true;
  } else if (target_) {
    goal = lastTargetPos_;
    hasGoal = true;
  } else {
    float best = 1e9f;
    for (const Enemy& e : enemies_)
      if (e.distance < best) {
        best = e.distance;
        goal = e.body;
        hasGoal = true;
      }
  }
  if (hasGoal && (now >= nextPlan_ || glm::length(goal - pathGoal_) > 3)) {
    nextPlan_ = now + 1.0;
    pathGoal_ = goal;
    eng::NavMeshPath path;
    path_.clear();
    corner_ = 0;
    if (w.Sys<eng::NavigationSystem>().CalculatePath(me, goal, path) && path.status != eng::NavMeshPathStatus::Invalid)
      path_ = path.corners;
  }
  eng::Vec3 along(0);
  while (corner_ < path_.size() && std::hypot(path_[corner_].x - me.x, path_[corner_].z - me.z) < 0.7f) ++corner_;
  if (corner_ < path_.size()) along = Flat(path_[corner_] - me);
  else if (hasGoal) along = Flat(goal - me);

  // Unsticking: no headway for a while although it walks.
  if (glm::length(me - progressFrom_) > 0.8f) {
    progressFrom_ = me;
    progressSince_ = now;
  } else if (now - progressSince_ > 1.5 && now >= unstickUntil_ && !fighting) {
    unstickUntil_ = now + 0.7;
    unstickSide_ = rnd.Range(0, 2) == 0 ? -1.0f : 1.0f;
    progressSince_ = now;
    Tap("Jump");
  }

  // A dry gun (clip and reserve empty) and none to pick up: on to the next weapon of the loadout.
  if (!passive && !pickup && gun && gun->currentammo <= 0 && gun->ammo <= 0 && !gun->isreloading && now >= nextSwitch_) {
    nextSwitch_ = now + 2;
    Tap("Inventory");
  }
  // The knife in hand: a gun of the loadout first, as a person would; when
  // the loadout has gone round a few times without one that fires, the knife.
  if (!passive && !pickup && knife && knifeSwitches_ < kKnifeSwitches && now >= nextSwitch_) {
    nextSwitch_ = now + 2;
    knifeSwitches_ += 1;
    Tap("Inventory");
  }
  if (fighting) {
    const float dist = std::hypot(tgt->body.x - me.x, tgt->body.z - me.z);
    if (knife) {
      // A knife fight: straight in, and strike once within reach.
      AimAt(tgt->body, dt);
      SetAim(false);
      SetFire(!passive && dist < kKnifeReach && CrosshairOnEnemy());
      Move(dist > kKnifeReach * 0.6f ? Flat(tgt->body - me) : eng::Vec3(0), dt);
      return;
    }
    const bool head = tgt->headVisible && tgt->distance < headshotRange;
    AimAt(head ? tgt->head : tgt->body, dt);
    SetAim(!passive && dist > 12);
    SetFire(!passive && CrosshairOnEnemy() && !(gun && gun->isreloading));
    if (!passive && gun && gun->currentammo <= 0 && !gun->isreloading) Tap("Reload");
    // Strafe a while, then stand still a moment for a steady shot.
    if (now >= nextStrafeFlip_) {
      if (strafe_ == 0) strafe_ = rnd.Range(0, 2) == 0 ? -1.0f : 1.0f;
      else strafe_ = 0;
      nextStrafeFlip_ = now + (strafe_ == 0 ? rnd.Range(0.6f, 1.2f) : rnd.Range(0.8f, 1.8f));
    }
    const eng::Vec3 toT = Flat(tgt->body - me);
    const eng::Vec3 side(toT.z, 0, -toT.x);
    eng::Vec3 dir = side * strafe_ * 0.8f;
    if (zone) dir = inZone ? eng::Vec3(0) : along;  // stepping out would restart the hold
    else if (levelEnd) dir = along + side * strafe_ * 0.3f;
    else if (carGoal || passive || dist > preferredRange * 1.6f) dir = along + side * strafe_ * 0.3f;
    else if (dist < preferredRange * 0.4f) dir -= toT;
    Move(dir, dt);
    return;
  }

  SetFire(false);
  SetAim(false);
  if (!passive && gun && !gun->isreloading && gun->currentammo < gun->clipSize / 2 && gun->ammo > 0 && now >= nextReload_) {
    nextReload_ = now + 2;
    Tap("Reload");
  }
  if (!passive && pc->hitpoints < pc->maxhitpoints * 0.35f && now >= nextKit_) {
    nextKit_ = now + 6;
    Tap("Melee");  // the health-kit button
  }

  // A hidden enemy close by: a grenade over its cover.
  if (target_ && !passive && useGrenades && weapons_ && weapons_->grenade > 0) {
    const float d = std::hypot(lastTargetPos_.x - me.x, lastTargetPos_.z - me.z);
    if (d > 7 && d < 24 && now - lastSeenTarget_ > 1.0 && now >= nextGrenade_) {
      if (grenadeAimUntil_ <= 0) grenadeAimUntil_ = now + 0.4;
      AimAt(lastTargetPos_ + eng::Vec3(0, d * 0.35f, 0), dt);
      Move(eng::Vec3(0), dt);
      if (now >= grenadeAimUntil_) {
        Tap("ThrowGrenade");
        result_.grenades += 1;
        grenadeAimUntil_ = 0;
        nextGrenade_ = now + 9;
      }
      return;
    }
  }

  if (inZone) {
    Move(eng::Vec3(0), dt);
  } else if (now < unstickUntil_) {
    Move(eng::Vec3(along.z, 0, -along.x) * unstickSide_ + along * 0.3f, dt);
  } else if (hasGoal) {
    Move(along, dt);
  } else {
    Move(eng::Vec3(0), dt);
  }
  // Look where it goes (or toward the enemy it last saw), eyes level.
  if (target_) AimAt(lastTargetPos_, dt);
  else if (glm::length(along) > 0.5f) AimAt(ViewPosition() + along * 10.0f, dt);
  else AimAt(ViewPosition() + eng::EulerDeg(0, static_cast<float>(now) * 40, 0) * eng::Vec3(0, 0, 10), dt);
}

void AutoplayBot::LateUpdate() {
  eng::World& w = gameObject().world();
  // A full-screen ad covers the game: an interstitial is closed as soon as
  // it can be, a rewarded video watched to its end; nothing else is pressed
  // meanwhile (the presses would land on the ad).
  if (AdScreens* ads = AdScreens::Instance; ads && ads->showingAd()) {
    if (ads->closeButton() && ads->closeButton() == ads->interstitialClose.get()) Press(w, ads->closeButton());
    SetFire(false);
    pauseStepAt_ = std::max(pauseStepAt_, w.time().unscaledTime + 0.5);
    if (!result_.finished()) return;
  }
  UpdateResult();
  if (airStrike_.Fly(w, result_, passive || (passiveAfterKills >= 0 && result_.kills >= passiveAfterKills))) return;
  if (result_.finished()) {
    SetFire(false);
    SetAim(false);
    HoldRun(false);
    Move(eng::Vec3(0), 0);
    AfterResult();
    return;
  }
  if (autoplay::PilotSkyDive(w, result_)) {
    SetFire(false);
    SetAim(false);
    return;
  }
  if (car_.Driving(w)) {
    SetFire(false);  // "Fire1" and "Aim" are the pedals in the car
    SetAim(false);
    return;
  }
  if (!FindPlayer() || !player_->isActiveAndEnabled()) {
    fireHeld_ = aimHeld_ = false;
    return;
  }
  if (VisitPause()) {
    SetFire(false);
    SetAim(false);
    Move(eng::Vec3(0), 0);
    return;
  }
  if (callCompanion) companion_.Step(w, result_.gameTime, result_);
  const double now = w.time().time;
  const float dt = w.time().deltaTime;
  if (dt <= 0) return;  // paused: the controls would not respond anyway
  if (const eng::Vec3* her = callCompanion ? companion_.Greeting(w, result_.gameTime) : nullptr) {
    SetFire(false);
    Move(eng::Vec3(0), dt);
    AimAt(*her, dt);
    return;
  }
  if (now >= nextLook_) {
    nextLook_ = now + lookInterval;
    Look();
  }
  if (passive || (passiveAfterKills >= 0 && result_.kills >= passiveAfterKills)) {
    // Stands and looks at the sky, so not even the auto-fire of the view
    // centre can shoot for it.
    SetFire(false);
    SetAim(false);
    Move(eng::Vec3(0), dt);
    AimAt(ViewPosition() + eng::Vec3(0, 10, 1), dt);
    return;
  }
  if (const std::optional<eng::Vec3> car = passive ? std::nullopt : car_.Boarding(w)) {
    SetFire(false);
    SetAim(false);
    Move(eng::Vec3(0), dt);
    AimAt(*car, dt);
    return;
  }
  Steer(dt);
  if (fireHeld_) result_.shotsFired += 1;
}

SORTIE_REGISTER(AutoplayBot, SORTIE_FIELD(passive), SORTIE_FIELD(turnSpeed), SORTIE_FIELD(engageRange),
                SORTIE_FIELD(headshotRange), SORTIE_FIELD(preferredRange), SORTIE_FIELD(lookInterval),
                SORTIE_FIELD(useGrenades), SORTIE_FIELD(missions), SORTIE_FIELD(payTimeout),
                SORTIE_FIELD(visitPause), SORTIE_FIELD(passiveAfterKills), SORTIE_FIELD(avoidObjective))
