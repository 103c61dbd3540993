#include "player/autoplay_airstrike.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kits/air_damage.h"
#include "platform/kits/weapon_launcher.h"
#include "platform/physics/rigidbody.h"
#include "sequences/air_ai_controller.h"
#include "sequences/air_strike_spawner.h"
#include "sequences/air_strike_sequence.h"
#include "sequences/flight_system.h"

namespace {

constexpr float kSafeHeight = 90;       // below it the bot climbs first
constexpr float kBattleRadius = 1150;   // beyond it the bot turns back
constexpr float kGunRange = 520;
constexpr float kGunCone = 2.5f;        // degrees off the lead point the cannon fires at
constexpr float kRoundSpeed = 650;      // the cannon round's own speed
constexpr float kBreakDistance = 450;   // an incoming missile nearer than this: break away

// The nearest missile locked onto the jet within the distance a break turn needs.
const eng::AirProjectile* IncomingMissile(eng::World& w, const eng::SceneObject& jet) {
  const eng::AirProjectile* nearest = nullptr;
  float best = kBreakDistance;
  for (const eng::AirProjectile* p : w.FindObjectsOfType<eng::AirProjectile>()) {
    if (p->Target.get() != &jet || p->TurnRate <= 0) continue;
    const float d = eng::Distance(p->transform().position(), jet.transform().position());
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  return nearest;
}

}  // namespace

void AutoplayAirStrike::Hold(eng::World& w, const char* button, bool on, bool& held) {
  if (on == held) return;
  held = on;
  eng::ScriptedInput& in = w.Sys<eng::InputSystem>().scripted();
  if (on) in.Press(button);
  else in.Release(button);
}

void AutoplayAirStrike::Release(eng::World& w) {
  Hold(w, "Fire1", false, fire_);
  Hold(w, "Run1", false, throttle_);
}

bool AutoplayAirStrike::Fly(eng::World& w, AutoplayResult& result, bool passive) {
  AirStrikeSequence* seq = AirStrikeSequence::Instance;
  if (!seq || !seq->flying() || result.finished()) {
    Release(w);
    return false;
  }
  if (seq->played() && result.sequences.find("airstrike") == std::string::npos)
    result.sequences += result.sequences.empty() ? "airstrike" : " airstrike";
  eng::SceneObject* jet = seq->PlayerJet.get();
  FlightSystem* flight = jet ? jet->GetComponent<FlightSystem>() : nullptr;
  eng::ScriptedInput& in = w.Sys<eng::InputSystem>().scripted();
  if (!flight || w.time().deltaTime <= 0) {
    Release(w);
    in.SetAxis("Horizontal", 0);
    in.SetAxis("Vertical", 0);
    return true;
  }
  if (passive) {
    // Into a steady dive (held on, the stick would loop the jet).
    Release(w);
    in.SetAxis("Horizontal", 0);
    in.SetAxis("Vertical", jet->transform().forward().y > -0.5f ? 1.0f : 0.0f);
    return true;
  }
  const double now = w.time().time;
  const eng::Transform& t = jet->transform();
  const eng::Vec3 me = t.position();
  const eng::Vec3 fwd = t.forward();

  // The target: the enemy aircraft easiest to reach (near, and ahead).
  if (now >= nextPick_ || !target_) {
    nextPick_ = now + 1.0;
    eng::SceneObject* best = nullptr;
    float bestScore = 1e9f;
    // The aircraft carry the tag their spawner gives them.
    const auto* spawner = w.FindObjectOfType<AirStrike::EnemySpawner>();
    for (eng::SceneObject* o : w.FindObjectsWithTag(spawner ? spawner->Tag : std::string("EnemyAircraft"))) {
      const auto* hp = o->GetComponent<eng::DamageManager>();
      if (!hp || hp->dead()) continue;
      const eng::Vec3 to = o->transform().position() - me;
      const float d = glm::length(to);
      const float score = d * (2.2f - glm::dot(fwd, to / std::max(d, 1e-3f)));
      if (score < bestScore * (o == target_.get() ? 1.3f : 1.0f)) {
        bestScore = score;
        best = o;
      }
    }
    target_.Reset(best);
  }
  eng::WeaponLauncher* launcher = flight->WeaponControl.get();
  eng::AirWeapon* guns = launcher && launcher->WeaponCount() > 0 ? launcher->WeaponLists[0].get() : nullptr;
  eng::AirWeapon* missiles = launcher && launcher->WeaponCount() > 1 ? launcher->WeaponLists[1].get() : nullptr;

  eng::Vec3 centre(0, 200, 0);
  if (const auto* c = w.FindObjectOfType<AirStrike::BattleCenter>()) centre = c->transform().position() + eng::Vec3(0, 60, 0);
  eng::Vec3 aim = centre;
  float distance = 1e9f;
  if (eng::SceneObject* tgt = target_.get()) {
    const eng::Vec3 p = tgt->transform().position();
    distance = eng::Distance(me, p);
    eng::Vec3 v(0);
    if (const auto* body = tgt->GetComponent<eng::Rigidbody>()) v = body->velocity();
    // Lead the target by the round's time of flight.
    aim = p + v * (distance / (kRoundSpeed + flight->CurrentSpeed()));
  }
  eng::Vec3 want = aim - me;
  // A missile homing on the jet: break across its path (it turns wider).
  if (const eng::AirProjectile* threat = IncomingMissile(w, *jet)) {
    const eng::Vec3 across = glm::cross(threat->transform().forward(), eng::Vec3(0, 1, 0));
    const eng::Vec3 side = glm::dot(across, fwd) >= 0 ? across : -across;
    want = side + eng::Vec3(0, 0.15f, 0);
  }
  // Safety first: the ground, then the edge of the battle.
  if (me.y < kSafeHeight) want = eng::Vec3(fwd.x, 0, fwd.z) + eng::Vec3(0, 1.2f, 0) * std::max(1.0f, glm::length(eng::Vec3(fwd.x, 0, fwd.z)));
  else if (glm::length(eng::Vec3(me.x, 0, me.z)) > kBattleRadius && glm::dot(fwd, centre - me) < 0) want = centre - me;
  else if (want.y < 0 && me.y + want.y * 0.5f < kSafeHeight) want.y = kSafeHeight - me.y;
  if (glm::length(want) < 1e-3f) want = fwd;
  const eng::Vec3 local = glm::inverse(t.rotation()) * glm::normalize(want);
  // Roll the target into the plane above the wings, then pull up to it.
  const float bank = std::atan2(local.x, std::max(local.y, -0.2f)) * eng::kRad2Deg;
  const float offNose = std::acos(std::clamp(local.z, -1.0f, 1.0f)) * eng::kRad2Deg;
  float h = std::clamp(bank / 40.0f, -1.0f, 1.0f);
  if (offNose < 4) h *= offNose / 4;  // nearly on it: no more rolling
  const float elevation = std::atan2(local.y, std::max(local.z, 0.05f)) * eng::kRad2Deg;
  const float v = -std::clamp(elevation / 12.0f, -1.0f, 1.0f) * (std::abs(bank) < 60 ? 1.0f : 0.3f);
  in.SetAxis("Horizontal", h);
  in.SetAxis("Vertical", v);

  // Throttle open while the target is far.
  Hold(w, "Run1", target_ && distance > 380, throttle_);

  // Weapons: the missiles once locked, else the cannon on the lead point.
  const bool missileReady = missiles && missiles->Locked() && missiles->Ready() && missiles->Target() == target_.get();
  const int wanted = missileReady ? 1 : 0;
  if (launcher && launcher->CurrentWeapon != wanted && launcher->WeaponCount() > wanted && now >= nextSwitch_) {
    nextSwitch_ = now + 0.25;
    in.Tap("Inventory");
  }
  const bool onLead = target_ && distance < kGunRange && eng::AngleDeg(fwd, aim - me) < kGunCone;
  const bool shoot = launcher && launcher->CurrentWeapon == wanted && (wanted == 1 ? missileReady : (onLead && guns));
  Hold(w, "Fire1", shoot, fire_);
  return true;
}
