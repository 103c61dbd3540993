/*
 * Turns a button click into a heal that runs as a coroutine over several ticks. OnHealthKitClick
 * spends the kit and starts Heal, and healing_ keeps a second heal from starting meanwhile.
 * EndHeal undoes the tint and the invincibility; Heal reaches it when its loop ends, and OnDisable
 * calls it when the component goes away in mid-heal.
 */
#include "player/health_kit_handler.h"

#include <algorithm>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "mission/game_manager.h"
#include "platform/storage/prefs.h"
#include "player/playercontroller.h"

namespace {

struct HealPlan {
  float target;  // health at which the heal ends (and fills to the maximum)
  float perTick;
};

// Team deathmatch heals fast to a low mark; every other mode slowly to 1000.
HealPlan PlanFor(int mode) { return mode == 1 ? HealPlan{250, 50} : HealPlan{1000, 5}; }

void SetInvincible(bool on) {
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->isInvincible = on;
}

}  // namespace

void HealthKitHandlerScript::Awake() {
  if (!statsHolder) statsHolder = MMDataPersistenceHolderScript::Instance.get();
  healthKitCounter = Parts().Load(keys::haveHealthKit, healthKitCounterTM);
}

void HealthKitHandlerScript::OnDisable() {
  // The heal stops with this component: let the player be hurt again.
  if (healing_) EndHeal();
}

void HealthKitHandlerScript::CheckMediKit() {
  const playercontroller* pc = playerHandler.get();
  if (pc && pc->hitpoints >= pc->maxhitpoints)
    if (eng::SceneObject* m = healthFullMessage.get()) m->SetActive(true);
}

void HealthKitHandlerScript::OnHealthKitClick() {
  const playercontroller* pc = playerHandler.get();
  if (!pc || healing_) return;
  // Tested before the count is touched, so a click at full health costs no kit.
  if (pc->hitpoints >= pc->maxhitpoints) {
    CheckMediKit();
    return;
  }
  // The last kit takes the count from 1 to 0, which still passes the test below and heals.
  healthKitCounter -= 1;
  cooldown_ = Parts().Use(*this, cooldown_, healthKitCounter);
  if (healthKitCounter >= 0) {
    // Set before the coroutine starts because EndHeal clears it; set afterwards, it could stay
    // true if the heal ended at once.
    healing_ = true;
    StartCoroutine(Heal());
    eng::Prefs::SetInt(keys::haveHealthKit, std::max(0, eng::Prefs::GetInt(keys::haveHealthKit) - 1));
  }
  player::ShowCount(healthKitCounterTM, healthKitCounter);
}

eng::Routine HealthKitHandlerScript::Heal() {
  SetInvincible(true);
  barColours_.clear();
  for (const auto& bar : playerHealthBar) {
    eng::Image* img = bar.get();
    // A missing bar still gets an entry, so index i means the same bar in both vectors when
    // EndHeal restores the colours.
    barColours_.push_back(img ? img->color : eng::Color::White());
    if (img) img->SetColor(kHealTint);
  }
  const HealPlan plan = PlanFor(statsHolder ? statsHolder->selectedMode : 0);
  amountToAdd = plan.perTick;
  // The player is fetched again after each wait. If it has gone, the loop ends and EndHeal still
  // runs.
  while (playercontroller* pc = playerHandler.get()) {
    // The maximum caps the target. In mode 1 with a maximum of 400, health of 100 goes to 150, 200
    // and 250 in three ticks, and the next check sets it to 400.
    if (pc->hitpoints >= std::min(plan.target, pc->maxhitpoints)) {
      pc->hitpoints = pc->maxhitpoints;
      break;
    }
    pc->hitpoints += amountToAdd;
    co_await eng::WaitRealtime(kHealTick);
  }
  EndHeal();
}

void HealthKitHandlerScript::EndHeal() {
  healing_ = false;
  for (std::size_t i = 0; i < playerHealthBar.size() && i < barColours_.size(); ++i)
    if (eng::Image* img = playerHealthBar[i].get()) img->SetColor(barColours_[i]);
  SetInvincible(false);
}

void HealthKitHandlerScript::RefreshInsulinStatus() {
  healthKitCounter = Parts().Reload(*this, cooldown_, keys::haveHealthKit, healthKitCounterTM, insulinPickUpEffect);
  cooldown_ = {};
}

SORTIE_REGISTER(HealthKitHandlerScript, SORTIE_FIELD(healthKitCounter), SORTIE_FIELD(btnHealthKit),
                SORTIE_FIELD(filler), SORTIE_FIELD(healthKitCounterTM), SORTIE_FIELD(playerHealthBar),
                SORTIE_FIELD(healthFullMessage), SORTIE_FIELD(playerHandler), SORTIE_FIELD(insulinBlocker),
                SORTIE_FIELD(insulinPickUpEffect), SORTIE_FIELD(statsHolder), SORTIE_FIELD(amountToAdd),
                SORTIE_OP(OnHealthKitClick), SORTIE_OP(RefreshInsulinStatus), SORTIE_OP(CheckMediKit))
